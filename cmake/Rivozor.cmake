# Project-wide compile settings and the helpers every folder uses.

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network)
find_package(PkgConfig REQUIRED)

set(RIVOZOR_WARNINGS -Wall -Wextra)
if(RIVOZOR_WERROR)
  list(APPEND RIVOZOR_WARNINGS -Werror)
endif()

if(RIVOZOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(RIVOZOR_FUZZ)
  # Libraries are instrumented for coverage; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# rivozor_library(name SOURCES ... DEPS ...): a library whose public headers live in its own folder.
function(rivozor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${RIVOZOR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# rivozor_gtest(name SOURCES ... DEPS ... [WINDOWS] [TIMEOUT s] [LABELS ...] [RESOURCE_LOCK ...]):
# one GoogleTest binary, its tests discovered when ctest runs; WINDOWS gives it a QApplication.
function(rivozor_gtest name)
  cmake_parse_arguments(ARG "WINDOWS" "TIMEOUT" "SOURCES;DEPS;LABELS;RESOURCE_LOCK" ${ARGN})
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
  set(props TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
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
  target_compile_options(${name} PRIVATE ${RIVOZOR_WARNINGS})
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
