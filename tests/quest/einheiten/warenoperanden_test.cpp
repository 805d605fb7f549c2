// The goods forms of the scripts: reading stocks, cargo and prices, and the
// assignments to the fleet's and the warehouse's goods within their room.
#include "quest/warenoperanden.h"

#include <gtest/gtest.h>

#include "questwelt.h"

namespace {

// Checks reading and assigning goods through script operands such as WARE[8], and the replacement
// of town variables by town names. Stocks are kept by weight, while scripts count whole units, so
// the tests convert with 150 per unit. An assignment to the fleet is bounded by free weight and
// free volume, one to the warehouse by its capacity. The free figures are kept beside the cargo,
// so a test that loads goods by hand must lower them as well.
constexpr int G = 8;  // 100 l and 150 kg per unit

class Warenoperanden : public ::testing::Test {
 protected:
  void SetUp() override {
    Questwelt(0, 3);
    SpielerSatz& p = Spieler[0];
    // By weight 100 units fit, by volume only 40, so the volume is the limit met first in the
    // fleet tests.
    p.Gkap = p.FKap = 150 * 100;
    p.GRaum = p.FRaum = 100 * 40;  // room for 40 units
    Stadt[3].Bestand[G] = 150 * 6;
    Stadt[3].Kaufpreis[G] = 35;
    p.GesLagerkapazitaet[3] = 150 * 50;
    p.FreieGesLagerkapazitaet[3] = 150 * 50;
    InitLogikVariablen();
  }
  static int32_t Ladung() { return Spieler[0].Ladung[G] / 150; }
};

TEST_F(Warenoperanden, ReadsInUnitsByNumberOrVariable) {
  // 470 kg make three whole units; the remaining 20 kg are dropped in reading.
  Spieler[0].Ladung[G] = 150 * 3 + 20;
  SetzeVar("MERKER1", G);
  EXPECT_EQ(HoleWarenwert("WARE[8]"), 6);
  EXPECT_EQ(HoleWarenwert("WARE[MERKER1]"), 6);
  EXPECT_EQ(HoleWarenwert("WARESCHIFF[MERKER1]"), 3);
  EXPECT_EQ(HoleWarenwert("WARENPREIS[8]"), 35);
  EXPECT_EQ(HoleWarenwert("WAREHAUS[8]"), 0);
  // X names no variable and so counts as 0, which selects good 0; a number such as 31 instead
  // yields 0.
  EXPECT_EQ(HoleWarenwert("WARE[X]"), Stadt[3].Bestand[0] / Ware[0].Gewicht);  // good 0
  EXPECT_EQ(HoleWarenwert("WARE[31]"), 0);
  EXPECT_EQ(HoleWarenwert("GARNICHTS"), 0);
  Stadt[0].AnsehenStadt[0] = 15;
  Stadt[2].AnsehenStadt[0] = 25;
  // The standings were changed after SetUp's fill, so the slots need a new one. An unknown town
  // then falls back to town 0.
  InitLogikVariablen();
  EXPECT_EQ(HoleWarenwert("ANSEHENSTADT(NIEMAND)"), 15);  // Hamburg
  EXPECT_EQ(HoleWarenwert("ANSEHENSTADT(LONDON)"), 25);
}

struct Warenfall {
  const char* Name;
  int32_t Vorher;  // units aboard
  char Op;
  int32_t Menge;
  int32_t Nachher;
  int32_t Stadtbestand;  // units in the town afterwards
};

// Only '-' moves goods to the town: 25 aboard less 100 gives all 25, and its stock rises from 6 to
// 31. '=' and '+' leave the town as it is. '= 0' and negative amounts change nothing, so a script
// cannot empty the hold with '='.
TEST_F(Warenoperanden, TheFleetTakesWhatFitsAndGivesToTheTown) {
  const Warenfall faelle[] = {
      {"+ beyond the room", 0, '+', 100, 40, 6},
      {"- beyond the cargo", 25, '-', 100, 0, 31},
      {"- part", 25, '-', 5, 20, 11},
      {"= nothing is nothing", 10, '=', 0, 10, 6},
      {"= within the room", 10, '=', 30, 30, 6},
      {"= beyond the room", 10, '=', 100, 40, 6},
      {"negative", 10, '+', -5, 10, 6},
  };
  for (const Warenfall& f : faelle) {
    SetUp();
    SpielerSatz& p = Spieler[0];
    p.Ladung[G] = f.Vorher * 150;
    // Cargo placed by hand must be taken off the free figures too, or the assignment would reckon
    // with room that is already filled.
    p.FKap -= f.Vorher * 150;
    p.FRaum -= f.Vorher * 100;
    SetzeWarenwert("WARESCHIFF[8]", f.Menge, f.Op);
    EXPECT_EQ(Ladung(), f.Nachher) << f.Name;
    EXPECT_EQ(+p.FKap, 150 * (100 - f.Nachher)) << f.Name;
    EXPECT_EQ(+p.FRaum, 100 * (40 - f.Nachher)) << f.Name;
    EXPECT_EQ(Stadt[3].Bestand[G] / 150, f.Stadtbestand) << f.Name;
    EXPECT_EQ(Var("FREIERRAUMSCHIFFE"), +p.FRaum) << f.Name;  // the script sees the result
  }
}

// Forty units would fit an empty fleet, so a limit taken from the total room would accept them.
// '=' must count only what the other goods leave: 2400 l at 100 l each.
TEST_F(Warenoperanden, SettingOneGoodNeverOverloadsAFleetHoldingOthers) {
  SpielerSatz& p = Spieler[0];
  p.Ladung[0] = Ware[0].Gewicht * 20;  // 20 x 80 l of another good
  p.FRaum -= 20 * Ware[0].Volumen;
  p.FKap -= p.Ladung[0];
  SetzeWarenwert("WARESCHIFF[8]", 40, '=');
  EXPECT_EQ(Ladung(), 24);  // 2400 l left of 4000
  EXPECT_GE(+p.FRaum, 0);
  EXPECT_GE(+p.FKap, 0);
}

TEST_F(Warenoperanden, AnEmptyArgumentIsOneGoodByItsNumber) {
  // No variable is named by nothing: good 0, once, however many slots of
  // the variable table are unnamed.
  for (const char* form : {"WARESCHIFF[ ]", "WARESCHIFF[]", "WAREHAUS[ ]"}) {
    SetUp();
    SetzeWarenwert(form, 1, '+');
    const SpielerSatz& p = Spieler[0];
    // Adding cargo and warehouse lets one check serve all three forms; exactly one unit may
    // arrive, in whichever store was named.
    EXPECT_EQ(p.Ladung[0] + p.Lagerbestand[3][0], Ware[0].Gewicht) << form;
  }
  SetUp();
  SetzeVar("MERKER1", G);
  SetzeWarenwert("WARESCHIFF[MERKER1]", 1, '+');
  EXPECT_EQ(Ladung(), 1);
  EXPECT_EQ(+Spieler[0].Ladung[0], 0);
}

TEST_F(Warenoperanden, TheWarehouseWithinItsCapacity) {
  SpielerSatz& p = Spieler[0];
  SetzeWarenwert("WAREHAUS[8]", 70, '+');
  EXPECT_EQ(p.Lagerbestand[3][G] / 150, 50);
  EXPECT_EQ(+p.FreieGesLagerkapazitaet[3], 0);
  // Lowering the stock from 50 to 20 frees 30 units but gives the town nothing; its 11 further
  // down are the first 6 plus the 5 taken with '-'.
  SetzeWarenwert("WAREHAUS[8]", 20, '=');
  EXPECT_EQ(p.Lagerbestand[3][G] / 150, 20);
  EXPECT_EQ(+p.FreieGesLagerkapazitaet[3], 150 * 30);
  SetzeWarenwert("WAREHAUS[8]", 5, '-');
  EXPECT_EQ(p.Lagerbestand[3][G] / 150, 15);
  EXPECT_EQ(Stadt[3].Bestand[G] / 150, 11);
  SetzeWarenwert("WAREHAUS[8]", 5, '*');  // no such operator for goods
  EXPECT_EQ(p.Lagerbestand[3][G] / 150, 15);
  // The free figure is left standing, so the refusal has to come from the total capacity of 0.
  p.GesLagerkapazitaet[3] = 0;  // no warehouse here
  SetzeWarenwert("WAREHAUS[8]", 5, '+');
  EXPECT_EQ(p.Lagerbestand[3][G] / 150, 15);
}

TEST(Stadtindirektion, ATownVariableBecomesItsKeyword) {
  Questwelt(0, 2);
  // A value that is a town's number is replaced by that town's name: 12 gives IRLAND. 40 belongs
  // to no town, so the operand stays as written.
  SetzeVar("MERKER1", 12);
  SetzeVar("MERKER2", 40);
  EXPECT_EQ(Stadtindirektion("ANSEHENSTADT(STADT)"), "ANSEHENSTADT(HAMBURG)");
  EXPECT_EQ(Stadtindirektion("ANSEHENSTADT(LONDON)"), "ANSEHENSTADT(LONDON)");
  EXPECT_EQ(Stadtindirektion("ANSEHENSTADT(MERKER1)"), "ANSEHENSTADT(IRLAND)");
  EXPECT_EQ(Stadtindirektion("ANSEHENSTADT(MERKER2)"), "ANSEHENSTADT(MERKER2)");
  EXPECT_EQ(Stadtindirektion("GELD"), "GELD");
}

}  // namespace
