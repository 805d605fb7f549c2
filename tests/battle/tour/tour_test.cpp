// Three voyages under the pirate flag played end to end on the demo
// installation, headless with the virtual clock, each checked by what the
// world holds afterwards: pirates met by the rules of the sea events, then
// - a real-time battle won: the flagship is steered into the pirate, boards
//   it and seizes it; the prize joins the fleet in the next free slot, the
//   cargo reloading is offered, the fight log gets its line, and the game
//   saved and loaded back holds the same fleet and log;
// - a real-time battle lost: the pirates take or sink both ships and the
//   player is brought to London;
// - a calculated battle that captures a ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "../seelauf/seezustand.h"
#include "demolauf.h"

namespace {

namespace fs = std::filesystem;

// A ship slot as the harness writes it: type, flagship, prize mark, crew,
// name.
struct Slot {
  int typ = 8, flaggschiff = 0, beute = 0, matrosen = 0;
  std::string name;
};

Slot LiesSlot(const std::string& zeile) {
  Slot s;
  std::istringstream in(zeile);
  in >> s.typ >> s.flaggschiff >> s.beute >> s.matrosen >> std::ws;
  std::getline(in, s.name);
  return s;
}

constexpr int kMindestbesatzung[7] = {8, 20, 24, 24, 44, 44, 60};

// The spyglass report is clicked away; then the dialogues that may come
// are answered again and again: the boarding choice (seize, at its first
// line), the end of battle (its OK), the cargo reloading (left with Esc
// and yes) and the message boxes (Enter).
std::string Antworten(int runden) {
  std::string s;
  for (int i = 0; i < runden; ++i) {
    s += "move 230 245\ndown left\nwait 100\nup left\nwait 900\n";
    s += "move 320 355\ndown left\nwait 100\nup left\nwait 900\n";
    s += "key Esc\nwait 500\nkey Enter\nwait 500\n";
  }
  return s;
}

// The flagship in the top left sets full sail on the sail plate and is
// steered each second at the place just ahead of the pirate coming from
// the bottom right (places found by playing the battle), until it lies
// alongside him and boards him.
std::string Sieg() {
  static constexpr int kPunkte[][2] = {
      {410, 266}, {401, 257}, {395, 254}, {397, 257}, {386, 253}, {387, 251}, {381, 252}, {380, 248},
      {374, 249}, {373, 245}, {370, 246}, {364, 239}, {363, 239}, {357, 234}, {356, 237}, {353, 236},
      {344, 232}, {345, 230}, {342, 225}, {336, 225}, {332, 220}, {331, 220}, {325, 218}, {324, 216},
      {318, 220}, {317, 217}, {311, 219}, {310, 219}, {304, 222}, {303, 220}, {297, 220}, {296, 220},
      {293, 217}, {287, 210}, {283, 210}, {285, 211}, {274, 204}, {278, 201}, {270, 198}, {269, 198},
      {263, 193}, {259, 190}, {255, 193}, {257, 189}, {252, 181}, {252, 183}, {244, 178}, {249, 184},
      {245, 178}, {240, 182}, {246, 182}, {246, 182}};
  std::string s = "wait 3000\nclick left\nwait 3000\n";
  // A click, then the pointer out of the way.
  const auto klicke = [&s](int x, int y, int warten) {
    s += "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\nwait 60\nup left\nmove 600 20\nwait " +
         std::to_string(warten) + "\n";
  };
  klicke(90, 460, 3000);
  klicke(90, 460, 1000);
  for (const auto& p : kPunkte) klicke(p[0], p[1], 940);
  return s + "wait 2000\nshot tour_entern.png\n" + Antworten(40);
}

// The weak fleet sails into the pirates and answers their boarding
// reports. The first wait picks a battle the pirates win: in many others
// they circle the fleet lying still without ever closing in.
std::string Verlust() {
  std::string s = "wait 3274\nclick left\nwait 2000\n";
  for (int i = 0; i < 150; ++i) {
    s += "move 230 275\ndown left\nwait 100\nup left\nwait 900\nkey Esc\nwait 500\nkey Enter\nwait 500\n";
  }
  return s;
}

std::string Rechnung() {
  std::string s = "wait 3000\nclick left\n";
  for (int i = 0; i < 12; ++i) s += "wait 1500\nkey Esc\nwait 800\nkey Enter\n";
  return s;
}

class Tour : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    for (auto& [fahrt, demo] : demos) {
      demolauf::BewahreBilder(demo, "battle");
      fs::remove_all(demo);
    }
  }
  // The voyage, played once per test program.
  static const Seezustand& Fahrt(const std::string& fahrt, const std::string& skript) {
    if (!laeufe.count(fahrt)) {
      fs::path& demo = demos[fahrt];
      demo = demolauf::NeueInstallation("tour-" + fahrt);
      const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/battle/seelauf", skript, fahrt, false, 1, 400000);
      codes[fahrt] = e.Code;
      fehler[fahrt] = e.Fehler;
      laeufe[fahrt] = LiesSeezustand(demo / "zustand.txt");
    }
    return laeufe[fahrt];
  }
  void Spiele(const std::string& fahrt, const std::string& skript) {
    lauf = &Fahrt(fahrt, skript);
    ASSERT_EQ(codes[fahrt], 0) << fehler[fahrt];
    ASSERT_EQ(lauf->count("nachher"), 1u) << fehler[fahrt];
  }
  int Zahl(const std::string& abschnitt, const std::string& name) const {
    return std::stoi(lauf->at(abschnitt).at(name));
  }
  Slot Schiff(const std::string& abschnitt, int k) const {
    return LiesSlot(lauf->at(abschnitt).at("Schiff" + std::to_string(k)));
  }
  // The fleet's sailors; the game spreads them over its ships.
  int Matrosen(const std::string& abschnitt) const {
    int summe = 0;
    for (int k = 0; k < 5; ++k) summe += Schiff(abschnitt, k).matrosen;
    return summe;
  }

  const Seezustand* lauf = nullptr;
  static inline std::map<std::string, fs::path> demos;
  static inline std::map<std::string, Seezustand> laeufe;
  static inline std::map<std::string, int> codes;
  static inline std::map<std::string, std::string> fehler;
};

