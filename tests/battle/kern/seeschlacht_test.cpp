// The battle module and its controller: the object list, fleets and
// flagships, the main loop's frames, the ways a battle is decided and the
// results the game reads; the views and the colour cycling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/echtzeitschlacht.h"
#include "welt/einstellungen.h"
#include "welt/welt.h"
#include "battle/objects/kugel.h"
#include "schlachtfeld.h"
#include "engine/graphics/bildschirm.h"

namespace {

class Controller : public Schlachtfeld {
 protected:
  void Seiten() {
    schlacht_->SetSpieler1(0, "Drake");
    schlacht_->SetComputer(4, "Medina");
  }
  static void Skript(const std::string& text) {
    std::string fehler;
    ASSERT_TRUE(host::load_script(text, fehler)) << fehler;
  }
  // Draws the status display, lets `dazu` add a side and draws it again:
  // the pixels in columns x1..x2-1 and rows y1..y2-1 that changed.
  template <class F>
  static int NeueTinte(Seeschlacht& s, F dazu, int x1, int x2, int y1, int y2) {
    const int seite = HoleSichtSeite() == 0 ? 1 : 0;  // drawn in main memory
    SetzeZeichenSeite(seite);
    KopiereSeite(2, seite);
    s.DrawAnzeige();
    const std::vector<uint8_t> vorher(Bildschirmblock.offscreen, Bildschirmblock.offscreen + kSeitenBytes);
    dazu();
    KopiereSeite(2, seite);
    s.DrawAnzeige();
    int anders = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) anders += vorher[size_t(y * 640 + x)] != Bildschirmblock.offscreen[y * 640 + x];
    return anders;
  }
};

TEST_F(Controller, ViewModesOutsideTheRangeBecomeTheCloseView) {
  EXPECT_EQ(Schlacht(3, 5).Ansicht, 0);
  EXPECT_EQ(Schlacht(3, -1).Ansicht, 0);
  EXPECT_EQ(Schlacht(3, 3).Ansicht, 3);
  EXPECT_EQ(SchlachtModul::Anzahl, 1) << "each battle deletes the previous module";
}

TEST_F(Controller, AnEmptyBattleLoadsItsMapAndDrawsNoFrame) {
  Seeschlacht& s = Schlacht();
  EXPECT_EQ(s.RunSchlacht(-1), 0);
  EXPECT_EQ(s.Bildzaehler, 0);
  EXPECT_EQ(s.W, 1280) << "the map set is loaded";
  const SchlachtErgebnis e = s.GetErgebnis();
  EXPECT_EQ(e.Sieger, 0);
  EXPECT_EQ(e.Verlierer, 0);
}

// The final battle may begin in port over the town's 1920-wide picture: the
// battle's start picture is 640 wide and must still load.
TEST_F(Controller, ABattleBegunOverAWideTownPictureLoadsItsStartPicture) {
  SetzeBreite1920();
  SetzeLogBreite();
  LetzterBildname.clear();
  Schlacht();
  EXPECT_EQ(LetzterBildname, "batstart.piz");
  EXPECT_EQ(Bildschirmmasse.virtBreite, 640);
}

// The difficulty digit turns into 0 for the first battle of a run; every
// later launch resets it to 0 first, so the ships keep their default 1.
TEST_F(Controller, TheFirstBattleOfARunFightsAtDifficultyZeroLaterOnesAtOne) {
  AktuelleSeeschlacht = &Schlacht(3, 3);
  for (SchlachtEintrag& e : Schlachttabelle) {
    e = SchlachtEintrag{};
    e.Typ = KeinSchiff;
  }
  SchlachtVorgaben = SchlachtVorgabenSatz{};
  SchlachtVorgaben.Karte = 3;
  SchlachtVorgaben.Feindanzahl = 2;
  const struct {
    int32_t vorher, nachher, schwierigkeit;
  } laeufe[] = {{'1', 0, 0}, {0, -'1', 1}};
  for (const auto& lauf : laeufe) {
    Feindschwierigkeit = lauf.vorher;
    BaueSchlachtFlotten();
    EXPECT_EQ(Feindschwierigkeit, lauf.nachher);
    ASSERT_EQ(schlacht_->Flotten[FlotteComputer].size(), 2u);
    for (const Schiff* s : schlacht_->Flotten[FlotteComputer]) EXPECT_EQ(s->GetSchwierigkeit(), lauf.schwierigkeit);
    schlacht_->ClearObjekte();
  }
  AktuelleSeeschlacht = nullptr;
  Feindschwierigkeit = '1';
}

