// The messages the program brings itself, which the text files do not
// hold, in the game's language: a German game shows none of them in
// English, an English one none in German.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "installation.h"
#include "neues_spiel.h"
#include "regeln/spielstand.h"
#include "town/menues.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

// Drives load, save and table-parsing calls into failure, once with the language set to DEU and
// once to ENG, and searches the returned message for words of the right language while ruling out
// those of the other. A table of cases feeds the one test: each case may first prepare the folder,
// then its call hands back the message as a string. The fixture creates no SAVE folder, which is
// why the first saves fail. The language is a global, so TearDown empties it for the tests that
// follow.
class Spielsprache : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    std::strcpy(Einstellungen.Savepfad, "SAVE\\");
    std::strcpy(Texttabelle.Lauf.Leer, "- leer -");
    for (auto& s : Slotbeschreibung) std::snprintf(s, sizeof s, "%s", Texttabelle.Lauf.Leer);
    RichteNeuesSpielEin(2);
    FuelleReserven();
    AktuellerSpieler = 0;
    AktuelleStadt = 2;
  }
  void TearDown() override {
    Einstellungen.Sprache[0] = '\0';
    Installation::TearDown();
  }
};

// A save whose player name has no end, and one cut to 20 bytes.
std::string NamenlosGeladen() {
  std::vector<uint8_t> d = SpielstandBytes();
  // The first player's name starts 2262 bytes behind the 100-byte header; 21 bytes of 'x' fill it
  // and leave no zero byte.
  std::memset(&d[100 + 2262], 'x', 21);
  return SpielstandAnwenden(d.data(), d.size());
}

std::string ZuKurzGeladen() {
  std::vector<uint8_t> d = SpielstandBytes();
  d.resize(20);
  return SpielstandAnwenden(d.data(), d.size());
}

std::string ZwischenstandZuKurz() {
  // Zero bytes hold no version text either, yet the expected message names the size: length is
  // checked before version.
  const std::vector<uint8_t> d(20, 0);
  return QuestzwischenstandAnwenden(d.data(), d.size());
}

// waren.txt whose first good has a demand factor of 0.
std::string WarenOhneBedarf() {
  std::string text;
  // Two values for each town and good come before the demand factors, so the zero added next
  // belongs to the first good, which the message counts as 1.
  for (int e = 0; e < AnzahlStaedte * 2 * AnzahlWaren; ++e) text += ">1;\r\n";
  text += ">0;\r\n";
  return ParseWarenjahr(text.data(), text.size());
}

struct Sprachfall {
  // Names the case in a failure output; deutsch and englisch are fragments to search for, not
  // whole messages.
  const char* was;
  std::function<void(const std::filesystem::path&)> vorher;
  std::function<std::string()> meldung;
  const char* deutsch;
  const char* englisch;
};

TEST_F(Spielsprache, EigeneMeldungenFolgenDerSpielsprache) {
  const auto nichts = [](const std::filesystem::path&) {};
  // The order matters: the save.dat case creates SAVE, and the two cases above it need that folder
  // to be absent. With a directory named save.dat the game file can be written but the slot table
  // cannot. The literal is split after \x84 because the d that follows would be read as another
  // hex digit.
  const Sprachfall faelle[] = {
      {"slot", nichts, [] { return SpeichereInSlot(3); }, "nicht gespeichert", "could not be saved"},
      {"autosave", nichts, SpeichereAutosave, "automatische Spielstand konnte nicht", "autosave could not"},
      {"save.dat", [](const std::filesystem::path& w) { std::filesystem::create_directories(w / "SAVE" / "save.dat"); },
       SpeichereAutosave, "save.dat konnte nicht", "save.dat could not"},
      {"damaged", nichts, NamenlosGeladen, "besch\x84" "digt und wurde nicht geladen: Spieler[0].Name hat kein Ende",
       "Damaged Tarq-savefile not loaded: Spieler[0].Name has no end"},
      {"size", nichts, ZuKurzGeladen, "mit 20 Bytes nicht geladen", "of 20 bytes not loaded"},
      {"tempfile", nichts, ZwischenstandZuKurz, "mit 20 Bytes nicht geladen", "of 20 bytes not loaded"},
      {"waren.txt", nichts, WarenOhneBedarf, "Warenbedarf der Ware 1 ist 0", "demand factor of good 1 is 0"},
  };
  for (const Sprachfall& f : faelle) {
    f.vorher(wurzel);
    for (const char* sprache : {"DEU", "ENG"}) {
      std::strcpy(Einstellungen.Sprache, sprache);
      const std::string m = f.meldung();
      const bool deutsch = sprache[0] == 'D';
      EXPECT_NE(m.find(deutsch ? f.deutsch : f.englisch), std::string::npos) << f.was << " " << sprache << ": " << m;
      EXPECT_EQ(m.find(deutsch ? f.englisch : f.deutsch), std::string::npos) << f.was << " " << sprache << ": " << m;
    }
  }
}

}  // namespace
