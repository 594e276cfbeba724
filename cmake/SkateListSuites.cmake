# Run after a test program is built (cmake -P, see SkateTestSuites.cmake):
# asks TEST_EXECUTABLE for its cases and writes TESTS_FILE, which adds one
# ctest test per group of up to SUITES_PER_PROCESS suites, per suite for the
# suites in EXTRA_LABEL_SUITES (a comma list of names without a parameterised
# suite's prefix), or per group of up to CASES_PER_PROCESS cases (default 1)
# of a suite for the suites in OWN_PROCESS (a comma list),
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

# A ctest test of the members gathered so far in the list `members` (suites,
# or cases of one suite), named after them behind `prefix`, each run with
# `prefix` before it and `suffix` after it in the filter; empties the list.
macro(add_group_test members prefix suffix)
  if(${members})
    list(JOIN ${members} "+" group_name)
    list(TRANSFORM ${members} PREPEND "${prefix}" OUTPUT_VARIABLE group_filters)
    list(TRANSFORM group_filters APPEND "${suffix}")
    list(JOIN group_filters ":" group_filter)
    add_case_test("${TEST_TARGET}.${prefix}${group_name}" "${group_filter}")
    set(${members} "")
  endif()
endmacro()
set(group_suites "")
set(group_cases "")
if(NOT CASES_PER_PROCESS)
  set(CASES_PER_PROCESS 1)
endif()

# The listing names a suite on a line of its own ("Suite." or, for
# parameterised suites, "Prefix/Suite.  # TypeParam = ..."), then its cases
# indented below it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]*#.*" "" line "${line}")
  if(line MATCHES "^([^ \t]+)\\.$")
    set(next_suite ${CMAKE_MATCH_1})
    add_group_test(group_cases "${suite}." "")
    set(suite ${next_suite})
    string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
    if(suite IN_LIST own_process)
      continue()
    elseif(bare_suite IN_LIST extra_label_suites OR SUITES_PER_PROCESS LESS_EQUAL 1)
      add_case_test("${TEST_TARGET}.${suite}" "${suite}.*")
    else()
      list(APPEND group_suites "${suite}")
      list(LENGTH group_suites group_size)
      if(group_size EQUAL SUITES_PER_PROCESS)
        add_group_test(group_suites "" ".*")
      endif()
    endif()
  elseif(line MATCHES "^[ \t]+([^ \t]+)$" AND suite IN_LIST own_process)
    list(APPEND group_cases "${CMAKE_MATCH_1}")
    list(LENGTH group_cases group_size)
    if(group_size EQUAL CASES_PER_PROCESS)
      add_group_test(group_cases "${suite}." "")
    endif()
  endif()
endforeach()
add_group_test(group_cases "${suite}." "")
add_group_test(group_suites "" ".*")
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
