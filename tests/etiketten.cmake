# Labels that gather suites of several executables: each issue's check runs
# as `ctest -L <label>`. One call per label; entries are
# <executable>.<Suite>.
tarq_suite_label(real-files
)
tarq_suite_label(player-round3
)
tarq_suite_label(proof
  engine_graphics_tests.Bmp
  oberflaeche_tests.Textbox
  oberflaeche_tests.MausKor
  town_tests.Stadtklick
  town_e2e_tests.Stadtinfo
  quest_tests.Antworten
  quest_tests.Rechnen
  battle_kern_tests.Eingabe
  battle_kern_tests.Typen
)
tarq_suite_label(finish
)
