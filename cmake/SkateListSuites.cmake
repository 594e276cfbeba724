# Run after a test program is built (cmake -P, see SkateTestSuites.cmake):
# asks TEST_EXECUTABLE for its cases, with the file that defines each, and
# writes TESTS_FILE, which adds for each group of GROUPS_FILE the ctest tests
# of the suites defined below the group's source folder (every suite where it
# names none): one test per group of up to <group>_SUITES_PER_PROCESS suites,
# per suite for the suites in <group>_EXTRA_LABEL_SUITES (a comma list of names
# without a parameterised suite's prefix), or per group of up to
# <group>_CASES_PER_PROCESS cases (default 1) of a suite for the suites in
# <group>_OWN_PROCESS (a comma list), and lists their names in <group>_TESTS,
# and those of the extra-label suites in <group>_EXTRA_LABEL_TESTS. A suite
# that no group claims stops the build, as it would never run. The program is
# listed with every symbol bound at start, so a shared library that calls what
# no library it may use defines stops the build here (the linker does not
# check it).
cmake_minimum_required(VERSION 3.25)

include(${GROUPS_FILE})
set(listing_file ${TESTS_FILE}.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_BIND_NOW=1 ${TEST_EXECUTABLE} --gtest_list_tests
    --gtest_output=json:${listing_file}
  OUTPUT_VARIABLE output RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0 OR NOT EXISTS ${listing_file})
  file(REMOVE ${TESTS_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${result}):\n${output}${errors}")
endif()
file(READ ${listing_file} listing)
file(REMOVE ${listing_file})

# The group a suite belongs to: the first whose source folder holds the file
# of the suite's first case.
function(find_group file out)
  foreach(group IN LISTS groups)
    set(folder "${${group}_SOURCE_DIR}")
    if(NOT folder OR file MATCHES "(^|/)${folder}/")
      set(${out} ${group} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(content "")
foreach(group IN LISTS groups)
  set(${group}_names "")
  set(${group}_extra_label_names "")
  set(${group}_pending "")
  string(REPLACE "," ";" ${group}_own_process "${${group}_OWN_PROCESS}")
  string(REPLACE "," ";" ${group}_extra_label_suites "${${group}_EXTRA_LABEL_SUITES}")
  if(NOT ${group}_CASES_PER_PROCESS)
    set(${group}_CASES_PER_PROCESS 1)
  endif()
endforeach()

# A ctest test of the group running the cases that filter selects.
macro(add_case_test name filter)
  string(APPEND content "add_test([==[${group}.${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
  list(APPEND ${group}_names "${group}.${name}")
  string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
  if(bare_suite IN_LIST ${group}_extra_label_suites)
    list(APPEND ${group}_extra_label_names "${group}.${name}")
  endif()
endmacro()

# A ctest test of the group's suites gathered so far, named after them.
macro(add_pending_test)
  if(${group}_pending)
    list(JOIN ${group}_pending "+" pending_name)
    list(TRANSFORM ${group}_pending APPEND ".*" OUTPUT_VARIABLE pending_filters)
    list(JOIN pending_filters ":" pending_filter)
    add_case_test("${pending_name}" "${pending_filter}")
    set(${group}_pending "")
  endif()
endmacro()

# The listing holds the suites ("Suite" or, for parameterised suites,
# "Prefix/Suite"), each with its cases and the file that defines them.
string(JSON suite_count LENGTH "${listing}" testsuites)
math(EXPR last_suite "${suite_count} - 1")
foreach(suite_index RANGE ${last_suite})
  string(JSON suite GET "${listing}" testsuites ${suite_index} name)
  string(JSON file GET "${listing}" testsuites ${suite_index} testsuite 0 file)
  find_group("${file}" group)
  if(NOT group)
    file(REMOVE ${TESTS_FILE})
    message(FATAL_ERROR "${TEST_EXECUTABLE}: no test area holds ${file}, so its suite ${suite} would not run")
  endif()
  # A suite of two areas would run under the first one's name alone.
  string(JSON case_count LENGTH "${listing}" testsuites ${suite_index} testsuite)
  math(EXPR last_case "${case_count} - 1")
  foreach(case_index RANGE ${last_case})
    string(JSON case_file GET "${listing}" testsuites ${suite_index} testsuite ${case_index} file)
    find_group("${case_file}" case_group)
    if(NOT case_group STREQUAL group)
      file(REMOVE ${TESTS_FILE})
      message(FATAL_ERROR "${TEST_EXECUTABLE}: the suite ${suite} is defined in ${file} and ${case_file}, "
        "of two test areas: one of them needs a name of its own")
    endif()
  endforeach()
  string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
  if(suite IN_LIST ${group}_own_process)
    # Its cases a few to a process: "Suite.Case+Case" runs Suite.Case:Suite.Case.
    set(cases "")
    foreach(case_index RANGE ${last_case})
      string(JSON case GET "${listing}" testsuites ${suite_index} testsuite ${case_index} name)
      list(APPEND cases "${case}")
      list(LENGTH cases cases_size)
      if(cases_size EQUAL ${group}_CASES_PER_PROCESS OR case_index EQUAL last_case)
        list(JOIN cases "+" cases_name)
        list(TRANSFORM cases PREPEND "${suite}.")
        list(JOIN cases ":" cases_filter)
        add_case_test("${suite}.${cases_name}" "${cases_filter}")
        set(cases "")
      endif()
    endforeach()
  elseif(bare_suite IN_LIST ${group}_extra_label_suites OR ${group}_SUITES_PER_PROCESS LESS_EQUAL 1)
    add_case_test("${suite}" "${suite}.*")
  else()
    list(APPEND ${group}_pending "${suite}")
    list(LENGTH ${group}_pending pending_size)
    if(pending_size EQUAL ${group}_SUITES_PER_PROCESS)
      add_pending_test()
    endif()
  endif()
endforeach()

foreach(group IN LISTS groups)
  add_pending_test()
  if(NOT ${group}_names)
    file(REMOVE ${TESTS_FILE})
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests of ${group}")
  endif()
  string(REPLACE ";" "]==] [==[" quoted_names "${${group}_names}")
  string(APPEND content "set(${group}_TESTS [==[${quoted_names}]==])\n")
  if(${group}_extra_label_names)
    string(REPLACE ";" "]==] [==[" quoted_names "${${group}_extra_label_names}")
    string(APPEND content "set(${group}_EXTRA_LABEL_TESTS [==[${quoted_names}]==])\n")
  endif()
endforeach()
file(WRITE ${TESTS_FILE} "${content}")
