# The two build flavours, and the one place that sets compiler and linker flags.
#
# Users' flavour (a plain configure, with any supported compiler): optimised -O2 with debug
# information, which `cmake --install --strip` (and the Debian package, into its -dbgsym
# package) takes out again; no sanitizers; warnings shown but not fatal, so a newer compiler's
# new warnings never stop someone building Kez; no tests, fuzzers or benchmarks, and so no
# GoogleTest.
#
# Developers' flavour (-DKEZ_DEVELOPER=ON, what `make test` builds): AddressSanitizer and
# UBSan, warnings as errors, the tests, and the fuzzers when the compiler is clang.
#
# Each KEZ_ option takes its default from the flavour and can still be set on its own, for
# example -DKEZ_TESTS=ON in the users' flavour to test what users run. They are cache
# variables: the flavour chooses them at the first configure of a build folder only.

option(KEZ_DEVELOPER "The developers' flavour: sanitizers, -Werror, tests and fuzzers" OFF)
option(KEZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ${KEZ_DEVELOPER})
option(KEZ_WERROR "Treat warnings as errors" ${KEZ_DEVELOPER})
option(KEZ_TESTS "Build the tests (needs GoogleTest)" ${KEZ_DEVELOPER})
# The package runs only the unit tests: it leaves out the scripts and the programs they drive.
option(KEZ_E2E "Build the end-to-end tests and the helper programs they drive" ${KEZ_TESTS})
option(KEZ_FUZZ "Build the fuzz targets (needs clang)" ${KEZ_DEVELOPER})
option(KEZ_BENCH "Build the benchmarks (needs Google Benchmark)" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  if(KEZ_DEVELOPER)
    set(default_type Debug)
  else()
    set(default_type RelWithDebInfo)
  endif()
  set(CMAKE_BUILD_TYPE ${default_type} CACHE STRING "Debug, RelWithDebInfo (-O2 -g), Release, None" FORCE)
endif()
# The developers' debug build is still optimised a little: the sanitizers and the end-to-end
# tests would be slow at -O0.
add_compile_options($<$<CONFIG:Debug>:-O1>)

# -Wno-multichar: four-character constants ('pref', 'RAWT', '_WCG') are the message and type
# codes of the whole program by design; g++ would warn at every one of them.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-multichar)
if(KEZ_WERROR)
  add_compile_options(-Werror)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(KEZ_CLANG ON)
else()
  set(KEZ_CLANG OFF)
  if(KEZ_FUZZ)
    message(STATUS "Kez: the fuzz targets need clang; not built with ${CMAKE_CXX_COMPILER_ID}")
    set(KEZ_FUZZ OFF)
  endif()
endif()

if(KEZ_SANITIZE)
  set(KEZ_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  if(KEZ_FUZZ)
    # Coverage hooks in every library so the fuzzers are guided; the sanitizer runtime
    # supplies empty hooks to the ordinary executables.
    list(APPEND KEZ_SAN_FLAGS -fsanitize=fuzzer-no-link)
  endif()
  add_compile_options(${KEZ_SAN_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# The developers' build links some thirty programs with the sanitizers' runtimes: LLVM's linker
# does it in a fraction of the time. The users' flavour keeps the system's linker.
if(KEZ_DEVELOPER AND KEZ_CLANG)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KEZ_HAVE_LLD)
  if(KEZ_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
