// The battle ship: its records, setters, orders and sails, gunnery, damage
// and fighting strength.
#include "battle/ships/schiff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "battle/objects/kugel.h"
#include "battle/ships/schiffstypen.h"
#include "schiffzugriff.h"
#include "schlachtbank.h"

namespace {

// Builds single ships, puts them into a chosen state and checks what the rules for orders, guns,
// damage and strength make of it. Records carry whole per cent, while the ship keeps its
// conditions in tenths of a per cent, which SchiffZugriff sets directly. Chance comes from the
// host's generator, which some tests seed so that they repeat, and reloading and sail changes run
// on the battle clock. A ball returned by a broadside belongs to the caller, who deletes it.
class SchiffTest : public Schlachtbank {
 protected:
  // Types other than 0, 2 and 6 give a Holk. The last two arguments are the point the ship heads
  // for, so the default ship stands at 1000, 1000 and faces east.
  std::unique_ptr<Schiff> Neu(int typ = 1, int x = 1000, int y = 1000, int zx = 2000, int zy = 1000) {
    switch (typ) {
      case 0:
        return std::make_unique<Pinasse>(0, 0, x, y, zx, zy);
      case 2:
        return std::make_unique<Fregatte>(0, 0, x, y, zx, zy);
      case 6:
        return std::make_unique<Galeone>(0, 0, x, y, zx, zy);
      default:
        return std::make_unique<Holk>(0, 0, x, y, zx, zy);
    }
  }
  static SchlachtSchiffDatenSatz Satz() {
    SchlachtSchiffDatenSatz d{};
    d.Nummer = 3;
    d.Kriegsausruestung = 1;
    d.Mannschaftsfaktor = 2;
    d.Konstante = 2;
    std::snprintf(d.Name, sizeof d.Name, "Adler");
    d.Flotte = 0;
    d.Rumpf = 57;
    d.Takelage = 80;
    d.Mannschaft = 40;
    d.Ersatzkapitaene = 2;
    d.Mannschaftswert = 70;
    d.Moral = 60;
    d.Tonnage = 50000;
    d.KanonenA = 6;
    d.ZustandA = 90;
    d.KanonenB = 4;
    d.ZustandB = 75;
    d.Kugeln = 33;
    d.Handwaffen1 = 1;
    d.Handwaffen2 = 2;
    d.Handwaffen3 = 3;
    return d;
  }
};

TEST_F(SchiffTest, RecordRoundTripRoundsPerCentHalfUp) {
  auto s = Neu();
  EXPECT_STREQ(s->GetName(), "LEER");
  s->SetSchiffDaten(Satz());
  int rumpf = 0, takelage = 0;
  s->GetZustand(rumpf, takelage);
  EXPECT_EQ(rumpf, 570);
  EXPECT_EQ(takelage, 800);
  SchiffErgebnisSatz e = s->GetSchiffErgebnis();
  EXPECT_EQ(e.Nummer, 3);
  EXPECT_EQ(e.Flotte, 0);
  EXPECT_EQ(e.VorigeFlotte, 0);
  EXPECT_EQ(e.Typ, 1);
  EXPECT_EQ(e.Kriegsausruestung, 1);
  EXPECT_EQ(e.Mannschaftsfaktor, 2);
  EXPECT_EQ(e.Konstante, 2);
  EXPECT_EQ(e.Rumpf, 57);
  EXPECT_EQ(e.ZustandA, 90);
  EXPECT_EQ(e.ZustandB, 75);
  EXPECT_EQ(e.Kugeln, 33);
  EXPECT_EQ(e.Handwaffen3, 3);
  // Halves round up on the way out: 574 gives 57 and 575 gives 58; 4 tenths vanish, while 5 count
  // as one per cent.
  const std::pair<int, int> runden[] = {{574, 57}, {575, 58}, {4, 0}, {5, 1}, {1000, 100}};
  for (auto [zehntel, prozent] : runden) {
    SchiffZugriff::SetzeZustand(*s, zehntel, 0);
    EXPECT_EQ(s->GetSchiffErgebnis().Rumpf, prozent) << zehntel;
  }
}

TEST_F(SchiffTest, NamesAreKeptToThirtyCharactersAndAnEmptyNameStaysEmpty) {
  auto s = Neu();
  SchlachtSchiffDatenSatz d = Satz();
  // Filling the whole field leaves no terminator, so the ship has to end the name itself, after 30
  // characters. An empty name replaces the old one and does not fall back to the initial LEER.
  std::memset(d.Name, 'x', sizeof d.Name);
  s->SetSchiffDaten(d);
  EXPECT_EQ(std::strlen(s->GetName()), 30u);
  d.Name[0] = '\0';
  s->SetSchiffDaten(d);
  EXPECT_STREQ(s->GetName(), "");
}

TEST_F(SchiffTest, SettersIgnoreValuesOutsideTheirRange) {
  auto s = Neu();
  // -49 and 4 are both dropped, so the starting value 1 remains. Fleet 6 is dropped as well, while
  // the valid change to 4 keeps 0 as the previous fleet.
  s->SetSchwierigkeit(-49);
  s->SetSchwierigkeit(4);
  EXPECT_EQ(s->GetSchwierigkeit(), 1);
  s->SetSchwierigkeit(3);
  EXPECT_EQ(s->GetSchwierigkeit(), 3);
  s->SetSchiffDaten(Satz());
  s->SetFlotte(6);
  EXPECT_EQ(s->GetFlotte(), 0);
  s->SetFlotte(4);
  EXPECT_EQ(s->GetFlotte(), 4);
  EXPECT_EQ(s->GetVorherigeFlotte(), 0);
  s->SetBefehl(BefehlVersenken);
  // The order to scuttle is final: an attack order after it has no effect, and the ship no longer
  // counts as ready for action.
  s->SetBefehl(BefehlAngriff);
  EXPECT_EQ(s->GetBefehl(), BefehlVersenken);
  EXPECT_FALSE(s->IsEinsatzbereit());
}

TEST_F(SchiffTest, StatusLettersFollowTheClock) {
  auto s = Neu();
  s->IncreaseSegel();
  EXPECT_EQ(s->GetSegel(), 3);
  EXPECT_EQ(s->GetSegelstatus(), 'W');
  EXPECT_EQ(s->GetSegelText(), "full speed");
  // No time has passed since the last change, so this call falls within the interval of 100 ticks.
  // A change at 99 ticks is still dropped, one at 100 is carried out.
  s->IncreaseSegel();
  EXPECT_EQ(s->GetSegel(), 3);
  Zeit(SchlachtZeit() + 99);
  s->ReduceSegel();
  EXPECT_EQ(s->GetSegel(), 3) << "a change before the interval is dropped";
  Zeit(SchlachtZeit() + 1);
  EXPECT_EQ(s->GetSegelstatus(), 'R');
  s->ReduceSegel();
  EXPECT_EQ(s->GetSegel(), 2);
  EXPECT_EQ(s->Zielintervall(), SchiffTempoTabelle[1][2]);
}

// ---------------------------------------------------------------- gunnery

struct Salvenfall {
  // The first three are the setup, the rest is expected after one broadside: salvo size, balls
  // left, conditions in tenths of a per cent and ticks until the side may fire again.
  int modus, kanonenA, kanonenB, salve, kugeln, zustandA, zustandB, nachladen;
};

TEST_F(SchiffTest, BroadsideCostsByFireMode) {
  // The ship starts with 60 balls and conditions 900 and 800. Mode 0 takes 5 balls, 5 tenths from
  // A and 10 from B, and reloads for 100 ticks; mode 2 takes 1, 1 and 2 and needs 12.
  const Salvenfall faelle[] = {
      {0, 6, 4, 5, 55, 895, 790, 100},
      {1, 6, 4, 2, 58, 898, 795, 50},
      {2, 6, 4, 1, 59, 899, 798, 12},
      {0, 2, 1, 1, 59, 900, 800, 12},  // fewer than 4 guns: single shots, no wear
  };
  for (const Salvenfall& f : faelle) {
    auto s = Neu();
    SchiffZugriff::SetzeKanonen(*s, f.kanonenA, f.kanonenB, 900, 800);
    Kugel* k = s->FireBreitseiteLinks(45, 16, f.modus);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Salve(), f.salve) << f.modus;
    EXPECT_EQ(k->Marke(), f.kanonenA + f.kanonenB < 4 ? 2 : f.modus);
    EXPECT_EQ(s->GetKugeln(), f.kugeln) << f.modus;
    int a = 0, b = 0;
    s->GetKanonenZustand(a, b);
    // The condition is read back in whole per cent, cut off and not rounded: 895 gives 89, where
    // the result record would give 90.
    EXPECT_EQ(a, f.zustandA / 10) << f.modus;
    EXPECT_EQ(b, f.zustandB / 10) << f.modus;
    EXPECT_EQ(s->GetBereitLinks(), SchlachtZeit() + f.nachladen);
    EXPECT_EQ(s->GetBereitRechts(), 1000) << "each side reloads on its own";
    EXPECT_EQ(s->GetLadestatusLinks(), 'L');
    EXPECT_EQ(s->FireBreitseiteLinks(45, 16, f.modus), nullptr) << "reloading";
    delete k;
  }
}

