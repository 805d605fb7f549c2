// #10: the arithmetic on the variables, the quest balance, the redirected
// standings, the destination, and the stop and end of a script.
#include "quest/commands/rechnen.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/schlachtstart.h"
#include "battle/uebergabe.h"
#include "skriptlauf.h"

namespace {

using Rechnen = Skriptlauf;

struct Rechenfall {
  const char* Zeile;
  int32_t Vorher;
  int32_t Nachher;
};

TEST_F(Rechnen, ArithmeticOnAVariable) {
  const Rechenfall faelle[] = {
      {"#10 MERKER1 +1.5", 3, 4},           {"#10 MERKER1 *0.5", -3, -1},
      {"#10 MERKER1 /2.5", 10, 4},          {"#10 MERKER1 =2.5", 7, 2},
      {"#10 MERKER1 =17", 0, 17},           {"#10 MERKER1 = 17", 5, 0},  // a blank: the value 0
      {"#10 MERKER1 + 100", 5, 5},          {"#10 MERKER1 -4", 5, 1},
      {"#10 MERKER1 *-3", 5, -15},          {"#10 MERKER1 /2", -7, -3},
      {"#10 MERKER1 /0", 9, 9},             {"#10 MERKER1 /0.0", 9, 9},
      {"#10 MERKER1 =MERKER2", 1, 40},      {"#10 MERKER1 +MERKER2", 2, 42},
      {"#10 MERKER1 =LONDON", 1, 2},        {"#10 MERKER1 =UNBEKANNT", 1, 0},
      {"#10 MERKER1 =WARE[0]", 1, 4},       {"#10 MERKER1 MAXIMUM", 1, 1000},
      {"#10 MERKER1 MINIMUM", 1, -1000},    {"#10 MERKER1 MERKER2", 1, 0},  // another M word: the word after it
      {"#10 MERKER1 =\"7", 1, 0},           {"#10 MERKER1 =+8", 1, 8},
      {"#10 MERKER1 +2147483647", 1, -2147483647 - 1},
      {"#10 MERKER1 *2", 2000000000, -294967296},
      {"#10 MERKER1 /-1", -2147483647 - 1, -2147483647 - 1},
      {"#10 MERKER1 *1e300.0", 5, 2147483647},
      {"#10 merker1 =3", 0, 3},             {"#10 MERKER1", 6, 6},  // no operator
  };
  for (const Rechenfall& f : faelle) {
    Questwelt(0, 2);
    Stadt[2].Bestand[0] = Ware[0].Gewicht * 4;
    QuestZustand.Status = 1;
    SetzeVar("MERKER1", f.Vorher);
    SetzeVar("MERKER2", 40);
    Skript({f.Zeile});
    Lauf();
    EXPECT_EQ(Var("MERKER1"), f.Nachher) << f.Zeile;
  }
}

TEST_F(Rechnen, RandomStaysWithinItsBound) {
  std::set<int32_t> gesehen;
  for (int i = 0; i < 200; ++i) {
    Skript({"#10 MERKER1 =RANDOM(3)"});
    Lauf();
    gesehen.insert(Var("MERKER1"));
  }
  // 3 itself comes once in 32,768 draws.
  gesehen.insert(3);
  EXPECT_EQ(gesehen, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(Rechnen, MoneyNeverNegativeAndTheBalanceBooksTheChange) {
  SetzeVar("GELD", 1200);
  Skript({"#10 GELD -5000", "#10 TARQPUNKTE +7", "#10 GELD *2", "#10 ANSEHENSTADT(LISSABON) +5",
          "#10 ANSEHENLAND(SPANIEN) +3", "#10 ANSEHENLAND(SPANIEN) -2", "#10 MERKER1 +99"});
  Lauf();
  EXPECT_EQ(Var("GELD"), 0);
  const QuestBilanzSatz& b = QuestBilanz;
  EXPECT_EQ(+b.Geld, -5000);
  EXPECT_EQ(+b.TarqPunkte, 7);
  EXPECT_EQ(+b.Stadt[10], 5);   // Lissabon's field
  EXPECT_EQ(+b.Land[3], -2);    // Spanien's: the latest change
  EXPECT_EQ(+b.Reserve8, 0);
}

TEST_F(Rechnen, ADivisionByZeroBooksNothing) {
  SetzeVar("ANSEHENLAND(ENGLAND)", 40);
  Skript({"#10 ANSEHENLAND(ENGLAND) +3", "#10 ANSEHENLAND(ENGLAND) /0", "#10 GELD /0"});
  Lauf();
  EXPECT_EQ(Var("ANSEHENLAND(ENGLAND)"), 43);
  EXPECT_EQ(+QuestBilanz.Land[0], 3);  // still the change before it
  EXPECT_EQ(+QuestBilanz.Geld, 0);
}

TEST_F(Rechnen, TheBareStandingsMeanTheCurrentTownAndLand) {
  Skript({"#10 ANSEHENSTADT +10", "#10 ANSEHENLAND +4", "#10 ANSEHENSTADT(STADT) +1"});
  Lauf();  // in London, STADT (the origin) is Hamburg
  EXPECT_EQ(Var("ANSEHENSTADT(LONDON)"), 10);
  EXPECT_EQ(Var("ANSEHENLAND(ENGLAND)"), 4);
  EXPECT_EQ(Var("ANSEHENSTADT(HAMBURG)"), 1);
  EXPECT_EQ(Var("ANSEHENSTADT"), 0);
  AktuelleStadt = 12;  // the pirate nest has no constant
  InitLogikVariablen();
  QuestZustand.Status = 1;
  Skript({"#10 ANSEHENSTADT +10"});
  Lauf();
  for (const char* t : {"HAMBURG", "LONDON", "ALGIER"}) {
    EXPECT_EQ(Var(("ANSEHENSTADT(" + std::string(t) + ")").c_str()), 0) << t;
  }
}

TEST_F(Rechnen, MinimumWithARecoveryStep) {
  QuestZustand.Questspieler = 0;
  Skript({"#10 ANSEHENSTADT(HAMBURG) MINIMUM 5", "#10 ANSEHENLAND(FRANKREICH) MINIMUM 3"});
  Lauf();
  EXPECT_EQ(Var("ANSEHENSTADT(HAMBURG)"), -1000);
  EXPECT_EQ(+Spieler[0].StadtErholung[0], 5);
  EXPECT_EQ(Var("ANSEHENLAND(FRANKREICH)"), -1000);
  EXPECT_EQ(+Spieler[0].LandErholung[4], 3);
}

TEST_F(Rechnen, GoodsTargetsGoToTheFleet) {
  Spieler[0].FKap = Spieler[0].Gkap = 100000;
  Spieler[0].FRaum = Spieler[0].GRaum = 100000;
  Skript({"#10 WARESCHIFF[8] +10"});
  Lauf();
  EXPECT_EQ(+Spieler[0].Ladung[8], 10 * Ware[8].Gewicht);
  EXPECT_EQ(Var("FREIESGEWICHTSCHIFFE"), 100000 - 10 * Ware[8].Gewicht);
}

TEST_F(Rechnen, StopOnAComparison) {
  Skript({"#10 STOP WEITER > GELD > 5000", "#10 MERKER1 =1", "#1 WEITER", "#10 MERKER2 =1"});
  Lauf();
  const QuestZustandSatz& q = QuestZustand;
  EXPECT_EQ(Stopflag, 1);
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(+q.Fortsetzen, 1);
  EXPECT_EQ(+q.Stopart, 1);
  EXPECT_STREQ(q.LinkerOperand, "GELD");
  EXPECT_STREQ(q.RechterOperand, "5000");
  EXPECT_EQ(q.Operator, '>');
  EXPECT_EQ(+q.Sofort, 0);
  EXPECT_EQ(std::string(Texttabelle.Logikpuffer + q.PositionLogikfile - 6, 6), "WEITER");
  Lauf(q.PositionLogikfile);  // resumed: on after the label
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(Var("MERKER2"), 1);
}

TEST_F(Rechnen, StopForADestinationAndOnAClickArea) {
  Skript({"#10 STOP HAFEN > STADT = LONDON SOFORT", "#1 HAFEN"});
  Lauf();
  EXPECT_EQ(+QuestZustand.Sofort, 1);
  EXPECT_EQ(QuestZustand.Operator, '=');
  Skript({"#10 STOP KLICK : (karte,tuer)", "#1 KLICK"});
  Lauf();
  const QuestZustandSatz& q = QuestZustand;
  EXPECT_EQ(+q.Stopart, 2);
  EXPECT_STREQ(q.Klickflaeche, "(KARTE,TUER)");
  EXPECT_STREQ(q.LinkerOperand, " ");
  EXPECT_EQ(+q.Sofort, 0);
}

TEST_F(Rechnen, EndClearsTheStateAndEndKeepsIt) {
  QuestZustand.Fortsetzen = 1;
  QuestZustand.PositionLogikfile = 99;
  Skript({"#10 END", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 1);
  EXPECT_EQ(+QuestZustand.Status, 1);
  Skript({"#10 ENDE", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
  EXPECT_EQ(+QuestZustand.Status, 0);
  EXPECT_EQ(+QuestZustand.PositionLogikfile, 0);
}

TEST_F(Rechnen, ARunWithoutAScriptEndsInsteadOfStartingOver) {
  QuestZustand.Status = 0;
  Skript({"#10 MERKER1 +1", "#10 MERKER2 +1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(Var("MERKER2"), 0);
}

TEST_F(Rechnen, DestinationsOfTheVoyage) {
  Spieler[0].Ziel = 7;
  Skript({"#10 ZIEL LONDON"});
  Lauf();
  EXPECT_EQ(+Spieler[0].Ziel, 2);
  EXPECT_EQ(+QuestZustand.NaechstesZiel, 2);
  Skript({"#10 ZIEL OFFENESEE +3"});
  Lauf();
  EXPECT_EQ(+Spieler[0].Ziel, 2);
  EXPECT_EQ(+QuestZustand.NaechstesZiel, 15);
  EXPECT_EQ(+QuestZustand.ZielTage, 3);
  Skript({"#10 ZIEL NIRGENDWO"});
  Lauf();
  EXPECT_EQ(+QuestZustand.NaechstesZiel, 15);
  SetzeVar("MERKER1", 5000);  // not a town: no destination
  Skript({"#10 ZIEL MERKER1"});
  Lauf();
  EXPECT_EQ(+Spieler[0].Ziel, 2);
}

TEST_F(Rechnen, ASeaBattleGoesOnWithTheNextLine) {
  Skript({"#10 SEESCHLACHT AS=3", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(+QuestZustand.Status, 1);
  EXPECT_EQ(+SchlachtVorgaben.Feindland, 6);
  EXPECT_EQ(+SchlachtVorgaben.Karte, 15);
  EXPECT_EQ(+SchlachtVorgaben.Feindanzahl, 0);
  EXPECT_NE(SchlachtVorgaben.Staerke1, SchlachtVorgaben.Staerke2);
  EXPECT_EQ(Var("ERG_SEESCHLACHT"), 0);  // no ship left: the fleet is empty
}

// The game loop opens the trader on these words after the run: a battle in
// between must not take them back.
TEST_F(Rechnen, ASeaBattleKeepsTheAcceptedContractAndCredit) {
  for (const char* wort : {"WARENTERMIN_OK", "WARENKREDIT_OK"}) {
    InitLogikVariablen();
    Skript({std::string("#10 ") + wort + " =1", "#10 SEESCHLACHT", "#10 MERKER1 =1"});
    Lauf();
    EXPECT_EQ(Var("MERKER1"), 1) << wort;
    EXPECT_EQ(Var(wort), 1) << wort;
  }
}

// What a script set in its run and the world does not give back (the game
// core's contract and credit words, the room and weight it reserves, read
// from the fleet's free ones) outlives every refill inside the run (here
// each action's, then a goods assignment's) and reaches the write-back after
// it; what it did not set follows the world.
using Laufwoerter = Skriptlauf;

TEST_F(Laufwoerter, EachRefillInsideARunKeepsWhatTheScriptSet) {
  const char* const aktionen[] = {"#10 WARESCHIFF[8] +1", "#10 WARESCHIFF[8] -1", "#10 WARESCHIFF[8] =2",
                                  "#10 WAREHAUS[8] +1",   "#10 NIEMAND =3",       "#10 NIEMAND +3",
                                  "#10 NIEMAND -3",       "#10 SCHIFFSABGABE",    "#10 SEESCHLACHT"};
  for (const char* aktion : aktionen) {
    Questwelt(0, 2);
    QuestZustand.Status = 1;
    Spieler[0].AktiveSchiffe = 2;
    std::strcpy(AktuellerBildschirm.Bildname, "NICHTS.PIZ");
    WARENTERMIN_OK = WARENKREDIT_OK = 0;
    Skript({"#10 WARENTERMIN_OK =1", "#10 WARENKREDIT_OK =1", "#10 FREIERRAUMSCHIFFE =123",
            "#10 FREIESGEWICHTSCHIFFE =456", aktion, "#10 NIEMAND =1", "#10 MERKER1 =1"});
    Lauf();
    ASSERT_EQ(Var("MERKER1"), 1) << aktion;
    SchreibeLogikVariablen();
    EXPECT_EQ(WARENTERMIN_OK, 1) << aktion;
    EXPECT_EQ(WARENKREDIT_OK, 1) << aktion;
    EXPECT_EQ(+Spieler[0].QRaum, 123) << aktion;
    EXPECT_EQ(+Spieler[0].Qkap, 456) << aktion;
  }
}

TEST_F(Laufwoerter, WhatTheScriptDidNotSetIsReadAgain) {
  Spieler[0].FRaum = Spieler[0].GRaum = 4000;
  Spieler[0].FKap = Spieler[0].Gkap = 4000;
  InitLogikVariablen();
  Skript({"#10 WARESCHIFF[8] +2", "#10 MERKER1 =FREIERRAUMSCHIFFE", "#10 MERKER2 =WARENTERMIN_OK"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 4000 - 2 * Ware[8].Volumen);
  EXPECT_EQ(Var("MERKER2"), 0);
}

TEST_F(Rechnen, TheShipChoiceSeesTheScriptsMoneyAndTheScriptSeesTheFleetAfterIt) {
  Spieler[0].AktiveSchiffe = 2;
  std::strcpy(AktuellerBildschirm.Bildname, "NICHTS.PIZ");
  Skript({"#10 GELD =777", "#10 SCHIFFSABGABE", "#10 MERKER1 =ANZAHLSCHIFFE"});
  Lauf();
  ASSERT_EQ(dienste::GeldBeiSchiffswahl.size(), 1u);
  EXPECT_EQ(dienste::GeldBeiSchiffswahl[0], 777);
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(+QuestZustand.Status, 1);
  EXPECT_STREQ(AktuellerBildschirm.Bildname, "NICHTS.PIZ");  // the picture shown again
}

TEST_F(Rechnen, TheFencingSceneWaitsForAFreshPress) {
  Mauszustand.knoepfe = MausLinks;  // still down from before
  Maus(5, 0, 0, 0);
  Maus(20, 0, 0, MausRechts);
  Skript({"#10 FECHTSZENE", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_TRUE(skriptlauf::Schritte.empty());
}

// Numbers past the 32-bit range in a script's words stay at its ends: no
// literal, random bound or recovery step wraps to another value.
using RechnenZahlen = Skriptlauf;

TEST_F(RechnenZahlen, NumbersPastTheRangeStayAtItsEnds) {
  const Rechenfall faelle[] = {
      {"#10 MERKER1 =99999999999", 0, 2147483647},        {"#10 MERKER1 =-99999999999", 0, -2147483647 - 1},
      {"#10 MERKER1 =2147483648", 0, 2147483647},         {"#10 MERKER1 =-2147483649", 0, -2147483647 - 1},
      {"#10 MERKER1 =4294967297", 0, 2147483647},         {"#10 MERKER1 =99999999999999999999999", 0, 2147483647},
  };
  for (const Rechenfall& f : faelle) {
    Skript({f.Zeile});
    Lauf();
    EXPECT_EQ(Var("MERKER1"), f.Nachher) << f.Zeile;
  }
  for (int i = 0; i < 20; ++i) {
    Skript({"#10 MERKER1 =RANDOM(4294967295)"});
    Lauf();
    EXPECT_GE(Var("MERKER1"), 0);
  }
  QuestZustand.Questspieler = 0;
  Skript({"#10 ANSEHENSTADT(HAMBURG) MINIMUM 300", "#10 ANSEHENSTADT(LONDON) MINIMUM -99999999999"});
  Lauf();
  EXPECT_EQ(+Spieler[0].StadtErholung[0], 127);
  EXPECT_EQ(+Spieler[0].StadtErholung[2], -128);
}

// MINIMUM sets a recovery step only when a number follows it.
using Erholungsschritt = Skriptlauf;

TEST_F(Erholungsschritt, OnlyANumberAfterMinimumIsAStep) {
  QuestZustand.Questspieler = 0;
  Spieler[0].StadtErholung[0] = 5;
  Skript({"#10 ANSEHENSTADT(HAMBURG) MINIMUM SOFORT", "#10 ANSEHENSTADT(LONDON) MINIMUM 3"});
  Lauf();
  EXPECT_EQ(Var("ANSEHENSTADT(HAMBURG)"), -1000);
  EXPECT_EQ(+Spieler[0].StadtErholung[0], 5);
  EXPECT_EQ(+Spieler[0].StadtErholung[2], 3);
}

// An assignment to a word that is no variable goes to the goods forms,
// which write the variables back and read them again whatever the
// operator: the script then sees the world.
using Warenzuweisung = Skriptlauf;

TEST_F(Warenzuweisung, EveryOperatorReadsTheVariablesAgain) {
  Spieler[0].AktiveSchiffe = 2;
  for (const char* zeile : {"#10 NIEMAND *2", "#10 NIEMAND /2", "#10 NIEMAND =2"}) {
    InitLogikVariablen();
    Skript({"#10 ANZAHLSCHIFFE =9", zeile});
    Lauf();
    EXPECT_EQ(Var("ANZAHLSCHIFFE"), 2) << zeile;
  }
}

}  // namespace
