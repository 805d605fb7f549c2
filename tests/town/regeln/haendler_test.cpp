#include "town/haendler.h"
#include "town/orte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortstabelle.h"
#include "town/welt_fixture.h"
#include "welt/texte.h"

namespace {

struct Fall {
  const char* Name;
  int32_t Ausgegeben;  // spent in the book; negative: earned by selling
  int32_t Geld;        // cash afterwards
  int32_t Schuld;      // Kreditrahmen afterwards
  int8_t Aktiv;
  int Meldung;
};

constexpr int32_t G0 = 5000, K = 10000;

// A credit of K at 10 % for 90 days, taken with G0 in cash.
void Rechne(const Fall& f) {
  LeereWelt(1, 4);
  WarenkreditSatz& k = Stadt[4].Warenkredit[1];
  k.Kreditrahmen = K;
  k.Zinssatz = 10;
  k.Kreditdauer = 90;
  k.Aktiv = 1;
  Spieler[1].Geld = G0 + K - f.Ausgegeben;
  EXPECT_EQ(RechneWarenkreditAb(1, 4, G0, K), f.Meldung) << f.Name;
  EXPECT_EQ(+Spieler[1].Geld, f.Geld) << f.Name;
  EXPECT_EQ(+k.Kreditrahmen, f.Schuld) << f.Name;
  EXPECT_EQ(+k.Aktiv, f.Aktiv) << f.Name;
}

TEST(Warenkredit, SettlementAfterTheBook) {
  const Fall faelle[] = {
      {"nothing bought", 0, G0, K, 0, 124},
      {"4000 bought", 4000, G0, 4100, 1, 133},  // 4000 + (4000 x 10 / 100) x 90 / 360
      {"12000 bought", 12000, G0 - 2000, 10250, 1, 133},
      {"4000 bought, 1000 earned", 3000, G0, 3075, 1, 133},
  };
  for (const Fall& f : faelle) Rechne(f);
}

// A profit in the book beyond the credit goes back with it: the credit
// turns negative, its interest with it, and no message is shown.
TEST(Warenkredit, AProfitBeyondTheCreditGoesBackWithIt) {
  const Fall faelle[] = {
      {"3000 earned, nothing bought", -3000, G0, -3075, 1, 0},  // -3000 + (-300 x 90 / 360)
      {"5000 bought, 6000 earned", -1000, G0, -1025, 1, 0},
  };
  for (const Fall& f : faelle) Rechne(f);
}

// The credit granted and settled with the cash, the credit, its rate and
// its term at the ends of what a save holds: the cash with the credit, the
// unspent part and the interest stay within 32 bits, and each comes out as
// the whole numbers give it, held at the range's ends.
TEST(Warenkreditgrenzen, TheSavedValuesExtremesNeitherWrapNorLoseTheCredit) {
  constexpr int32_t Max = INT32_MAX, Min = INT32_MIN;
  const struct {
    const char* Name;
    int32_t G0, K, Zins, Dauer;
    int64_t Buch;  // what the book changed the cash by
    int32_t Geld, Schuld;
    int8_t Aktiv;
    int Meldung;
  } faelle[] = {
      {"full cash, full credit, nothing spent", Max, Max, 10, 90, 0, Max, Max, 0, 124},
      {"full cash, full credit, 1000 spent", Max, Max, 10, 90, -1000, Max, 1025, 1, 133},
      {"full cash, 20 spent of a credit of 10", Max, 10, 10, 90, -20, Max - 10, 10, 1, 133},
      {"the whole credit spent at the highest rate and term", 0, Max, Max, Max, -int64_t{Max}, 0, Max, 1, 133},
      {"the lowest credit and a profit to the top", 0, Min, 10, 90, int64_t{Max} - Min, 0, Min, 1, 0},
      {"the lowest cash and credit", Min, Min, 10, 90, 0, Min, Min, 1, 0},
  };
  for (const auto& f : faelle) {
    LeereWelt(1, 4);
    WarenkreditSatz& k = Stadt[4].Warenkredit[1];
    k.Kreditrahmen = f.K;
    k.Zinssatz = f.Zins;
    k.Kreditdauer = f.Dauer;
    Spieler[1].Geld = f.G0;
    EXPECT_EQ(GibWarenkredit(1, 4), f.G0) << f.Name;
    EXPECT_EQ(+k.Aktiv, 1) << f.Name;
    const int64_t mitKredit = int64_t{f.G0} + f.K;
    EXPECT_EQ(+Spieler[1].Geld, std::clamp<int64_t>(mitKredit, Min, Max)) << f.Name;
    Spieler[1].Geld = static_cast<int32_t>(std::clamp<int64_t>(Spieler[1].Geld + f.Buch, Min, Max));
    EXPECT_EQ(RechneWarenkreditAb(1, 4, f.G0, f.K), f.Meldung) << f.Name;
    EXPECT_EQ(+Spieler[1].Geld, f.Geld) << f.Name;
    EXPECT_EQ(+k.Kreditrahmen, f.Schuld) << f.Name;
    EXPECT_EQ(+k.Aktiv, f.Aktiv) << f.Name;
  }
}

TEST(Warenkredit, ComputerTradersAndOtherPlacesHaveNone) {
  LeereWelt();
  Spieler[5].Geld = 700;
  EXPECT_EQ(RechneWarenkreditAb(5, 4, 0, 100), 0);
  EXPECT_EQ(RechneWarenkreditAb(0, 15, 0, 100), 0);
  EXPECT_EQ(+Spieler[5].Geld, 700);
}

// Town 3 with a warehouse of player 0, three manufactories of the town
// (the first taken, the second free but too dear) and one elsewhere.
void Manufakturwelt() {
  LeereWelt(0, 3);
  for (LagerhausSatz& l : Lagerhaus) {
    l = LagerhausSatz{};
    l.Besitzer = Niemand;
  }
  Lagerhaus[40].Besitzer = 0;
  Lagerhaus[40].Stadt = 3;
  Lagerhaus[90].Besitzer = 0;
  Lagerhaus[90].Stadt = 7;
  Spieler[0].Geld = 5000;
  Spieler[0].FreieGesLagerkapazitaet[3] = 3000;
  const struct {
    int Nr, Stadt, Besitzer;
    int32_t Preis;
  } m[] = {{0, 3, 1, 100}, {1, 3, Niemand, 9000}, {2, 3, Niemand, 4000}, {3, 5, Niemand, 100}};
  for (const auto& x : m) {
    ManufakturSatz& mf = Manufaktur[x.Nr];
    mf.Stadt = static_cast<int8_t>(x.Stadt);
    mf.Besitzer = static_cast<int8_t>(x.Besitzer);
    mf.Preis = x.Preis;
    mf.Lagerbedarf = 2000;
  }
}

TEST(FreieManufaktur, TheFirstThePlayerCanPayAndHouse) {
  Manufakturwelt();
  EXPECT_EQ(AngeboteneManufaktur(3, 0), 2);
  EXPECT_EQ(AngeboteneManufaktur(5, 0), -1);  // no warehouse there
  Manufaktur[2].AnzahlTage = 3;
  EXPECT_EQ(AngeboteneManufaktur(3, 0), -1);  // not on offer yet
  Manufaktur[2].AnzahlTage = 0;
  Spieler[0].FreieGesLagerkapazitaet[3] = 1999;
  EXPECT_EQ(AngeboteneManufaktur(3, 0), -1);  // no room for its stores
  Spieler[0].FreieGesLagerkapazitaet[3] = 3000;
  Manufaktur[1].Preis = 5000;
  EXPECT_EQ(AngeboteneManufaktur(3, 0), 1);  // the first in record order
  Manufaktur[1].Lagerbedarf = 0;
  EXPECT_EQ(AngeboteneManufaktur(3, 0), -1);  // and no other after it
  Manufaktur[0].Besitzer = 0;
  EXPECT_EQ(AngeboteneManufaktur(3, 0), -1);  // he has one in the town
}

TEST(FreieManufaktur, HandedOverRunningWithTenWorkers) {
  Manufakturwelt();
  UebergibFreieManufaktur(0, 2);
  const ManufakturSatz& mf = Manufaktur[2];
  EXPECT_EQ(+mf.Besitzer, 0);
  EXPECT_EQ(+mf.Aktiv, 100);
  EXPECT_EQ(+mf.Knechte, 10);
  EXPECT_EQ(+mf.Produktivitaet, 100);
  EXPECT_EQ(+mf.Geschlossen, 100);
  EXPECT_EQ(+Spieler[0].Geld, 1000);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[3], 1000);
  EXPECT_EQ(ZaehleLagerhaeuser(0), 2);
  EXPECT_EQ(ZaehleLagerhaeuser(1), 0);
}

