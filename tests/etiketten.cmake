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
  audio_tests.ImaLayout
  audio_tests.SoxIma
  audio_tests.ExtensibleFormat
  audio_tests.EightBitLevel
  audio_tests.MidiTempoAndDivision
  audio_tests.TempoEvents
  audio_tests.BorrowTwice
  audio_tests.EmptyBlaster
  audio_tests.EmptyEnvironment
  audio_tests.OlderDspAutoInit
  audio_tests.ConfigNumbers
  audio_tests.FourOperatorSteal
  klangdateien_tests.WavAufDenKarten
)
tarq_suite_label(hostile-data
  audio_tests.WavSizes
  audio_tests.WavRefusals
  audio_tests.FmSpeed
  audio_tests.PasRate
)
tarq_suite_label(last-defects
  audio_tests.AudioDemoNeustart
  host_tests.MpuPowerOn
)
tarq_suite_label(real-files
  audio_tests.SoxIma
)
# gus
tarq_suite_label(as-written
  audio_tests.GusAsWritten
  audio_tests.GusPatchesAsWritten
  audio_tests.GusFakeAsWritten
  audio_tests.GusMusicAsWritten
  audio_tests.GusStreamAsWritten
  audio_tests.GusMemoryAsWritten
  audio_tests.GusIrqsAsWritten
  audio_tests.Awe32StartAsWritten
  audio_tests.Awe32BanksAsWritten
  gus_heard_tests.GusFremdeDateienAsWritten
)
tarq_suite_label(hostile-data
  audio_tests.GusNotices
)
tarq_suite_label(last-defects
)
tarq_suite_label(real-files
  gus_heard_tests.GusFremdeDateienAsWritten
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
  town_tests.BotschaftTasten
  town_tests.StadtTipps
  town_tests.StadtRueckkehr
  town_tests.KirchenSchirm
  town_tests.KerkerHalten
  town_tests.Auktionsfolge
  town_tests.Schiffskauf
  town_tests.Beutebuch
  town_tests.Umladeschirm
  town_tests.KajuetenEingang
  town_tests.Piratenlog
  oberflaeche_tests.SkriptTipps
  oberflaeche_tests.MausKorZeilen
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
  town_tests.Auktionstag
  town_tests.Sonderwaren
  oberflaeche_tests.Szenenlader
  oberflaeche_tests.Datumstitel
)
# engine
tarq_suite_label(as-written
  engine_sound_tests.SoundAntworten
  engine_graphics_tests.FotoNamen
  engine_graphics_tests.SchmuckWieGeschrieben
  engine_graphics_tests.BrushAnnahme
  engine_graphics_tests.BrushAnnahmeZeichnen
  engine_graphics_tests.BrushBlockWieGeschrieben
  engine_graphics_tests.RlesCodecWieGeschrieben
  engine_graphics_tests.AuswahllisteWieGeschrieben
  engine_graphics_tests.NachschlagWieGeschrieben
  engine_platform_tests.VesaWerteWieGeschrieben
  engine_platform_tests.ArchivdateiWieGeschrieben
  engine_start_tests.ZugriffsprotokollWieGeschrieben
  launcher_engine_tests.OhneDebugLog
  launcher_engine_tests.BrushesWieGeschrieben
  launcher_engine_tests.AuswahlWieGeschrieben
  launcher_engine_tests.SchmuckWieGeschrieben
)
tarq_suite_label(hostile-data
  game_welt_tests.SpielstandImHdVerzeichnis
  engine_start_tests.MausfaktorGrenzen
  engine_platform_tests.VesaWerteGrenzen
  engine_platform_tests.VideoKonfigGrenzen
  engine_graphics_tests.SchmuckZahlengrenzen
  launcher_engine_tests.SchmuckZahlengrenzen
  launcher_engine_tests.KartentabelleGrenzen
)
tarq_suite_label(last-defects
)
# quest-film
tarq_suite_label(as-written
  setup_window_tests.AniPacked
  setup_tests.VideoSectionLines
  setup_tests.AniRingSlots
  video_tests.Tontakt
  video_tests.LinearerModus
  quest_tests.Variablendateinamen
  quest_tests.Erholungsschritt
  quest_tests.Gegenstandszeilen
  quest_tests.Briefnummer
  quest_tests.Warenzuweisung
  setup_tests.InstallerListen
)
tarq_suite_label(hostile-data
  quest_tests.RechnenZahlen
  quest_tests.DialogZahlen
  quest_tests.PraesentationZahlen
  quest_tests.AusloeserZahlen
  quest_tests.VariablenZahlen
  video_tests.UntertitelZahlen
)
tarq_suite_label(last-defects
  quest_tests.Laufwoerter
  quest_tour_tests.Kapitaene
)
# rules
tarq_suite_label(as-written
  game_programm_tests.Musikendung
  game_e2e_tests.Fortsetzen_
)
tarq_suite_label(hostile-data
  game_welt_tests.Startjahr
  game_welt_tests.Dateigrenzen
  game_regeln_tests.Aufstiegsgrenzen
  game_regeln_tests.Aufgabengrenzen
  game_regeln_tests.Wirtschaftsgrenzen
  game_programm_tests.Operandzahl
)
tarq_suite_label(last-defects
  game_welt_tests.Sturmbericht
  game_regeln_tests.Lagergrenzen
  game_regeln_tests.Spielerwaren
  game_regeln_tests.Ansehensangleich
  game_regeln_tests.Aufgabenschritt
)
# saves
tarq_suite_label(as-written
  game_welt_tests.Spielstandlaenge
)
tarq_suite_label(hostile-data
  game_regeln_tests.Spielstandfelder
  game_regeln_tests.Feldbereiche
  game_regeln_tests.Feldgrenzen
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
# town2
tarq_suite_label(as-written
  town_tests.Liegedialog
  town_tests.Buchseiten
  town_tests.InventarFeld
  town_tests.Inventar
  town_tests.Kontorbesuch
  town_tests.Spendenseite
  town_tests.Handelsbuchschirm
  town_tests.Werftbesuch
  town_tests.Haendlertipps
  oberflaeche_tests.Speicherstatus
  oberflaeche_tests.Koordinaten
  town_tests.Umladeanzeige
)
tarq_suite_label(hostile-data
)
tarq_suite_label(last-defects
)
# The last wave's labels: one call per label, its suites by working area.
tarq_suite_label(keeps-all
  # saves
  game_dauerlauf_tests.Zwischenstand
  game_dauerlauf_tests.ZufallsspielerImHafen
  game_dauerlauf_tests.ZufallsspielerAmEnde
  game_regeln_tests.Feldbereiche
  game_regeln_tests.Installationsgrenzen
  # battle
  battle_kern_tests.Totalsieg
  # town
  town_e2e_tests.Schieberende
  game_welt_tests.Geldmangel
  # gus
  audio_tests.GusStream
  audio_tests.GusStreamProgress
  audio_tests.GusWaveDevice
  gus_heard_tests.GusStrom
  filmton_tests.Introfilmton
  # quest
  quest_tour_tests.Kaperkapitaen
  # main
  town_tests.Werftbesuch
)
tarq_suite_label(real-sound3
  # gus
  audio_tests.GusIrqsAsWritten
  audio_tests.GusLoopPitch
  audio_tests.GusStreamAsWritten
  gus_heard_tests.GusFremdeDateien
  gus_heard_tests.GusFremdeSchleifen
  gus_heard_tests.GusDemoPatches
  # audio
  gus_heard_tests.GusPatchmeldungen
  klangdateien_tests.LiedTempo
)
tarq_suite_label(last-marks
  # saves
  engine_platform_tests.DateiverschiebungImHd
  game_welt_tests.SpielstandImHdVerzeichnis
  # rules
  game_regeln_tests.Schiffsverlust
  # battle
  battle_kern_tests.Wracksteuerung
  battle_kern_tests.Herausnahme
  battle_kern_tests.Schwarzpalette
  battle_tests.Zwischenbilder
  battle_tests.Beutezuege
  battle_tests.Dockreihe
  # town
  town_tests.Heuer
  town_tests.KajuetenLogbuch
  town_tests.KircheMitSpende
  town_tests.Aushangzeilen
  town_tests.Warenkreditgrenzen
  town_tests.Kassenuebertrag
  # audio
  audio_tests.GusTinyWaves
  audio_tests.Awe32BankOfNoPreset
  audio_tests.GusLoopStartPastTheWave
  # quest
  quest_tests.Schalterende
  quest_tests.Sprecherlaenge
  quest_tests.Schriftwahl
  quest_tests.Schnappschussfehler
  # engine
  host_tests.HeapCheck
  engine_platform_tests.Heappruefung
  launcher_engine_tests.SchmuckPfadpunkte
  launcher_engine_tests.SchmuckSchluesselpunkteWeit
  video_tests.UntertitelGrenzen
  video_tests.ModusVerlassen
  setup_tests.AniPlayerGroesse
  setup_tests.InstallDir
)

tarq_suite_label(no-loss
  # the window closed inside a rule: the autosave it writes
  game_dauerlauf_tests.SchliessenImHafen
  game_dauerlauf_tests.ZufallsspielerSchliesst
  # rules and town: nothing lost, nothing overflowing
  game_regeln_tests.Piratenhuette
  game_regeln_tests.Knechtsraum
  game_regeln_tests.Dockauftrag
  game_regeln_tests.Manufakturfelder
  game_regeln_tests.GeladeneWerte
  game_welt_tests.Tonnagejahr
  game_welt_tests.Startjahr
  town_tests.Knechtsheuer
  town_tests.KerkerTipp
  town_tests.Feldenden
  # the demo's guild master: his manufactory bought in the tavern
  quest_tour_tests.Zunftmeister
  # quest, films, setup and sea battle: runs that end instead of hanging,
  # settings held to what the rules can take
  quest_tests.AntwortloseMenues
  video_tests.Beschleunigergrenzen
  # engine and launcher: loaders' bounds, archive checks, closing through
  # the archive layer, page copies on a wide screen
  engine_graphics_tests.Ladegrenze
  engine_graphics_tests.Seitenkopie
  engine_platform_tests.Archivpruefung
  engine_platform_tests.SchliessenImArchiv
  launcher_engine_tests.Ladegrenze
  # audio guards
  audio_tests.GusStereoStop
  audio_tests.GusSettingsText
)
tarq_suite_label(clean-sound
  # the sources' resampling into the output, their levels and the limiter
  host_tests.CleanMix
  host_tests.MixLevel
  host_tests.MixLimiter
  battle_kern_tests.Schlachtlaerm
  # the UltraSound's stolen voices and loops at the wave's end
  audio_tests.GusStolenVoice
  audio_tests.GusLoopAtWaveEnd
  gus_heard_tests.GusSchleifenAmWellenende
  # the AWE32's sample ROM: every program across the keyboard
  host_tests.Awe32Rom
  host_tests.Awe32RomEveryProgramDeathTest
  audio_tests.Awe32Midi
  # the film's sound while the machine holds the program
  filmton_tests.Karten/FilmtonStockung
)
tarq_suite_label(true-mix
  # the film's sound: blocks filled in pieces at any rate, holds of the
  # program on the virtual clock, no sound of the buffer's pass before
  host_tests.Karten/HeldProgram
  filmton_tests.Raten/FilmtonBloecke
  filmton_tests.Karten/FilmtonStockung
)
tarq_suite_label(close-anywhere
  # fleets at the ends of the loader's range, trading their ships
  game_regeln_tests.Flottengrenzen
  # an answer menu that shows no answer, the frame-time rule to its end
  quest_tests.AntwortloseMenues
  video_tests.Beschleunigergrenzen
  # the demo's manufactory offer as the merchant reads it
  game_welt_tests.Manufakturangebot
  # a close anywhere in a game: the autosave of the newest world where the
  # player could save; at the game's end a close ends the program
  game_dauerlauf_tests.SchliessenImHafen
  game_dauerlauf_tests.Orte/SchliessenImSpiel
  game_dauerlauf_tests.Schluesse/SchliessenAmEnde
  game_dauerlauf_tests.Ladestaende/SchliessenNachDemLaden
  game_dauerlauf_tests.SchliessenNachDerFlagge
  # the random player: a close holds the newest save point, a day's end is
  # checked after a day it played
  game_dauerlauf_tests.ZufallsspielerSchliesst
  game_dauerlauf_tests.ZufallsspielerNachDerHeuer
  # menus follow the mouse (the window's own suites carry the label in
  # tests/host): relative motion, quick clicks read down then up
  host_tests.Mouse
  host_tests.Script
  game_e2e_tests.ImStartmenue
  launcher_e2e_tests.Launcher/Ausgang
  # the start mode, the goal and the prison's quit question followed by a
  # pointer moved in small relative steps
  game_e2e_tests.Menues/MenueFolgtDemZeiger
)
tarq_suite_label(true-mix
  # the AWE32's sample ROM: loops that keep the font's partials (an organ's ranks)
  host_tests.Awe32Rom
  host_tests.Awe32RomPartialsDeathTest
)
tarq_suite_label(true-mix
  # every source from its own rate into the output's, at its own level; an
  # FM note's harmonics where they lie
  host_tests.CleanMix
  host_tests.MixLevel
  audio_tests.FmObertoene
  # the limiter where sources meet: the battle's salvos over its song
  host_tests.MixLimiter
  battle_kern_tests.Schlachtlaerm
  # the window's sound queue: stalls, bridges and drift
  host_tests.SoundQueue
)
tarq_suite_label(kept-and-fresh
  # a drawing under the cursor where it is drawn, the pointer gone on
  engine_graphics_tests.VerdeckterCursor
  # the pointer placed from outside lands on the pixel shown, the wide
  # picture copied into a narrow line (the window's own suite carries the
  # label in tests/host)
  host_tests.ShownPointer
  engine_graphics_tests.FremderZeiger
  game_e2e_tests.OhneBreiteZeile
  # a game loaded in the start menu or the options is the newest save
  # point at once; a transaction finished in a place is kept by a close
  game_dauerlauf_tests.SchliessenBeimLaden
  game_dauerlauf_tests.Geschaefte/SchliessenNachDemGeschaeft
  # the random player's close after a trade in the book
  game_dauerlauf_tests.ZufallsspielerSchliesst
)
tarq_suite_label(desk-sound
  # the window's sound queue: stalls, late callbacks, held processes and
  # devices up to 1 % off together
  host_tests.SoundQueue
  # the film's closing fade whole after the program was held past its time
  filmton_tests.Karten/FilmtonAusblendung
)
tarq_suite_label(steady-sound
  # the window's sound queue: a slow clock follower, late callbacks
  host_tests.SoundQueue
  # the output runs on through silence: bursts heard whole at their time
  host_tests.SoundRunsOn
)
tarq_suite_label(card-models
  # the AWE32's volume envelope on the chip and from the ROM's bank
  host_tests.Awe32EnvelopeDeathTest
  host_tests.Awe32RomEnvelopeDeathTest
  # the ROM's loops keep the font's partials
  host_tests.Awe32RomPartialsDeathTest
  # every card keeps its time through a stall of the program: the CPU takes
  # the interrupts of the hold; a film whose level steps every 20 ms at each
  # rate, on both cards, straight and held
  host_tests.Karten/HeldProgram
  filmton_tests.Karten/FilmtonStockung
  filmton_tests.Raten/FilmtonStufen
)
tarq_suite_label(trades-kept
  # a book or place left by its hot keys keeps the trades finished in it; a
  # gift, a deposit, a transfer and an office's page are kept by a close,
  # the company's join click that begins its episode is not; a hire whose
  # click meets a waiting story is kept by a close in the story, also in a
  # turn that began in the tavern
  game_dauerlauf_tests.Geschaefte/SchliessenNachDemGeschaeft
  # a close while a game loaded in the start menu shows its title keeps it
  game_dauerlauf_tests.Frueh/SchliessenGleichNachDemLaden
  # the random player finds a book left by a hot key as a save point
  game_dauerlauf_tests.ZufallsspielerSchliesst
  # the place change a hot key forced is the player's, a script's is not
  oberflaeche_tests.Tastenkuerzel
  # the README's way from a new game to a manufactory, staffed, in the
  # warehouse book, saved and loaded
  game_e2e_tests.Readme/Manufakturweg
  # the demo's words: the trader's cheap offer costs less than the book, the
  # conversion page names its price a cost
  ansicht_tests.Schnaeppchen
  game_welt_tests.Umbaukosten
)
tarq_suite_label(awe-font
  # the AWE32's ROM notes held and let go as the font plays them, through the
  # driver as a song plays them and against the font for a table of programs
  audio_tests.AweRom
  host_tests.Awe32RomEnvelopeDeathTest
  # the ROM laid out from what each sound needs: a bell's partials, an organ's ranks
  host_tests.Awe32Rom
  host_tests.Awe32RomDeathTest
  host_tests.Awe32RomPartialsDeathTest
  host_tests.Awe32RomEveryProgramDeathTest
  # the ROM built once a font and kept in a file
  host_tests.Awe32RomFileDeathTest
  host_tests.Awe32RomFile
)
tarq_suite_label(player-path
  # a close with the trading book or the warehouse book open keeps each
  # trade, booking, repair and hire of workers confirmed before it, not an
  # amount still being set; F1 in the warehouse book leaves it open on its page
  game_dauerlauf_tests.Geschaefte/SchliessenNachDemGeschaeft
  # a trade in the trading book is a save point, except with a goods credit
  # the book has not reckoned yet
  town_tests.Handelsbuchschirm
  # a key pressed in the start menu does not act in the game continued
  game_e2e_tests.TasteImStartmenue
  # no save point where a hire changed what its click's trigger check did
  game_programm_tests.Ausloeser
  # the random player closes in the trading book: the trade made there is kept
  game_dauerlauf_tests.ZufallsspielerSchliesst
  # the README's manufactory, from a new game to its first goods, in worlds
  # of each kind: its chest filled, its raw materials stored, the days passed
  game_e2e_tests.Readme/Manufakturweg
  # the trader's bargain in a full hold keeps the money and says why
  ansicht_tests.SchnaeppchenOhneRaum
  # the books' largest moves and purchases into a store fit its free room,
  # and a store given its room back keeps its part units' room: each loads
  game_regeln_tests.Einlagerung
)
tarq_suite_label(sound-kept
  # a film's closing fade after a hold: no step, no loud end, the sound back
  # at the card's level after the card ran dry; the Sound Blaster's ring
  # played out as in the game
  filmton_tests.Karten/FilmtonAusblendung
  # the long stall's holds find their moments after other films in one
  # process (each film starts as a program just loaded)
  filmton_tests.Karten/FilmtonStockung
  # the clock a program reads never goes back after a long catch-up
  host_tests.ClockNeverBack
  # the window's sound queue never left silent by a device's timing, a device
  # 1 % off followed from its first seconds; a real sound server killed,
  # stopped and suspended under the window's stream
  host_tests.SoundQueue
  host_tests.SoundServer
)
tarq_suite_label(awe-rom-kept
  # the ROM kept in the user's cache where the installation takes no file, a
  # stopped builder waited for a few seconds only, a font swapped under the
  # same size and time, the newest four kept; the file's fields
  host_tests.Awe32RomFileDeathTest
  host_tests.Awe32RomFile
  # drums that ring as long as the font's, notes between the zones' roots,
  # held notes; a song's crash cymbal through the driver
  host_tests.Awe32RomDrumDeathTest
  host_tests.Awe32RomEnvelopeDeathTest
  audio_tests.AweRom
  # the demo town song's first chord in tune on the AWE32
  cards_heard_tests.KartenGehoert
)
tarq_suite_label(awe-film-edges
  # the ROM kept in the next folder where one takes the lock but not the ROM
  # (a full disk, a directory at its name), each folder tried named with why;
  # a stopped builder's lock dated ahead of the clock waited for a few
  # seconds only; the lock touched as a start takes it; the kept file's
  # numbers at the ends of their range
  host_tests.Awe32RomFileDeathTest
  host_tests.Awe32RomFile
)
tarq_suite_label(player-edges
  # the trader's goods credit as the demo offers it: its terms on screen,
  # spent in its book and owed with the term's interest, counted down a day
  # a day, taken back by the trader to the pound; a close in its book keeps
  # the world before the credit, a close after it the goods and the debt
  quest_e2e_tests.Warenkreditlauf
  # the trader's word where nothing is cheap goes on to his credit, declined
  quest_tour_tests.LetzteEpisoden
)
tarq_suite_label(player-edges
  # the manufactory chest's slider follows the pointer on the book's page
  # wherever the town view stood, after the tavern's hire or F1 in it; the
  # manufactory's tab, clicked anywhere and from any page, only turns to it
  game_e2e_tests.Manufakturkasse
  town_tests.SchiebereglerAufDerSeite
  # the wages and the diligence as the README has them: a chest short of
  # them when the first ends, one empty on another day, a higher wage; on
  # the README's way a chest filled on the first or left empty until later
  game_e2e_tests.Manufakturlohn
  game_e2e_tests.Readme/Manufakturweg
  # F1 in the warehouse room after its book, which F1 reopens only where a
  # click in the room opened it; the room shown under "Houses" after the
  # workers' hire, the next days and the goods stored
  game_e2e_tests.Lagerraum
)
tarq_suite_label(awe-film-edges
  # a film held until the card runs dry: the sound fades out into the hole
  # and in again after it, and where it does not come back it does not stop
  # dead; held in its closing fade, the fade goes on in the sound to silence
  filmton_tests.Halte/FilmtonKanten
  # straight through, the fade is heard as the volume's linear ramp sounds
  # on the card; a hold that ends shortly before the film's end, or runs past
  # it: the fade no steeper than straight through, the end no louder
  filmton_tests.Karten/FilmtonAusblendung
)
tarq_suite_label(awe-film-edges
  # the AWE32's ROM: long drums held 8 s that die away as their font's, notes
  # that end in their font ending in the ROM, a key the font has no zone for
  # silent (also through the driver), the ROM's zones and the font's keys
  host_tests.Awe32RomHeldLongDeathTest
  host_tests.Awe32RomEveryProgramDeathTest
  audio_tests.AweRom
  # the built-in bank laid out from a ROM whose programs sound every other key
  audio_tests.Awe32RomKeysDeathTest
)
tarq_suite_label(player-edges
  # a click on the start menu's lit entry taken at once, later and as short
  # as a tool gives it, also on the real clock; one while the entries fade
  # in is not
  game_e2e_tests.Startmenueklick
  # the game waiting in town for half an hour keeps the heap it held after a
  # minute
  game_e2e_tests.Speicherbedarf
  # the play command configures again when the presets changed
  scripts_tests.PlayBefehl
  # a transaction that changed a byte the quest triggers' check had changed
  # is no save point; one that left them alone is kept without the check's
  game_e2e_tests.Ausloeserlauf
)
tarq_suite_label(awe-film-edges
  # a film in each sample form (8 or 16 bits, mono or stereo) held in its
  # closing fade until a few milliseconds are left: the fade laid into the
  # sound falls to silence and nothing sounds after it
  filmton_tests.Formen/FilmtonAusblendungFormen
)
tarq_suite_label(awe-font
  # the ROM's built-in bank from a ROM whose programs sound every other key:
  # each key from its sample or silent, in the last program as in the first
  audio_tests.Awe32RomKeysDeathTest
)
tarq_suite_label(sound-stands
  # the window's sound queue: a sound server stopped for seconds and
  # catching up at once or over more than a second is one gap, then sound
  # in time at its pitch; one
  # that wakes seldom is fed without silence; one whose takes move as its
  # buffer grows and shrinks keeps the pitch; the margin grows with cuts
  # close after stalls and shrinks after a quiet minute
  host_tests.SoundQueue
  # the window's stream through a real server: taken up after a kill, a stop
  # before the first sound, a stop while it plays (one gap, then no silence
  # at the right pitch, the server's buffer not grown by the stop), a
  # suspended sink and a server without an output; the server's buffer
  # grown at each underrun and shrunk when calm; the
  # player told once of each; its cuts judged against a control tone's
  host_tests.SoundServer
  # tischton's judge: sound lost for good, a long gap, short cuts, faded
  # cuts and jumps the control tone does not show fail; the server's pass;
  # cuts before the judged time are no other sound
  tischton_tests.Urteile/TischtonVergleich
)
tarq_suite_label(lean-and-ends
  # workers hired in the tavern up to its allowance however full the store
  # take none of its room; the warehouse book's dismissal of them makes
  # none, and the save after loads; on the day of the purchase the book's
  # slider moves its workers' room alone; the README's way shows the
  # warehouse's whole room on the day of the tavern's hire
  town_tests.Knechtsheuer
  game_regeln_tests.Knechtsraum
  game_e2e_tests.Lagerraum
  # the trader's delivery contract as the demo offers it: its terms on
  # screen, taken as he named them and listed in the captain's book, kept
  # over a voyage, settled the day after its due day with the goods in
  # store (paid) or short of them (forfeit, the standing down, the notice);
  # a close in the shop it opens or in the captain's book keeps it. The
  # goods credit's run shares its way to the trader
  quest_e2e_tests.Warenterminlauf
  quest_e2e_tests.Warenkreditlauf
  # the game ended from outside in its window (SIGTERM, SIGHUP, also at
  # the close's question; the X server killed, the window destroyed, also
  # off the screen): code 0, the trades in the autosave
  game_e2e_tests.Enden/VonAussenBeendet
  # the same with the close's autosave failing: told on the console, code 0
  game_e2e_tests.VonAussenOhneSpeicherordner
  # the start menu, the launcher and the setup ended by a signal,
  # headless: their close's codes
  game_e2e_tests.Programme/ProgrammeVonAussenBeendet
  # each source converted once, straight to the device's pace: pitch and
  # every partial's level as through the two conversions before, on devices
  # on time and a per cent off
  host_tests.Devices/SoundMadeAtPace
  # the stream's converter resting in silence: bursts after silences
  # shorter than its filter, as long and longer, heard whole at their level
  host_tests.StreamRest
  # the OPL3 at rest only once every key is up and every envelope at its
  # floor: a tail of each waveform sounds its release, the next note starts
  # at its key
  host_tests.Notes/OplRest
  # the save point's check compares the world where it lies: a byte changed
  # in any field is seen, bytes of another length are not the world
  game_regeln_tests.SpielstandWieImSpeicher
)
tarq_suite_label(sound-sure
  # the window's sound queue: whatever a device does (takes of 64 to 4096
  # frames, late, early, bunched, a late start to a full queue, a catch-up in
  # one rush, its takes moved sooner or later unannounced) no silence while
  # sound waits lasts over a second and clean play is back within 3 s
  host_tests.SoundQueue
  # the window's stream through a real server, beside a control tone fed as
  # it is through the same sink: a cut the control does not show is the
  # program's and fails however busy the machine is, the server's are
  # printed; the stop's own underrun leaves the buffer as it was, one gap
  # then play on, a server without a sink, killed, suspended, run dry
  host_tests.SoundServer
  # the judge of the game in town through a server of its own (tischton,
  # labelled in tests/host/CMakeLists.txt as SoundWindow is), on files of
  # the test's own
  tischton_tests.Urteile/TischtonVergleich
  # a held card on the real clock: the stall's interrupts taken, its sound
  # given out
  host_tests.Karten/HeldProgram
)
tarq_suite_label(awe-held
  # the game started on the AWE32 under a limit of 1 MB a file: not ended by
  # the limit, the ROM built for the start, no part of it left; parts of
  # starts killed while they wrote removed, a running writer's kept
  host_tests.Awe32RomFileDeathTest
  # a reset machine lays the ROM out as unplugged until the card is plugged
  # again: the MIDI driver's tests read the same ROM in any order
  host_tests.Awe32Rom
)
tarq_suite_label(awe-held
  # the AWE32's ROM: keys far from their zone's root as loud as the font's;
  # notes that die away held 16 s falling as their font's, fast then slowly
  host_tests.Awe32RomHeldDeathTest
  # the chip's voices summed before the output's steps: a voice far below
  # one still sounds, as a note's last 10 to 20 dB of dying away
  host_tests.Awe32EnvelopeDeathTest
  # a second voice for a note whose fall slows: the built-in bank plays it
  # from the same sample where the ROM gives one, within the bank's indexes;
  # the kept file's numbers of it at the ends of their range
  audio_tests.Awe32RomKeysDeathTest
  host_tests.Awe32RomFile
)
tarq_suite_label(awe-held
  # a film held just before its closing fade falls due, 0.7 s, 2 s or not at
  # all, on the Sound Blaster 16 and the UltraSound: the fade heard as
  # straight through, with no hole and no cut; straight through, as the
  # volume's linear ramp sounds on the card
  filmton_tests.Nahe/FilmtonAusblendungGehalten
  filmton_tests.Karten/FilmtonAusblendung
  # frames timed by the sound at a frame time the settings give otherwise
  # than the film, and a film of 11025 Hz: the fade heard from its frame's
  # place in the sound, down to silence where the frames left outlast it
  filmton_tests.Takte/FilmtonAusblendungTontakt
  # a fade shorter than a frame never falls due: the sound held after the
  # film plays out at full level; a fade-in still running when the fade-out
  # falls due is replaced, the volume full
  filmton_tests.FilmtonOhneAusblendung
)
