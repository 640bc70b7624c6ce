# quorlane_add_test_suites(<target> [ENVIRONMENT <var=value>...]): one CTest
# test per GoogleTest suite of the test program <target>, named after the
# suite and running the suite's cases in one process. The suites are listed
# when ctest runs (the program's --gtest_list_tests, kept until the program
# is rebuilt), as gtest_discover_tests lists cases. A process per case spent
# about a fifth of the sanitizer builds' test time starting the program.
set(QUORLANE_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QuorlaneListSuites.cmake)
function(quorlane_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(QUORLANE_SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(QUORLANE_SUITES_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt]==])
set(QUORLANE_SUITES_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
include([==[${QUORLANE_LIST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
