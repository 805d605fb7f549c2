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
  mkdemo_tests.DemoNochmal
  scripts_tests.PlayBefehl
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

# This wave's labels: one block per working area, so that areas add their
# suites apart. A label may also be empty for an area.
# audio
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# gus
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# battle
tarq_suite_label(as-written
  battle_tests.GekuerzteMaske
  battle_kern_tests.Kanonenzustand
  battle_kern_tests.Doppelklick
  battle_kern_tests.Wegmarke
  battle_tests.Ankerlesen
  battle_kern_tests.Uhrsperre
  battle_kern_tests.Statusschrift
  battle_kern_tests.Schlachtseiten
  battle_kern_tests.Unterdeckknoepfe
  battle_kern_tests.Kandidatenrahmen
  battle_tests.Scrollschritt
  battle_tests.Rechenausgang
  battle_e2e_tests.Ereigniszeiger
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
  battle_kern_tests.Ersatzflaggschiff
  battle_kern_tests.VersenktBeimEntern
  battle_kern_tests.Schiffsbilder
  battle_kern_tests.Enteruhr
  battle_kern_tests.Numlock
  battle_kern_tests.Flottenuebersicht
  battle_kern_tests.Unterdeckbild
  battle_kern_tests.Schlachtende
)
# town
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# engine
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# quest-film
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# rules
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# saves
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# main
tarq_suite_label(as-written
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
