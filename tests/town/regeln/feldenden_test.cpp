// The screens that add to, subtract from or multiply the numbers of a save,
// run with those numbers at the ends of the range the loader takes: the
// manufactory page's sliders, the captain's book's equipment cell, the
// yard's sale of a prize, the manufactory purchases and the town's loan.
// Each leaves its numbers where the rule puts them and within the loader's
// range (the sanitizers' build stops at any overflow on the way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/maus.h"
#include "oberflaeche/mausskript.h"
#include "regeln/lager.h"
#include "regeln/matrosen.h"
#include "regeln/spielstandbereiche.h"
#include "town/haendler.h"
#include "town/kapitaensbuch.h"
#include "town/lagerhaus.h"
#include "town/panels/einlage.h"
#include "town/panels/schiffshandel.h"
#include "town/welt_fixture.h"

namespace {

const Feldbereich& Ladefeld(const char* name) {
  for (const Feldbereich& f : Spielstandfelder()) {
    if (std::strcmp(f.Name, name) == 0) return f;
  }
  throw std::runtime_error(std::string("no field ") + name);
}

// The two ends of the loader's range of a field.
std::vector<int64_t> Ladeenden(const char* name) { return {Ladefeld(name).Von, Ladefeld(name).Bis}; }

bool ImLadebereich(const char* name, int a, int b = 0) {
  const int i[3] = {a, b, 0};
  return ImBereich(Ladefeld(name), i);
}

class Feldenden : public Skriptflaeche {};

// The page's three sliders, each taken to the band's left end (x 24, none)
// and right end (x 616, the limit), with the wages, the motivation, the
// price and the workers at every combination of their ends.
TEST_F(Feldenden, TheManufactoryPagesSlidersKeepTheirNumbersWithinTheLoadersRange) {
  const char* const namen[] = {"Manufaktur[%d].LohnMfm", "Manufaktur[%d].LohnKnechte", "Manufaktur[%d].Produktivitaet",
                               "Manufaktur[%d].Preis", "Manufaktur[%d].Knechte"};
  const struct {
    int X, Y;  // a point of the page's line
  } zeilen[] = {{400, 140}, {400, 148}, {100, 172}};
  for (int maske = 0; maske < 32; ++maske) {
    for (const auto& zeile : zeilen) {
      for (const int ende : {24, 616}) {
        LeereWelt(0, London);
        ManufakturSatz& mf = Manufaktur[6];
        mf.Besitzer = 0;
        mf.Stadt = London;
        const auto amEnde = [&](int k) { return static_cast<int32_t>(Ladeenden(namen[k])[(maske >> k) & 1]); };
        mf.LohnMfm = amEnde(0);
        mf.LohnKnechte = amEnde(1);
        mf.Produktivitaet = amEnde(2);
        mf.Preis = amEnde(3);
        mf.Knechte = amEnde(4);
        Spieler[0].GesLagerkapazitaet[London] = Spieler[0].FreieGesLagerkapazitaet[London] = 20000;
        const ManufakturSatz vorher = mf;
        Lagerbuch b;
        b.Stadt = London;
        b.Gezeichnet[4] = true;
        Mausabfragen = 0;
        Mausskript = {{1, zeile.X, zeile.Y, 1}, {2, zeile.X, zeile.Y, 0}, {3, ende, 240, 0}, {1, ende, 240, 1},
                      {3, ende, 240, 0}};
        Mauszustand.x = zeile.X;
        Mauszustand.y = zeile.Y;
        ManufakturSeite(b, 1);
        const bool rechts = ende == 616;
        const std::string fall = std::to_string(maske) + " line y " + std::to_string(zeile.Y) + " x " + std::to_string(ende);
        if (zeile.Y == 140) {
          EXPECT_EQ(+mf.LohnMfm, rechts ? vorher.Preis / 100 : 0) << fall;
        }
        if (zeile.Y == 148) {
          EXPECT_EQ(+mf.LohnKnechte, rechts ? vorher.Preis / 200 : 0) << fall;
          const int64_t d = int64_t{mf.LohnKnechte} - vorher.LohnKnechte;
          EXPECT_EQ(+mf.Produktivitaet, std::clamp<int64_t>(vorher.Produktivitaet + 4 * d, 0, 200)) << fall;
        }
        if (zeile.Y == 172) {
          EXPECT_EQ(+mf.Knechte, rechts ? 20000 / 500 : 0) << fall;
        }
        for (const char* name : namen) EXPECT_TRUE(ImLadebereich(name, 6)) << name << " " << fall;
      }
    }
  }
  Mauszustand = MausDaten{};
}

// The cell of the heaviest equipment (guns, good 28): its count goes back
// into the cargo and a new count is taken at the slider's middle, with the
// cargo and the count at the ends of their ranges.
TEST_F(Feldenden, TheEquipmentCellKeepsTheCargoWithinTheLoadersRange) {
  for (const int64_t ladung : Ladeenden("Spieler[%d].Ladung[%d]")) {
    for (const int64_t stueck : Ladeenden("Spieler[%d].Schiffe[%d].Ausruestung[%d]")) {
      LeereWelt(0, London);
      GibSchiff(0, 0, 1, 0);
      SpielerSatz& p = Spieler[0];
      p.Schiffe[0].Tonnage = p.Gkap = p.GRaum = 1000000;
      p.Ladung[28] = static_cast<int32_t>(ladung);
      p.Schiffe[0].Ausruestung[0] = static_cast<int32_t>(stueck);
      Mausabfragen = 0;
      // Spread 2 by the tab strip; a click on good 28's cell in row 0
      // (x 488-527); the count fixed there.
      Mausskript = {{3, 600, 160, 1}, {5, 500, 100, 0}, {3, 500, 100, 1}, {5, 500, 100, 0},
                    {3, 500, 100, 1}, {10, 620, 100, 0}};
      ZeigeKapitaensbuch(0);
      const std::string fall = std::to_string(ladung) + " kg, " + std::to_string(stueck) + " guns";
      EXPECT_TRUE(ImLadebereich("Spieler[%d].Ladung[%d]", 0, 28)) << p.Ladung[28] << " kg after " << fall;
      EXPECT_LE(int64_t{p.Ladung[28]} + int64_t{p.Schiffe[0].Ausruestung[0]} * Ware[28].Gewicht,
                std::max(ladung + stueck * Ware[28].Gewicht, Mengengrenze))
          << fall;
    }
  }
}

// A prize sold to the yard of its home land raises the renown there and
// leaves the fleet's free room; a manufactory bought takes its price from
// the cash; a deposit adds to the quarter's total. None turns the other way
// at the end of a range.
TEST_F(Feldenden, SalesPurchasesAndDepositsMoveTheirNumbersOneWay) {
  for (const int64_t bekannt : Ladeenden("Stadt[%d].Bekanntheit[%d]")) {
    for (const int64_t frei : Ladeenden("Spieler[%d].FKap")) {
      LeereWelt(0, London);
      GibSchiff(0, 1, 2, 0);
      SpielerSatz& p = Spieler[0];
      p.Schiffe[1].Tonnage = 60000;
      p.Schiffe[1].Kampfmarke = 2;
      p.Schiffe[1].Heimatland = Stadt[London].Land;
      p.FKap = p.FRaum = static_cast<int32_t>(frei);
      Stadt[London].Bekanntheit[0] = static_cast<int32_t>(bekannt);
      Stadt[London].Schiffsverkauf[0].Typ = KeinSchiff;
      ASSERT_GE(BieteSchiffAn(London, 0, 1), 0);
      EXPECT_GE(int64_t{Stadt[London].Bekanntheit[0]}, bekannt) << bekannt;
      EXPECT_LE(int64_t{p.FKap}, frei) << frei;
      EXPECT_LE(int64_t{p.FRaum}, frei) << frei;
    }
  }
  for (const int64_t geld : Ladeenden("Spieler[%d].Geld")) {
    for (const int64_t preis : Ladeenden("Manufaktur[%d].Preis")) {
      for (const bool uebernommen : {false, true}) {
        LeereWelt(0, London);
        Spieler[0].Geld = static_cast<int32_t>(geld);
        Manufaktur[6].Stadt = London;
        Manufaktur[6].Preis = static_cast<int32_t>(preis);
        Manufaktur[6].Lagerbedarf = static_cast<int32_t>(Ladefeld("Manufaktur[%d].Lagerbedarf").Bis);
        if (uebernommen) {
          UebernehmeManufaktur(0, London, 6);
        } else {
          UebergibFreieManufaktur(0, 6);
        }
        const std::string fall = std::to_string(geld) + " paying " + std::to_string(preis);
        EXPECT_LE(int64_t{Spieler[0].Geld}, std::max<int64_t>(geld - preis, INT32_MIN)) << fall;
        EXPECT_GE(int64_t{Spieler[0].Geld}, std::min<int64_t>(geld - preis, INT32_MAX)) << fall;
        EXPECT_TRUE(ImLadebereich("Spieler[%d].GesLagerkapazitaet[%d]", 0, London)) << fall;
      }
    }
  }
  for (const int64_t einlage : Ladeenden("Stadt[%d].AnleiheEinlage[%d][%d]")) {
    LeereWelt(0, London);
    Spieler[0].Geld = 5000;
    Stadt[London].AnleiheEinlage[1][0] = static_cast<int32_t>(einlage);
    ZahleEin(London, 0, 1, 5000);
    EXPECT_GE(int64_t{Stadt[London].AnleiheEinlage[1][0]}, einlage) << einlage;
  }
}

}  // namespace
