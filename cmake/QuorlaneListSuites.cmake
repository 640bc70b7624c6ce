# Run by ctest (quorlane_add_test_suites): adds a test per GoogleTest suite of
# QUORLANE_SUITES_PROGRAM, with QUORLANE_SUITES_ENVIRONMENT, from the suites
# the program lists, kept in QUORLANE_SUITES_LIST until it is rebuilt.
get_filename_component(program_name "${QUORLANE_SUITES_PROGRAM}" NAME)
if(NOT EXISTS "${QUORLANE_SUITES_PROGRAM}")
  # Not built: a test that fails, naming it, rather than no test at all.
  add_test("${program_name}.not_built" "${QUORLANE_SUITES_PROGRAM}")
  return()
endif()
if(NOT EXISTS "${QUORLANE_SUITES_LIST}" OR "${QUORLANE_SUITES_PROGRAM}" IS_NEWER_THAN "${QUORLANE_SUITES_LIST}")
  execute_process(COMMAND "${QUORLANE_SUITES_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed TIMEOUT 120)
  if(NOT listed EQUAL 0)
    # A program that cannot list its cases fails as one test, with its output.
    file(REMOVE "${QUORLANE_SUITES_LIST}")
    add_test("${program_name}.list_tests" "${QUORLANE_SUITES_PROGRAM}" --gtest_list_tests)
    return()
  endif()
  # A suite is a line that starts in the first column and ends its name with
  # a dot ("Suite.", "Prefix/Suite/0.  # TypeParam = ..."); cases are indented.
  string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." suites "${listing}")
  set(names "")
  foreach(suite IN LISTS suites)
    string(STRIP "${suite}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    list(APPEND names "${suite}")
  endforeach()
  string(REPLACE ";" "\n" names "${names}")
  file(WRITE "${QUORLANE_SUITES_LIST}" "${names}\n")
endif()
file(STRINGS "${QUORLANE_SUITES_LIST}" names)
foreach(suite IN LISTS names)
  add_test("${suite}" "${QUORLANE_SUITES_PROGRAM}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${QUORLANE_SUITES_ENVIRONMENT}")
endforeach()
