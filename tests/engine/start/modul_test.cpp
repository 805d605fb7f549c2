// Engine start and stop: the start log, the ini's sections, nesting, the
// fatal paths, the video mode restored, and every lock paired.
#include "engine/platform/modul.h"

#include "engine/graphics/bildschirm.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "engine/platform/plattform.h"
#include "tools/formats/archivpacker.h"

namespace {

// Each section holds a case that Startlog checks: "null" in two spellings, a path without and one
// with its closing backslash, an empty section, a comment behind a value, and mouse factors just
// below and just above 1..16.
const char* const kTarqIni =
    "; the demo's engine sections\r\n"
    "[machzugrifftarq]\r\nNULL . null NULL\r\n\r\n"
    "[qxsound.cfg]\r\n.\r\n"
    "[Higru.cfg]\r\nBILDER\r\n[Brush.cfg]\r\n[Font.cfg]\r\nFONTS\\ ; with its backslash\r\n"
    "[Vesa.cfg]\r\nVesaDaten1 V\r\nVesaDaten2 V\r\n"
    "[Maus.cfg]\r\nMausMulX 0\r\nMausMulY 17\r\n";

// Gives the base fixture an installation with an ini and an archive of one member. The member's
// text is 14 bytes long and exists nowhere as a loose file, so reading it proves that the archive
// is in use.
class Start : public Gestartet {
 protected:
  void Installation() override {
    Schreibe("tarq.ini", kTarqIni);
    std::vector<uint8_t> archiv;
    std::string fehler;
    ASSERT_TRUE(BaueArchiv({{"TEXTE\\A.TXT", Bytes("aus dem Archiv"), 0, 0}}, archiv, fehler));
    Schreibe("DATEN.OVX", archiv);
    ini = "tarq.ini";
  }
};

TEST_F(Start, Startlog) {
  // -1 does not mean failure here: the tests below find the engine from this same start fully
  // running.
  EXPECT_EQ(qxRet, -1);
  std::string erwartet =
      "\nVelkoran Version 00.09.201\nDatum:  1. 8.1996\nZeit : 10:14:17:64\n\n"
      "Zugriff:\n   NULL\n   .\n   null\n   NULL\n"
      "Archiv DATEN.OVX\n" +
      std::to_string(3920 + 22 * 102) +
      " Byte fuer ZugriffsSpeicher\n"
      "  qxsoundPfad     : .\\\n"
      "  HigruPfad       : BILDER\\\n"
      "  BrushPfad       : \n"
      "  FontPfad        : FONTS\\\n"
      "VesaDaten1:VesaDaten1 V\nVesaDaten2:VesaDaten2 V\n"
      "MausMulX:4\nMausMulY:4\n";
  EXPECT_EQ(startlog, erwartet);
  EXPECT_EQ(IniName, "tarq.ini");
  EXPECT_EQ(Pfadtabelle[HigruPfad], "BILDER\\");
  EXPECT_EQ(Pfadtabelle[BrushPfad], "");
  // The ini has no section for this path, which leaves it empty too.
  EXPECT_EQ(Pfadtabelle[PalPfad], "");
  // The ini says 0 and 17, both outside 1..16, so both fall back to 4.
  EXPECT_EQ(MausMulX, 4);
  EXPECT_EQ(MausMulY, 4);
  // "V" is not a number, so the number reads -1 and the text is kept beside it.
  // OhneIniGehtEsWeiter shows the other case, where 8 is read as 8.
  EXPECT_EQ(VesaInfo.vesaDaten1, -1);
  EXPECT_STREQ(VesaInfo.vesaDaten1Text, "V");
}

TEST_F(Start, ZustandNachDemStart) {
  EXPECT_EQ(VesaInfo.videoModus, 0x101);
  EXPECT_EQ(Bildschirmmasse.virtBreite, 640);
  EXPECT_EQ(Bildschirmmasse.logHoehe, 480);
  ASSERT_NE(Bildpuffer, nullptr);
  // 307200 is 640 * 480, one screen. The total below, 0xE1300 or 922368, is 768 plus three such
  // screens.
  EXPECT_EQ(Bildschirmblock.offscreen, Bildpuffer + 768 + 307200);
  EXPECT_EQ(SpeicherStatistik(), 1);
  EXPECT_EQ(Speicherblock.gesamt, 0xE1300);
  // Interrupt 8 is the timer and 9 the keyboard; while the engine runs, both vectors lead to its
  // own handlers.
  EXPECT_EQ(host::get_pm_vector(8), Int8Handler);
  EXPECT_EQ(host::get_pm_vector(9), Int9Handler);
  EXPECT_TRUE(Mauszustand.gestartet);
  EXPECT_TRUE(Zeitslot.gestartet);
  EXPECT_GT(host::open_locks(), 0);
  // The archive layer serves the member.
  char puffer[32] = {};
  // Asking for 31 of the 32 bytes leaves the last zero as the end of the string.
  EXPECT_EQ(LadeDateiTeil("TEXTE\\A.TXT", puffer, 31, 0, 0), 14);
  uint32_t t0 = HoleZeit();
  host::advance_us(1000000);
  // The engine's ticks come every 1/128 s, about 7.8 ms, so the margin of 10 ms allows for one
  // tick more or less.
  EXPECT_NEAR(static_cast<double>(HoleZeit() - t0), 1000.0, 10.0);
}

// An inner start only raises the count and prints nothing, and the matching exit answers -1 and
// leaves mouse and timer running. The exit that really stops the engine answers 0.
TEST_F(Start, VerschachtelteStarts) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitModul(0, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(Modulzustand.verschachtelung, 2);
  EXPECT_EQ(ExitModul(), -1);
  EXPECT_TRUE(Mauszustand.gestartet);
  EXPECT_EQ(host::get_pm_vector(8), Int8Handler);
}

// The BIOS clock runs off every seventh or eighth of the engine's ticks,
// counted by the timer handler for as long as the program runs: after a
// stop and a start the next BIOS tick comes after the engine's ticks still
// due from before the stop, not after a whole new count of eight.
TEST_F(Start, EinZweiterStartZaehltDieBiosTicksWeiter) {
  constexpr double kTickUs = 1000000.0 / 128;
  // Waits for the next change of the BIOS tick count at 0x46C and gives the time it took, in steps
  // of 100 microseconds. Called once at the beginning, it places the test right behind a BIOS
  // tick.
  auto naechsterBiosTick = [] {
    const uint16_t tick = host::peek16(0x46C);
    const uint64_t ab = host::now_us();
    while (host::peek16(0x46C) == tick) host::advance_us(100);
    return double(host::now_us() - ab);
  };
  naechsterBiosTick();
  // Three of the engine's ticks past a BIOS tick: four or five are due.
  host::advance_us(3 * 1000000 / 128);
  ASSERT_EQ(ExitModul(), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitModul(startflags, ini), qxRet);
  testing::internal::GetCapturedStdout();
  // With three of seven or eight ticks gone, at most five are left, which is below the limit of
  // six. A count begun afresh by the second start would need at least seven.
  EXPECT_LT(naechsterBiosTick(), 6 * kTickUs);
}

// Without StartBreitzeile, SetzeLogBreite keeps lines of 640 although the virtual width is 1920.
// The mouse range follows the virtual width, four units to a pixel.
TEST_F(Start, BreitenUndLogBreite) {
  SetzeBreite1920();
  EXPECT_EQ(Bildschirmmasse.virtBreite, 1920);
  EXPECT_EQ(Mauszustand.bereichX, 1920 * 4);
  SetzeLogBreite();
  EXPECT_EQ(Bildschirmmasse.zeilenBreite, 640);
  EXPECT_EQ(Bildschirmmasse.clipRechts, 640);
  SetzeBreite1088();
  EXPECT_EQ(Bildschirmmasse.logBreite, 1088);
  SetzeBreite640();
  EXPECT_EQ(Bildschirmmasse.virtBreite, 640);
}

class StartBreit : public Gestartet {
 protected:
  // The flags are set in the constructor because it runs before SetUp, so they are in place by the
  // time the fixture starts the engine.
  StartBreit() { startflags = StartBreitzeile | StartKorrektur; }
};

// The same two calls as in BreitenUndLogBreite, but with the wide-line flag the line grows to
// 1920.
TEST_F(StartBreit, BreiteZeileBleibt) {
  EXPECT_EQ(Modulzustand.breitzeile, 1);
  EXPECT_EQ(Modulzustand.startKorrektur, 1);
  SetzeBreite1920();
  SetzeLogBreite();
  EXPECT_EQ(Bildschirmmasse.zeilenBreite, 1920);
  EXPECT_EQ(HoleZeilenBreite(), 1920);
}

// Without an ini the Vesa values come from the loose vesa.cfg, the mouse factor is 4 and no access
// index is built. The second ExitModul finds nothing left to stop and still answers 0.
TEST_F(Plattform, OhneIniGehtEsWeiter) {
  Schreibe("vesa.cfg", "VesaDaten1 8\nVesaDaten2 V\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitModul(0, nullptr), -1);
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.find("Zugriff"), std::string::npos);
  EXPECT_EQ(Zugriff.index, nullptr);
  EXPECT_EQ(VesaInfo.vesaDaten1, 8);
  EXPECT_EQ(MausMulX, 4);
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// The start log names the access directories as the ini gives them, a
// word "null" in its own case; only a missing word is logged as "NULL".
class ZugriffsprotokollWieGeschrieben : public Plattform {};

TEST_F(ZugriffsprotokollWieGeschrieben, WoerterWieSieStehen) {
  // Two of the four words are given. The written "null" keeps its case in the log, yet like a
  // missing word it names no directory, so the CD entry stays empty.
  Schreibe("z.ini", "[machzugrifftarq]\r\nnull HD\r\n");
  std::filesystem::create_directories(Pfad("HD"));
  IniName = "z.ini";
  Modulzustand.startlogFertig = 0;
  std::vector<char> sektion(kIniSektionsPuffer);
  testing::internal::CaptureStdout();
  EXPECT_EQ(LiesModulIni(sektion.data()), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.rfind("Zugriff:\n   null\n   HD\n   NULL\n   NULL\n", 0), 0u) << log;
  ASSERT_NE(Zugriff.index, nullptr);
  EXPECT_TRUE(Zugriff.index->zugriff[WertCD].empty());
  // LiesModulIni was called without InitModul, so no ExitModul follows to give the index back. The
  // name below is a global too and is reset for the tests that come after.
  ExitZugriff();
  IniName = "Velkoran.ini";
}

// The mouse multipliers at and past the ends of the numbers: whatever lies
// outside 1..16 is 4, however far outside.
class MausfaktorGrenzen : public Plattform {};

TEST_F(MausfaktorGrenzen, AussenIstVier) {
  // The first case keeps both ends of the range. The others lie just past 32 bits or beyond 64;
  // 4294967297 is 2^32 + 1, which would become a valid 1 if it were cut to 32 bits.
  struct Fall {
    const char* x;
    const char* y;
    int mulX, mulY;
  } faelle[] = {{"1", "16", 1, 16},
                {"99999999999999999999", "2147483648", 4, 4},
                {"-99999999999999999999", "-2147483649", 4, 4},
                {"4294967297", "17", 4, 4}};
  for (const Fall& f : faelle) {
    Schreibe("maus.ini", std::string("[Maus.cfg]\r\nMausMulX ") + f.x + "\r\nMausMulY " + f.y + "\r\n");
    IniName = "maus.ini";
    // Zeroed for each case, so that a 4 left from the previous one cannot pass for a fresh answer.
    MausMulX = MausMulY = 0;
    std::vector<char> sektion(kIniSektionsPuffer);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LiesModulIni(sektion.data()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MausMulX, f.mulX) << f.x;
    EXPECT_EQ(MausMulY, f.mulY) << f.y;
  }
  IniName = "Velkoran.ini";
}

TEST_F(Plattform, ExitOhneStart) {
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// The failed start has to take its count back to 0, or the next InitModul would be treated as a
// nested one and start nothing.
TEST_F(Plattform, KeinSpeicherFuerDenSektionspuffer) {
  host::faults().heap_limit = 100;
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitModul(0, nullptr), -10);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Modulzustand.verschachtelung, 0);
}

// Mode 0x12 found at the start is set again at the exit, while 0x13 is not and ends in text mode
// 3, like the ordinary case. Each round resets the machine first, so its root and the wanted mode
// have to be set again before the start.
TEST_F(Plattform, VideomodusWirdWiederhergestellt) {
  struct Fall {
    const char* fehler;
    int erwartet;
  } faelle[] = {{"bios-mode=12", 0x12}, {"bios-mode=13", 3}, {"", 3}};
  for (const Fall& f : faelle) {
    host::reset();
    host::set_root(wurzel.string());
    Fehler(f.fehler);
    testing::internal::CaptureStdout();
    InitModul(0, nullptr);
    testing::internal::GetCapturedStdout();
    ExitModul();
    EXPECT_EQ(HoleVideoModus(), f.erwartet) << f.fehler;
    EngineZuruecksetzen();
  }
}

TEST_F(Plattform, Modus320) {
  // Has to come before InitModul, which picks the video mode and sizes the mouse range from it.
  Modus320An();
  testing::internal::CaptureStdout();
  InitModul(0, nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(HoleVideoModus(), 0x13);
  EXPECT_EQ(Bildschirmmasse.virtBreite, 320);
  EXPECT_EQ(Mauszustand.bereichX, 320 * 4);
  ExitModul();
}

TEST_F(Plattform, AbbruchLeertDenTastaturpuffer) {
  testing::internal::CaptureStdout();
  InitModul(0, nullptr);
  testing::internal::GetCapturedStdout();
  // Puts one waiting key, an "a", into the first place of the BIOS buffer and moves the tail
  // behind it. After an aborted run, head and tail must both stand at 0x1E, which means empty, or
  // the key would be typed at the prompt.
  host::poke16(0x41E, 0x1E61);
  host::poke16(0x41C, 0x20);
  Modulzustand.abbruch = 1;
  ExitModul();
  EXPECT_EQ(host::peek16(0x41A), 0x1E);
  EXPECT_EQ(host::peek16(0x41C), 0x1E);
  EXPECT_EQ(host::peek16(0x41E), 0);
}

using StartTod = Plattform;

// Runs inside EXPECT_EXIT, in a process of its own, so the broken engine state does not reach
// other tests. Stdout is redirected because EXPECT_EXIT compares stderr only. If this returned
// instead of exiting, the test would fail.
void StarteUndSterbe(const char* fehler) {
  StdoutNachStderr();
  Fehler(fehler);
  InitModul(StartBreitzeile, nullptr);
  SetzeBreite1920();
  SetzeLogBreite();
}

TEST_F(StartTod, FataleWege) {
  EXPECT_EXIT(StarteUndSterbe("no-vesa"), ::testing::ExitedWithCode(1), "\n ERROR: VesaModus nicht initialisierbar !\n");
  EXPECT_EXIT(StarteUndSterbe("mode-set"), ::testing::ExitedWithCode(1),
              "\n ERROR: Vesa-Modus konnte nicht gesetzt werden !\n");
  EXPECT_EXIT(StarteUndSterbe("no-mouse"), ::testing::ExitedWithCode(1), "\n ERROR: Kein Maus-Treiber gefunden !\n");
}

// The limit is lowered after the start, when the wide line has already been accepted, so the
// refusal is fatal. With the same limit set before the start, breitzeile is merely cleared and the
// engine runs on.
TEST_F(StartTod, LogBreiteNichtEinstellbar) {
  // The card takes 1920 at the start test but nothing wider than 1088 later.
  EXPECT_EXIT(
      {
        StdoutNachStderr();
        InitModul(StartBreitzeile, nullptr);
        host::faults().max_line_pixels = 1088;
        SetzeBreite1920();
        SetzeLogBreite();
      },
      ::testing::ExitedWithCode(1),
      "\n ERROR: LogBreite:1920 nicht einstellbar\nanderes VESA-BIOS laden oder mit PARAM_0 starten ! !\n");
}

// Both keys stay down, and the loop has no end of its own: MausAbfrage has to notice the abort and
// leave the program. If it did not, the test would hang rather than fail.
void AltXUndWarte() {
  StdoutNachStderr();
  InitModul(0, nullptr);
  host::ScanKey alt, x;
  host::key_by_name("LAlt", alt);
  host::key_by_name("x", x);
  host::key_down(alt);
  host::key_down(x);
  for (;;) MausAbfrage();
}

TEST_F(StartTod, AltXEndetBeimNaechstenMausAbruf) {
  // The closing $ demands that the message is the last thing written.
  EXPECT_EXIT(AltXUndWarte(), ::testing::ExitedWithCode(1), "\n\n\n\n ERROR: ProgrammAbbruch !\n$");
}

TEST_F(Plattform, StartOhneWeiteZeileWennDieKarteSieNichtNimmt) {
  host::faults().max_line_pixels = 1088;
  testing::internal::CaptureStdout();
  InitModul(StartBreitzeile, nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Modulzustand.breitzeile, 0);
  ExitModul();
}

}  // namespace

namespace {

TEST_F(Start, CtrlBreakSetztAbbruch) {
  // The signal by itself is not enough; the engine sees it at the next poll. The flag is cleared
  // afterwards so that the fixture's stop is not handled as an abort.
  host::signal_break();
  host::poll();
  EXPECT_EQ(Modulzustand.abbruch, 1);
  Modulzustand.abbruch = 0;
}

}  // namespace