// The bargains of a town whose base prices are all 100: bought at 54 with a
// unit in stock is one; at 55, or with less than a unit, none; of the many
// bargains the first seven in goods order are listed.
TEST(Sonderwaren, BelowFiftyFivePercentWithAUnitInStockSevenAtMost) {
  LeereWelt(0, 3);
  const auto grundpreise = Warengrundpreis;
  Warengrundpreis.fill(100);
  StadtSatz& s = Stadt[3];
  const auto biete = [&](int g, int32_t preis, int32_t kg) {
    s.Kaufpreis[g] = preis;
    s.Bestand[g] = kg;
  };
  for (int g = 0; g < AnzahlWaren; ++g) biete(g, 100, 10 * Ware[g].Gewicht);
  biete(0, 54, Ware[0].Gewicht);       // a bargain
  biete(1, 55, 10 * Ware[1].Gewicht);  // exactly 55 %: none
  biete(2, 54, Ware[2].Gewicht - 1);   // less than a unit: none
  int waren[Sonderwarenplaetze] = {};
  EXPECT_EQ(SammleSonderwaren(3, waren), 1);
  EXPECT_EQ(waren[0], 0);
  for (int g = 5; g < 15; ++g) biete(g, 10, Ware[g].Gewicht);
  EXPECT_EQ(SammleSonderwaren(3, waren), Sonderwarenplaetze);
  EXPECT_EQ(waren[0], 0);
  EXPECT_EQ(waren[1], 5);
  EXPECT_EQ(waren[6], 10);
  Warengrundpreis = grundpreise;
}

