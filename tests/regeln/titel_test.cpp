/*
 * Tests the rules for rising to a title and losing it, for the ranking at court and for the
 * certificates. The rules work on global tables such as Spieler, Stadt, Titelstand and Rangfolge,
 * so a test fills these, calls a rule and checks its result or the tables afterwards. Regeltest
 * prepares the world; Aufstieg puts thresholds and free towns on top, and Aufstiegsgrenzen swaps
 * the thresholds for values at the ends of 32 bits. Steps within a test often build on the state
 * left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "regeln/aufstieg.h"
#include "regeln/buchhaltung.h"
#include "regeln/rangliste.h"
#include "regeln/titel.h"
#include "welt/einstellungen.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"

namespace {


class Aufstieg : public Regeltest {
 protected:
  void SetUp() override {
    Regeltest::SetUp();
    // The first nine values are the triples A, B and C, one entry per class. With A and B both at
    // 100, 200 and 300, a value of 150 reaches class 1 only, 250 reaches class 2 and 350 class 3.
    // M is 1, so it leaves the products unchanged.
    const int32_t werte[21] = {100,  200,  300,  100, 200, 300, 10000, 20000, 30000, 1557, 1560,
                               1565, 2,    3,    2,   1,   50,  60,    10,    20,    30};
    std::copy(std::begin(werte), std::end(werte), Aufstiegswerte);
    // One free town of each class: 0, 3 and 8.
    for (int t = 0; t < AnzahlStaedte; ++t) {
      // A mark of 1 means taken. With a single free town per class the drawn candidate is
      // predictable, so tests can name the exact town.
      Stadt[t].Titelmarke = (t == 0 || t == 3 || t == 8) ? 0 : 1;
    }
    SpielDatum.Jahr = 1570;
    Spieler[0].PolPunkte = 100;
    Spieler[0].Geld = 1000000;
  }
  // Sets player 0's standing in the free towns of class 1, 2 and 3, in that order.
  void Ansehen(int32_t t1, int32_t t2, int32_t t3) {
    Stadt[0].AnsehenStadt[0] = t1;
    Stadt[3].AnsehenStadt[0] = t2;
    Stadt[8].AnsehenStadt[0] = t3;
  }
  // The grade is kept in both Spieler and Titelstand, so both are set together. The town's own
  // Titelmarke stays as it is.
  void Titel(int grad, int stadt) {
    Spieler[0].Titel = static_cast<int8_t>(grad);
    Titelstand[0].Grad = grad;
    Titelstand[0].Stadt = static_cast<int8_t>(stadt);
  }
  int8_t Pruefe() {
    // 55 is no town that a test expects, so a call that failed to write the target would show up.
    int8_t ziel = 55;
    PruefeAufstieg(0, ziel);
    return ziel;
  }
};

TEST_F(Aufstieg, FirstTitleOfTheHighestClassTheRulesAllow) {
  Spieler[0].Landespunkte[1] = 350;
  Ansehen(350, 350, 350);
  EXPECT_EQ(Pruefe(), 8);
  Ansehen(350, 0, 350);  // class 2 not met, class 3 still wins over class 1
  EXPECT_EQ(Pruefe(), 8);
  Ansehen(350, 350, 0);
  EXPECT_EQ(Pruefe(), 3);
  // 150 lies above A1 = 100 but below A2 = 200. The standing of 350 in towns 0 and 3 is unchanged,
  // so the country points alone push the result down to class 1.
  Spieler[0].Landespunkte[1] = 150;
  EXPECT_EQ(Pruefe(), 0);
  Stadt[0].Bekanntheit[0] = 1;  // a known pirate there
  EXPECT_EQ(Pruefe(), KeinAufstieg);
}

TEST_F(Aufstieg, HigherTitleNeedsTheFactorAndPoliticalPoints) {
  Titel(1, 1);
  Stadt[1].AnsehenStadt[0] = 500;
  // Grade 2 asks for more than A2 x F12 x M = 200 x 2 x 1 = 400. 401 passes, and exactly 400
  // further down does not.
  Spieler[0].Landespunkte[1] = 401;
  Ansehen(0, 401, 0);
  EXPECT_EQ(Pruefe(), 3);
  Spieler[0].PolPunkte = 20;
  EXPECT_EQ(Pruefe(), KeinAufstieg);
  Spieler[0].PolPunkte = 100;
  Spieler[0].Landespunkte[1] = 400;
  EXPECT_EQ(Pruefe(), KeinAufstieg);
}

TEST_F(Aufstieg, LossWinsOverAPromotion) {
  Titel(1, 1);
  // The same points and standing that bring the promotion to town 3 in the test above, so only the
  // loss rule can change the result.
  Spieler[0].Landespunkte[1] = 401;
  Ansehen(0, 401, 0);
  Stadt[1].AnsehenStadt[0] = 99;  // below B1 x M in his own town
  EXPECT_EQ(Pruefe(), TitelVerloren);
}

TEST_F(Aufstieg, GradeWithoutItsTownCountsAsLost) {
  Titel(2, -1);
  Spieler[0].Landespunkte[1] = 1000;
  EXPECT_EQ(Pruefe(), TitelVerloren);
}

TEST_F(Aufstieg, ShortOfTheGradeButWorthTheOneBelow) {
  Titel(2, 5);
  Stadt[5].AnsehenStadt[0] = 1000;
  Spieler[0].Landespunkte[1] = 300;  // below A2 x F12 x M = 400, above A1
  // Standing 150 in town 0 is above B1 = 100, so the result is that class 1 town and not a plain
  // loss.
  Ansehen(150, 0, 0);
  EXPECT_EQ(Pruefe(), 0);
}

TEST_F(Aufstieg, WithoutAFreeTownOfAClassItsRulesCannotHold) {
  Stadt[3].Titelmarke = 1;
  // 250 would be enough for class 2, but its only free town is now taken, so class 1 is the best
  // left.
  Spieler[0].Landespunkte[1] = 250;
  Ansehen(250, 250, 0);
  EXPECT_EQ(Pruefe(), 0);
}

TEST_F(Aufstieg, CandidateTownsAreDrawnAtEveryCall) {
  Stadt[1].Titelmarke = 0;
  Spieler[0].Landespunkte[1] = 150;
  Stadt[0].AnsehenStadt[0] = Stadt[1].AnsehenStadt[0] = 150;
  bool null = false;
  bool eins = false;
  // Both class 1 towns qualify alike. If the draw is even, 40 calls miss one of them with a chance
  // of about 2 in 2^40.
  for (int i = 0; i < 40; ++i) {
    const int8_t ziel = Pruefe();
    null = null || ziel == 0;
    eins = eins || ziel == 1;
  }
  EXPECT_TRUE(null && eins);
}

TEST_F(Aufstieg, WealthCountsWarehousesBeyondThe32BitRange) {
  Spieler[0].Geld = 1000;
  for (int k = 0; k < 2; ++k) {
    const int n = GibLagerhaus(0, London, k, 100000);
    Lagerhaus[n].Zustand = 80;
  }
  Stadt[London].Wohlstand = 70;
  // Each warehouse adds 1360000000, which fits 32 bits, but two make 2720000000, above 2147483647.
  // The int64_t operand keeps the expected value itself from overflowing.
  EXPECT_EQ(BerechneGesamtvermoegen(0), 1000 + 2 * int64_t{1360000000});
}

// The requirements of aufab.txt at the ends of 32 bits: the products the
// rules compare stay exact where they fit and at the end of the range where
// they do not.
class Aufstiegsgrenzen : public Aufstieg {
 protected:
  void Alle(int32_t wert) { std::fill(std::begin(Aufstiegswerte), std::end(Aufstiegswerte), wert); }
};

TEST_F(Aufstiegsgrenzen, ProductsBeyond64BitsCompareAsTheirSign) {
  Spieler[0].Landespunkte[1] = 1000;
  Ansehen(1000, 1000, 1000);
  Alle(INT32_MAX);  // every threshold beyond reach: nobody rises, a holder loses nothing he meets
  EXPECT_EQ(Pruefe(), KeinAufstieg);
  Titel(2, 3);
  EXPECT_EQ(Pruefe(), TitelVerloren);  // short of A1 x M, which is beyond 64 bits
  Alle(INT32_MIN);  // every threshold met, the year and political points too
  // Without a title the thresholds are compared without the factor M, so 1000 is above INT32_MIN
  // in each class and the highest class wins.
  Titel(0, -1);
  EXPECT_EQ(Pruefe(), 8);
  Titel(1, 0);
  EXPECT_EQ(Pruefe(), TitelVerloren);  // A1 x M, a product of two negatives, lies far above
}

TEST_F(Aufstiegsgrenzen, AThreeFoldProductBeyond64BitsIsStillAbove) {
  // Code 21: short of grade 2 only by A2 x F12 x M (about 1.4e19), worth
  // grade 1 by every test.
  Alle(0);
  Aufstiegswerte[0] = Aufstiegswerte[3] = Aufstiegswerte[6] = -1;  // A1, B1, C1
  Aufstiegswerte[1] = INT32_MAX;                                    // A2
  Aufstiegswerte[2] = Aufstiegswerte[14] = INT32_MAX;               // A3, F23: code 23 out of reach
  // 3 is the smallest factor that leaves the signed 64-bit range: twice INT32_MAX squared still
  // fits below 2^63. Wrapped, the threefold product would turn negative, and grade 2 would seem to
  // be met.
  Aufstiegswerte[12] = 3;                                           // F12
  Aufstiegswerte[15] = INT32_MAX;                                   // M
  Aufstiegswerte[16] = Aufstiegswerte[18] = INT32_MIN;              // MA2, R1
  Spieler[0].Landespunkte[1] = 1000;
  Ansehen(1000, 1000, 1000);
  Titel(2, 3);
  EXPECT_EQ(Pruefe(), 0);
}

class Hof : public Regeltest {
 protected:
  // Makes the first players human (Spielerart 2) and the others traders, then builds the ranking.
  // Spielerart and Name are filled before InitTitel, since the order and the names of the ranks
  // come from them.
  void Neu(int menschen) {
    for (int r = 0; r < AnzahlSpieler; ++r) {
      Spieler[r].Spielerart = r < menschen ? 2 : 1;
      std::snprintf(Spieler[r].Name, sizeof Spieler[r].Name, "Haus %d", r);
    }
    Rangfolge[11] = 0;  // left from an earlier game
    InitTitel();
  }
};

TEST_F(Hof, RankingOfANewGame) {
  Neu(2);
  // The two humans 0 and 1 stand behind traders 2 to 8. Place 0 belongs to no player and carries
  // the minister's name, and the stale 0 at place 11 has to be gone.
  const int32_t soll[12] = {Niemand, 2, 3, 4, 5, 6, 7, 8, 0, 1, 11, Niemand};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(+Rangfolge[i], soll[i]) << i;
  }
  EXPECT_STREQ(Rangnamen[0], Ministername());
  EXPECT_STREQ(Rangnamen[9], "Haus 1");
  EXPECT_EQ(+Titelstand[1].Stadt, -1);
}

TEST_F(Hof, HumanPassesATraderAboveHimOnceTheYearOpensHisPlace) {
  struct Fall {
    int32_t jahr;
    int platz;
    bool steigt;
  } faelle[] = {{1559, 10, false}, {1560, 10, true}, {1560, 8, false}, {1568, 6, true}, {1568, 5, false}};
  for (const Fall& f : faelle) {
    LeereWelt();
    Neu(1);
    SpielDatum.Jahr = f.jahr;
    Spieler[0].Spielerart = 0;
    Spieler[0].Reisetage = 3;  // not at court
    // The holder of the place directly above the human. A rise exchanges the two, so he must then
    // be found at f.platz; otherwise neither moves.
    const int32_t ueber = Rangfolge[f.platz - 1];
    std::swap(Rangfolge[8], Rangfolge[f.platz]);
    std::copy(Rangfolge, Rangfolge + 12, NeueRangfolge);
    AktualisiereRangfolge();
    EXPECT_EQ(+Rangfolge[f.platz - 1] == 0, f.steigt) << f.jahr << " " << f.platz;
    EXPECT_EQ(+Rangfolge[f.platz] == ueber, f.steigt);
  }
}

TEST_F(Hof, EmptyPlacesAreSkipped) {
  Neu(3);
  Spieler[0].Spielerart = Spieler[1].Spielerart = Spieler[2].Spielerart = 0;
  SpielDatum.Jahr = 1585;
  AktualisiereRangfolge();
  EXPECT_EQ(+Rangfolge[11], Niemand);
}

// One condition is broken at a time and restored before the next, so each refusal is due to that
// condition alone.
TEST_F(Hof, AtCourtInLondonInPortOutOfPrisonBeforeTheStorysEnd) {
  SpielerSatz& s = Spieler[1];
  EXPECT_TRUE(AmHof(1));
  s.Reisetage = 1;
  EXPECT_FALSE(AmHof(1));
  s.Reisetage = 0;
  s.Ort = 3;
  EXPECT_FALSE(AmHof(1));
  s.Ort = London;
  s.Kerker[London] = 1;
  EXPECT_FALSE(AmHof(1));
  s.Kerker[London] = 0;
  QuestZustand.Questsperren[1][8] = 1;
  EXPECT_FALSE(AmHof(1));
  QuestZustand.Questsperren[1][8] = 0;
  s.Spielerart = 2;
  EXPECT_FALSE(AmHof(1));
  EXPECT_FALSE(AmHof(5));
}

// A script may write any value into the story's flag; the court, the
// grants and the game's goal must read it alike.
class Storyende : public Hof {};

TEST_F(Storyende, OnlyTheTriggersValueEndsTheStoryForCourtAndGoal) {
  Spielziel.Zieltyp = 1;
  Spieler[1].Titel = 3;
  // A plain test for non-zero would also accept 2, -1 and 127; these values tell it apart from a
  // comparison with 1.
  for (const int8_t wert : {0, 1, 2, -1, 127}) {
    QuestZustand.Questsperren[1][FlagStoryende] = wert;
    const bool ende = wert == 1;
    EXPECT_EQ(AmHof(1), !ende) << +wert;
    EXPECT_EQ(SpielzielErreicht(), ende) << +wert;
    EXPECT_EQ(Ranglistenwert(1), Spieler[1].Landespunkte[1] + (ende ? 1000 : 0)) << +wert;
  }
}

TEST_F(Hof, GrantAndLossOfATitle) {
  EXPECT_TRUE(TitelVergebbar(1, 3));
  VerleiheTitel(1, 3);
  EXPECT_EQ(+Spieler[1].Titel, 2);
  EXPECT_EQ(+Titelstand[1].Grad, 2);
  EXPECT_EQ(+Titelstand[1].Stadt, 3);
  EXPECT_EQ(+Stadt[3].Titelmarke, 1);
  EXPECT_EQ(+Stadt[3].Titelspieler, 1);
  EXPECT_FALSE(TitelVergebbar(2, 3));  // held by another player
  EXPECT_FALSE(TitelVergebbar(1, 5));  // the same class
  // Taking a title in town 8 has to release town 3 as well, so that a player never marks two
  // towns.
  VerleiheTitel(1, 8);
  EXPECT_EQ(+Stadt[3].Titelmarke, 0);
  EXPECT_EQ(+Stadt[3].Titelspieler, -1);
  EXPECT_EQ(+Spieler[1].Titel, 3);
  EXPECT_TRUE(TitelEntzogen(1, TitelVerloren));
  // The loss clears the grade and frees the town but is counted in Verluste. With no grade left,
  // the same code no longer takes anything away.
  EntzieheTitel(1);
  EXPECT_EQ(+Spieler[1].Titel, 0);
  EXPECT_EQ(+Titelstand[1].Verluste, 1);
  EXPECT_EQ(+Titelstand[1].Stadt, -1);
  EXPECT_EQ(+Stadt[8].Titelmarke, 0);
  EXPECT_FALSE(TitelEntzogen(1, TitelVerloren));
}

TEST(Urkunde, TypeByClassAndGradeKeepsTheLastOtherwise) {
  EXPECT_EQ(Urkundentyp(1, 0, 0), 1);
  EXPECT_EQ(Urkundentyp(2, 0, 0), 2);
  EXPECT_EQ(Urkundentyp(3, 0, 0), 3);
  EXPECT_EQ(Urkundentyp(3, 2, 0), 32);
  EXPECT_EQ(Urkundentyp(2, 1, 0), 21);
  // The last argument is the previous type, returned when class and grade have no type of their
  // own: class 3 from grade 1 keeps 21.
  EXPECT_EQ(Urkundentyp(3, 1, 21), 21);
  EXPECT_EQ(Urkundentyp(1, 2, 2), 2);
}

TEST_F(Hof, CertificateTextWithNamesAndWithoutItsTitle) {
  std::strcpy(Spieler[0].Name, "Haus Vogel");
  std::string titel;
  std::string text;
  BaueUrkunde("Ritter von Stand$Wir ernennen <SPIELERNAME> zum Ritter von Stand in <STADTNAME>.", 0, London,
              titel, text);
  EXPECT_EQ(titel, "Ritter von Stand");
  // The separator becomes one space and the title two, wherever it stands. That gives three spaces
  // at the start and four between "zum" and "in".
  EXPECT_EQ(text, "   Wir ernennen Haus Vogel zum    in " + std::string(Stadt[London].Name) + ".");
  // With an empty title only the separator's space is left in front, and town -1 puts in an empty
  // name.
  BaueUrkunde("$Verlust fuer <SPIELERNAME> in <STADTNAME>", 0, -1, titel, text);
  EXPECT_EQ(titel, "");
  EXPECT_EQ(text, " Verlust fuer Haus Vogel in ");
}

TEST_F(Hof, MinisterAndTheTownsByWealth) {
  const std::string erster = Ministername();
  QuestZustand.Questsperren[0][5] = 1;
  EXPECT_NE(erster, Ministername());
  for (int t = 0; t < 12; ++t) {
    // 7 and 12 share no factor, so the twelve towns get twelve different values from 50 to 61, in
    // unsorted order: 50, 57, 52, 59 and so on.
    Stadt[t].Wohlstand = 50 + (t * 7) % 12;
  }
  int reihe[12];
  Wohlstandsreihenfolge(reihe);
  for (int i = 1; i < 12; ++i) {
    EXPECT_GE(+Stadt[reihe[i - 1]].Wohlstand, +Stadt[reihe[i]].Wohlstand);
  }
}

}  // namespace
