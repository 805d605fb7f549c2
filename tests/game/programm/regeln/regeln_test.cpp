#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/installation.h"
#include "engine/platform/protokoll.h"
#include "game/spielschleife.h"
#include "game/startmenue.h"
#include "welt/welt.h"
#include "welt/questzustand.h"

namespace {

TEST(Spielschleife, PrisonDaysFromAStandingBelowMinus100) {
  EXPECT_EQ(Kerkerstrafe(-101), 5);
  EXPECT_EQ(Kerkerstrafe(-120), 6);
  EXPECT_EQ(Kerkerstrafe(-150), 7);
  EXPECT_EQ(Kerkerstrafe(-1000), 50);
}

TEST(Spielschleife, ScriptDaysAtSeaRebasedToTheNewVoyage) {
  struct Fall {
    int32_t zieltage, reisetage, erwartet;
  };
  const Fall faelle[] = {{3, 10, 7}, {12, 10, 2}, {10, 10, 9}, {0, 10, 0}, {-4, 10, -4}};
  for (const Fall& f : faelle) EXPECT_EQ(NeueZieltage(f.zieltage, f.reisetage), f.erwartet) << f.zieltage;
}

// The number a script's prison stop compares with, at and past the ends
// of 32 bits, read within the operand's field only.
TEST(Operandzahl, ReadAsAtolAndHeldTo32Bits) {
  struct Fall {
    const char* text;
    int32_t zahl;
  };
  for (const Fall& f : {Fall{"12", 12}, Fall{" +7", 7}, Fall{"-3 Tage", -3}, Fall{"KERKER", 0}, Fall{"", 0},
                        Fall{"2147483647", INT32_MAX}, Fall{"2147483648", INT32_MAX},
                        Fall{"99999999999999999999", INT32_MAX}, Fall{"-2147483648", INT32_MIN},
                        Fall{"-99999999999", INT32_MIN}}) {
    char operand[40] = {};
    std::strncpy(operand, f.text, sizeof operand - 1);
    EXPECT_EQ(OperandZahl(operand, sizeof operand), f.zahl) << f.text;
  }
  char voll[40];
  std::memset(voll, '9', sizeof voll);  // no terminator within the field
  EXPECT_EQ(OperandZahl(voll, sizeof voll), INT32_MAX);
  EXPECT_EQ(OperandZahl(voll, 3), 999);
}

TEST(Spielschleife, TheGameEndsFromJune1588) {
  SpielDatum.Jahr = 1588;
  SpielDatum.Monat = 4;
  SpielDatum.Tag = 31;
  EXPECT_FALSE(Enddatum());
  SpielDatum.Monat = 5;
  SpielDatum.Tag = 1;
  EXPECT_TRUE(Enddatum());
  SpielDatum.Jahr = 1587;
  SpielDatum.Monat = 11;
  EXPECT_FALSE(Enddatum());
}

// Every record sails under the pirate flag to town 5; the town records
// read as notorious throughout, so a trader record (4-11) that indexed the
// human seats' notoriety would read past it and be pursued.
TEST(Spielschleife, OnlyHumanSeatsArePursuedAsKnownPirates) {
  std::memset(Spieler, 0, sizeof Spieler);
  std::memset(&QuestZustand, 0, sizeof QuestZustand);
  QuestZustand.Questspieler = Niemand;
  std::memset(Stadt, 0x7F, sizeof Stadt);
  for (SpielerSatz& s : Spieler) {
    s.AktiveSchiffe = 1;
    s.Reisetage = 5;
    s.Ort = 1;
    s.Ziel = 5;
    s.Zustand = 2;
  }
  for (int r = 0; r < AnzahlSpieler; ++r) EXPECT_EQ(VerfolgungAlsPirat(r), r < AnzahlMenschensitze) << r;
  struct Fall {
    int8_t ort;
    bool verfolgt;
  };
  for (const Fall& f : {Fall{0, true}, Fall{3, true}, Fall{8, true}, Fall{4, false}, Fall{12, false}}) {
    Spieler[2].Ort = f.ort;
    EXPECT_EQ(VerfolgungAlsPirat(2), f.verfolgt) << +f.ort;
  }
  Stadt[8].Bekanntheit[2] = 100;
  Spieler[2].Ort = 8;
  EXPECT_FALSE(VerfolgungAlsPirat(2));
  std::memset(Stadt, 0, sizeof Stadt);
}

// The world of a transaction whose click began a quest, without what the
// quest triggers' check changed (bytes 1 and 2 here): each such byte goes
// back unless the transaction changed it again, which would be lost; no
// save point is then taken, and the debug log says so.
using Ausloeser = Installation;

TEST_F(Ausloeser, TheCheckIsSetBackUnlessTheTransactionChangedItsBytes) {
  DebugLog = DebugLogZustand{};
  host::setenv("DEBUGAUS", "1");
  const std::vector<uint8_t> vor = {10, 20, 30, 40}, nach = {10, 21, 31, 40};
  struct Fall {
    std::vector<uint8_t> welt, erwartet;
    bool genommen;
  };
  const Fall faelle[] = {
      // The transaction changed only bytes of its own.
      {{11, 21, 31, 41}, {11, 20, 30, 41}, true},
      // It wrote over a byte of the check again.
      {{10, 21, 35, 40}, {}, false},
      // Worlds of another size are none of its.
      {{10, 21, 31}, {}, false},
  };
  for (const Fall& f : faelle) {
    std::vector<uint8_t> welt = f.welt;
    EXPECT_EQ(OhneAusloeser(vor, nach, welt), f.genommen);
    if (f.genommen) {
      EXPECT_EQ(welt, f.erwartet);
    }
  }
  std::ifstream log(Pfad("DebugAus.Vlk"));
  const std::string zeilen((std::istreambuf_iterator<char>(log)), {});
  DebugLog = DebugLogZustand{};
  host::setenv("DEBUGAUS", "");
  EXPECT_NE(zeilen.find("Byte 2 der Ausloeserpruefung vom Geschaeft geaendert, kein Speicherpunkt"),
            std::string::npos)
      << zeilen;
  EXPECT_EQ(zeilen.find("Byte 1 "), std::string::npos) << zeilen;
}

TEST(Startmenue, MenuTextsFadeFromParchment) {
  const uint8_t schwarz[3] = {0, 0, 0}, braun[3] = {195, 156, 116};
  uint8_t aus[3];
  Blendfarbe(schwarz, 0, aus);
  EXPECT_EQ(aus[0], 247);
  EXPECT_EQ(aus[2], 168);
  Blendfarbe(schwarz, 64, aus);
  EXPECT_EQ(aus[0], 0);
  Blendfarbe(braun, 32, aus);
  EXPECT_EQ(aus[0], 221);
  EXPECT_EQ(aus[1], 181);
  EXPECT_EQ(aus[2], 142);
}

TEST(Startmenue, TakenArmsAreRefusedAndTheLastPlayerHasOneLeft) {
  for (int k = 0; k < AnzahlMenschensitze; ++k) Spieler[k].Wappen = Niemand;
  Spieler[0].Wappen = 2;
  Spieler[1].Wappen = 0;
  Spieler[2].Wappen = 3;
  int frei = 0;
  for (int a = 0; a < 4; ++a) frei += WappenFrei(a) ? 1 : 0;
  EXPECT_EQ(frei, 1);
  EXPECT_TRUE(WappenFrei(1));
  EXPECT_FALSE(WappenFrei(2));
}

TEST(Startmenue, ClickSquaresOfTheArms) {
  EXPECT_EQ(WappenBei(112, 229), 0);
  EXPECT_EQ(WappenBei(211, 328), 0);
  EXPECT_EQ(WappenBei(212, 229), -1);
  EXPECT_EQ(WappenBei(345, 237), 2);
  EXPECT_EQ(WappenBei(562, 330), 3);
  EXPECT_EQ(WappenBei(463, 331), -1);
  EXPECT_EQ(WappenBei(0, 0), -1);
}

}  // namespace