// The trader's tip as the screen holds it, taken at each poll.
std::string HaendlerTipp;

class Haendlertipps : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    LeereWelt(0, London);
    std::memcpy(namen_, H_Name, sizeof namen_);
    std::memcpy(haendler_, Texttabelle.Lauf.Haendler, sizeof haendler_);
    for (int t = 0; t < 12; ++t) std::snprintf(H_Name[t], sizeof H_Name[t], "N%d", t);
    std::snprintf(Texttabelle.Lauf.Haendler, sizeof Texttabelle.Lauf.Haendler, "TRADER");
    HaendlerTipp.clear();
    Mausprobe = [] {
      if (LaufenderOrt != nullptr) HaendlerTipp = LaufenderOrt->Tipps[1];
    };
  }
  void TearDown() override {
    std::memcpy(H_Name, namen_, sizeof namen_);
    std::memcpy(Texttabelle.Lauf.Haendler, haendler_, sizeof haendler_);
    AktuellerBildschirm.Bildname[0] = '\0';
    Skriptflaeche::TearDown();
  }
  char namen_[12][20] = {};
  char haendler_[sizeof Texttabelle.Lauf.Haendler] = {};
};

// The trader of a town bears the town's name from H_Name; the pirate
// nest's, beyond the twelve names, none.
TEST_F(Haendlertipps, TheTradersNameUpToTheTwelveTownsOfTheNames) {
  const struct {
    int Stadt, Bild;
    const char* Tipp;
  } faelle[] = {{London, 37, "N2 TRADER"}, {Algier, 50, "N11 TRADER"}, {Piratennest, 48, "TRADER"}};
  for (const auto& f : faelle) {
    std::snprintf(Ortstabelle.Bild[f.Bild], sizeof Ortstabelle.Bild[f.Bild], "HAENDLER.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "HAENDLER.PIZ");
    Mausabfragen = 0;
    HaendlerTipp.clear();
    ZeigeHaendler(f.Stadt);
    Ortstabelle.Bild[f.Bild][0] = '\0';
    EXPECT_EQ(HaendlerTipp, f.Tipp) << f.Stadt;
  }
}

}  // namespace
