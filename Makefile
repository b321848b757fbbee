# Kez: the commands a developer needs. Everything installs what it lacks first.
# Two flavours: the developers' (BUILD: debug, sanitizers, fuzzers) and the users' optimised
# one (RELEASE_BUILD, and BENCH_BUILD for the benchmarks); `make test` tests both.
BUILD ?= build
RELEASE_BUILD ?= build/release
BENCH_BUILD ?= build/bench
JOBS ?= $(shell nproc)
# How long bench_steady_load watches Kez with its default window.
BENCH_SECONDS ?= 60
CLANG = -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
OPTIMISED = -DCMAKE_BUILD_TYPE=Release -DKEZ_SANITIZE=OFF -DKEZ_FUZZ=OFF

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"

$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) $(CLANG) $(OPTIMISED)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)

# The unit tests also run in the users' flavour: faults the sanitizers hide (or that only
# optimised code shows) must fail here too.
test: build $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target unit_tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	cd $(RELEASE_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L unit

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CLANG) $(OPTIMISED) -DKEZ_TESTS=OFF -DKEZ_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/bench_*; do echo "== $$b"; BENCH_SECONDS=$(BENCH_SECONDS) $$b || exit 1; done

clean:
	rm -rf $(BUILD)
