# skate_add_suite_tests(TARGET LABEL label [TIMEOUT seconds] [SUITES_PER_PROCESS n]
#                       [OWN_PROCESS suite...] [CASES_PER_PROCESS n]
#                       [EXTRA_LABEL label EXTRA_LABEL_SUITES suite...])
# Registers the GoogleTest program TARGET with ctest as one test per group of
# up to n suites (default 1), "<TARGET>.<Suite>+<Suite>..." run with
# --gtest_filter=<Suite>.*:<Suite>.*, so that the suites' cases share one
# sanitized process; the cases of a suite named in OWN_PROCESS run up to
# CASES_PER_PROCESS (default 1) to a process of their own,
# "<TARGET>.<Suite>.<Case>+<Case>...". The suites are
# listed after each build of TARGET (cmake/SkateListSuites.cmake). Every test
# gets the label, the project's test environment and its time-out
# (SKATE_TEST_TIMEOUT unless TIMEOUT says otherwise); the tests of the suites
# named in EXTRA_LABEL_SUITES (a parameterised suite by its name without
# the instantiation's prefix) get the extra label too.
function(skate_add_suite_tests target)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;EXTRA_LABEL;SUITES_PER_PROCESS;CASES_PER_PROCESS"
    "OWN_PROCESS;EXTRA_LABEL_SUITES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${SKATE_TEST_TIMEOUT})
  endif()
  if(NOT ARG_SUITES_PER_PROCESS)
    set(ARG_SUITES_PER_PROCESS 1)
  endif()
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  string(REPLACE ";" "," own_process "${ARG_OWN_PROCESS}")
  string(REPLACE ";" "," extra_label_suites "${ARG_EXTRA_LABEL_SUITES}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${target} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D OWN_PROCESS=${own_process} -D EXTRA_LABEL_SUITES=${extra_label_suites} -D TESTS_FILE=${tests_file}
      -D SUITES_PER_PROCESS=${ARG_SUITES_PER_PROCESS} -D CASES_PER_PROCESS=${ARG_CASES_PER_PROCESS}
      -P ${PROJECT_SOURCE_DIR}/cmake/SkateListSuites.cmake
    VERBATIM)
  set(extra_label "")
  if(ARG_EXTRA_LABEL)
    set(extra_label
      "  if(${target}_EXTRA_LABEL_TESTS)\n"
      "    set_tests_properties(\${${target}_EXTRA_LABEL_TESTS} PROPERTIES\n"
      "      LABELS [==[${ARG_LABEL};${ARG_EXTRA_LABEL}]==])\n"
      "  endif()\n")
  endif()
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS [==[${ARG_LABEL}]==]\n"
    "    TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT [==[${SKATE_TEST_ENVIRONMENT}]==])\n"
    ${extra_label}
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