TEST_F(Controller, FramesAreCountedExactlyAndTheBattleMayStayUndecided) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  EXPECT_EQ(s.RunSchlacht(3), 0);
  EXPECT_EQ(s.Bildzaehler, 3);
  EXPECT_EQ(s.GetErgebnis().Sieger, 0);
}

TEST_F(Controller, FleetsTypeCountersAndFlagships) {
  Seeschlacht& s = Schlacht();
  Schiff* f = Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Schiff* g = Bringe(1, 1, 0, 500, 400, 1600, 140);
  Schiff* e = Bringe(6, 5, 4, 2000, 1500, 100, 100, true);
  EXPECT_EQ(s.Typzaehler[0][4], 2);
  EXPECT_EQ(s.Flaggschiffe[0], f);
  EXPECT_EQ(f->GetSeitenfarbe(), 2);
  EXPECT_EQ(e->GetSeitenfarbe(), 6);
  EXPECT_EQ(SchiffListe.size(), 3u);
  s.WechsleFlotte(g, 6);
  s.WechsleFlotte(g, -1);
  EXPECT_EQ(s.FindeFlotte(g), 0) << "fleets outside 0..5 change nothing";
  s.GibSchiffFrei(g, 0);
  EXPECT_EQ(s.Typzaehler[0][4], 1);
  EXPECT_EQ(s.FindeFlotte(g), 0) << "a released ship stays in its fleet's vector";
  EXPECT_EQ(s.FreieSchiffe.size(), 1u);
  g->SetFlotte(4);
  s.WechsleFlotte(g, 4);
  EXPECT_EQ(s.FindeFlotte(g), 4);
  EXPECT_EQ(s.Typzaehler[0][4], 0) << "never below 0";
  EXPECT_EQ(s.Typzaehler[4][4], 1);
  EXPECT_EQ(g->GetSeitenfarbe(), 6);
  s.WechsleFlotte(f, 4);
  EXPECT_EQ(s.Flaggschiffe[0], nullptr) << "a ship changing sides is nobody's flagship";
  EXPECT_EQ(s.FindSchiff(5), e);
  e->SetSchicksal(Versenkt);
  EXPECT_EQ(s.FindSchiff(5), nullptr) << "a sinking ship reports no number";
  s.ClearObjekte();
  EXPECT_TRUE(SchiffListe.empty());
  EXPECT_EQ(s.FreieSchiffe.size(), 1u) << "the free ships are the end of the battle's to empty";
  EXPECT_TRUE(std::all_of(std::begin(BrushTable), std::end(BrushTable),
                          [](const BrushTabellenEintrag& b) { return b.satz == nullptr; }))
      << "every sprite file is given back";
}

// An object taken out of the battle leaves the object list, its fleet,
// the ship list and the flagship slots, and is not deleted; the free ships
// stay as they are.
class Herausnahme : public Controller {};

TEST_F(Herausnahme, ARemovedShipStaysAmongTheFreeShips) {
  Seeschlacht& s = Schlacht();
  Schiff* f = Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Schiff* g = Bringe(0, 1, 0, 500, 400, 1600, 140);
  Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  s.GibSchiffFrei(g, 4);
  for (Schiff* schiff : {f, g}) s.EntferneSchiff(schiff, 0);
  const auto drin = [](const auto& liste, const Schiff* schiff) {
    return std::find(liste.begin(), liste.end(), schiff) != liste.end();
  };
  for (const Schiff* schiff : {f, g}) {
    EXPECT_FALSE(drin(s.Objekte, schiff));
    EXPECT_FALSE(drin(s.Flotten[0], schiff));
    EXPECT_FALSE(drin(SchiffListe, schiff));
  }
  EXPECT_EQ(s.Flaggschiffe[0], nullptr);
  EXPECT_EQ(s.Typzaehler[0][3], 0);
  EXPECT_EQ(s.Typzaehler[0][4], 0);
  ASSERT_EQ(s.FreieSchiffe.size(), 1u);
  EXPECT_EQ(s.FreieSchiffe[0], g);
  s.FreieSchiffe.clear();
  delete f;
  delete g;
}

