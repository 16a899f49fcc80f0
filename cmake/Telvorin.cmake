# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build rules: warnings, sanitizers, and one library per source folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_library(telvorin_options INTERFACE)
target_compile_options(telvorin_options INTERFACE -Wall -Wextra)
if(TELVORIN_WERROR AND NOT TELVORIN_SANITIZE)
  target_compile_options(telvorin_options INTERFACE -Werror)
endif()
target_compile_definitions(telvorin_options INTERFACE QT_NO_KEYWORDS)
if(TELVORIN_SANITIZE)
  target_compile_options(telvorin_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(telvorin_options INTERFACE -fsanitize=address,undefined)
endif()
# The libFuzzer build (clang): all our code carries the coverage
# instrumentation, so that the fuzzer sees the branches of the parsers in the
# libraries and not only those of the small target files; the targets link
# the fuzzer itself (fuzz/CMakeLists.txt).
option(TELVORIN_LIBFUZZER "Build fuzz targets against libFuzzer (clang only)" OFF)
if(TELVORIN_LIBFUZZER)
  target_compile_options(telvorin_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# telvorin_library(NAME <target> DIR <folder> DEPS <targets...>)
# Every .cpp/.h directly in DIR belongs to the library, so adding a file needs
# no edit here.
function(telvorin_library)
  cmake_parse_arguments(ARG "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  if(_sources)
    file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    add_library(${ARG_NAME} STATIC ${_sources})
    target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC telvorin_options ${ARG_DEPS})
  else()
    # A folder whose code has not been written yet still gives a target, so
    # that the libraries above it can name it.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} INTERFACE telvorin_options ${ARG_DEPS})
  endif()
endfunction()

# telvorin_test(NAME <exe> DIR <folder> DEPS <targets...> [GUI])
# One GoogleTest executable per test folder; every test case is its own CTest
# test so that ctest -j runs them side by side.
function(telvorin_test)
  cmake_parse_arguments(ARG "GUI" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  list(FILTER _sources INCLUDE REGEX "\\.(cpp|h)$")
  if(NOT _sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${_sources})
  if(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE telvorin_test_main_gui)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE telvorin_test_main_core)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE telvorin_test_support ${ARG_DEPS})
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  # The environment is a list, which the discovery step would split into
  # separate arguments; it is set on the discovered tests by a file that
  # CTest reads after the discovered list.
  set(_env_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_environment.cmake)
  file(WRITE ${_env_file}
    "if(${ARG_NAME}_TESTS)\n"
    "  set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TELVORIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};TELVORIN_BIN_DIR=${CMAKE_BINARY_DIR}/bin\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_file})
endfunction()
