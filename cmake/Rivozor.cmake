# Project-wide compile settings and the helpers every folder uses.

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network)
find_package(PkgConfig REQUIRED)

set(RIVOZOR_WARNINGS -Wall -Wextra)
if(RIVOZOR_WERROR)
  list(APPEND RIVOZOR_WARNINGS -Werror)
endif()

# Build time: a CI run starts cold on two cores, so every target compiles its sources in
# batches (unity build) and reads the standard library's and GoogleTest's headers precompiled,
# once for all libraries and once for all tests. A clash of file-local names inside a batch gets
# a clearer name or one shared piece where the logic is the same.
option(RIVOZOR_UNITY_BUILD "Compile each target's sources in batches" ON)
option(RIVOZOR_PCH "Share precompiled standard and GoogleTest headers between targets" ON)
set(CMAKE_UNITY_BUILD ${RIVOZOR_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# Dialog sources each keep their item table and registration under the same file-local names
# (kItems, kRegistration, control ids), and so do the page and control tests their fixtures and
# helpers: these targets compile file by file.
set(RIVOZOR_FILE_BY_FILE "^(controls|gallery_popup|Rivozor.*|controls_tests|nvrlink_tests|platform_ui_tests)$")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a batch every source but the first is an included file, which this warning is about.
  list(APPEND RIVOZOR_WARNINGS -Wno-subobject-linkage)
endif()
# The program carries the names of its sources (the assertions name their file): those of the
# source and build folders read as ".", so that the builder's folders reach no user and two trees
# at different places build the same bytes. ccache hands the compiler the sources by their path
# from the build folder, which the third map turns into the same names. The build folder's map
# comes after the source folder's, which makes it win where it lies inside the source folder.
file(RELATIVE_PATH sources_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" sources_from_build "${sources_from_build}")
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
if(sources_from_build)
  add_compile_options(-ffile-prefix-map=${sources_from_build}=.)
endif()
# Qt wants position-independent code in what links it; one setting for every target keeps the
# shared precompiled headers valid everywhere.
add_compile_options(-fPIC)
set(RIVOZOR_PCH_HEADERS <algorithm> <array> <cstdint> <cstdio> <cstring> <functional> <map>
    <memory> <mutex> <optional> <set> <string> <utility> <vector>)

# Line tables are all the sanitizers' reports need: the CI build (scripts/test.sh) keeps only
# them, which makes its objects and links smaller. lld, where installed, links the test
# binaries (each links the whole program) in about half the time.
option(RIVOZOR_LINE_TABLES_ONLY "Debug information of line tables only (-g1)" OFF)
if(RIVOZOR_LINE_TABLES_ONLY)
  add_compile_options(-g1)
endif()
# A program names only the shared libraries it calls: a test that links the libraries of the
# whole program but never reaches its live picture loads none of the decoders' hundred libraries,
# which would cost each start of the test's process a tenth of a second under the sanitizers.
add_link_options(-Wl,--as-needed)
find_program(RIVOZOR_LLD ld.lld)
if(RIVOZOR_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Every test runs with UBSAN_OPTIONS halt_on_error=1, so a misaligned access ends it as any other
# report does. Alignment alone may be suppressed: tests/guard's heap ends each block at a page,
# aligned as the standard asks for its size, where clang takes up to 16 bytes for granted.
if(RIVOZOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize-recover=alignment
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The program parses what the network sends: every build carries Debian's hardening
# (dpkg-buildflags with hardening=+all on Debian 12): the stack protector, format checks,
# read-only relocations bound at start, position-independent executables. Fortified calls need
# optimisation and would hide overflows from the sanitizers, so only optimised builds without
# them have those.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
if(NOT RIVOZOR_SANITIZE)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

# The fuzz targets are built in the sanitized test tree (clang), beside the tests: the libraries
# they link are compiled once, instrumented for the fuzzer's coverage as well, and the tests
# run on that same code. Only the fuzz targets link the fuzzer's main; the sanitizers' runtime
# serves the coverage hooks in the test binaries.
set(RIVOZOR_FUZZED "^(platform|platform_video|TLib|textkeys|nvrlink|ServerConn|ServerMan|vudo)$")
# The fuzzed code is instrumented for coverage and optimised as the sanitizers advise: a fuzz
# target's seconds then run about as many inputs as in an optimised build, not a third of them.
set(RIVOZOR_FUZZED_OPTIONS -fsanitize=fuzzer-no-link -O1)
if(RIVOZOR_FUZZ AND NOT (RIVOZOR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  message(FATAL_ERROR "RIVOZOR_FUZZ needs clang and RIVOZOR_SANITIZE")
endif()

# rivozor_precompiled(target [TESTS] [FUZZED]): target reads the shared precompiled headers, those
# with GoogleTest's for TESTS, those compiled with the fuzzer's coverage for FUZZED (clang takes
# a precompiled header only from a compilation instrumented alike). The first call makes the
# target that compiles them.
function(rivozor_precompiled target)
  cmake_parse_arguments(ARG "TESTS;FUZZED" "" "" ${ARGN})
  if(NOT RIVOZOR_PCH)
    return()
  endif()
  set(host rivozor_pch)
  if(ARG_TESTS)
    set(host rivozor_pch_tests)
  elseif(ARG_FUZZED)
    set(host rivozor_pch_fuzzed)
  endif()
  if(NOT TARGET ${host})
    add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_compile_options(${host} PRIVATE ${RIVOZOR_WARNINGS})
    if(ARG_FUZZED)
      target_compile_options(${host} PRIVATE ${RIVOZOR_FUZZED_OPTIONS})
    endif()
    if(ARG_TESTS)
      target_precompile_headers(${host} PRIVATE ${RIVOZOR_PCH_HEADERS} <gtest/gtest.h>)
      target_link_libraries(${host} PRIVATE GTest::gtest)
    else()
      target_precompile_headers(${host} PRIVATE ${RIVOZOR_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# rivozor_batching(target): a target named in RIVOZOR_FILE_BY_FILE compiles file by file.
function(rivozor_batching target)
  if(target MATCHES "${RIVOZOR_FILE_BY_FILE}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  endif()
endfunction()

# rivozor_library(name SOURCES ... DEPS ...): a library whose public headers live in its own folder.
function(rivozor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${RIVOZOR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(RIVOZOR_FUZZ AND name MATCHES "${RIVOZOR_FUZZED}")
    target_compile_options(${name} PRIVATE ${RIVOZOR_FUZZED_OPTIONS})
    rivozor_precompiled(${name} FUZZED)
  else()
    rivozor_precompiled(${name})
  endif()
  rivozor_batching(${name})
endfunction()

# The first word of every test that is not a GoogleTest binary: it runs the test's command in a
# home of its own (the binaries make theirs in their shared main).
set(RIVOZOR_OWN_HOME ${PROJECT_SOURCE_DIR}/tests/harness/own-home.sh)

# rivozor_gtest(name SOURCES ... DEPS ... [WINDOWS] [TIMEOUT s] [LABELS ...] [RESOURCE_LOCK ...]
#               [STORED_CHOICE filter] [DELAYED filter]):
# one GoogleTest binary, its tests discovered when ctest runs; WINDOWS gives it a QApplication.
# STORED_CHOICE names (a GoogleTest filter) the tests that store or read the language choice
# kept in the binary's folder: ctest runs them one at a time. DELAYED names page tests that run
# once more, as the one test <name>.delayed (label delayed), against a test NVR whose every reply
# comes 100 ms late (a slow NVR, a loaded machine): a wait that does not wait for what it checks
# fails there.
function(rivozor_gtest name)
  cmake_parse_arguments(ARG "WINDOWS" "TIMEOUT;STORED_CHOICE;DELAYED" "SOURCES;DEPS;LABELS;RESOURCE_LOCK" ${ARGN})
  set(harness rivozor_test_harness)
  if(ARG_WINDOWS)
    set(harness rivozor_test_harness_windows)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${RIVOZOR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${harness} GTest::gmock)
  rivozor_precompiled(${name} TESTS)
  rivozor_batching(${name})
  set(environment "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set(props TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  if(ARG_STORED_CHOICE)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_STORED_CHOICE}"
      PROPERTIES ${props})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_STORED_CHOICE}"
      PROPERTIES ${props} RESOURCE_LOCK ${name}_stored_choice)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
  if(ARG_DELAYED)
    add_test(NAME ${name}.delayed COMMAND ${name} --gtest_filter=${ARG_DELAYED})
    set_tests_properties(${name}.delayed PROPERTIES TIMEOUT 600 LABELS delayed)
    set_property(TEST ${name}.delayed PROPERTY ENVIRONMENT ${environment} NVRSIM_REPLY_DELAY_MS=100)
    if(ARG_STORED_CHOICE)
      set_property(TEST ${name}.delayed PROPERTY RESOURCE_LOCK ${name}_stored_choice)
    endif()
  endif()
endfunction()

# rivozor_fuzzer(name SOURCES ... DEPS ... [CORPUS dir]): a libFuzzer target, built only with
# RIVOZOR_FUZZ; its seeds are in corpus/<name> beside the CMakeLists.txt unless CORPUS says otherwise.
function(rivozor_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(NOT RIVOZOR_FUZZ)
    return()
  endif()
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${RIVOZOR_WARNINGS} ${RIVOZOR_FUZZED_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY RIVOZOR_FUZZERS "$<TARGET_FILE:${name}> ${ARG_CORPUS}")
endfunction()

# Writes build/fuzzers.list: one "binary corpus-folder" line per fuzz target, read by scripts/test.sh.
function(rivozor_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY RIVOZOR_FUZZERS)
  list(JOIN fuzzers "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.list CONTENT "${text}\n")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/RivozorResources.cmake)
