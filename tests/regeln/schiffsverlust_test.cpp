// Every way a player loses a ship leaves its slot empty as an empty slot is,
// and the save written afterwards holds nothing of the lost ship.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/seeereignisse.h"
#include "battle/uebergabe.h"
#include "oberflaeche/schiffsuebergabe.h"
#include "regeln/buchhaltung.h"
#include "regeln/schiffe.h"
#include "regelwelt.h"
#include "town/panels/schiffshandel.h"
#include "welt/welt.h"

namespace {

constexpr int Verlustplatz = 1;

// Player 0 at sea with a flagship and a worn Pinasse in slot 1 that has
// sailed 518 sea miles since its last wear step.
SchiffsDaten& VerlustFlotte() {
  GibSchiff(0, 0, 1);
  GibSchiff(0, Verlustplatz, 0);
  SchiffsDaten& s = Spieler[0].Schiffe[Verlustplatz];
  s.Seemeilen = 518;
  s.SZ = 15;
  s.RZ = 66;
  s.Matrosen = 30;
  s.Fla = 1;
  s.Verw = 1;
  for (int i = 0; i < 6; ++i) s.Ausruestung[i] = i + 1;
  Spieler[0].Reisetage = 5;
  for (SchiffsverkaufSatz& a : Stadt[Hamburg].Schiffsverkauf) {
    a.Typ = KeinSchiff;
    a.Besitzer = Niemand;
  }
  return s;
}

// The ship lies in Hamburg's first repair dock with its days all done.
void LegeInsDock() {
  SchiffsDaten& s = Spieler[0].Schiffe[Verlustplatz];
  s.Verw = 3;
  --Spieler[0].AktiveSchiffe;
  Spieler[0].Gkap -= s.Tonnage;
  Spieler[0].GRaum -= s.Tonnage;
  WerftdockSatz& dock = Werftdock[Hamburg][0];
  dock.Besitzer = 0;
  dock.Schiff = Verlustplatz;
  dock.Belegung = s.Typ;
  dock.RumpfTage = dock.SegelTage = dock.Abholfrist = 0;
}

struct Verlustart {
  const char* wie;
  std::function<void()> verliere;
  int32_t zustand;    // sails and hull of the empty slot
  const char* name;
};

TEST(Schiffsverlust, EveryWayLeavesTheSlotEmptyAndTheSaveHoldsNothingOfTheShip) {
  const Verlustart arten[] = {
      {"mutiny at sea", [] { Meuterei(0); }, 0, ""},
      {"sale at the yard", [] { ASSERT_GE(BieteSchiffAn(Hamburg, 0, Verlustplatz), 0); }, 0, ""},
      {"confiscation in a repair dock",
       [] {
         LegeInsDock();
         BeschlagnahmeBesitz(Stadt[Hamburg].Land, 0);
       },
       0, ""},
      {"forfeit in a repair dock",
       [] {
         LegeInsDock();
         ZaehleWerftdocksHerunter();
       },
       0, ""},
      {"sunk worn out",
       [] {
         SucheSaat([] { return Zufall(100) < 70; });
         SinkeMaroedeSchiffe(0);
       },
       0, " "},
      {"handed over to a quest",
       [] {
         GibSchiffAb(0, Verlustplatz);
         LeereWartendeSchiffe();
       },
       100, ""},
      {"lost in battle",
       [] {
         UebertrageFlotte(0);
         Schlachttabelle[Verlustplatz].Typ = KeinSchiff;
         SchreibeFlotteZurueck(0);
       },
       100, ""},
      {"the player out of the game", [] { SetzeSpielerZurueck(0); }, 100, ""},
  };
  for (const Verlustart& art : arten) {
    SCOPED_TRACE(art.wie);
    ASSERT_EQ(NachLaden([&] {
                VerlustFlotte();
                art.verliere();
              }),
              "");
    const SchiffsDaten& s = Spieler[0].Schiffe[Verlustplatz];
    EXPECT_EQ(+s.Typ, KeinSchiff);
    EXPECT_EQ(+s.Tonnage, 0);
    EXPECT_EQ(+s.Seemeilen, 0);
    EXPECT_EQ(+s.SZ, art.zustand);
    EXPECT_EQ(+s.RZ, art.zustand);
    EXPECT_EQ(+s.Matrosen, 0);
    EXPECT_EQ(+s.Flo, 0);
    EXPECT_EQ(+s.Fla, 0);
    EXPECT_EQ(+s.Verw, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(+s.Ausruestung[i], 0) << i;
    EXPECT_STREQ(s.Name, art.name);
  }
}

}  // namespace
