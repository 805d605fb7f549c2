// The guns as the game hands them to the battle: it keeps no condition, so
// every ship of either side goes in with worn-out guns.
#include <gtest/gtest.h>

#include <memory>

#include "battle/objects/kugel.h"
#include "battle/ships/schiffstypen.h"
#include "schlachtbank.h"

namespace {

// Sends one table entry through the player's handover and a separate enemy record through the
// enemy's, gives each to a ship and fires one port broadside. Both ships must start at condition 0
// and lose one gun in each group.
class Kanonenzustand : public Schlachtbank {};

TEST_F(Kanonenzustand, EachFiringGroupOfEitherSideLosesAGunAtItsFirstBroadside) {
  SchlachtEintrag& e = Schlachttabelle[0];
  e = SchlachtEintrag{};
  e.Typ = 1;
  e.Tonnage = 50000;
  e.Rumpf = e.Takelage = 100;
  e.Mannschaft = 30;
  e.KanonenA = 6;
  e.KanonenB = 4;
  e.Kugeln = 30;
  FuelleSpielerSchiffDaten(0);
  auto spieler = std::make_unique<Holk>(0, 0, 1000, 1000, 2000, 1000);
  spieler->SetSchiffDaten(SchlachtSchiffDaten);
  // Both fill functions write the same SchlachtSchiffDaten, so the player's ship has to receive
  // its data before this call replaces it.
  FuelleFeindSchiffDaten(5);
  auto feind = std::make_unique<Holk>(0, 0, 1000, 1500, 2000, 1500);
  feind->SetSchiffDaten(SchlachtSchiffDaten);

  struct Fall {
    Schiff* schiff;
    int a, b;
  };
  for (const Fall& f : {Fall{spieler.get(), 6, 4}, Fall{feind.get(), 2, 2}}) {
    int a = 0, b = 0, za = -1, zb = -1;
    f.schiff->GetKanonenZustand(za, zb);
    EXPECT_EQ(za, 0) << f.schiff->GetName();
    EXPECT_EQ(zb, 0);
    // The caller owns the returned ball; only the broadside's effect on the guns matters here.
    delete f.schiff->FireBreitseiteLinks(45, 16, 1);
    f.schiff->GetKanonen(a, b);
    f.schiff->GetKanonenZustand(za, zb);
    EXPECT_EQ(a, f.a - 1) << f.schiff->GetName();
    EXPECT_EQ(b, f.b - 1);
    EXPECT_EQ(za, 5) << "the condition sits at the floor of 50 tenths";
    EXPECT_EQ(zb, 5);
  }
}

}  // namespace
