// What the battle's own screens show: the fleet statistics and the
// overview that runs the battle behind them, the lower deck's panel, and
// the end of a won battle with its takeover dialogue and closing screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../host/png_read.h"
#include "bildtext.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/zeichnen.h"
#include "schlachtfeld.h"

namespace {

// A screenshot's path of this process alone: runs side by side keep theirs.
std::string Bildpfad(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".png")).string();
}

class Schlachtbilder : public Schlachtfeld {
 protected:
  // Player 1 with a Holk as flagship and a Pinasse, the computer with a
  // Holk as flagship, in the whole-map view.
  Seeschlacht& Flotten() {
    Seeschlacht& s = Schlacht(15, 3);
    s.SetSpieler1(0, "Drake");
    s.SetComputer(4, "Medina");
    flagge_ = Bringe(1, 0, 0, 400, 400, 1600, 400, true);
    pinasse_ = Bringe(0, 1, 0, 400, 800, 1600, 800);
    feind_ = Bringe(1, 5, 4, 2000, 1500, 100, 1500, true);
    return s;
  }
  // A drawing page in main memory cleared to a colour no text or panel
  // uses, drawn on by `zeichne`.
  template <class F>
  static const uint8_t* AufLeererSeite(F zeichne) {
    SetzeZeichenSeite(HoleSichtSeite() == 0 ? 1 : 0);
    FuelleRechteck(0, 0, 640, 480, 250);
    zeichne();
    return Bildschirmblock.offscreen;
  }
  static void Eingaben(const std::string& text) {
    std::string fehler;
    ASSERT_TRUE(host::load_script(text, fehler)) << fehler;
  }
  static std::string Zahl(double wert) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", wert);
    return text;
  }
  Schiff* flagge_ = nullptr;
  Schiff* pinasse_ = nullptr;
  Schiff* feind_ = nullptr;
};

// ---------------------------------------------------------------- overview

class Flottenuebersicht : public Schlachtbilder {};

// Each side's block and nothing else: its name, its ships by kind with
// the numbers in one column, its cannon balls, condition and strengths (the
// lines 10 apart, so that they touch).
TEST_F(Flottenuebersicht, TheStatisticsShowEachSidesBlockInItsLines) {
  Seeschlacht& s = Flotten();
  const uint8_t* seite = AufLeererSeite([&] { s.ShowStatistik(); });
  std::vector<uint8_t> soll(640 * 480, 250);
  const auto zeile = [&soll](int farbe, int y, int x, const std::string& text) {
    SetzeFarbe(farbe);
    SchreibeZeileInPuffer(y, x, 300, text.c_str(), 0, soll.data());
  };
  SetzeFont(SchlachtModul::Font14);
  const char* arten[7] = {"Pinasses:     1", "Holks:        1", "Frigates:    0", "Fleytes:      0",
                          "Big Ships:     0", "Caravels:   0", "Galleons:     0"};
  const char* computerarten[7] = {"Pinasses:      0", "Holks:         1", "Frigates:     0", "Fleytes:       0",
                                  "Big Ships:      0", "Caravels:    0", "Galleons:      0"};
  zeile(5, 50, 350, "Drake");
  zeile(5, 250, 350, "Medina");
  for (int k = 0; k < 7; ++k) {
    zeile(1, 70 + 10 * k, 370, arten[k]);
    zeile(1, 270 + 10 * k, 370, computerarten[k]);
  }
  zeile(1, 150, 370, "Remaining Cannon balls: 80");
  zeile(1, 170, 370, "Condition of Fleet: 100 %");
  zeile(1, 190, 370, "Fighting strength of Fleet: " + Zahl(s.GetKampfkraftFlotte(0)));
  zeile(1, 200, 370, "Fighting strength of Crew: " + Zahl(s.GetKampfkraftMannschaftFlotte(0)));
  zeile(1, 350, 370, "Remaining Cannon balls: 40");
  zeile(1, 370, 370, "Condition of Fleet: 100 %");
  zeile(1, 390, 370, "Fighting strength of Fleet: " + Zahl(s.GetKampfkraftFlotte(4)));
  zeile(1, 400, 370, "Fighting strength of Crew: " + Zahl(s.GetKampfkraftMannschaftFlotte(4)));
  int anders = 0;
  for (size_t i = 0; i < soll.size(); ++i) anders += seite[i] != soll[i];
  EXPECT_EQ(anders, 0);
  SetzeFarbe(5);
  EXPECT_TRUE(SeiteZeigt(seite, 50, 350, 300, "Drake"));
}

