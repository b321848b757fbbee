# What every test runs with: HOME and the XDG folders in a private folder of the build, so no
# test meets the tester's own settings, data or session (a check before and after the others
# makes sure), and AddressSanitizer also catching locals used after their function returned.
set(KEZ_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(KEZ_TEST_ENVIRONMENT
  HOME=${KEZ_TEST_HOME}
  XDG_CONFIG_HOME=${KEZ_TEST_HOME}/.config
  XDG_DATA_HOME=${KEZ_TEST_HOME}/.local/share
  XDG_CACHE_HOME=${KEZ_TEST_HOME}/.cache
  XDG_STATE_HOME=${KEZ_TEST_HOME}/.local/state
  XDG_RUNTIME_DIR=${KEZ_TEST_HOME}/runtime)
if(KEZ_SANITIZE)
  list(APPEND KEZ_TEST_ENVIRONMENT ASAN_OPTIONS=detect_stack_use_after_return=1)
endif()

# kez_test_properties(<label> <test>...): the environment above, the folder check, a label
# (unit, e2e or fuzz; `ctest -L unit` runs just the unit tests).
function(kez_test_properties label)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${KEZ_TEST_ENVIRONMENT}"
    FIXTURES_REQUIRED private_folders LABELS ${label})
endfunction()

# kez_test_objects(<target>...): how the tests' own code is compiled. Nothing runs it but the
# tests, and most of the build's time goes into it, so in the developers' (Debug) build it is
# not optimised, where the sanitizers check it all the same and a debugger reads it best; the
# code under test keeps the flavour's flags. The coverage hooks are for the fuzzers' libraries
# only. Optimised builds (the package's) keep -O2, as their point is to run the tests as users'
# code is compiled, but leave out debug information nobody installs.
option(KEZ_TEST_DEBUG_INFO "Debug information in the tests' objects" ${KEZ_DEVELOPER})
function(kez_test_objects)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
    if(KEZ_FUZZ)
      target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
    if(NOT KEZ_TEST_DEBUG_INFO)
      target_compile_options(${target} PRIVATE -g0)
    endif()
    # g++ takes each file of a unity build for a header, where a fixture in an anonymous
    # namespace would be worth a warning; here it is the file's own.
    if(NOT KEZ_CLANG)
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()
