# Kez: the commands a developer needs. Everything installs what it lacks first.
# Two flavours (cmake/KezFlavours.cmake): the developers' in BUILD (clang, sanitizers, -Werror,
# the tests and fuzzers) and the users' in RELEASE_BUILD (optimised, the system's compiler,
# what `make run` and `make install` build). `make test` runs every test in the developers'
# flavour, then builds the Debian package: the users' flavour with g++ and warnings as errors,
# whose build runs the unit tests once more, optimised.
BUILD ?= build
RELEASE_BUILD ?= build/release
BENCH_BUILD ?= build/bench
DEB_DIR ?= build/deb
JOBS ?= $(shell nproc)
# Most tests spend their time waiting on windows, peers and timers: twice as many tests as jobs
# keep the cores busy (a fuzzer, which computes all the time, takes two places).
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
PREFIX ?= /usr/local
# How long bench_steady_load watches Kez with its default window.
BENCH_SECONDS ?= 60
# Seconds each fuzz target runs in `make test` (empty: the build's KEZ_FUZZ_SECONDS, 10).
FUZZ_SECONDS ?=
# make compare: rounds, and seconds measured per program and round.
COMPARE_ROUNDS ?= 3
COMPARE_SECONDS ?= 15
CLANG = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
VERSION = $(shell dpkg-parsechangelog -S Version 2>/dev/null)

.PHONY: all deps build release run install uninstall test deb bench compare clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CLANG) -DKEZ_DEVELOPER=ON

# Warnings are errors here too: whoever builds through make is a developer.
$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DKEZ_WERROR=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

release: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# Only what it starts.
run: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target kez
	@scripts/run.sh $(RELEASE_BUILD)

# make install [PREFIX=/usr/local] [DESTDIR=...]: the users' flavour, stripped.
install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)" --strip

# Removes what the last `make install` installed.
uninstall:
	@[ -f $(RELEASE_BUILD)/install_manifest.txt ] || { echo "nothing installed from $(RELEASE_BUILD)"; exit 1; }
	xargs -d '\n' rm -fv < $(RELEASE_BUILD)/install_manifest.txt

test: build
	$(MAKE) deb
	cd $(BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j $(TEST_JOBS) --timeout 600

# The Debian package, with the distribution's tools; the files end up in DEB_DIR and lintian
# checks them. dpkg-buildpackage writes beside the source folder, so they are moved from there.
deb: deps
	rm -rf $(DEB_DIR)
	KEZ_WERROR=ON dpkg-buildpackage -b -us -uc -j$(JOBS)
	mkdir -p $(DEB_DIR)
	mv ../kez_$(VERSION)_*.deb ../kez-dbgsym_$(VERSION)_*.deb ../kez_$(VERSION)_*.buildinfo \
		../kez_$(VERSION)_*.changes $(DEB_DIR)/
	lintian --fail-on error $(DEB_DIR)/*.changes
	@ls -l $(DEB_DIR)/*.deb

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja $(CLANG) -DCMAKE_BUILD_TYPE=Release -DKEZ_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/bench_*; do echo "== $$b"; BENCH_SECONDS=$(BENCH_SECONDS) $$b || exit 1; done

# Kez beside xosview, gkrellm and conky (installed from Debian when missing) and the bare reads
# of its counters; writes docs/performance.md. Not part of `make test`: it takes minutes.
compare: release
	$(CXX) -O2 -std=c++20 -I. bench/compare/bare_reads.cpp -o $(RELEASE_BUILD)/bare-reads
	python3 bench/compare/compare.py --kez $(RELEASE_BUILD)/bin/kez \
		--floor $(RELEASE_BUILD)/bare-reads --rounds $(COMPARE_ROUNDS) --seconds $(COMPARE_SECONDS)

clean:
	rm -rf $(BUILD)
