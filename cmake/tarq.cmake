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

# tarq_vorkompiliert(<name> <header>...): an object library that only makes
# a precompiled header of the headers for other targets to reuse (a target
# makes one only for a source of its own).
function(tarq_vorkompiliert name)
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# tarq_kopfzeilen(<target>): with clang, the target's units take the
# standard headers nearly all of them include from one precompiled header
# (tarq_kopfzeilen, set up at the top); parsing those took about 40% of a
# unit's compile time. GCC's precompiled headers made its builds slower.
function(tarq_kopfzeilen target)
  if(TARGET tarq_kopfzeilen)
    target_precompile_headers(${target} REUSE_FROM tarq_kopfzeilen)
  endif()
endfunction()

# tarq_eigene_kopfzeilen(<target> <header>...): with clang, a precompiled
# header of its own for a target whose flags the shared one does not fit
# (feature macros, threads).
function(tarq_eigene_kopfzeilen target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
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
    tarq_kopfzeilen(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# tarq_test_helfer(<name> <source>...): the sources, as <name>_helfer, into
# the executable (see tarq_test).
function(tarq_test_helfer name)
  if(NOT ARGN)
    return()
  endif()
  add_library(${name}_helfer OBJECT ${ARGN})
  target_include_directories(${name}_helfer PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name}_helfer PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  target_link_libraries(${name}_helfer PRIVATE $<TARGET_PROPERTY:${name},LINK_LIBRARIES>)
  if(TARGET tests_helfer_kopfzeilen)
    target_precompile_headers(${name}_helfer REUSE_FROM tests_helfer_kopfzeilen)
  endif()
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:${name}_helfer>)
endfunction()

# tarq_test(<name> LABELS <label>... DIRS <dir>... DEPS <target>... [TIMEOUT <s>]
#           [WINDOW <gtest filter>] [FIXTURES_SETUP <f>] [FIXTURES_REQUIRED <f>]
#           [LAST_PARTS <gtest pattern>...]):
# one GoogleTest executable, registered with CTest as one test per suite
# under the labels: a process per case would pay the start of a sanitizer
# build for every case, and cases of a suite may share one costly run of a
# program. (SUITES, which once asked for that, is still accepted.) WINDOW
# names the cases a test of their own runs in a virtual display; they are
# left out here. The suites the LAST_PARTS patterns name carry the label
# last-parts as well, and those tarq_suite_label gave a label theirs.
function(tarq_test name)
  if(NOT TARQ_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "SUITES" "TIMEOUT;WINDOW;FIXTURES_SETUP;FIXTURES_REQUIRED" "LABELS;DIRS;DEPS;LAST_PARTS" ${ARGN})
  tarq_sources(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  set(faelle ${srcs})
  set(helfer)
  if(TARQ_SANITIZE)
    list(FILTER faelle INCLUDE REGEX "_test\\.cpp$")
    set(helfer ${srcs})
    list(FILTER helfer EXCLUDE REGEX "_test\\.cpp$")
  endif()
  add_executable(${name} ${faelle})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TARQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARQ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Under the sanitizers the test cases build without optimisation: their
  # own code is mostly assertions, and -O0 compiles them in about half the
  # time. The harnesses and fakes beside them keep -Og (the folder's level):
  # an object library of the executable's own, with its include folders,
  # definitions and libraries, takes them with a precompiled header built
  # like them.
  if(TARQ_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
    tarq_test_helfer(${name} ${helfer})
  endif()
  if(TARGET tests_kopfzeilen)
    target_precompile_headers(${name} REUSE_FROM tests_kopfzeilen)
  endif()
  # With TARQ_UNITY_TESTS, the test cases of the executable compile as one
  # unit: each of them instantiates much the same GoogleTest code, which a
  # unit of its own made again (eight to a unit took a tenth more).
  if(TARQ_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    foreach(src IN LISTS srcs)
      if(src MATCHES "_test\\.cpp$")
        set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${name}")
      endif()
    endforeach()
  endif()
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
  # The AWE32's ROM, built once a font for every test of the build.
  set(environment "TARQ_HOST=headless;TARQ_CLOCK=virtual;TARQ_AWE32_ROMS=${PROJECT_BINARY_DIR}/tests/awe32rom")
  # Suite=label pairs: the last-parts patterns ("Suite.*" or "Suite.Case")
  # and the labels of tests/etiketten.cmake.
  get_property(zusatz GLOBAL PROPERTY TARQ_SUITE_LABELS_${name})
  foreach(muster IN LISTS T_LAST_PARTS)
    string(REGEX REPLACE "\\..*$" "" muster "${muster}")
    list(APPEND zusatz "${muster}=last-parts")
  endforeach()
  get_property(alleine GLOBAL PROPERTY TARQ_SUITES_ALONE_${name})
  tarq_suite_tests(${name} "${filter}" "${T_LABELS}" "${extra}" "${environment}" "${zusatz}" "${alleine}")
endfunction()

# tarq_suite_label(<label> <executable>.<Suite>...): the suites also carry
# the label, which gathers checks that lie in several executables (an
# issue's `ctest -L`). Called before the executables' tarq_test.
function(tarq_suite_label label)
  tarq_suite_property(TARQ_SUITE_LABELS "=${label}" ${ARGN})
endfunction()

# tarq_suite_alone(<executable>.<Suite>...): the suites run alone in the
# suite (RUN_SERIAL), as a check on the real clock that a test beside it
# taking every core would decide. Called before the executables' tarq_test.
function(tarq_suite_alone)
  tarq_suite_property(TARQ_SUITES_ALONE "" ${ARGN})
endfunction()

# Each <executable>.<Suite> after the prefix: its suite and the suffix, added
# to the global property <prefix>_<executable>.
function(tarq_suite_property prefix suffix)
  foreach(eintrag IN LISTS ARGN)
    string(REGEX REPLACE "\\..*$" "" exe "${eintrag}")
    string(REGEX REPLACE "^[^.]*\\." "" suite "${eintrag}")
    set_property(GLOBAL APPEND PROPERTY ${prefix}_${exe} "${suite}${suffix}")
  endforeach()
endfunction()

# One CTest test per GoogleTest suite of the executable, listed when CTest
# starts (as gtest_discover_tests does in PRE_TEST mode), named
# <executable>.<suite>: suites of the same name live in several executables.
function(tarq_suite_tests name filter labels extra environment paare alleine)
  set(liste "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  string(CONCAT inhalt
    "set(exe [==[$<TARGET_FILE:${name}>]==])\n"
    "set(name [==[${name}]==])\n"
    "set(liste [==[${liste}]==])\n"
    "set(filter [==[${filter}]==])\n"
    "set(labels [==[${labels}]==])\n"
    "set(extra [==[${extra}]==])\n"
    "set(paare [==[${paare}]==])\n"
    "set(alleine [==[${alleine}]==])\n"
    "set(environment [==[${environment}]==])\n"
    "set(workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "include([==[${PROJECT_SOURCE_DIR}/cmake/tarq_suites.cmake]==])\n")
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake" CONTENT "${inhalt}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
endfunction()

# tarq_ziele(<dir> <var> <type>...): every target of the given types
# (EXECUTABLE, STATIC_LIBRARY, ...) defined in the folder and below it.
function(tarq_ziele dir var)
  get_property(ziele DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(unter DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(gefunden)
  foreach(ziel IN LISTS ziele)
    get_target_property(art ${ziel} TYPE)
    if(art IN_LIST ARGN)
      list(APPEND gefunden ${ziel})
    endif()
  endforeach()
  foreach(ordner IN LISTS unter)
    tarq_ziele(${ordner} darunter ${ARGN})
    list(APPEND gefunden ${darunter})
  endforeach()
  set(${var} ${gefunden} PARENT_SCOPE)
endfunction()