TEST_F(SchiffTest, NoCannonBallsNoBroadsideAndTheLastBallFiresAFullSalvo) {
  auto s = Neu();
  // A refused broadside starts no reload, as the same side fires in the same tick below. With 1
  // ball the salvo is still 5, and the stock stops at 0 instead of falling to -4.
  SchiffZugriff::SetzeKugeln(*s, 0);
  EXPECT_EQ(s->FireBreitseiteRechts(45, 16, 0), nullptr);
  SchiffZugriff::SetzeKugeln(*s, 1);
  Kugel* k = s->FireBreitseiteRechts(45, 16, 0);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Salve(), 5);
  EXPECT_EQ(s->GetKugeln(), 0);
  delete k;
}

TEST_F(SchiffTest, WornGunsFloorAtFiftyAndMayBeLost) {
  auto s = Neu();
  // The loss is judged before the floor applies: A wears from 50 to 45, which is above 40, and is
  // then lifted back to 50, read as 5. B wears by 10 to 40, so its gun count is not checked here.
  SchiffZugriff::SetzeKanonen(*s, 6, 4, 50, 50);
  delete s->FireBreitseiteLinks(45, 16, 0);
  int a = 0, b = 0, za = 0, zb = 0;
  s->GetKanonen(a, b);
  s->GetKanonenZustand(za, zb);
  EXPECT_EQ(a, 6) << "45 stays above 40: no gun lost";
  EXPECT_EQ(za, 5);
  // Conditions 0 as the game sends them: each group that has guns loses
  // one on all but a draw of 0 of 1000.
  int verluste = 0;
  for (unsigned saat = 1; saat <= 20; ++saat) {
    host::srand(saat);
    auto t = Neu();
    SchiffZugriff::SetzeKanonen(*t, 6, 4, 0, 0);
    delete t->FireBreitseiteLinks(45, 16, 2);
    t->GetKanonen(a, b);
    t->GetKanonenZustand(za, zb);
    verluste += (6 - a) + (4 - b);
    EXPECT_EQ(za, 5);
  }
  // 20 seeds with two groups each make 40 draws, so 38 leaves room for two that lose no gun.
  EXPECT_GE(verluste, 38);
  // A group without guns reads condition 0 after the next broadside.
  auto u = Neu();
  SchiffZugriff::SetzeKanonen(*u, 6, 0, 900, 800);
  delete u->FireBreitseiteLinks(45, 16, 0);
  u->GetKanonenZustand(za, zb);
  EXPECT_EQ(zb, 0);
}

