# Labels that gather suites of several executables: each issue's check runs
# as `ctest -L <label>`. One call per label; entries are
# <executable>.<Suite>.
tarq_suite_label(real-files
)
tarq_suite_label(player-round3
)
tarq_suite_label(proof
)
tarq_suite_label(finish
  setup_tests.AniPlayer
  game_regeln_tests.GeladeneWerte
  audio_tests.CardMenus
  launcher_engine_tests.Text
  launcher_engine_tests.Abfrage
  engine_graphics_tests.BrushZeichnen
  quest_tests.Praesentation
  town_tests.KontorTasten
  oberflaeche_tests.Textbox
  engine_sound_tests.Sound
)
