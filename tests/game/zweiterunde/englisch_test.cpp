// The texts the game opens by their bare names, the same files for both
// languages (the year's history pages, the messages in a bottle, the
// captions of the prologue and the epilogue), carry each entry in English
// too: the English game shows no entry in German alone.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demolauf.h"
#include "welt/datendateien.h"
#include "quest/praesentation.h"

namespace {

namespace fs = std::filesystem;

std::string Entschluesselt(const fs::path& datei, uint8_t schluessel) {
  std::string text = demolauf::Text(datei);
  for (char& c : text) c = char(uint8_t(c) ^ schluessel);
  return text;
}

// Whether the text holds a word that English has and German lacks.
bool Englisch(const std::string& text) {
  static const std::set<std::string> woerter = {"the", "of", "and", "to", "a", "is", "are", "your",
                                                "our", "for", "with", "we", "my", "on"};
  std::string wort;
  for (char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      wort += char(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (woerter.count(wort)) return true;
      wort.clear();
    }
  }
  return false;
}

// The quoted text of each entry line ("> key \"text\"").
std::vector<std::string> Eintraege(const std::string& datei) {
  std::vector<std::string> texte;
  for (size_t pos = datei.find('>'); pos != std::string::npos; pos = datei.find('>', pos + 1)) {
    const size_t auf = datei.find('"', pos), zu = datei.find('"', auf + 1);
    if (auf == std::string::npos || zu == std::string::npos) break;
    texte.push_back(datei.substr(auf + 1, zu - auf - 1));
    pos = zu;
  }
  return texte;
}

// The captions of a presentation: the TEXT lines and the subtitle lines of
// its films ("time_colour_line_line_..."), those with letters.
std::vector<std::string> Beschriftungen(const std::string& skript) {
  std::vector<std::string> texte;
  for (const std::string& e : Eintraege(skript)) {
    size_t anfang = 0;
    for (size_t ende = e.find('_'); ende != std::string::npos; ende = e.find('_', anfang)) {
      texte.push_back(e.substr(anfang, ende - anfang));
      anfang = ende + 1;
    }
    texte.push_back(e.substr(anfang));
  }
  std::vector<std::string> mitBuchstaben;
  for (const std::string& t : texte) {
    for (char c : t) {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        mitBuchstaben.push_back(t);
        break;
      }
    }
  }
  return mitBuchstaben;
}

TEST(Englisch, JederGemeinsameTextAuchAufEnglisch) {
  const fs::path demo = demolauf::NeueInstallation("englisch");
  ASSERT_FALSE(demo.empty());
  for (const char* name : {"hister.txt", "flasche.txt"}) {
    const std::vector<std::string> texte = Eintraege(Entschluesselt(demo / name, DatendateiXor));
    EXPECT_GE(texte.size(), 17u) << name;
    for (const std::string& t : texte) EXPECT_TRUE(Englisch(t)) << name << ": " << t;
  }
  for (const char* name : {"intro.scr", "extro.scr"}) {
    const std::vector<std::string> texte = Beschriftungen(Entschluesselt(demo / name, PraesentationXor));
    EXPECT_GE(texte.size(), 3u) << name;
    for (const std::string& t : texte) EXPECT_TRUE(Englisch(t)) << name << ": " << t;
  }
  fs::remove_all(demo);
}

}  // namespace
