// The README's way from a new game to a manufactory, word by word, in
// English on the demo installation: two merchants with 25000 pounds each;
// the first sets sail; the second, in London, buys the town's manufactory
// from the guild master in the tavern or, while he is away, from the guard
// in the prison, hires workers at the sailors' table, finds the manufactory
// on the third tab of the warehouse book (F1), and saves and loads the
// game. A first run, in which the first merchant asks both in his first
// turn for nothing, stops at the second merchant's turn, whose world tells
// which of the two makes the offer; the second run takes that way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "oberflaeche/raumflaechen.h"
#include "regeln/handel.h"
#include "spiellauf.h"
#include "town/stadtansicht.h"
#include "welt/welt.h"

namespace {

using namespace spiellauf;

constexpr int Zweiter = 1;
constexpr int32_t Manufakturkosten = 15000, Startkapital = 25000;

std::string Mitte(const Klickflaeche& f, int warten) { return Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten); }

std::string EnglischerSpielstand(int slot) { return "SAVE/ENG/SAVE00" + std::to_string(slot) + ".SAV"; }

// "Start a new game", 2, names, ships, arms, "Start at once", a goal, then
// 25000 pounds and a ship for each; the first merchant does what is given
// in his first turn and sets sail.
std::string BisZumZweiten(const std::string& ersterZug = "") {
  NeuesSpiel n = ZweiSpieler();
  n.Ziel = 1;
  n.Kapital = {2, 2};
  return Startmenue(n) + Warte(8000) + ersterZug + Segle(Hamburg) + Warte(3000);
}

// The prison's guard clicked, and the time an offer would take to come.
std::string BeimWaechterImErstenZug() {
  return Mitte(Stadtklickflaechen[London][KlickKerker], 3000) + Mitte(KerkerKlickflaechen[0][1], 20000) +
         RechtsKlick(3000);
}

// The answer menu's first line, "I buy it.", after the offer's reading
// time: its bottom row, at an x inside the menu wherever the view stands.
std::string Kauf(const std::string& name) { return Warte(20000) + Foto(name + "_angebot.png") + Klick(500, 408, 4000); }

// The tavern, with the guild master's table at its left end in view.
std::string InDieTaverne(const std::string& name) {
  const Klickflaeche& tisch = TavernenKlickflaechen[0][0];
  return Mitte(Stadtklickflaechen[London][KlickTaverne], 3000) + "move " + std::to_string(tisch.X + tisch.Breite / 2) +
         " " + std::to_string(tisch.Y + tisch.Hoehe / 2) + "\n" + Warte(2000) + Foto(name + "_taverne.png");
}

std::string BeimZunftmeister(const std::string& name) {
  return InDieTaverne(name) + Mitte(TavernenKlickflaechen[0][0], 0) + Kauf(name);
}

std::string BeimWaechter(const std::string& name) {
  return InDieTaverne(name) + RechtsKlick(3000) + Mitte(Stadtklickflaechen[London][KlickKerker], 3000) +
         Mitte(KerkerKlickflaechen[0][1], 0) + Kauf(name);
}

// After the purchase back in the town, and in the tavern the sailors'
// table, "Workers", "Hire", the slider at its right end and its notice;
// then the town.
std::string Knechte() {
  return Warte(10000) + RechtsKlick(3000) + Mitte(Stadtklickflaechen[London][KlickTaverne], 3000) +
         Mitte(TavernenKlickflaechen[0][1], 1500) + Klick(925, 393, 1000) + Klick(925, 393, 1000) + "move 1079 300\n" +
         Warte(300) + "click left\n" + Warte(1000) + "click left\n" + Warte(1000) + RechtsKlick(3000);
}

// The warehouse book's third tab.
std::string DritterReiter(const std::string& foto) {
  return Taste("F1", 4000) + Klick(615, 240, 2000) + Foto(foto) + RechtsKlick(3000);
}

// A seed of the game and the one that makes the offer in its world.
struct Weg {
  const char* Name;
  int Saat;
  bool Zunftmeister;
};