// The overview runs the battle on while it shows the statistics, and a
// mouse button ends it in the whole-map view.
TEST_F(Flottenuebersicht, TheOverviewRunsTheBattleUntilAButtonIsPressed) {
  Seeschlacht& s = Flotten();
  s.Ansicht = 4;
  const int x = flagge_->X();
  const std::string bild = Bildpfad("tarq_uebersicht");
  Eingaben("wait 4000\nshot " + bild + "\nwait 200\ndown left\nwait 50\nup left\n");
  s.RunSchlacht(1);
  EXPECT_TRUE(host::script_done());
  EXPECT_EQ(s.Ansicht, 3);
  EXPECT_GT(flagge_->X(), x + 8) << "the flagship sailed on behind the overview, not one step";
  host::Frame f;
  ASSERT_EQ(test_png::read_png(bild, f), "");
  std::filesystem::remove(bild);
  SetzeFont(SchlachtModul::Font14);
  EXPECT_TRUE(BildZeigt(f, 50, 350, 300, "Drake"));
  EXPECT_TRUE(BildZeigt(f, 150, 370, 300, "Remaining Cannon balls: 80"));
  EXPECT_TRUE(BildZeigt(f, 250, 350, 300, "Medina"));
}

// ---------------------------------------------------------------- lower deck

class Unterdeckbild : public Schlachtbilder {
 protected:
  const uint8_t* Zeichne(Seeschlacht& s, Schiff* schiff) {
    s.Unterdeckschiff = schiff;
    return AufLeererSeite([&] { s.DrawUnterdeck(0); });
  }
};

// The ship on view with its name, side, type, condition, crew and captains,
// guns and balls; the fire modes with the side's choice framed, and its aim.
TEST_F(Unterdeckbild, TheShipOnViewAndTheSidesFireModeAndAim) {
  Seeschlacht& s = Flotten();
  s.Ships = LoadBrush("SHIPS.RLE");
  ASSERT_NE(s.Ships, nullptr);
  s.Steuer1.feuermodus = 2;
  s.Steuer1.zielwert = 27;
  const uint8_t* seite = Zeichne(s, flagge_);
  SetzeFarbe(0);
  SetzeFont(SchlachtModul::Font20);
  EXPECT_TRUE(SeiteZeigt(seite, 130, 4, 210, "Schiff0", 1));
  EXPECT_TRUE(SeiteZeigt(seite, 263, 138, 40, "6", 1));
  EXPECT_TRUE(SeiteZeigt(seite, 263, 255, 40, "40", 1));
  EXPECT_TRUE(SeiteZeigt(seite, 355, 165, 50, "27", 1));
  SetzeFont(SchlachtModul::Font14);
  EXPECT_TRUE(SeiteZeigt(seite, 92, 4, 210, "Drake", 1));
  EXPECT_TRUE(SeiteZeigt(seite, 133, 210, 80, "(Holk)", 1));
  EXPECT_TRUE(SeiteZeigt(seite, 168, 8, 192, "Hull: 100%"));
  EXPECT_TRUE(SeiteZeigt(seite, 184, 8, 192, "Rigging: 100%"));
  EXPECT_TRUE(SeiteZeigt(seite, 168, 140, 140, "Spare Captains: 1", 2));
  EXPECT_TRUE(SeiteZeigt(seite, 184, 140, 140, "Seamen: 30", 2));
  EXPECT_TRUE(SeiteZeigt(seite, 259, 8, 200, "Weapons:"));
  SetzeFont(SchlachtModul::Font14B);
  EXPECT_TRUE(SeiteZeigt(seite, 298, 8, 160, "Aim:", 1));
  EXPECT_TRUE(SeiteZeigt(seite, 334, 8, 160, "Rapid fire broadside", 1));
  // The frame of fire mode 2 at (7, 349), 162 x 18; none round mode 0.
  const uint8_t rahmen = seite[349 * 640 + 7];
  EXPECT_NE(rahmen, 250);
  EXPECT_EQ(seite[366 * 640 + 168], rahmen);
  EXPECT_NE(seite[317 * 640 + 7], rahmen);
  // The fleet's flag stands by its flagship only.
  const std::vector<uint8_t> mitFlagge(seite + 72 * 640 + 230, seite + 72 * 640 + 260);
  const uint8_t* ohne = Zeichne(s, pinasse_);
  EXPECT_NE(std::vector<uint8_t>(ohne + 72 * 640 + 230, ohne + 72 * 640 + 260), mitFlagge);
  SetzeFarbe(0);
  SetzeFont(SchlachtModul::Font14);
  EXPECT_TRUE(SeiteZeigt(ohne, 133, 210, 80, "(Pinasse)", 1));
  FreeBrush(s.Ships);
  s.Ships = nullptr;
}

