# Run after a test program is built (cmake -P, see SkateTestSuites.cmake):
# asks TEST_EXECUTABLE for its cases and writes TESTS_FILE, which adds one
# ctest test per suite, or per case for the suites in OWN_PROCESS (a comma
# list), and lists their names in <TEST_TARGET>_TESTS, and those of the
# suites in EXTRA_LABEL_SUITES (a comma list of names without a
# parameterised suite's prefix) in <TEST_TARGET>_EXTRA_LABEL_TESTS.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE ${TESTS_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${result}):\n${listing}${errors}")
endif()
string(REPLACE "," ";" own_process "${OWN_PROCESS}")
string(REPLACE "," ";" extra_label_suites "${EXTRA_LABEL_SUITES}")

set(content "")
set(names "")
set(extra_label_names "")
# A ctest test running the cases that filter selects.
macro(add_case_test name filter)
  string(APPEND content "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
  list(APPEND names "${name}")
  string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
  if(bare_suite IN_LIST extra_label_suites)
    list(APPEND extra_label_names "${name}")
  endif()
endmacro()

# The listing names a suite on a line of its own ("Suite." or, for
# parameterised suites, "Prefix/Suite.  # TypeParam = ..."), then its cases
# indented below it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]*#.*" "" line "${line}")
  if(line MATCHES "^([^ \t]+)\\.$")
    set(suite ${CMAKE_MATCH_1})
    if(NOT suite IN_LIST own_process)
      add_case_test("${TEST_TARGET}.${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^[ \t]+([^ \t]+)$" AND suite IN_LIST own_process)
    add_case_test("${TEST_TARGET}.${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT names)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()

string(REPLACE ";" "]==] [==[" quoted_names "${names}")
string(APPEND content "set(${TEST_TARGET}_TESTS [==[${quoted_names}]==])\n")
if(extra_label_names)
  string(REPLACE ";" "]==] [==[" quoted_names "${extra_label_names}")
  string(APPEND content "set(${TEST_TARGET}_EXTRA_LABEL_TESTS [==[${quoted_names}]==])\n")
endif()
file(WRITE ${TESTS_FILE} "${content}")
