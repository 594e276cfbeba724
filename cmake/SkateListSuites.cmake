# Run after a test program is built (cmake -P, see SkateTestSuites.cmake):
# asks TEST_EXECUTABLE for its cases and writes TESTS_FILE, which adds one
# ctest test per group of up to SUITES_PER_PROCESS suites, per suite for the
# suites in EXTRA_LABEL_SUITES (a comma list of names without a parameterised
# suite's prefix), or per case for the suites in OWN_PROCESS (a comma list),
# and lists their names in <TEST_TARGET>_TESTS, and those of the extra-label
# suites in <TEST_TARGET>_EXTRA_LABEL_TESTS. The program is listed with every
# symbol bound at start, so a shared library that calls what no library it
# may use defines stops the build here (the linker does not check it).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_BIND_NOW=1 ${TEST_EXECUTABLE} --gtest_list_tests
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

# A ctest test of the suites gathered so far, named after them.
set(group_suites "")
macro(add_group_test)
  if(group_suites)
    list(JOIN group_suites "+" group_name)
    list(TRANSFORM group_suites APPEND ".*" OUTPUT_VARIABLE group_filters)
    list(JOIN group_filters ":" group_filter)
    add_case_test("${TEST_TARGET}.${group_name}" "${group_filter}")
    set(group_suites "")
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
    string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
    if(suite IN_LIST own_process)
      continue()
    elseif(bare_suite IN_LIST extra_label_suites OR SUITES_PER_PROCESS LESS_EQUAL 1)
      add_case_test("${TEST_TARGET}.${suite}" "${suite}.*")
    else()
      list(APPEND group_suites "${suite}")
      list(LENGTH group_suites group_size)
      if(group_size EQUAL SUITES_PER_PROCESS)
        add_group_test()
      endif()
    endif()
  elseif(line MATCHES "^[ \t]+([^ \t]+)$" AND suite IN_LIST own_process)
    add_case_test("${TEST_TARGET}.${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
add_group_test()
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
