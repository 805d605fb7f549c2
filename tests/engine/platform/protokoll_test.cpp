// Logs, banner, the fatal exit and the random range.
#include "engine/platform/protokoll.h"

#include <climits>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "host/host.h"
#include "plattform.h"

namespace {

using Protokoll = Plattform;

TEST_F(Protokoll, DebugLogNurMitUmgebungsvariable) {
  DebugAus(nullptr, "nichts %d", 1);
  EXPECT_FALSE(DebugAusAktiv());
  host::setenv("DEBUGAUS", "1");
  DebugAus(nullptr, "immer noch nichts");
  EXPECT_FALSE(Existiert("DebugAus.Vlk"));
}

TEST_F(Protokoll, DebugLogDateiUndZeilen) {
  host::setenv("DEBUGAUS", "ja");
  DebugAus("eigen.log", "eins %d", 1);
  DebugAus("anders.log", "%s", std::string(500, 'x').c_str());
  EXPECT_FALSE(Existiert("anders.log"));
  EXPECT_EQ(Lies("eigen.log"), "\n#### Start ####\neins 1\n" + std::string(199, 'x') + "\n");
}

TEST_F(Protokoll, StartlogEndetMitDemStart) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(LogPrintf("a%d", 1), 2);
  Modulzustand.startlogFertig = 1;
  EXPECT_EQ(LogPrintf("b"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a1");
}

TEST_F(Protokoll, Versionstext) {
  EXPECT_STREQ(HoleVersionsText(),
               "\nVelkoran Version 00.09.201\nDatum:  1. 8.1996\nZeit : 10:14:17:64\n\n");
}

TEST_F(Protokoll, SpeicherberichtAufStandardausgabe) {
  SpeicherHolen(100);
  testing::internal::CaptureStdout();
  ZeigeSpeicherInfo(2);
  std::string s = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.rfind("\n____________MEM___________\nLargest available block (bytes):                      ", 0), 0u);
  EXPECT_NE(s.find("\nVelkSpeicherBloecke:      1  VelkSpeicher:                     100 Byte\n"
                   "____________ENDE__________\n\n"),
            std::string::npos)
      << s;
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 14);
}

TEST_F(Protokoll, BreakSetztAbbruchNurFuerCtrlBreak) {
  BreakRueckruf(2);
  EXPECT_EQ(Modulzustand.abbruch, 0);
  BreakRueckruf(host::kSigBreak);
  EXPECT_EQ(Modulzustand.abbruch, 1);
}

TEST_F(Protokoll, ZufallImBereichMitGrossemBereich) {
  // rand() is a 15-bit generator; the product of a wide range needs 64 bits.
  for (int i = 0; i < 200; ++i) {
    int z = ZufallImBereich(-5, 1000000);
    ASSERT_GE(z, -5);
    ASSERT_LE(z, 1000000);
  }
  host::srand(1);
  int a = ZufallImBereich(0, 10);
  host::srand(1);
  EXPECT_EQ(ZufallImBereich(0, 10), a);
  EXPECT_EQ(ZufallImBereich(7, 7), 7);
  // The whole int range, as a script may ask for it, spreads over both halves.
  int negativ = 0;
  for (int i = 0; i < 200; ++i) negativ += ZufallImBereich(INT_MIN, INT_MAX) < 0;
  EXPECT_GT(negativ, 50);
  EXPECT_LT(negativ, 150);
}

using ProtokollTod = Plattform;

TEST_F(ProtokollTod, FehlerAbbruchText) {
  EXPECT_EXIT(
      {
        StdoutNachStderr();
        FehlerAbbruch("Bildladefehler : %s", std::string(400, 'b').c_str());
      },
      ::testing::ExitedWithCode(1), "^\n\n\n\n ERROR: Bildladefehler : b{238} !\n$");
}

}  // namespace

namespace {

using Speicherbericht = Gestartet;

TEST_F(Speicherbericht, AufDemBildschirmBisRechtsklickOderEsc) {
  Textfarbtabelle.umsetzung[7] = 77;
  for (const char* skript : {"wait 100\nclick right\n", "wait 100\nkey Esc\n"}) {
    std::string fehler;
    ASSERT_TRUE(host::load_script(skript, fehler)) << fehler;
    host::vram()[479 * 640 + 600] = 0;
    uint64_t t0 = host::now_us();
    ZeigeSpeicherInfo(1);
    EXPECT_GE(host::now_us() - t0, 100000u) << skript;
    EXPECT_EQ(host::vram()[479 * 640 + 600], 77) << skript;
    host::advance_us(300000);
  }
}

}  // namespace
