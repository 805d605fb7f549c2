// The launcher's engine start and stop: the directories and lines of
// Velkoran.ini, nesting, what the shutdown gives back, the 512 Hz timer and
// its chaining to the BIOS, the timer chip, the retrace wait, the memory
// table of 3000 blocks and the fatal exit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/speicher.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/modul.h"
#include "launcher/engine/speicher.h"
#include "launcher/engine/zeit.h"
#include "launcher_engine.h"

namespace {

const std::string kBanner = "\nPlim-Version: 00.00\n\nVelkoran Version 00.09.201\nDatum:  1. 8.1996\nZeit : 10:14:17:64\n\n";

class Start : public Gestartet {
 protected:
  void Installation() override {
    Schreibe("Velkoran.ini",
             "[Higru.cfg]\r\n" + std::string(79, 'B') + "\r\n\r\n"
             "[Brush.cfg]\r\nBRUSH\\   ; with its backslash\r\n"
             "[Pal.cfg]\r\n\r\n[Plim.cfg]\r\nKARTEN.CFG\r\n"
             "[Vesa.cfg]\r\nVesaDaten1 8\r\n"
             "[Anim.cfg]\r\nANIM\r\n");
  }
};

TEST_F(Start, VerzeichnisseUndZeilenAusVelkoranIni) {
  std::string higru = std::string(78, 'B') + "\\";
  EXPECT_EQ(startlog, kBanner + "HigruPfad: " + higru + "\nBrushPfad: BRUSH\\\nPalPfad: \nPlimDatei: KARTEN.CFG\n"
                                   "VesaDaten1:VesaDaten1 8\nVesaDaten2:\nAnimPfad: ANIM\n");
  EXPECT_EQ(Pfadtabelle[HigruPfad], higru);
  EXPECT_EQ(Pfadtabelle[BrushPfad], "BRUSH\\");
  // A section without lines gives an empty value.
  EXPECT_EQ(Pfadtabelle[PalPfad], "");
  EXPECT_EQ(Startzustand.plimDatei, "KARTEN.CFG");
}

TEST_F(Start, VerschachtelterStartZaehltNur) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitModulAlt(0, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ExitModulAlt(), -1);
  EXPECT_EQ(Modulzustand.verschachtelung, 1);
  EXPECT_EQ(host::get_pm_vector(8), Int8HandlerAlt);
}

TEST_F(Start, ZweiSeitenpufferUndVesaModus) {
  EXPECT_NE(Startzustand.seiten[0], nullptr);
  EXPECT_NE(Startzustand.seiten[1], nullptr);
  EXPECT_EQ(Speicherblock.groessen[0], 1920u * 480);
  EXPECT_EQ(Bildschirmmasse.virtBreite, 640);
  EXPECT_EQ(Zeichenziel.speicher, 0);  // video memory is the drawing page
  host::RealRegs r;
  r.eax = 0x4F03;
  host::int86(0x10, r);
  EXPECT_EQ(r.ebx & 0x3FFF, 0x101u);
}

class OhneIni : public LauncherEngine {};

TEST_F(OhneIni, LeereVerzeichnisseUndVelkPlim) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(InitModulAlt(0, "tarq.ini"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kBanner);
  for (Pfadart a : {HigruPfad, BrushPfad, PalPfad}) EXPECT_EQ(Pfadtabelle[a], "");
  EXPECT_EQ(Startzustand.plimDatei, "VelkPlim.cfg");
  EXPECT_EQ(ExitModulAlt(), 0);
}

TEST_F(OhneIni, StopGibtAllesZurueck) {
  host::Isr int8 = host::get_pm_vector(8), int9 = host::get_pm_vector(9);
  testing::internal::CaptureStdout();
  ASSERT_EQ(InitModulAlt(0, nullptr), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host::get_pm_vector(8), Int8HandlerAlt);
  host::trace_ports(true);
  EXPECT_EQ(ExitModulAlt(), 0);
  EXPECT_EQ(host::get_pm_vector(8), int8);
  EXPECT_EQ(host::get_pm_vector(9), int9);
  // The timer chip back at divisor 0 (18.2 Hz).
  std::vector<uint8_t> teiler;
  for (const host::PortAccess& p : host::port_trace())
    if (p.write && p.port == 0x40) teiler.push_back(uint8_t(p.value));
  EXPECT_EQ(teiler, (std::vector<uint8_t>{0, 0}));
  host::RealRegs r;
  r.eax = 0x0F00;
  host::int86(0x10, r);
  EXPECT_EQ(r.eax & 0xFF, 3u);
  EXPECT_EQ(SpeicherStatistikAlt(), -1);
  EXPECT_EQ(Bildpuffer, nullptr);
  // Everything locked is unlocked again but the clock reader.
  EXPECT_EQ(host::open_locks(), 1);
}

