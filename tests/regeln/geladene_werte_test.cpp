// A save whose values lie at the ends of their range: the loader refuses
// the ones the turn and the day cannot count with, and the rules that count
// the others on keep them in range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "regeln/matrosen.h"
#include "regeln/schiffe.h"
#include "regeln/spielstand.h"
#include "regeln/spielstandbereiche.h"
#include "regeln/tageslauf.h"
#include "regeln/wirtschaft.h"
#include "regelwelt.h"
#include "town/panels/schiffshandel.h"
#include "welt/welt.h"

namespace {

// The loader's range of a field of the save.
const Feldbereich& Ladefeld(const std::string& name) {
  for (const Feldbereich& f : Spielstandfelder()) {
    if (f.Name == name) return f;
  }
  throw std::runtime_error("no " + name + " in the range table");
}

// The largest crew a save may hold.
int32_t GroessteMannschaft() { return static_cast<int32_t>(Ladefeld("Spieler[%d].Schiffe[%d].Matrosen").Bis); }

class GeladeneWerte : public Regeltest {
 protected:
  // The loader's answer names the field, or is empty when the save loads.
  static testing::AssertionResult Nennt(const std::string& antwort, const std::string& feld) {
    const bool passt = feld.empty() ? antwort.empty() : antwort.find(feld + ".") != std::string::npos;
    if (passt) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "answer \"" << antwort << "\", expected \"" << feld << "\"";
  }
};

// The year multiplies the tonnage's growth: the years that give every ship
// a tonnage, up to four digits, load; others not.
TEST_F(GeladeneWerte, TheYearHasFourDigits) {
  const struct {
    int32_t jahr;
    const char* meldung;
  } faelle[] = {
      {999, "SpielDatum.Jahr = 999"},         {1000, "SpielDatum.Jahr = 1000"},
      {1498, "SpielDatum.Jahr = 1498"},       {1499, ""},
      {Startjahr, ""},                         {9999, ""},
      {10000, "SpielDatum.Jahr = 10000"},     {INT_MAX, "SpielDatum.Jahr = 2147483647"},
      {INT_MIN, "SpielDatum.Jahr = -2147483648"},
  };
  for (const auto& f : faelle) {
    EXPECT_TRUE(Nennt(NachLaden([&] { SpielDatum.Jahr = f.jahr; }), f.meldung)) << f.jahr;
  }
  // The ship of the latest year a save may hold is still worth its tonnage.
  ASSERT_EQ(NachLaden([] { SpielDatum.Jahr = 9999; }), "");
  EXPECT_EQ(TonnageImJahr(6), 150000 + (9999 - Startjahr) * 100000 / 60);
}

// Day numbers count from the start of the game: none lies before it, and
// the day counter leaves room to count on.
TEST_F(GeladeneWerte, DayNumbersLieBetweenTheStartAndTheLastYear) {
  const struct {
    const char* name;
    std::function<void()> aendere;
    const char* meldung;
  } faelle[] = {
      {"day counter below 0", [] { SpielDatum.Datumszahl = -1; }, "SpielDatum.Datumszahl = -1"},
      {"day counter at the end", [] { SpielDatum.Datumszahl = INT_MAX; }, "SpielDatum.Datumszahl = 2147483647"},
      {"a summer's start", [] { Stadt[4].Ereignisdauer[1] = INT_MIN; },
       "Stadt[4].Ereignisdauer[1] = -2147483648"},
      {"a third event's start", [] { Stadt[12].Ereignisdauer[5] = -1; }, "Stadt[12].Ereignisdauer[5] = -1"},
      {"a running event", [] {
         SpielDatum.Datumszahl = 400;
         Stadt[4].Ereignisdauer[1] = 400;
         Stadt[4].Ereignisdauer[7] = -7;  // the days left go below 0 by the week
       }, ""},
  };
  for (const auto& f : faelle) {
    EXPECT_TRUE(Nennt(NachLaden(f.aendere), f.meldung)) << f.name;
  }
}

// Counters a script may set to any value: counted down at the bottom of
// the range they stay there.
TEST_F(GeladeneWerte, CountdownsStopAtTheBottomOfTheirRange) {
  ASSERT_EQ(NachLaden([] {
              Beteiligung[0].Zustand = 1;
              Beteiligung[0].Laufzeit = 5;
              Beteiligung[0].Restlaufzeit = INT_MIN;
              Beteiligung[1].Zustand = 3;
              Beteiligung[1].Laufzeit = 10;
              Beteiligung[1].Restlaufzeit = INT_MIN + 2;
              Beteiligung[2].Zustand = 1;
              Beteiligung[2].Laufzeit = 5;
              Beteiligung[2].Restlaufzeit = 7;
            }),
            "");
  AktualisiereBeteiligungen();
  EXPECT_EQ(+Beteiligung[0].Restlaufzeit, INT_MIN);
  EXPECT_EQ(+Beteiligung[1].Restlaufzeit, INT_MIN);
  EXPECT_EQ(+Beteiligung[2].Restlaufzeit, 6);

  ASSERT_EQ(NachLaden([] {
              Stadt[3].Warenkredit[1] = {5000, INT_MIN, 10, 1};
              Stadt[3].Warenkredit[2] = {5000, 30, 10, 1};
            }),
            "");
  NaechsterTag();
  EXPECT_EQ(+Stadt[3].Warenkredit[1].Kreditdauer, INT_MIN);
  EXPECT_EQ(+Stadt[3].Warenkredit[2].Kreditdauer, 29);
}

// The crews of a fleet pooled: two ships of the largest crews a save may
// hold fill every ship to its limit, and the rest goes ashore.
TEST_F(GeladeneWerte, CrewsOfAnyNumberArePooled) {
  ASSERT_EQ(NachLaden([] {
              GibSchiff(0, 0, 1);
              GibSchiff(0, 1, 6);
              GibSchiff(0, 2, 0);
              Spieler[0].Schiffe[0].Matrosen = GroessteMannschaft();
              Spieler[0].Schiffe[1].Matrosen = GroessteMannschaft();
            }),
            "");
  VerteileMatrosen(0);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Matrosen, Schiffstyp[1].Crew2);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Matrosen, Schiffstyp[6].Crew2);
  EXPECT_EQ(+Spieler[0].Schiffe[2].Matrosen, Schiffstyp[0].Crew2);
}

