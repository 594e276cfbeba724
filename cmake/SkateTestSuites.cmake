# skate_add_suite_tests(TARGET LABEL label [NAME name] [SOURCE_DIR folder]
#                       [TIMEOUT seconds] [SUITES_PER_PROCESS n] [OWN_PROCESS suite...]
#                       [CASES_PER_PROCESS n] [EXTRA_LABEL label EXTRA_LABEL_SUITES suite...])
# Registers the suites of the GoogleTest program TARGET with ctest (those
# whose cases are defined below SOURCE_DIR where given, so that one program
# can hold the suites of several test areas, each registered by its own call)
# as one test per group of up to n suites (default 1),
# "<NAME>.<Suite>+<Suite>..." (NAME defaults to TARGET) run with
# --gtest_filter=<Suite>.*:<Suite>.*, so that the suites' cases share one
# sanitized process; the cases of a suite named in OWN_PROCESS run up to
# CASES_PER_PROCESS (default 1) to a process of their own,
# "<NAME>.<Suite>.<Case>+<Case>...". The suites are listed once
# after each build of TARGET (cmake/SkateListSuites.cmake; a suite no group
# claims stops the build). Every test gets the label, the project's test
# environment and its time-out (SKATE_TEST_TIMEOUT unless TIMEOUT says
# otherwise); the tests of the suites named in EXTRA_LABEL_SUITES (a
# parameterised suite by its name without the instantiation's prefix) get the
# extra label too.
function(skate_add_suite_tests target)
  cmake_parse_arguments(ARG "" "LABEL;NAME;SOURCE_DIR;TIMEOUT;EXTRA_LABEL;SUITES_PER_PROCESS;CASES_PER_PROCESS"
    "OWN_PROCESS;EXTRA_LABEL_SUITES" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${SKATE_TEST_TIMEOUT})
  endif()
  if(NOT ARG_SUITES_PER_PROCESS)
    set(ARG_SUITES_PER_PROCESS 1)
  endif()
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)

  # The program's first group writes the include file and, once every group
  # is known, the listing step; each group adds its settings to the list that
  # step reads and its test properties to the include file.
  get_target_property(groups ${target} SKATE_SUITE_GROUPS)
  if(NOT groups)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL skate_list_suites_after_build [[${target}]])")
    file(WRITE ${include_file}
      "if(EXISTS \"${tests_file}\")\n"
      "  include(\"${tests_file}\")\n"
      "else()\n"
      "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endif()

  string(REPLACE ";" "," own_process "${ARG_OWN_PROCESS}")
  string(REPLACE ";" "," extra_label_suites "${ARG_EXTRA_LABEL_SUITES}")
  string(CONCAT group
    "list(APPEND groups [==[${ARG_NAME}]==])\n"
    "set(${ARG_NAME}_SOURCE_DIR [==[${ARG_SOURCE_DIR}]==])\n"
    "set(${ARG_NAME}_SUITES_PER_PROCESS ${ARG_SUITES_PER_PROCESS})\n"
    "set(${ARG_NAME}_OWN_PROCESS [==[${own_process}]==])\n"
    "set(${ARG_NAME}_CASES_PER_PROCESS [==[${ARG_CASES_PER_PROCESS}]==])\n"
    "set(${ARG_NAME}_EXTRA_LABEL_SUITES [==[${extra_label_suites}]==])\n")
  set_property(TARGET ${target} APPEND_STRING PROPERTY SKATE_SUITE_GROUPS "${group}")
  file(APPEND ${include_file}
    "if(${ARG_NAME}_TESTS)\n"
    "  set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES LABELS [==[${ARG_LABEL}]==]\n"
    "    TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT [==[${SKATE_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  if(ARG_EXTRA_LABEL)
    file(APPEND ${include_file}
      "if(${ARG_NAME}_EXTRA_LABEL_TESTS)\n"
      "  set_tests_properties(\${${ARG_NAME}_EXTRA_LABEL_TESTS} PROPERTIES\n"
      "    LABELS [==[${ARG_LABEL};${ARG_EXTRA_LABEL}]==])\n"
      "endif()\n")
  endif()
endfunction()

# Writes the suite groups of TARGET and lists its suites after each build of
# it. The groups' hash on the command line lists them again when they change.
function(skate_list_suites_after_build target)
  get_target_property(groups ${target} SKATE_SUITE_GROUPS)
  set(groups_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_groups.cmake)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(WRITE ${groups_file} "set(groups \"\")\n${groups}")
  string(MD5 groups_hash "${groups}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D GROUPS_FILE=${groups_file}
      -D GROUPS_HASH=${groups_hash} -D TESTS_FILE=${tests_file} -P ${PROJECT_SOURCE_DIR}/cmake/SkateListSuites.cmake
    VERBATIM)
endfunction()
