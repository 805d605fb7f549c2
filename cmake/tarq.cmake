# Helpers shared by the subsystem folders.

# tarq_sources(<var> <dir>...): every .cpp below the given folders, sorted.
function(tarq_sources var)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# tarq_library(<name> DIRS <dir>... [EXCLUDE <file>...] [DEPS <target>...]):
# a static library of every .cpp below the folders; includes are rooted at
# the top of the tree ("engine/platform/zeit.h").
function(tarq_library name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  tarq_sources(srcs ${L_DIRS})
  foreach(ex IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${ex})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# tarq_test(<name> LABELS <label>... DIRS <dir>... DEPS <target>... [TIMEOUT <s>]
#           [SUITES] [WINDOW <gtest filter>] [FIXTURES_SETUP <f>] [FIXTURES_REQUIRED <f>]
#           [LAST_PARTS <gtest pattern>...]):
# one GoogleTest executable, its cases registered with CTest under the labels.
# SUITES registers one CTest test per suite instead of one per case, for
# suites whose cases share one costly run of a program. WINDOW names the
# cases a test of their own runs in a virtual display; they are left out here.
# The cases (or suites) the LAST_PARTS patterns match carry the label
# last-parts as well.
function(tarq_test name)
  if(NOT TARQ_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "SUITES" "TIMEOUT;WINDOW;FIXTURES_SETUP;FIXTURES_REQUIRED" "LABELS;DIRS;DEPS;LAST_PARTS" ${ARGN})
  tarq_sources(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TARQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARQ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(extra)
  if(T_TIMEOUT)
    set(extra TIMEOUT ${T_TIMEOUT})
  endif()
  # Runs of the programs on the demo leave file traces for the check of
  # what they asked for.
  if("demolauf" IN_LIST T_DEPS AND NOT T_FIXTURES_SETUP)
    set(T_FIXTURES_SETUP dateispur)
  endif()
  foreach(f SETUP REQUIRED)
    if(T_FIXTURES_${f})
      list(APPEND extra FIXTURES_${f} ${T_FIXTURES_${f}})
    endif()
  endforeach()
  set(filter)
  if(T_WINDOW)
    set(filter "-${T_WINDOW}")
  endif()
  set(environment "TARQ_HOST=headless;TARQ_CLOCK=virtual")
  if(T_SUITES)
    tarq_suite_tests(${name} "${filter}" "${T_LABELS}" "${extra}" "${environment}" "${T_LAST_PARTS}")
    return()
  endif()
  # gtest_discover_tests flattens a list value, so each variable goes in a
  # property of its own.
  set(umgebung ENVIRONMENT "TARQ_HOST=headless" ENVIRONMENT_MODIFICATION "TARQ_CLOCK=set:virtual")
  set(last)
  if(T_LAST_PARTS)
    list(JOIN T_LAST_PARTS ":" last)
    if(filter)
      set(filter "${filter}:${last}")
    else()
      set(filter "-${last}")
    endif()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "${filter}"
    PROPERTIES LABELS "${T_LABELS}" ${extra} ${umgebung})
  if(NOT T_LAST_PARTS)
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "${last}"
    TEST_LIST ${name}_last_parts
    PROPERTIES LABELS "${T_LABELS}" ${extra} ${umgebung})
  # The discovered cases get their labels as one list here, where CTest
  # reads them after the discovery.
  set(labels "${CMAKE_CURRENT_BINARY_DIR}/${name}_last_parts.cmake")
  file(WRITE "${labels}" "foreach(t IN LISTS ${name}_last_parts)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS};last-parts\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
endfunction()

# One CTest test per GoogleTest suite of the executable, listed when CTest
# starts (as gtest_discover_tests does in PRE_TEST mode).
function(tarq_suite_tests name filter labels extra environment last)
  set(liste "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  string(CONCAT inhalt
    "set(exe [==[$<TARGET_FILE:${name}>]==])\n"
    "set(liste [==[${liste}]==])\n"
    "set(filter [==[${filter}]==])\n"
    "set(labels [==[${labels}]==])\n"
    "set(extra [==[${extra}]==])\n"
    "set(last [==[${last}]==])\n"
    "set(environment [==[${environment}]==])\n"
    "set(workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "include([==[${PROJECT_SOURCE_DIR}/cmake/tarq_suites.cmake]==])\n")
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake" CONTENT "${inhalt}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
endfunction()