TEST_F(OhneIni, OhneSektionspufferWirdNichtsGestartet) {
  host::faults().heap_limit = 1000;
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitModulAlt(0, nullptr), -10);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kBanner);
  EXPECT_EQ(Modulzustand.verschachtelung, 0);
  EXPECT_EQ(SpeicherStatistikAlt(), -1);
}

// ---------------------------------------------------------------- timer

int biosAufrufe = 0;
void BiosZaehler() { ++biosAufrufe; }

class Timer : public LauncherEngine {};

TEST_F(Timer, BiosTickBleibtBei18Komma2Hz) {
  InitZeit(5120);
  host::set_pm_vector(8, Int8HandlerAlt);
  Modulzustand.alterTimerVektor = BiosZaehler;
  for (uint32_t anfang : {0u, 0xFFFFu}) {
    biosAufrufe = 0;
    Int8Zustand.biosAkku = anfang;
    for (int i = 0; i < 512; ++i) host::call_int(8);
    EXPECT_EQ(biosAufrufe, anfang == 0 ? 18 : 19) << anfang;
  }
  // 512 ticks of the engine clock are one second.
  EXPECT_EQ(Zeitslot.uhr, 2000u);
}

TEST_F(Timer, TeilerNachDemRetrace) {
  host::trace_ports(true);
  SetzeTimerRateAlt(512);
  TimerRateAusAlt();
  SetzeTimerRateAlt(0);
  std::vector<std::pair<uint16_t, uint8_t>> schreiben;
  for (const host::PortAccess& p : host::port_trace())
    if (p.write && (p.port == 0x40 || p.port == 0x43)) schreiben.push_back({p.port, uint8_t(p.value)});
  using P = std::pair<uint16_t, uint8_t>;
  EXPECT_EQ(schreiben, (std::vector<P>{{0x43, 0x36}, {0x40, 0x1A}, {0x40, 0x09}, {0x43, 0x36}, {0x40, 0},
                                       {0x40, 0}, {0x43, 0x36}, {0x40, 0}, {0x40, 0}}));
}

TEST_F(Timer, WarteBild) {
  EXPECT_EQ(WarteBildAlt(0), 0);
  EXPECT_NE(WarteBildAlt(1) & 0x08, 0);
  InitZeit(5120);
  host::set_pm_vector(8, Int8HandlerAlt);
  SetzeTimerRateAlt(512);
  EXPECT_GT(WarteBildAlt(3), 2 * 1000 / 70);
}

// ---------------------------------------------------------------- debug log

class OhneDebugLog : public LauncherEngine {};

// The launcher's build has no debug-log switch: with DEBUGAUS set, files
// opened through the shared units and the log routine itself write nothing.
TEST_F(OhneDebugLog, DebugausSchreibtNichts) {
  host::setenv("DEBUGAUS", "1");
  DebugLog = DebugLogZustand{};
  Schreibe("a.txt", "x");
  char puffer[1];
  EXPECT_EQ(LiesDateiBereich("a.txt", puffer, 1, 0, 0), 1);
  DebugAus(nullptr, "zeile");
  EXPECT_FALSE(std::filesystem::exists(Pfad("DebugAus.Vlk")));
  DebugLog = DebugLogZustand{};
}

// ---------------------------------------------------------------- random

class Zufall : public LauncherEngine {};