// Ships in the repair dock keep the crews the save gave them: the shortage
// counts them without running over.
TEST_F(GeladeneWerte, DockedCrewsOfAnyNumberCountForTheShortage) {
  ASSERT_EQ(NachLaden([] {
              for (int platz : {0, 1}) {
                GibSchiff(0, platz, 1);
                Spieler[0].Schiffe[platz].Verw = 3;
                Spieler[0].Schiffe[platz].Matrosen = GroessteMannschaft();
              }
              // The dock takes them out of the fleet.
              Spieler[0].AktiveSchiffe = 0;
              Spieler[0].Gkap = Spieler[0].GRaum = 0;
            }),
            "");
  EXPECT_EQ(MatrosenMangel(0), 0);
}

// A trader with no free capacity loads nothing: the market keeps its stock.
TEST_F(GeladeneWerte, ATraderWithoutFreeCapacityTakesNothing) {
  for (const int32_t frei : {-1, INT_MIN}) {
    ASSERT_EQ(NachLaden([&] {
                for (int r = AnzahlMenschensitze; r < AnzahlSpieler; ++r) Spieler[r].Reisetage = 5;
                SpielerSatz& h = Spieler[7];
                h.Reisetage = 0;
                h.Ziel = 5;
                h.FKap = frei;
                Stadt[5].Bestand[3] = 80000;
              }),
              "");
    HandelComputerhaendler();
    EXPECT_EQ(+Stadt[5].Bestand[3], 80000) << frei;
    EXPECT_EQ(+Spieler[7].Ladung[3], 0) << frei;
  }
}

// A fleet's capacities, weight and volume alike, range from none to five of
// the largest ships a save may hold: each end is a fleet the rules make and
// loads, one past it is refused, and at each end a ship sold, bought back,
// taken into a yard's dock and fetched from it moves both by its tonnage
// and leaves a save that loads (the sanitizers' build stops at any overflow
// on the way); an offer of a docked ship, which no rule makes, is refused.
class Flottengrenzen : public GeladeneWerte {
 protected:
  static int64_t Groesste() { return Ladefeld("Spieler[%d].Schiffe[%d].Tonnage").Bis; }
  // The merchant's fleet of `anzahl` ships of the largest tonnage, and the
  // yard's offers free.
  static void Flotte(int64_t anzahl) {
    for (SchiffsverkaufSatz& a : Stadt[2].Schiffsverkauf) a = {0, 0, 0, KeinSchiff, 0, Niemand, 0, 0};
    for (int k = 0; k < anzahl; ++k) {
      GibSchiff(0, k, 6);
      Spieler[0].Schiffe[k].Tonnage = static_cast<int32_t>(Groesste());
    }
    Spieler[0].Gkap = Spieler[0].GRaum = static_cast<int32_t>(anzahl * Groesste());
    Spieler[0].Geld = 100000000;
    BerechneLadung(0);
  }
  static testing::AssertionResult Traegt(int64_t anzahl) {
    const SpielerSatz& s = Spieler[0];
    if (s.Gkap != anzahl * Groesste() || s.GRaum != s.Gkap) {
      return testing::AssertionFailure() << "capacities " << s.Gkap << " kg, " << s.GRaum << " l for " << anzahl << " ships";
    }
    const std::string fehler = PruefeSpielstandfelder(false);
    if (!fehler.empty()) return testing::AssertionFailure() << "the save would not load: " << fehler;
    return testing::AssertionSuccess();
  }
};

