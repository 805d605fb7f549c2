# Included by CTest when it starts (see tarq_suite_tests in tarq.cmake):
# lists the suites of the test executable `exe` once it is built or rebuilt,
# writes one test per suite to `liste` and reads that in.
if(NOT EXISTS "${exe}")
  add_test("${exe}_NOT_BUILT" "${exe}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${liste}" OR NOT "${liste}" IS_NEWER_THAN "${exe}" OR
   NOT "${liste}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}" OR NOT "${liste}" IS_NEWER_THAN "${CMAKE_PARENT_LIST_FILE}")
  set(auswahl "*${filter}")
  execute_process(COMMAND "${exe}" --gtest_list_tests "--gtest_filter=${auswahl}"
    WORKING_DIRECTORY "${workdir}" OUTPUT_VARIABLE ausgabe RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests failed (${status}):\n${ausgabe}")
  endif()
  # A suite is a line that does not start with a space: "Name." or
  # "Instance/Name.  # TypeParam = ...".
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\." suites "\n${ausgabe}")
  set(text "")
  foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
    set(etiketten "${labels}")
    # `paare` holds Suite=label pairs: the labels of single suites.
    foreach(paar IN LISTS paare)
      if(paar MATCHES "^${suite}=(.*)$")
        list(APPEND etiketten "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    # `alleine` holds the suites that run alone (CTest reads this without
    # the policies that know IN_LIST).
    set(allein "")
    list(FIND alleine "${suite}" stelle)
    if(stelle GREATER -1)
      set(allein " RUN_SERIAL TRUE")
    endif()
    string(APPEND text "add_test([==[${name}.${suite}]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*${filter}]==])\n"
      "set_tests_properties([==[${name}.${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
      " LABELS [==[${etiketten}]==] ENVIRONMENT [==[${environment}]==] ${extra}${allein})\n")
  endforeach()
  file(WRITE "${liste}" "${text}")
endif()
include("${liste}")