// The launcher draws with the engine's routine: a range as wide as int's
// needs its difference and product in 64 bits.
TEST_F(Zufall, WeiteBereicheOhneUeberlauf) {
  struct Fall {
    int low, high;
  };
  for (Fall f : {Fall{INT_MIN, INT_MAX}, Fall{-2000000000, 2000000000}, Fall{-5, 1000000}, Fall{7, 7}}) {
    host::srand(1);
    int64_t r = host::rand();
    host::srand(1);
    EXPECT_EQ(ZufallImBereich(f.low, f.high), f.low + r * (int64_t(f.high) - f.low) / host::kRandMax) << f.low;
  }
  int negativ = 0;
  for (int i = 0; i < 200; ++i) negativ += ZufallImBereich(INT_MIN, INT_MAX) < 0;
  EXPECT_GT(negativ, 50);
  EXPECT_LT(negativ, 150);
}

// ---------------------------------------------------------------- memory

class Speicher : public LauncherEngine {};

// Runs f in a death test's child, with what it prints on stdout going to
// the stderr that the test reads.
template <class F>
void Stirb(F f) {
  host::stdout_to_stderr(true);
  f();
}

TEST_F(Speicher, FreigabeUndStatistik) {
  int fremd = 0;
  EXPECT_EQ(SpeicherFreiAlt(&fremd), -1);  // no tables yet
  void* a = SpeicherHolenAlt(100);
  void* b = SpeicherHolenStillAlt(50);
  EXPECT_EQ(SpeicherHolenAlt(0), nullptr);
  EXPECT_EQ(SpeicherStatistikAlt(), 2);
  EXPECT_EQ(Speicherblock.gesamt, 150);
  EXPECT_EQ(SpeicherFreiAlt(&fremd), -2);
  EXPECT_EQ(SpeicherFreiAlt(nullptr), 0);
  EXPECT_EQ(SpeicherFreiAlt(a), 0);
  EXPECT_EQ(SpeicherFreiAlt(a), -2);
  EXPECT_EQ(SpeicherFreiStillAlt(b), 0);
  EXPECT_EQ(SpeicherStatistikAlt(), 0);
}

TEST_F(Speicher, ErschoepfterSpeicher) {
  host::faults().heap_limit = 64 * 1024;
  EXPECT_EQ(SpeicherHolenStillAlt(100000), nullptr);
  EXPECT_EXIT(Stirb([] { SpeicherHolenAlt(100000); }), testing::ExitedWithCode(1),
              "\n ERROR:  1000 - Not Enough Memory !  \\(Anz:      100000 Bloecke:   0 GesAnz:           0\\) !\n");
}

TEST_F(Speicher, Block3001BeendetMitDerMeldung2000) {
  for (int i = 0; i < kSpeicherBloeckeAlt; ++i) ASSERT_NE(SpeicherHolenAlt(1), nullptr);
  // The longest message of the build fills the 96 characters exactly.
  EXPECT_EXIT(Stirb([] { SpeicherHolenAlt(7); }), testing::ExitedWithCode(1),
              "\n ERROR:  2000 - Not Enough Memory Handles !  \\(Anz:           7 Bloecke:3000 GesAnz:        3000\\) "
              "!\n");
}

TEST_F(Speicher, AllesFreiVergisstBildpufferUndFont) {
  Bildpuffer = static_cast<uint8_t*>(SpeicherHolenAlt(768));
  SetzeFont(reinterpret_cast<Font*>(SpeicherHolenAlt(64)));
  SpeicherAllesFreiAlt();
  EXPECT_EQ(Bildpuffer, nullptr);
  EXPECT_EQ(HoleFont(), nullptr);
  EXPECT_EQ(SpeicherStatistikAlt(), -1);
}

TEST_F(Speicher, FehlerAbbruchKuerztAuf95Zeichen) {
  EXPECT_EXIT(Stirb([] { FehlerAbbruchAlt("%s", std::string(200, 'x').c_str()); }), testing::ExitedWithCode(1),
              "\n ERROR: " + std::string(88, 'x') + " !\n");
}

// The start with too little memory for its page buffers: the memory
// manager's exhaustion is fatal there, before the start's own exit.
class Seitenspeicher : public LauncherEngine {};

TEST_F(Seitenspeicher, ErschoepftEndetMitDerMeldung1000) {
  host::faults().heap_limit = 1u << 20;
  EXPECT_EXIT(Stirb([] { InitModulAlt(0, nullptr); }), testing::ExitedWithCode(1),
              "\n ERROR:  1000 - Not Enough Memory !  \\(Anz:      921600 Bloecke:   1 GesAnz:      921600\\) !\n");
}

}  // namespace