TEST_F(Tour, AWonBattleBringsThePrizeHomeAndOffersTheCargoReloading) {
  ASSERT_NO_FATAL_FAILURE(Spiele("sieg", Sieg()));
  EXPECT_EQ(Zahl("vorher", "AktiveSchiffe"), 2);
  EXPECT_EQ(Zahl("nachher", "Ausgang"), 1) << "the player's fleet won";
  EXPECT_EQ(Zahl("nachher", "AktiveSchiffe"), 3);
  EXPECT_EQ(Schiff("nachher", 0).name, "Drache");
  EXPECT_EQ(Schiff("nachher", 0).flaggschiff, 1);
  EXPECT_EQ(Schiff("nachher", 1).name, "Moewe");
  // The seized pirate in the first free slot: prize mark 2, the minimum
  // crew of its type joining the fleet's sailors, its own name.
  const Slot prise = Schiff("nachher", 2);
  ASSERT_GE(prise.typ, 0);
  ASSERT_LE(prise.typ, 6);
  EXPECT_EQ(prise.beute, 2);
  EXPECT_EQ(prise.flaggschiff, 0);
  EXPECT_EQ(Matrosen("nachher"), Matrosen("vorher") + kMindestbesatzung[prise.typ]);
  EXPECT_NE(prise.name, "-");
  EXPECT_EQ(Schiff("nachher", 3).typ, 8);
  // The changed fleet offered the reloading, which the script left: the
  // herring stayed in the store and is lost.
  EXPECT_GT(Zahl("vorher", "Ladung2"), 0);
  EXPECT_EQ(Zahl("nachher", "Ladung"), 0);
  const std::string bericht = lauf->at("nachher").at("Kampfbuch");
  EXPECT_NE(bericht.find("1561"), std::string::npos) << bericht;
  EXPECT_NE(bericht.find("Piratenangriff"), std::string::npos) << bericht;
  EXPECT_NE(bericht.find("gewonnen"), std::string::npos) << bericht;
  EXPECT_EQ(Zahl("nachher", "Zustand"), 2) << "still at sea";
}

