// Shared by the runs of the game through the demo's quests: the first day
// of a new game, written into the installation's editor.txt so that a run
// meets the quests of that season, the clicks of their scripts, the ink of
// texts on their screenshots, and one run for the tests of a suite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/datendateien.h"
#include "host/png_read.h"
#include "spiellauf.h"
#include "town/klickflaeche.h"
#include "town/stadtansicht.h"

inline void Startdatum(const std::filesystem::path& demo, int jahr, int monat, int tag) {
  std::ifstream f(demo / "editor.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), {});
  for (char& c : text) c = static_cast<char>(c ^ DatendateiXor);
  const auto ersetze = [&](const std::string& alt, const std::string& neu) {
    const size_t i = text.find(alt);
    if (i != std::string::npos) text.replace(i, alt.size(), neu);
  };
  ersetze(">JAHR = 1558;", ">JAHR = " + std::to_string(jahr) + ";");
  ersetze(">MONAT = 6;", ">MONAT = " + std::to_string(monat) + ";");
  ersetze(">MONATSTAG = 1;", ">MONATSTAG = " + std::to_string(tag) + ";");
  for (char& c : text) c = static_cast<char>(c ^ DatendateiXor);
  std::ofstream(demo / "editor.txt", std::ios::binary) << text;
}

// One run of the game for a whole suite: a demo of its own whose new game
// begins on the date, played once with the suite's script on the virtual
// clock with seed 3; the screenshots are kept in tests/quest/bilder.
template <class Suite>
class Tourlauf : public ::testing::Test {
 protected:
  static void Starte(const std::string& name, int jahr, int monat, int tag, const std::string& skript,
                     int hoechstens = 1200000) {
    demo = spiellauf::NeueInstallation(name);
    if (demo.empty()) return;
    Startdatum(demo, jahr, monat, tag);
    lauf = spiellauf::Spiele(demo, "game/game", skript, "", false, 3, hoechstens);
    demolauf::BewahreBilder(demo, "quest");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(demo); }
  void SetUp() override {
    ASSERT_FALSE(demo.empty());
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler << lauf.Ausgabe;
  }

  static inline std::filesystem::path demo;
  static inline spiellauf::Ergebnis lauf;
};

inline std::string Mitte(const Klickflaeche& f, int warten) {
  return spiellauf::Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten);
}

inline std::string Linksdruck(int warten) {
  return "down left\n" + spiellauf::Warte(100) + "up left\n" + spiellauf::Warte(warten);
}

// The one merchant of the quest runs; start mode 1 plays the intro, 2 not.
inline spiellauf::NeuesSpiel Kauffrau(int startmodus) {
  spiellauf::NeuesSpiel n;
  n.Namen = {"Anna"};
  n.Schiffe = {"Seestern"};
  n.Wappen = {0};
  n.Startmodus = startmodus;
  return n;
}

// In the town view of Hamburg: the tavern, where the story starts and the
// first answer of its menu is taken (on the tavern picture scrolled to 447,
// line 0 of the menu, font height 16, lies from row 400 on), and the letter;
// the story then waits for a click on the trader. Screenshots named after
// `foto`.
inline std::string TavernenbriefGelesen(const std::string& foto) {
  using namespace spiellauf;
  constexpr int Hamburg = 0;
  const int menueX = 447 + 100, menueY = 480 - (4 * 18 + 8) + 8;
  return Mitte(Stadtklickflaechen[Hamburg][KlickTaverne], 30000) + Foto(foto + "_menue.png") +
         Klick(menueX, menueY, 40000) + Foto(foto + "_brief.png") + Linksdruck(4000) + "click right\n" +
         Warte(20000);
}

// The walk to the trader, where the waiting story goes on.
inline std::string ZumHaendler(const std::string& foto) {
  using namespace spiellauf;
  constexpr int Hamburg = 0;
  return Mitte(Stadtklickflaechen[Hamburg][KlickLaden], 12000) + Foto(foto + "_haendler.png") + Warte(30000);
}

inline std::string Tavernengeschichte(const std::string& foto) { return TavernenbriefGelesen(foto) + ZumHaendler(foto); }

// Pixels of a screenshot in the rows von to bis - 1 that pass the test
// (red, green, blue): the ink of a text against the demo's pictures. -1
// when the file cannot be read.
template <typename Test>
int Pixel(const std::filesystem::path& datei, int von, int bis, Test test) {
  host::Frame f;
  if (!test_png::read_png(datei.string(), f).empty()) return -1;
  int n = 0;
  for (int y = std::max(von, 0); y < bis && y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const uint32_t p = f.pixels[size_t(y * f.width + x)];
      n += test(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)) ? 1 : 0;
    }
  }
  return n;
}

// Pixels whose red, green and blue reach at least the given values.
inline int Tinte(const std::filesystem::path& datei, int von, int bis, int rot, int gruen, int blau) {
  return Pixel(datei, von, bis, [=](int r, int g, int b) { return r >= rot && g >= gruen && b >= blau; });
}

// A dialogue's lines over the sky of a town's picture, in whatever colour
// the speaker has: the pixels there that are not the sky's blue.
inline int Dialogtinte(const std::filesystem::path& datei) {
  return Pixel(datei, 65, 100, [](int r, int g, int b) { return b < 150 || (r >= 240 && g >= 240); });
}

// One game run on a demo installation of its own for all the tests of a
// suite: `Art` names the installation (Name), the first day (Jahr, Monat,
// Tag), the input script (Skript()) and the longest run in ms (Hoechstens);
// the run plays on seed 3 and keeps its screenshots under tests/quest.
template <typename Art>
class Questspiel : public Tourlauf<Art> {
 protected:
  static void SetUpTestSuite() {
    Tourlauf<Art>::Starte(Art::Name, Art::Jahr, Art::Monat, Art::Tag, Art::Skript(), Art::Hoechstens);
  }
};
