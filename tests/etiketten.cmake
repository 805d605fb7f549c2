# Labels that gather suites of several executables: each issue's check runs
# as `ctest -L <label>`. One call per label; entries are
# <executable>.<Suite>.
tarq_suite_label(real-files
)
tarq_suite_label(player-round3
)
tarq_suite_label(proof
  game_e2e_tests.Schleifenlauf
  battle_schlacht_e2e_tests.Schlachtlauf
  battle_kern_tests.Controller
  battle_kern_tests.Schlachtklang
  battle_e2e_tests.Seeereignisse
  engine_platform_tests.MitArchiv
  launcher_engine_tests.BrushAlt
  oberflaeche_tests.Effekte
  audio_tests.Stimmung
  audio_tests.MusicTimerOnTheEngine
  audio_tests.AweRom
  game_dauerlauf_tests.ZufallsspielerImStartmenue
)
tarq_suite_label(finish
)
