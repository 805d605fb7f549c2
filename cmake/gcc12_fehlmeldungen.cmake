# GCC 12 at -O2 reports overlaps, out-of-bounds offsets, overflows and
# frees at an offset inside libstdc++'s own string and vector code that
# cannot happen (a string built with operator+ or assigned, a vector filled
# by insert or resize after it was made with a few bytes: GCC bugs 105329,
# 105651, 106199 and 107852, mended in GCC 13). Each such warning is
# switched off only in the files where it is one of these reports, and only
# in the targets that build them; every other file keeps the full set, so
# that a real report elsewhere shows. Clang, which builds the sanitizer run
# with warnings as errors, keeps every check in every file. Included after
# all targets exist.

# tarq_fehlmeldung(<file>... IN <target>... OHNE <warning>...): the files
# (from the top of the tree) build without those warnings in the targets
# named that exist in this build.
function(tarq_fehlmeldung)
  cmake_parse_arguments(F "" "" "IN;OHNE" ${ARGN})
  set(dateien ${F_UNPARSED_ARGUMENTS})
  list(TRANSFORM dateien PREPEND "${PROJECT_SOURCE_DIR}/")
  set(ziele)
  foreach(ziel IN LISTS F_IN)
    if(TARGET ${ziel})
      list(APPEND ziele ${ziel})
    endif()
  endforeach()
  list(TRANSFORM F_OHNE PREPEND "-Wno-")
  if(ziele)
    set_property(SOURCE ${dateien} TARGET_DIRECTORY ${ziele} APPEND PROPERTY COMPILE_OPTIONS ${F_OHNE})
  endif()
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # A vector begun from a list or a fixed header, then grown by insert or
  # resize: the copy is reported out of bounds, or, without that warning,
  # as reading or writing a region of size 0; the copy freed after it as
  # freed at an offset.
  set(einfuegen array-bounds stringop-overread)
  tarq_fehlmeldung(audio/cards/rap10/rap10.cpp IN audio OHNE ${einfuegen})
  tarq_fehlmeldung(engine/graphics/brush.cpp IN engine launcher_engine OHNE array-bounds stringop-overflow)
  tarq_fehlmeldung(tools/formats/altanimation.cpp IN tools_formats OHNE ${einfuegen} free-nonheap-object)
  tarq_fehlmeldung(tools/formats/grafik.cpp IN tools_formats launcher_engine_tests OHNE ${einfuegen})
  tarq_fehlmeldung(tests/audio/gus_stream_test.cpp IN audio_tests OHNE ${einfuegen})
  tarq_fehlmeldung(tests/launcher/engine/samples_test.cpp IN launcher_engine_tests OHNE ${einfuegen})
  tarq_fehlmeldung(tests/audio/sequencer_test.cpp IN audio_tests OHNE stringop-overflow)
  # A string assigned, or built with operator+ from a literal.
  tarq_fehlmeldung(quest/commands/verzweigung.cpp IN quest OHNE restrict)
  tarq_fehlmeldung(tools/mkdemo/quests.cpp tools/mkdemo/welt.cpp tools/mkdemo/welt_texte.cpp IN mkdemo_bau
                   OHNE restrict)
  tarq_fehlmeldung(tools/weltlauf/kleine_daten.cpp IN weltlauf_kern OHNE restrict)
  tarq_fehlmeldung(tests/engine/platform/archiv_test.cpp IN engine_platform_tests OHNE restrict)
  tarq_fehlmeldung(tests/quest/einheiten/verzweigung_test.cpp IN quest_tests OHNE restrict)
  tarq_fehlmeldung(tests/town/rundgang/rundgang_test.cpp IN places_e2e_tests OHNE restrict)
  tarq_fehlmeldung(tests/welt/datendateien_test.cpp tests/welt/spielstand_test.cpp IN game_welt_tests OHNE restrict)
  tarq_fehlmeldung(bench/bench_archiv.cpp IN benchmarks OHNE restrict)
endif()