// ---------------------------------------------------------------- damage

TEST_F(SchiffTest, AHitTakesFiveTimesTheDamageFromHullOrRigging) {
  for (unsigned saat = 1; saat <= 10; ++saat) {
    host::srand(saat);
    auto s = Neu();
    s->UpdateSchiffZustand(3);
    int rumpf = 0, takelage = 0;
    s->GetZustand(rumpf, takelage);
    // Damage 3 costs 15 tenths, and a draw sends the whole of it to either hull or rigging, so the
    // other stays at 1000.
    EXPECT_EQ(rumpf + takelage, 2000 - 15);
    EXPECT_TRUE(rumpf == 1000 || takelage == 1000);
  }
  auto s = Neu();
  // Damage 10 would cost 50, but the part that is hit has only 20: it stops at 0 and the rest does
  // not spill over to the other.
  SchiffZugriff::SetzeZustand(*s, 20, 20);
  s->UpdateSchiffZustand(10);
  int rumpf = 0, takelage = 0;
  s->GetZustand(rumpf, takelage);
  EXPECT_GE(rumpf, 0);
  EXPECT_GE(takelage, 0);
  EXPECT_EQ(rumpf + takelage, 20);
}

TEST_F(SchiffTest, CrewFollowsTheHull) {
  auto s = Neu();
  SchlachtSchiffDatenSatz d = Satz();
  d.Rumpf = 80;
  s->SetSchiffDaten(d);
  // 40 men at hull 800 make one man per 20 tenths: 399 gives 19.95, cut to 19. The share comes
  // from the record's values, so repeated updates do not add up.
  const std::pair<int, int> faelle[] = {{800, 40}, {400, 20}, {399, 19}, {0, 0}};
  for (auto [rumpf, mannschaft] : faelle) {
    SchiffZugriff::SetzeZustand(*s, rumpf, 1000);
    s->UpdateSchiffZustand(0);
    int m = 0, f = 0, moral = 0;
    s->GetMannschaft(m, f, moral);
    EXPECT_EQ(m, mannschaft) << rumpf;
  }
}