void PrintTo(const Weg& w, std::ostream* os) { *os << w.Name; }

class Manufakturweg : public ::testing::TestWithParam<Weg> {
 protected:
  void SetUp() override {
    demo = NeueInstallation(std::string("manufakturweg_") + GetParam().Name);
    ASSERT_FALSE(demo.empty());
  }
  void TearDown() override {
    demolauf::BewahreBilder(demo, "game");
    fs::remove_all(demo);
  }

  fs::path demo;
};

TEST_P(Manufakturweg, TheSecondMerchantOwnsTheManufactoryStaffedAndKeepsItThroughSaveAndLoad) {
  const Weg& w = GetParam();
  const std::string name = std::string("manufaktur_") + w.Name;
  // The second merchant's turn begins with its autosave; in the first
  // merchant's first turn the guard makes no offer, nor the guild master,
  // whichever of them the world has.
  const Ergebnis erster = Spiele(demo, "game/game",
                                 BisZumZweiten(BeimWaechterImErstenZug() + InDieTaverne(name + "_erster") +
                                               Mitte(TavernenKlickflaechen[0][0], 20000) + RechtsKlick(3000)) +
                                     Optionen() + OptionBeenden(),
                                 "ENG", false, w.Saat);
  EXPECT_EQ(erster.Dateien.find("mfm0000"), std::string::npos) << erster.Dateien;
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(0)), "");
  // The guild's visits run from before the game: where the guild master is
  // away he comes within two weeks.
  for (const ManufakturSatz& m : Manufaktur) {
    if (m.Besitzer == Niemand) {
      EXPECT_LE(+m.AnzahlTage, 14);
    }
  }
  ASSERT_EQ(SucheFreieManufaktur(London, Zweiter), 1) << "London has no manufactory free for the second merchant";
  const int angebot = FreieManufaktur;
  ASSERT_EQ(Manufaktur[angebot].AnzahlTage <= 0, w.Zunftmeister) << "the seed no longer leads this way";
  const Ergebnis lauf = Spiele(demo, "game/game",
                               BisZumZweiten() + (w.Zunftmeister ? BeimZunftmeister(name) : BeimWaechter(name)) + Knechte() +
                                   DritterReiter(name + "_buch.png") + Speichere(1) + Optionen() + OptionLaden(1) +
                                   Warte(5000) + DritterReiter(name + "_geladen.png") + Optionen() + OptionBeenden(),
                               "ENG", false, w.Saat);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_NE(lauf.Dateien.find(w.Zunftmeister ? "mfm00001.lgk" : "mfm00002.lgk"), std::string::npos) << lauf.Dateien;
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(1)), "");
  const ManufakturSatz& m = Manufaktur[angebot];
  EXPECT_EQ(+m.Besitzer, Zweiter);
  EXPECT_EQ(+m.Stadt, London);
  EXPECT_EQ(+Spieler[Zweiter].Geld, Startkapital - Manufakturkosten);
  // Ten came with it; the slider's end hired the rest the warehouse allows.
  EXPECT_GT(+m.Knechte, 10);
  EXPECT_EQ(+m.Knechte, Spieler[Zweiter].GesLagerkapazitaet[London] / 1000);
  // The third tab names its kind in blue on the left page, before the save
  // and in the game loaded alike.
  const auto blau = [](uint32_t f) { return (f & 0xFF) > 0x80 && ((f >> 16) & 0xFF) < 0x60; };
  EXPECT_GT(Punkte(demo / (name + "_buch.png"), 60, 160, 250, 30, blau), 30);
  EXPECT_LT(Unterschied(demo / (name + "_buch.png"), demo / (name + "_geladen.png"), 0, 0, 580, 480), 20);
}

const Weg Wege[] = {{"waechter", 1, false}, {"zunftmeister", 2, true}};

INSTANTIATE_TEST_SUITE_P(Readme, Manufakturweg, ::testing::ValuesIn(Wege),
                         [](const ::testing::TestParamInfo<Weg>& i) { return std::string(i.param.Name); });

}  // namespace
