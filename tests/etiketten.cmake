# Labels that gather suites of several executables: each issue's check runs
# as `ctest -L <label>`. One call per label; entries are
# <executable>.<Suite>.
tarq_suite_label(real-files
  audio_tests.SoxSamples
  audio_tests.AweUserBanks
  host_tests.Awe32Rom
  host_tests.Awe32RomDeathTest
  gus_heard_tests.GusFremdeDateien
)
tarq_suite_label(player-round3
  game_programm_tests.FehlgeschlagenesSpeichern
  dritterunde_tests.Demosprachen
  dritterunde_tests.Neuanfang
  dritterunde_tests.Demodateien
)
tarq_suite_label(proof
)
tarq_suite_label(finish
  game_welt_tests.Spielsprache
  town_e2e_tests.Umladerichtung
  quest_tests.Dialog
  quest_tests.Warenoperanden
  game_regeln_tests.Storyende
  town_tests.Storyflagge
  setup_tests.VideoDialog
  video_tests.Ebenen
  battle_kern_tests.Statusanzeige
  engine_graphics_tests.Blende
  launcher_engine_tests.Seitenspeicher
  game_regeln_tests.Nullhandel
  engine_platform_tests.Filmpfade
  setup_tests.TestVideoList
  audio_tests.SbTimeConstant
  audio_tests.GusWaveBesideOtherMusic
)
