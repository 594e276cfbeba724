# skate_add_suite_tests(TARGET LABEL label [TIMEOUT seconds] [OWN_PROCESS suite...])
# Registers the GoogleTest program TARGET with ctest as one test per suite,
# "<TARGET>.<Suite>" run with --gtest_filter=<Suite>.*, so that a suite's cases
# share one sanitized process; the cases of a suite named in OWN_PROCESS run
# each in a process of its own, "<TARGET>.<Suite>.<Case>". The suites are
# listed after each build of TARGET (cmake/SkateListSuites.cmake). Every test
# gets the label, the project's test environment and its time-out
# (SKATE_TEST_TIMEOUT unless TIMEOUT says otherwise).
function(skate_add_suite_tests target)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "OWN_PROCESS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${SKATE_TEST_TIMEOUT})
  endif()
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  string(REPLACE ";" "," own_process "${ARG_OWN_PROCESS}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${target} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D OWN_PROCESS=${own_process} -D TESTS_FILE=${tests_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/SkateListSuites.cmake
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS [==[${ARG_LABEL}]==]\n"
    "    TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT [==[${SKATE_TEST_ENVIRONMENT}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