TEST_F(Controller, WindTurnsOnEvery501stCallAcrossBattles) {
  Seeschlacht& s = Schlacht();
  for (int i = 0; i < 500; ++i) s.UpdateWind();
  EXPECT_EQ(s.Windrichtung, 0);
  EXPECT_EQ(s.Windstaerke, 5);
  s.UpdateWind();
  EXPECT_TRUE(s.Windrichtung == 1 || s.Windrichtung == 7);
  EXPECT_EQ(Windzaehler, 0);
  for (int i = 0; i < 300; ++i) s.UpdateWind();
  Seeschlacht& t = Schlacht();
  for (int i = 0; i < 200; ++i) t.UpdateWind();
  EXPECT_EQ(t.Windrichtung, 0);
  t.UpdateWind();
  EXPECT_NE(t.Windrichtung, 0) << "the count goes on in the next battle";
}

TEST_F(Controller, AFlagshipLeavingTheMapEndsTheBattleAsRunaway) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Bringe(1, 0, 0, 2557, 400, 2559, 400, true);
  Bringe(1, 5, 4, 1000, 1500, 100, 100, true);
  EXPECT_EQ(s.RunSchlacht(-1), 0);
  EXPECT_EQ(s.GetErgebnis().Sieger, SeiteComputer);
  EXPECT_EQ(s.GetErgebnis().Verlierer, SeiteSpieler1);
}

TEST_F(Controller, TheComputerWinsWhenPlayerOnesFlagshipIsAWreck) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Schiff* f = Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  f->SetSchicksal(Versenkt);
  EXPECT_EQ(s.RunSchlacht(-1), 0);
  EXPECT_LE(s.Bildzaehler, 120) << "15 frames of sinking at half the rate once on course";
  EXPECT_EQ(s.GetErgebnis().Sieger, SeiteComputer);
  EXPECT_EQ(s.GetErgebnis().Verlierer, SeiteSpieler1);
  EXPECT_EQ(f->GetFlotte(), -1);
  EXPECT_EQ(s.FindSchiff(0), nullptr);
}

TEST_F(Controller, PlayerOneWinsTakesAShipOverAndQuits) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Schiff* e = Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  Schiff* p = Bringe(0, 6, 4, 2100, 1600, 100, 100);
  e->SetSchicksal(Versenkt);
  // The end screen offers the own flagship first: "No"; then the Pinasse:
  // "Yes" (two spare captains in both fleets); then the flagship again:
  // "Quit"; then "OK".
  Skript(
      "wait 8000\nmove 300 386\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 371\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 401\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 354\nwait 50\ndown left\nwait 50\nup left\n");
  EXPECT_EQ(s.RunSchlacht(-1), 0);
  EXPECT_EQ(s.GetErgebnis().Sieger, SeiteSpieler1);
  EXPECT_EQ(s.GetErgebnis().Verlierer, SeiteComputer);
  EXPECT_EQ(p->GetFlotte(), 0) << "taken over";
  EXPECT_EQ(p->GetSchiffErgebnis().Flotte, 0);
  EXPECT_EQ(s.Typzaehler[0][3], 1);
  EXPECT_TRUE(host::script_done());
}

// A fleet of player 1 whose flagship and second ship have no spare
// captain, against a sunk enemy flagship and a Holk still fit for action.
// (The Pinasse is kind 3, the Holk kind 4 in the type counters.)
TEST_F(Controller, GivingUpAnOwnShipFreesTheCaptainThatTakesAnEnemyShipOver) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Schiff* f = Bringe(2, 0, 0, 400, 400, 1600, 140, true);
  Schiff* p = Bringe(0, 1, 0, 500, 400, 1600, 140);
  Schiff* e = Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  Schiff* h = Bringe(1, 6, 4, 2100, 1600, 100, 100);
  for (Schiff* schiff : {f, p, e, h}) {
    SchlachtSchiffDatenSatz d = Schiffsdaten(schiff->GetSchiffErgebnis().Nummer, schiff->GetFlotte(), schiff->GetName());
    d.Ersatzkapitaene = 0;
    schiff->SetSchiffDaten(d);
  }
  e->SetSchicksal(Versenkt);
  // Offered: the own flagship ("No"), the own Pinasse ("Yes": given up),
  // the enemy Holk ("Yes": the freed captain takes her), the flagship
  // again ("Quit"); then "OK".
  Skript(
      "wait 8000\nmove 300 386\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 371\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 371\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 401\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 354\nwait 50\ndown left\nwait 50\nup left\n");
  EXPECT_EQ(s.RunSchlacht(-1), 0);
  EXPECT_TRUE(host::script_done());
  EXPECT_EQ(s.GetErgebnis().Sieger, SeiteSpieler1);
  EXPECT_EQ(p->GetFlotte(), -1) << "given up: no fleet's ship";
  EXPECT_TRUE(p->IsWrack());
  EXPECT_EQ(p->GetAnimationsstufe(), 14);
  EXPECT_EQ(p->GetSchiffNummer(), -1);
  EXPECT_EQ(s.FindSchiff(1), nullptr) << "no result for the game";
  EXPECT_EQ(s.Typzaehler[0][3], 0);
  EXPECT_EQ(h->GetFlotte(), 0) << "taken over by the freed captain";
  EXPECT_EQ(s.Typzaehler[0][4], 1);
  EXPECT_EQ(f->GetFlotte(), 0);
}

