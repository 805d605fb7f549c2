// An installation made for one language shows the player that language
// alone: the files the game opens by their bare names (the prologue and
// the epilogue, the history pages, the messages in a bottle, the
// certificates) hold no word of the other, and the names of the ships in
// its text file are its own.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "demolauf.h"
#include "quest/praesentation.h"
#include "tools/mkdemo/mkdemo.h"
#include "welt/datendateien.h"
#include "welt/texte.h"

namespace {

namespace fs = std::filesystem;

// The quoted text of each entry ("> key \"text\""), split at the
// presentations' line and subtitle marks ('$', '_').
std::vector<std::string> Eintragstexte(const std::string& datei) {
  std::vector<std::string> texte;
  for (size_t pos = datei.find('>'); pos != std::string::npos; pos = datei.find('>', pos + 1)) {
    const size_t auf = datei.find('"', pos), zu = datei.find('"', auf + 1);
    if (auf == std::string::npos || zu == std::string::npos) break;
    std::string teil;
    for (char c : datei.substr(auf + 1, zu - auf - 1) + "$") {
      if (c != '$' && c != '_') {
        teil += c;
        continue;
      }
      texte.push_back(teil);
      teil.clear();
    }
    pos = zu;
  }
  return texte;
}

std::vector<std::string> Woerter(const std::string& text) {
  std::vector<std::string> woerter(1);
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      woerter.back() += char(std::tolower(static_cast<unsigned char>(c)));
    } else if (!woerter.back().empty()) {
      woerter.emplace_back();
    }
  }
  return woerter;
}

// The first word of the other language in the text (code page 437), or
// an empty string.
std::string FremdesWort(const std::string& text, bool englisch) {
  static const std::set<std::string> deutsch = {"der", "die", "das", "des", "dem", "den", "und", "ist", "im",
                                                "ein", "eine", "euer", "eure", "euren", "ihr", "wir", "wird",
                                                "nicht", "mit", "von", "zu", "auf", "fuer", "sich", "seine"};
  static const std::set<std::string> englisch_ = {"the", "of", "and", "to", "a", "is", "are", "your", "our",
                                                  "for", "with", "we", "my", "on", "his", "by"};
  if (englisch) {
    for (unsigned char c : text) {
      if (c == 0x81 || c == 0x84 || c == 0x94 || c == 0x8E || c == 0x99 || c == 0x9A || c == 0xE1) {
        return text;
      }
    }
  }
  for (const std::string& w : Woerter(text)) {
    if ((englisch ? deutsch : englisch_).count(w)) return w;
  }
  return {};
}

std::string Entschluesselt(const fs::path& datei, uint8_t schluessel) {
  std::string text = demolauf::Text(datei);
  for (char& c : text) c = char(uint8_t(c) ^ schluessel);
  return text;
}

std::string Eintrag(const fs::path& datei, const char* name) {
  const std::string text = demolauf::Text(datei);
  char wert[64];
  return HoleTextEintrag(text.data(), text.size(), name, wert, sizeof wert) == 1 ? wert : "";
}

class Demosprachen : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < 2; ++i) {
      wurzel[i] = fs::temp_directory_path() / ("tarq-demosprache-" + std::to_string(std::random_device{}()));
      Demo demo;
      demo.wurzel = wurzel[i].string();
      demo.sprache = i == 0 ? Demosprache::Deutsch : Demosprache::Englisch;
      ASSERT_TRUE(ErzeugeWelt(demo));
      ASSERT_TRUE(ErzeugeQuests(demo));
    }
  }
  static void TearDownTestSuite() {
    for (const fs::path& w : wurzel) fs::remove_all(w);
  }
  static fs::path wurzel[2];
};

fs::path Demosprachen::wurzel[2];

TEST_F(Demosprachen, GemeinsameTexteNurInDerEigenenSprache) {
  const struct {
    const char* name;
    uint8_t schluessel;
  } dateien[] = {{"intro.scr", PraesentationXor}, {"extro.scr", PraesentationXor}, {"hister.txt", DatendateiXor},
                 {"flasche.txt", DatendateiXor},  {"urkunden.txt", DatendateiXor}};
  for (int englisch = 0; englisch < 2; ++englisch) {
    for (const auto& d : dateien) {
      const std::vector<std::string> texte = Eintragstexte(Entschluesselt(wurzel[englisch] / d.name, d.schluessel));
      EXPECT_GE(texte.size(), 3u) << d.name;
      for (const std::string& t : texte) {
        EXPECT_EQ(FremdesWort(t, englisch == 1), "") << (englisch ? "ENG " : "DEU ") << d.name << ": " << t;
      }
    }
  }
}

// The new game offers a ship name of the player's language, and the
// pirates sail under names of it.
TEST_F(Demosprachen, SchiffsnamenInDerEigenenSprache) {
  const fs::path de = wurzel[0] / "QUEST" / "DEU" / "text01.txt", en = wurzel[1] / "QUEST" / "ENG" / "text01.txt";
  for (const auto& [format, erste] : {std::pair{"Schiffsname%02d", 1}, std::pair{"Piratenschiffsname%02d", 0}}) {
    for (int i = erste; i < erste + 20; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, format, i);
      const std::string deutsch = Eintrag(de, name), englisch = Eintrag(en, name);
      EXPECT_FALSE(deutsch.empty()) << name;
      EXPECT_NE(englisch, deutsch) << name;
      EXPECT_EQ(FremdesWort(englisch, true), "") << name << ": " << englisch;
    }
  }
}

}  // namespace
