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
#           [FIXTURES_SETUP <f>] [FIXTURES_REQUIRED <f>] [LAST_PARTS <gtest pattern>...]):
# one GoogleTest executable, its cases registered with CTest under the labels;
# the cases the patterns match carry the label last-parts as well.
function(tarq_test name)
  cmake_parse_arguments(T "" "TIMEOUT;FIXTURES_SETUP;FIXTURES_REQUIRED" "LABELS;DIRS;DEPS;LAST_PARTS" ${ARGN})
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
  set(andere)
  if(T_LAST_PARTS)
    list(JOIN T_LAST_PARTS ":" last)
    set(andere TEST_FILTER "-${last}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    ${andere}
    PROPERTIES LABELS "${T_LABELS}" ${extra} ENVIRONMENT "TARQ_HOST=headless;TARQ_CLOCK=virtual")
  if(NOT T_LAST_PARTS)
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "${last}"
    TEST_LIST ${name}_last_parts
    PROPERTIES LABELS "${T_LABELS}" ${extra} ENVIRONMENT "TARQ_HOST=headless;TARQ_CLOCK=virtual")
  # The discovered cases get their labels as one list here, where CTest
  # reads them after the discovery.
  set(labels "${CMAKE_CURRENT_BINARY_DIR}/${name}_last_parts.cmake")
  file(WRITE "${labels}" "foreach(t IN LISTS ${name}_last_parts)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS};last-parts\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
endfunction()