// With no fighting flagship left on either side nobody has won (the code
// chooses this where the rules name no first fleet): the result bytes stay
// as they were and no end screen is shown.
TEST_F(Controller, ABattleWithNoFightingFlagshipLeftHasNoWinner) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Schiff* f = Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Schiff* e = Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  f->GibAuf();
  e->GibAuf();
  // An end screen, were one shown, would be closed.
  Skript("wait 8000\nmove 300 401\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
         "move 300 354\nwait 50\ndown left\nwait 50\nup left\n");
  EXPECT_EQ(s.RunSchlacht(50), 0);
  EXPECT_EQ(s.Bildzaehler, 1) << "decided in the first frame";
  EXPECT_EQ(s.GetErgebnis().Sieger, 0);
  EXPECT_EQ(s.GetErgebnis().Verlierer, 0);
}

// A computer ship whose target sinks, is released or goes over to its own
// side takes the other ship of the fleet it fights; a target still
// fighting stays its target.
TEST_F(Controller, ATargetThatNoLongerFightsForTheOtherSideIsReplaced) {
  enum Wechsel { Keiner, Sinkt, Freigegeben, Uebergelaufen };
  for (const Wechsel w : {Keiner, Sinkt, Freigegeben, Uebergelaufen}) {
    SCOPED_TRACE(w);
    Seeschlacht& s = Schlacht();
    Seiten();
    Schiff* f = Bringe(1, 0, 0, 400, 400, 1600, 140, true);
    Schiff* b = Bringe(0, 1, 0, 500, 900, 1600, 900);
    Schiff* e = Bringe(1, 5, 4, 2000, 1500, 2100, 1500, true);
    e->SetZiel(b);
    if (w == Sinkt) b->SetSchicksal(Versenkt);
    if (w == Freigegeben) b->SetSchicksal(Freigelassen);
    if (w == Uebergelaufen) s.WechsleFlotte(b, 4);
    s.RunSchlacht(1);
    EXPECT_EQ(e->GetZiel(), w == Keiner ? b : f);
  }
}

// Computer ships steer round a ship close ahead, also one that sinks or
// lies wrecked: the navigation leaves out only the human flagships.
class Wracksteuerung : public Controller {};

TEST_F(Wracksteuerung, ASinkingOrWreckedShipTakesSailOffForAShipCloseAhead) {
  enum Lage { Flott, Sinkend, Wrack };
  for (const Lage l : {Flott, Sinkend, Wrack}) {
    SCOPED_TRACE(l);
    Seeschlacht& s = Schlacht();
    Seiten();
    Bringe(1, 0, 0, 400, 400, 1600, 140, true);
    Bringe(1, 5, 4, 2000, 200, 2100, 200, true);
    Schiff* w = Bringe(1, 6, 4, 1000, 1000, 1600, 1000);
    Bringe(1, 7, 4, 1090, 1000, 1600, 1000);
    if (l == Sinkend) w->SetSchicksal(Versenkt);
    if (l == Wrack) w->GibAuf();
    const int segel = w->GetSegel();
    s.RunSchlacht(4);
    EXPECT_LT(w->GetSegel(), segel);
  }
}