TEST_F(SchiffTest, AHullOfNoPerCentLeavesTheCrewAlone) {
  auto s = Neu();
  SchlachtSchiffDatenSatz d = Satz();
  // The crew's share is measured against the record's hull; with 0 there is nothing to divide by,
  // so the crew keeps its 40.
  d.Rumpf = 0;
  s->SetSchiffDaten(d);
  s->UpdateSchiffZustand(0);
  int m = 0, f = 0, moral = 0;
  s->GetMannschaft(m, f, moral);
  EXPECT_EQ(m, 40);
}

TEST_F(SchiffTest, WeakHullsSinkOrBlowUp) {
  int sinken = 0, explosion = 0;
  for (unsigned saat = 1; saat <= 200; ++saat) {
    host::srand(saat);
    auto s = Neu();
    SchiffZugriff::SetzeZustand(*s, 250, 1000);
    s->UpdateSchiffZustand(0);
    sinken += s->IsSinkend();
    explosion += s->IsExplodierend();
    EXPECT_FALSE(s->IsSinkend() && s->IsExplodierend());
    if (s->IsSinkend() || s->IsExplodierend()) {
      EXPECT_EQ(s->GetSchiffNummer(), -1);
      EXPECT_TRUE(s->Dreht()) << "a straight course";
    }
  }
  // 75 % sink; of the rest three quarters blow up.
  EXPECT_NEAR(sinken, 150, 20);
  // Of 200 ships about 150 sink, and three quarters of the other 50 are about 37.
  EXPECT_NEAR(explosion, 37, 15);
  auto heil = Neu();
  SchiffZugriff::SetzeZustand(*heil, 1000, 50);
  for (int i = 0; i < 100; ++i) heil->UpdateSchiffZustand(0);
  EXPECT_FALSE(heil->IsSinkend() || heil->IsExplodierend()) << "rigging alone never sinks a ship";
}

TEST_F(SchiffTest, FireBurnsOnOddDrawsAndGoesOutRarely) {
  auto s = Neu();
  SchiffZugriff::SetzeBrennt(*s, 1);
  int ticks = 0;
  while (s->IsBrennend() && ticks < 100000) {
    // Damage 0 still runs the fire: an odd draw takes one tenth from hull and rigging alike, hence
    // the equal losses of about ticks / 2.
    s->UpdateSchiffZustand(0);
    ++ticks;
  }
  EXPECT_FALSE(s->IsBrennend());
  EXPECT_TRUE(s->IsRauchend());
  int rumpf = 0, takelage = 0;
  s->GetZustand(rumpf, takelage);
  EXPECT_EQ(1000 - rumpf, 1000 - takelage);
  EXPECT_NEAR(1000 - rumpf, ticks / 2, ticks / 4 + 10);
  // Scuttled: the fire ticks go on.
  auto v = Neu();
  v->SetBefehl(BefehlVersenken);
  for (int i = 0; i < 200; ++i) v->UpdateSchiffZustand(0);
  v->GetZustand(rumpf, takelage);
  EXPECT_LT(rumpf, 950);
}

// ---------------------------------------------------------------- strength