// ---------------------------------------------------------------- the end

class Schlachtende : public Schlachtbilder {};

// The enemy flagship sinks; its Pinasse is offered and taken over with a
// spare captain, then "Quit" and "OK". The dialogue and the closing screen
// show the winner, the fleets and the offer.
TEST_F(Schlachtende, TheWinnersScreensShowTheFleetsAndTheOffer) {
  Seeschlacht& s = Flotten();
  Schiff* beute = Bringe(0, 6, 4, 2100, 1600, 100, 1600);
  feind_->SetSchicksal(Versenkt);
  const std::string bild = Bildpfad("tarq_schlachtende");
  // Offered first: the own flagship ("No"), then the own Pinasse ("No"),
  // then the enemy Pinasse, shot, "Yes"; then "Quit" and "OK".
  Eingaben(
      "wait 8000\nmove 300 386\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 386\nwait 50\ndown left\nwait 50\nup left\nwait 500\nshot " + bild + "\n"
      "move 300 371\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 401\nwait 50\ndown left\nwait 50\nup left\nwait 500\n"
      "move 300 354\nwait 50\ndown left\nwait 50\nup left\n");
  s.RunSchlacht(-1);
  ASSERT_TRUE(host::script_done());
  EXPECT_EQ(beute->GetFlotte(), 0) << "taken over";
  host::Frame dialog;
  ASSERT_EQ(test_png::read_png(bild, dialog), "");
  std::filesystem::remove(bild);
  SetzeFont(SchlachtModul::Font14);
  EXPECT_TRUE(BildZeigt(dialog, 235, 0, 640, "Aye Aye, Captain Drake", 1));
  EXPECT_TRUE(BildZeigt(dialog, 255, 0, 640, "We have won the sea battle!", 1));
  EXPECT_TRUE(BildZeigt(dialog, 290, 0, 640, "You still have 3 spare captains in your fleet", 1));
  EXPECT_TRUE(BildZeigt(dialog, 305, 0, 640, "and there are 3 free ships about!", 1));
  EXPECT_TRUE(BildZeigt(dialog, 325, 0, 640, "Should we takeover Pinasse <Schiff6>'s", 1));
  EXPECT_TRUE(BildZeigt(dialog, 345, 0, 640, "(Hull: 100%, Rigging: 100%)?", 1));
  EXPECT_TRUE(BildZeigt(dialog, 395, 0, 640, "No", 1));
  host::Frame ende;
  host::present(ende);
  EXPECT_FALSE(BildZeigt(ende, 290, 0, 640, "You still have 2 spare captains in your fleet", 1))
      << "the closing screen has no offer";
  EXPECT_TRUE(BildZeigt(ende, 255, 0, 640, "We have won the sea battle!", 1));
  EXPECT_TRUE(BildZeigt(ende, 80, 80, 320, "Pinasses:"));
  EXPECT_TRUE(BildZeigt(ende, 80, 200, 30, "2", 1)) << "the winner's Pinassen with the one taken over";
  EXPECT_TRUE(BildZeigt(ende, 80, 520, 30, "0", 1)) << "the loser's Pinasse taken over";
  EXPECT_TRUE(BildZeigt(ende, 100, 200, 30, "1", 1));
  SetzeFont(SchlachtModul::Font14B);
  EXPECT_TRUE(BildZeigt(ende, 20, 0, 320, "Big party at", 1));
  EXPECT_TRUE(BildZeigt(ende, 20, 320, 320, "Sadness rules at", 1));
  SetzeFont(SchlachtModul::Font20);
  EXPECT_TRUE(BildZeigt(ende, 40, 0, 320, "Drake", 1));
  EXPECT_TRUE(BildZeigt(ende, 40, 320, 320, "Medina", 1));
}

}  // namespace