TEST_F(Flottengrenzen, NoneAndFiveOfTheLargestShipsLoadAndTradeWithinTheirRange) {
  const struct {
    const char* Name;
    int32_t SpielerSatz::*Feld;
  } felder[] = {{"Gkap", &SpielerSatz::Gkap}, {"GRaum", &SpielerSatz::GRaum}};
  for (const auto& feld : felder) {
    const Feldbereich& f = Ladefeld(std::string("Spieler[%d].") + feld.Name);
    for (const int64_t ende : {f.Von, f.Bis}) {
      const int64_t schiffe = ende / Groesste();
      ASSERT_TRUE(ende == schiffe * Groesste() && schiffe >= 0 && schiffe <= AnzahlSchiffsplaetze)
          << feld.Name << " may load " << ende << ", which no fleet holds";
      EXPECT_EQ(NachLaden([&] { Flotte(schiffe); }), "") << feld.Name << " " << ende;
      const int64_t darueber = ende == f.Von ? ende - 1 : ende + 1;
      const std::string antwort = NachLaden([&] {
        Flotte(schiffe);
        Spieler[0].*feld.Feld = static_cast<int32_t>(darueber);
      });
      EXPECT_NE(antwort.find(std::string("Spieler[0].") + feld.Name + " = " + std::to_string(darueber)), std::string::npos)
          << antwort;
    }
  }
  // The largest fleet sells a ship, buys it back, docks one and fetches it.
  ASSERT_EQ(NachLaden([] { Flotte(AnzahlSchiffsplaetze); }), "");
  const int angebot = BieteSchiffAn(2, 0, AnzahlSchiffsplaetze - 1);
  ASSERT_GE(angebot, 0);
  EXPECT_TRUE(Traegt(AnzahlSchiffsplaetze - 1));
  ASSERT_TRUE(KaufeAngebot(2, 0, angebot));
  EXPECT_TRUE(Traegt(AnzahlSchiffsplaetze));
  ASSERT_GT(StarteDockauftrag(2, 0, 0), 0);
  EXPECT_TRUE(Traegt(AnzahlSchiffsplaetze - 1));
  // The job's days pass, each turn taking the fleet's load anew.
  BerechneLadung(0);
  for (int d = 0; d < DocksJeStadt; ++d) {
    if (Werftdock[2][d].Besitzer == 0) HoleSchiffAusDock(0, 2, d);
  }
  EXPECT_TRUE(Traegt(AnzahlSchiffsplaetze));
  // The empty fleet buys the largest ship offered and sells it again.
  ASSERT_EQ(NachLaden([] {
              Flotte(0);
              Stadt[2].Schiffsverkauf[0] = {static_cast<int32_t>(Groesste()), 100, 100, 6, 1000, Niemand, 21, 0};
            }),
            "");
  ASSERT_TRUE(KaufeAngebot(2, 0, 0));
  EXPECT_TRUE(Traegt(1));
  ASSERT_GE(BieteSchiffAn(2, 0, 0), 0);
  EXPECT_TRUE(Traegt(0));
  // Only usable ships are offered: one in a dock, bought, would count in
  // the fleet while the dock holds it.
  const std::string gedockt = NachLaden([] {
    Flotte(0);
    Stadt[2].Schiffsverkauf[0] = {static_cast<int32_t>(Groesste()), 100, 100, 6, 1000, Niemand, 21, 3};
  });
  EXPECT_NE(gedockt.find("Stadt[2].Schiffsverkauf[0].Verw = 3"), std::string::npos) << gedockt;
}

}  // namespace