TEST_F(SchiffTest, FightingStrengthOfShipAndCrew) {
  auto p = Neu(0);
  SchlachtSchiffDatenSatz d = Satz();
  d.Kriegsausruestung = 0;
  d.Mannschaftsfaktor = 0;
  d.Kugeln = 60;
  d.Mannschaft = 375;
  d.Tonnage = 50000;
  d.Rumpf = d.Takelage = 100;
  d.Handwaffen1 = d.Handwaffen2 = d.Handwaffen3 = 0;
  d.Moral = 0;
  p->SetSchiffDaten(d);
  EXPECT_NEAR(p->GetKampfkraftSchiff(), 187.4928, 1e-9);
  // The record is changed bit by bit and handed over whole, so earlier changes stay in force: the
  // factor 1.25 for this equipment is still part of the last expected value.
  d.Kriegsausruestung = 1;
  p->SetSchiffDaten(d);
  EXPECT_NEAR(p->GetKampfkraftSchiff(), 187.4928 * 1.25, 1e-9);
  d.Mannschaft = 100;
  p->SetSchiffDaten(d);
  EXPECT_NEAR(p->GetKampfkraftMannschaft(), 38.88, 1e-9);
  d.Handwaffen1 = d.Handwaffen2 = d.Handwaffen3 = 100;
  p->SetSchiffDaten(d);
  EXPECT_NEAR(p->GetKampfkraftMannschaft(), 60.0, 1e-9);
  d.Mannschaft = 0;
  p->SetSchiffDaten(d);
  EXPECT_EQ(p->GetKampfkraftMannschaft(), 0.0);
  d.Tonnage = 0;
  d.Kugeln = 0;
  p->SetSchiffDaten(d);
  EXPECT_NEAR(p->GetKampfkraftSchiff(), 11 * 1.005 * 1.25, 1e-9) << "no tonnage: no size bonus";
}

// ---------------------------------------------------------------- orders

TEST_F(SchiffTest, ChasingSetsMoreSailFromTheChaseDistanceOn) {
  // Only the distance in x varies, with y 100 apart in both cases; at difficulty 0 the change
  // comes between 349 and 350.
  for (auto [abstand, mehr] : {std::pair{350, true}, std::pair{349, false}}) {
    auto ziel = Neu(1, 1000, 1000, 2000, 1000);
    auto s = Neu(1, 1000 - abstand, 1100, 0, 1100);
    s->SetSchwierigkeit(0);
    s->SetZiel(ziel.get());
    s->UpdateKurs();
    EXPECT_EQ(s->GetSegel(), mehr ? 3 : 2) << abstand;
    EXPECT_TRUE(s->IsKurshalten());
  }
}

TEST_F(SchiffTest, CourseKeepingTakesItsPlaceBesideTheTarget) {
  // Target heading east (octant 2): a ship south-west of it with x < y
  // (WS, first entry) takes the point ahead plus one side offset south.
  auto ziel = Neu(1, 1000, 1000, 2000, 1000);
  auto s = Neu(1, 800, 1100, 2000, 1100);
  s->SetZiel(ziel.get());
  s->UpdateKurs();
  int bx = 0, by = 0;
  ziel->GetBugpunkt(bx, by, KampfTabelle[1].voraus);
  EXPECT_EQ(s->GetSteuerpunkt(), Pkt(bx, by + KampfTabelle[1].seite));
  // Level with the target on an axis (x equal) in octant 0 matches no
  // column: the point stays.
  auto nord = Neu(1, 1000, 1000, 1000, 0);
  auto t = Neu(1, 1000, 1300, 2000, 1300);
  // 7, 7 is a marker far from both ships, so a point that was left alone can be told from a
  // computed one.
  SchiffZugriff::SetzeSteuerpunkt(*t, 7, 7);
  t->SetZiel(nord.get());
  t->UpdateKurs();
  EXPECT_EQ(t->GetSteuerpunkt(), Pkt(7, 7));
}

TEST_F(SchiffTest, StayOrderTrimsSailsByTheDistance) {
  struct Fall {
    int abstand, segel;
  };
  // Sails start at 2: at 150 they go up, at 80 they come down for the approach, at 30 they stay.
  for (const Fall f : {Fall{150, 3}, Fall{80, 1}, Fall{30, 2}}) {
    auto s = Neu(1, 1000, 1000, 2000, 1000);
    // The zoom offset follows the level set before, so level 4 is set twice to bring in its own
    // offset.
    s->SetZoom(4);
    s->SetZoom(4);
    s->SetFahrtziel(1000 + f.abstand + 33, 1000);
    Schiffliste liste;
    s->UpdateVerhalten(liste);
    EXPECT_EQ(s->GetSegel(), f.segel) << f.abstand;
    EXPECT_TRUE(s->IsKurshalten()) << "a go-to order is steered to";
    EXPECT_EQ(s->GetSteuerpunkt(), Pkt(1000 + f.abstand + 33, 1000));
  }
}

