// Logs, banner, the fatal exit and the random range.
#include "engine/platform/protokoll.h"

#include <climits>

#include "engine/platform/modul.h"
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
  // A range given from its top lies between the two as well.
  for (int i = 0; i < 200; ++i) {
    int z = ZufallImBereich(1000000, -5);
    ASSERT_GE(z, -5);
    ASSERT_LE(z, 1000000);
  }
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