// The launch turns the battle's sound on only when the effects switch is on
// and the sound is there; a calculated battle of an empty table builds no
// battle object that could change it again.
TEST_F(Controller, TheLaunchSetsTheSoundSwitchFromTheEffectsSwitchAndTheSoundThere) {
  const struct {
    int8_t Effekte, Verfuegbar, Schalter;
  } faelle[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  SchlachtEintrag tabelle[AnzahlSchlachtEintraege];
  std::copy(std::begin(Schlachttabelle), std::end(Schlachttabelle), tabelle);
  for (SchlachtEintrag& e : Schlachttabelle) LeereSchlachtEintrag(e, 0);
  Schlachtmodus = SchlachtBerechnet;
  for (const auto& f : faelle) {
    Einstellungen.Geraeuschschalter = f.Effekte;
    Einstellungen.SoundVerfuegbar = f.Verfuegbar;
    SchlachtSoundAn = static_cast<int8_t>(1 - f.Schalter);
    StarteSeeschlacht();
    EXPECT_EQ(SchlachtSoundAn, f.Schalter) << +f.Effekte << " " << +f.Verfuegbar;
  }
  Schlachtmodus = SchlachtEchtzeit;
  std::copy(std::begin(tabelle), std::end(tabelle), std::begin(Schlachttabelle));
}

// An engine started without sound turns the battle's sound off with the
// first object built.
TEST_F(Controller, ABattleObjectBuiltWithoutTheEnginesSoundTurnsTheSwitchOff) {
  Schlacht();
  SchlachtSoundAn = 1;
  Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  EXPECT_EQ(SchlachtSoundAn, 0);
}

TEST_F(Controller, ABallThatLandsIsRemovedAndItsSpritesGivenBack) {
  Seeschlacht& s = Schlacht();
  Seiten();
  Schiff* f = Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  s.AddSchiff(f->FireBreitseiteRechts(45, 0, 0), -1, 0);
  ASSERT_EQ(s.Objekte.size(), 3u);
  s.RunSchlacht(40);
  EXPECT_EQ(s.Objekte.size(), 2u);
  for (const BrushTabellenEintrag& b : BrushTable) EXPECT_NE(b.name, "cann.spr");
}

// ---------------------------------------------------------------- views

TEST_F(Controller, ViewsCentreOnTheHumanFlagshipsAndZoomOutForTwo) {
  Seeschlacht& s = Schlacht();
  s.SetSpieler1(0, "Drake");
  s.SetSpieler2(1, "Raleigh");
  Schiff* a = Bringe(1, 0, 0, 100, 400, 1600, 140, true);
  s.SetAnsicht(77, 33, 7);
  EXPECT_EQ(s.Ansicht, 0);
  EXPECT_EQ(s.ScrollX, 77) << "a flagship within the first half-width leaves the scroll";
  EXPECT_EQ(s.ScrollY, 400 - 240);
  Schiff* b = Bringe(1, 1, 1, 100 + 294, 400, 1600, 140, true);
  s.SetAnsicht(0, 0, 0);
  EXPECT_EQ(s.Ansicht, 0);
  EXPECT_EQ(s.ScrollX, 0) << "midpoint 247 lies within the half-width";
  b->SetzePosition(100 + 295, 400);
  s.SetAnsicht(0, 0, 0);
  EXPECT_EQ(s.Ansicht, 0) << "295 no longer fits, but mode 0 is not lowered to -1; the auto zoom starts at 296";
  EXPECT_EQ(s.Blende, 0);
  b->SetzePosition(100 + 296, 400);
  s.PruefeAutoZoom();
  EXPECT_EQ(s.Ansicht, 1);
  EXPECT_EQ(s.Blende, 1);
  s.Ansicht = 3;
  s.ZoomeAus();
  EXPECT_EQ(s.ScrollX, 0);
  EXPECT_EQ(s.ScrollY, 0);
  EXPECT_EQ(s.Blende, 2);
  (void)a;
}

TEST_F(Controller, ColourCyclesMoveEveryThirdFifthAndNinthCall) {
  Seeschlacht& s = Schlacht();
  for (int i = 0; i < 6; ++i) s.AnimiereFarben();
  EXPECT_EQ(s.Zyklus[0].position, 4);
  EXPECT_EQ(s.Zyklus[1].position, 2);
  EXPECT_EQ(s.Zyklus[2].position, 3);
}

TEST_F(Controller, StatusDisplayWithoutPlayerOneDrawsOnlyTheWind) {
  Seeschlacht& s = Schlacht(15, 0);
  s.SetComputer(4, "Medina");
  Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  const int anders = NeueTinte(
      s,
      [&] {
        s.SetSpieler1(0, "Drake");
        Bringe(1, 0, 0, 400, 400, 1600, 140, true);
      },
      31, 140, 380, 480);
  EXPECT_GT(anders, 500) << "player 1's panel";
}

// Player 2's panel mirrors player 1's at the right edge.
class Statusanzeige : public Controller {};

TEST_F(Statusanzeige, PlayerTwosLettersStandAtX500) {
  Seeschlacht& s = Schlacht();
  s.SetSpieler1(0, "Drake");
  Bringe(1, 0, 0, 400, 400, 1600, 140, true);
  // The first letter's ink in the columns before 510, on the line of y 400.
  const int anders = NeueTinte(
      s,
      [&] {
        s.SetSpieler2(1, "Raleigh");
        Bringe(1, 1, 1, 600, 400, 1600, 140, true);
      },
      500, 510, 380, 401);
  EXPECT_GT(anders, 5);
}

// The battle sets the left button's double-click interval for itself and
// leaves it so.
class Doppelklick : public Controller {};

TEST_F(Doppelklick, TheBattleLeavesTheLeftButtonsIntervalAtItsOwn) {
  Mauszustand.doppelIntervall[0] = 0;
  Mauszustand.doppelMaske = 0;
  Schlacht();
  EXPECT_EQ(Mauszustand.doppelIntervall[0], 300);
  schlacht_.reset();
  EXPECT_EQ(Mauszustand.doppelIntervall[0], 300);
  EXPECT_EQ(Mauszustand.doppelMaske & MausLinks, MausLinks);
}

// Row 3 of an open order menu marks the ordered ship's go-to point, for
// either player.
class Wegmarke : public Controller {};

TEST_F(Wegmarke, RowThreeOfEitherPlayersMenuMarksTheGoToPoint) {
  Seeschlacht& s = Schlacht(15, 3);
  s.SetSpieler1(0, "Drake");
  s.SetSpieler2(1, "Raleigh");
  for (int spieler : {1, 2}) {
    const int flotte = spieler - 1;
    Schiff* schiff = Bringe(1, 2 * spieler, flotte, 400, 400 + 200 * spieler, 1600, 140);
    schiff->SetFahrtziel(2000, 1200);  // on screen at (500, 300) in the whole-map view
    Steuerung& st = spieler == 1 ? s.Steuer1 : s.Steuer2;
    st = Steuerung{};
    st.menueOffen = 1;
    st.menueSchiff = schiff;
    st.menueX = st.menueY = 5;
    st.zeile = 2;
    const int marke = NeueTinte(s, [&] { st.zeile = 3; }, 500, 550, 285, 301);
    EXPECT_GT(marke, 5) << "player " << spieler;
    st = Steuerung{};
  }
}

// The battle module switches NumLock on for the keypad's controls and the
// last module object off again, whatever it was before.
class Numlock : public Controller {};

TEST_F(Numlock, OnWhileABattleModuleLivesAndOffAfterTheLast) {
  for (const uint8_t vorher : {uint8_t(0x00), uint8_t(0x20)}) {
    host::poke8(0x417, vorher | 0x03);
    Schlacht();
    EXPECT_EQ(host::peek8(0x417), 0x23);
    auto zweite = std::make_unique<Seeschlacht>(15, 0, 0, 3);
    schlacht_.reset();
    EXPECT_EQ(host::peek8(0x417), 0x23) << "another module still lives";
    zweite.reset();
    EXPECT_EQ(host::peek8(0x417), 0x03) << "NumLock before: " << (vorher != 0);
  }
}

// The status display leaves its font, font 14, current: the boarding
// dialogue and the info window of the next frame write in it.
class Statusschrift : public Controller {};

TEST_F(Statusschrift, FontFourteenStaysCurrent) {
  Seeschlacht& s = Schlacht();
  Seiten();
  EXPECT_EQ(HoleFont(), SchlachtModul::Font14B) << "the module's load leaves font 14B";
  s.DrawAnzeige();
  EXPECT_EQ(HoleFont(), SchlachtModul::Font14);
}

// With no human side set, player 1 stands for it at the end of the battle:
// the computer's fleet, the only one with a flagship, wins against it.
class Schlachtseiten : public Controller {};

TEST_F(Schlachtseiten, WithoutAHumanSideTheComputersWinIsWritten) {
  Seeschlacht& s = Schlacht();
  s.SetComputer(4, "Medina");
  Bringe(1, 5, 4, 2000, 1500, 100, 100, true);
  EXPECT_EQ(s.RunSchlacht(5), 0);
  EXPECT_EQ(s.Bildzaehler, 1) << "decided in the first frame";
  EXPECT_EQ(s.GetErgebnis().Sieger, SeiteComputer);
  EXPECT_EQ(s.GetErgebnis().Verlierer, SeiteKeine) << "player 1 names no fleet";
}

}  // namespace