TEST_F(Tour, TheWonBattlesFleetAndFightLogComeBackFromTheSaveGame) {
  ASSERT_NO_FATAL_FAILURE(Spiele("sieg", Sieg()));
  ASSERT_EQ(lauf->count("geladen"), 1u) << "saved and loaded";
  EXPECT_EQ(lauf->at("geladen").at("Kampfbuch"), lauf->at("nachher").at("Kampfbuch"));
  for (int k = 0; k < 5; ++k) {
    const std::string slot = "Schiff" + std::to_string(k);
    EXPECT_EQ(lauf->at("geladen").at(slot), lauf->at("nachher").at(slot)) << slot;
  }
  EXPECT_EQ(Zahl("geladen", "AktiveSchiffe"), 3);
}

TEST_F(Tour, ALostBattleCostsTheFleetAndBringsThePlayerToLondon) {
  ASSERT_NO_FATAL_FAILURE(Spiele("verlust", Verlust()));
  EXPECT_EQ(Zahl("vorher", "AktiveSchiffe"), 2);
  EXPECT_EQ(Zahl("nachher", "Ausgang"), 3) << "the pirates won";
  EXPECT_EQ(Zahl("nachher", "AktiveSchiffe"), 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Schiff("nachher", k).typ, 8) << k;
  EXPECT_EQ(Zahl("nachher", "Zustand"), 0);
  EXPECT_EQ(Zahl("nachher", "Reisetage"), 4);
  EXPECT_EQ(Zahl("nachher", "Ziel"), 2);
  EXPECT_EQ(Zahl("nachher", "Ladung"), 0);
  EXPECT_NE(lauf->at("nachher").at("Kampfbuch").find("1584"), std::string::npos);
  EXPECT_NE(lauf->at("nachher").at("Kampfbuch").find("verloren"), std::string::npos);
}

TEST_F(Tour, ACalculatedBattleCapturesAShipIntoTheFleet) {
  ASSERT_NO_FATAL_FAILURE(Spiele("rechnung", Rechnung()));
  EXPECT_EQ(Zahl("vorher", "AktiveSchiffe"), 3);
  EXPECT_EQ(Zahl("nachher", "Ausgang"), 1) << "a capture with the flagship kept";
  const int schiffe = Zahl("nachher", "AktiveSchiffe");
  int holks = 0, prisen = 0, prisenbesatzung = 0;
  for (int k = 0; k < 5; ++k) {
    const Slot s = Schiff("nachher", k);
    if (s.typ == 8) continue;
    if (s.name.rfind("Holk", 0) == 0) {
      ++holks;
    } else {
      ++prisen;
      prisenbesatzung += kMindestbesatzung[s.typ];
      EXPECT_EQ(s.beute, 0) << "a calculated capture carries no prize mark";
    }
  }
  EXPECT_GE(prisen, 1);
  EXPECT_GE(holks, 1) << "at most two ships are lost";
  EXPECT_EQ(holks + prisen, schiffe);
  EXPECT_EQ(Matrosen("nachher"), Matrosen("vorher") / 3 * holks + prisenbesatzung)
      << "a lost Holk's sailors are gone, a prize brings its minimum crew";
  EXPECT_EQ(Schiff("nachher", 0).name, "Holk 1");
  EXPECT_EQ(Zahl("nachher", "Ladung"), 0) << "the reloading was offered and left";
  EXPECT_NE(lauf->at("nachher").at("Kampfbuch").find("1565"), std::string::npos);
}

}  // namespace