TEST_F(SchiffTest, AShipAlongsideItsTargetFiresAndOneBoardingNeverDoes) {
  auto ziel = Neu(1, 970, 1000, 2000, 1000);
  auto s = Neu(1, 1000, 1150, 2000, 1150);
  ziel->SetZoom(4);
  ziel->SetZoom(4);
  s->SetZoom(4);
  s->SetZoom(4);
  s->SetZiel(ziel.get());
  // Both ships head east and the target lies 150 to the north, which is to port. The same place
  // gives no zone at the end, when only the order has changed.
  ASSERT_TRUE(s->IsZielBackbord());
  Schiffliste liste{s.get(), ziel.get()};
  SchlachtObjekt* k = s->UpdateVerhalten(liste);
  ASSERT_NE(k, nullptr);
  EXPECT_GE(static_cast<Kugel*>(k)->Kraft(), 16);
  EXPECT_LE(static_cast<Kugel*>(k)->Kraft(), 19);
  EXPECT_EQ(k->Marke(), 1) << "normal difficulty fires slow broadsides";
  delete k;
  auto b = Neu(1, 1000, 1150, 2000, 1150);
  b->SetZoom(4);
  b->SetZoom(4);
  b->SetZiel(ziel.get());
  b->StarteEntern(ziel.get(), 1, 5000);
  SchiffZugriff::SetzeSteuerpunkt(*b, 1, 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b->UpdateVerhalten(liste), nullptr);
  EXPECT_EQ(b->GetSteuerpunkt(), Pkt(1, 1));
  // The order decides the zone: 8 none.
  s->SetBefehl(BefehlVersenken);
  EXPECT_FALSE(s->IsZielBackbord());
}

TEST_F(SchiffTest, LeavingTakesTheFirstCornerWithWater) {
  auto s = Neu();
  host::srand(3);
  // Three corners of land leave just one, so the result does not depend on the order in which the
  // corners are tried.
  Land(5, 5);
  Land(634, 5);
  Land(5, 474);
  s->VerlasseSchlacht();
  EXPECT_EQ(s->GetAusgangsecke(), 3);
  int x = 0, y = 0;
  EXPECT_TRUE(s->GetFahrtziel(x, y));
  EXPECT_EQ(Pkt(x, y), Pkt(2659, 2019));
  EXPECT_TRUE(s->IsVerlassend());
  EXPECT_EQ(s->GetZiel(), nullptr);
  Land(634, 474);
  auto t = Neu();
  t->SetFahrtziel(55, 66);
  t->VerlasseSchlacht();
  EXPECT_TRUE(t->GetFahrtziel(x, y));
  EXPECT_EQ(Pkt(x, y), Pkt(55, 66)) << "all corners land: the go-to point stays";
  EXPECT_TRUE(t->IsVerlassend());
}

TEST_F(SchiffTest, ANewTargetComesFromTheFleetOrTheShipStays) {
  auto a = Neu(), b = Neu(), c = Neu();
  a->SetZiel(b.get());
  // The first argument is the ship that goes, the list holds the ones to choose from. With an
  // empty list the order becomes a go-to order to the ship's own position, which keeps it where it
  // is.
  a->WaehleNeuesZiel(c.get(), {b.get()});
  EXPECT_EQ(a->GetZiel(), b.get()) << "another ship's removal changes nothing";
  a->WaehleNeuesZiel(b.get(), {c.get()});
  EXPECT_EQ(a->GetZiel(), c.get());
  a->WaehleNeuesZiel(c.get(), {});
  EXPECT_EQ(a->GetZiel(), nullptr);
  EXPECT_EQ(a->GetBefehl(), BefehlFahrtziel);
  int x = 0, y = 0;
  EXPECT_TRUE(a->GetFahrtziel(x, y));
  EXPECT_EQ(Pkt(x, y), Pkt(a->X(), a->Y()));
}

}  // namespace
