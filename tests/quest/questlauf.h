// Shared by the runs of the game through the demo's quests: the files a run
// read, in order; the first day of a new game, written into the
// installation's editor.txt so that a run meets the quests of that season,
// the clicks of their scripts, the ink of texts on their screenshots (also
// the very words of a page, written in the game's own font), and one run
// for the tests of a suite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "host/host.h"
#include "host/png_read.h"
#include "spiellauf.h"
#include "welt/klickflaeche.h"
#include "town/stadtansicht.h"

// The names (lower case, without their directories) of the files a run
// opened for reading, in order, from the trace of its files.
inline std::vector<std::string> Gelesen(const std::string& dateien) {
  std::vector<std::string> namen;
  std::istringstream zeilen(dateien);
  for (std::string zeile; std::getline(zeilen, zeile);) {
    if (zeile.rfind("r", 0) != 0 || zeile.find('+') < zeile.find(' ')) continue;
    std::string name = zeile.substr(zeile.find_last_of("/ ") + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    namen.push_back(name);
  }
  return namen;
}

// Whether the run read these files in this order, others between them.
inline ::testing::AssertionResult LasNacheinander(const std::string& dateien, const std::vector<std::string>& folge) {
  const std::vector<std::string> gelesen = Gelesen(dateien);
  auto bei = gelesen.begin();
  for (const std::string& name : folge) {
    bei = std::find(bei, gelesen.end(), name);
    if (bei == gelesen.end()) {
      std::string alle;
      for (const std::string& g : gelesen) alle += " " + g;
      return ::testing::AssertionFailure() << name << " not read in its turn; the run read:" << alle;
    }
    ++bei;
  }
  return ::testing::AssertionSuccess();
}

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
  const int menueX = 447 + 100, menueY = 480 - (4 * 18 + 8) + 8;
  return Mitte(Stadtklickflaechen[Hamburg][KlickTaverne], 30000) + Foto(foto + "_menue.png") +
         Klick(menueX, menueY, 40000) + Foto(foto + "_brief.png") + Linksdruck(4000) + "click right\n" +
         Warte(20000);
}

// The walk to the trader, where the waiting story goes on.
inline std::string ZumHaendler(const std::string& foto) {
  using namespace spiellauf;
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

// The demo's engine started in the test process as the game starts it (its
// fonts, the goods' weights, the tables of its German texts), so that a
// test writes a line exactly as the game writes it.
class Demoschriften {
 public:
  explicit Demoschriften(const std::filesystem::path& demo) {
    host::reset();
    host::set_root(demo.string());
    for (auto& p : Pfadtabelle) p.clear();
    testing::internal::CaptureStdout();
    InitModul(0, "tarq.ini");
    testing::internal::GetCapturedStdout();
    bereit_ = Modulzustand.verschachtelung == 1;
    SetzeBreite640();
    std::snprintf(Einstellungen.Sprache, sizeof Einstellungen.Sprache, "DEU");
    LiesPfade();
    LadeTexte();
    FuelleWarentabelle();
    LadeSchriften();
  }
  ~Demoschriften() { ExitModul(); }
  Demoschriften(const Demoschriften&) = delete;
  Demoschriften& operator=(const Demoschriften&) = delete;
  bool Bereit() const { return bereit_ && Skriptschrift != nullptr; }

 private:
  bool bereit_ = false;
};

// The ink of a page of text on a 640 x 480 screen, as a letter writes it:
// each segment in `font` from a line of its own, wrapped to the width, the
// bottom row of line k at erste + k x (font height + 1), left-aligned or
// (ausrichtung 1) centred. Texts in code page 437; an ink pixel is 1.
inline std::vector<uint8_t> Schriftbild(Font* font, const std::vector<std::string>& abschnitte, int x, int breite,
                                        int erste, int ausrichtung = 0) {
  std::vector<uint8_t> bild(640 * 480, 0);
  SetzeFont(font);
  SetzeFarbe(255);
  int zeile = 0;
  for (const std::string& abschnitt : abschnitte) {
    const char* rest = abschnitt.c_str();
    while (rest != nullptr && *rest != 0) {
      const char* weiter =
          SchreibeZeileInPuffer(erste + zeile * (FontHoehe() + 1), x, breite, rest, ausrichtung, bild.data());
      ++zeile;
      if (weiter == rest) break;
      rest = weiter;
    }
  }
  for (uint8_t& p : bild) p = p != 0;
  return bild;
}

// Whether the screenshot shows exactly that ink: every ink pixel in the
// colour of the first, and in the rows the text covers hardly a pixel of
// that colour outside it (another text, or a word left unexpanded, would
// put its ink elsewhere). An empty text is never shown. An outlined text
// may lose up to `verdeckt` pixels of a letter's ink under the outline of
// the letter after it (an r before t, f or a semicolon).
inline ::testing::AssertionResult ZeigtSchrift(const std::filesystem::path& datei, const std::vector<uint8_t>& schrift,
                                               int verdeckt = 0) {
  host::Frame f;
  if (const std::string fehler = test_png::read_png(datei.string(), f); !fehler.empty()) {
    return ::testing::AssertionFailure() << datei << ": " << fehler;
  }
  if (f.width != 640 || f.height != 480 || schrift.size() != f.pixels.size()) {
    return ::testing::AssertionFailure() << datei << " is not a 640 x 480 screen";
  }
  size_t erstes = schrift.size(), von = schrift.size(), bis = 0;
  int tinte = 0, daneben = 0, fremd = 0;
  for (size_t i = 0; i < schrift.size(); ++i) {
    if (schrift[i] == 0) continue;
    if (erstes == schrift.size()) erstes = i;
    von = std::min(von, i / 640 * 640);
    bis = std::max(bis, i / 640 * 640 + 640);
    ++tinte;
    daneben += f.pixels[i] != f.pixels[erstes];
  }
  if (tinte == 0) return ::testing::AssertionFailure() << "no text to look for";
  for (size_t i = von; i < bis; ++i) fremd += schrift[i] == 0 && f.pixels[i] == f.pixels[erstes];
  if (daneben <= verdeckt && fremd * 20 < tinte) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << datei << ": " << daneben << " of " << tinte
                                       << " ink pixels not in the text's colour, " << fremd << " of that colour beside it";
}
