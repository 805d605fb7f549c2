// What the demo installation shows a player where the game draws it as it
// stands: the battle's status panel, the setup's first background behind
// its dialog, and the units the quests count.
#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demolauf.h"
#include "engine/graphics/brush.h"
#include "engine/platform/lzss.h"
#include "welt/texte.h"

namespace {

namespace fs = std::filesystem;

class Demodateien : public testing::Test {
 protected:
  static void SetUpTestSuite() { demo = new fs::path(demolauf::NeueInstallation("demodateien")); }
  static void TearDownTestSuite() {
    fs::remove_all(*demo);
    delete demo;
  }
  // A file of a directory of the installation, its name in any case.
  static std::string Datei(const char* ordner, const char* name) {
    for (const auto& e : fs::directory_iterator(*demo / ordner)) {
      if (strcasecmp(e.path().filename().c_str(), name) == 0) return demolauf::Text(e.path());
    }
    return {};
  }
  static fs::path* demo;
};

fs::path* Demodateien::demo = nullptr;

// Brush n of an RLES set as rows of pixels; empty when the set is not one.
std::vector<std::vector<uint8_t>> RlesBrush(std::string bytes, int n) {
  std::vector<std::vector<uint8_t>> zeilen;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!PruefeBrushsatz(p, bytes.size())) return zeilen;
  const auto* satz = reinterpret_cast<const Brushsatz*>(p);
  const uint8_t* kopf = BrushKopf(satz, n);
  if (kopf == nullptr || !IstRles(satz)) return zeilen;
  const int breite = kopf[4] | kopf[5] << 8, hoehe = kopf[6] | kopf[7] << 8;
  const uint8_t* daten = kopf + 24;
  const uint8_t* ende = p + bytes.size();
  for (int y = 0; y < hoehe; ++y) {
    zeilen.emplace_back(size_t(breite));
    daten = DekodiereRlesZeile(daten, ende, zeilen.back().data(), breite);
  }
  return zeilen;
}

// The status panel (GAME.RLE brush 12, drawn at 31 380): its zoom-out
// button (hot from x 30, rows 405 to 440) stands a few columns in from the
// panel's left edge, so that the edge frames it.
TEST_F(Demodateien, VerkleinernKnopfMitAbstandZumRand) {
  const std::vector<std::vector<uint8_t>> panel = RlesBrush(Datei("BRUSH", "GAME.RLE"), 12);
  ASSERT_GE(panel.size(), 60u);
  ASSERT_GE(panel[0].size(), 20u);
  const uint8_t knopf = panel[27][10];
  for (int y = 27; y < 58; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_NE(panel[y][x], knopf) << "column " << x << " row " << y;
}

// The setup's first background (install.piz, 320x200) holds nothing under
// the Video Setup's title bar (10 0 300 10) and panel (35 15 250 170) but
// its sky and sea: each row there one colour.
TEST_F(Demodateien, SetupHintergrundOhneVerdecktes) {
  const std::string roh = Datei("BILDER", "INSTALL.PIZ");
  std::vector<uint8_t> bild(16 + 768 + 320 * 200);
  if (roh.compare(0, 4, "PITZ") == 0) {
    bild.assign(roh.begin(), roh.end());
  } else {
    bild.resize(size_t(LzssDekodiereSpeicher(roh.data(), bild.data(), int(roh.size()), int(bild.size()))));
  }
  ASSERT_EQ(bild.size(), 16u + 768 + 320 * 200);
  for (int y = 0; y < 185; ++y) {
    const int links = y < 15 ? 10 : 35, rechts = y < 15 ? 310 : 285;
    const uint8_t* zeile = &bild[16 + 768 + size_t(y) * 320];
    for (int x = links; x < rechts; ++x) {
      if (zeile[x] != zeile[links]) {
        ADD_FAILURE() << "row " << y << " differs at x " << x;
        break;
      }
    }
  }
}

// The quests count goods in units ("five <unit> for 64 pounds"): each unit reads right after a number above one, in English a
// plural, in German no word that needs one (feminine ones in -e or -ung).
TEST_F(Demodateien, MengenwoerterNachEinerZahl) {
  const std::string englisch = demolauf::Text(*demo / "QUEST" / "ENG" / "text01.txt");
  const std::string deutsch = demolauf::Text(*demo / "QUEST" / "DEU" / "text01.txt");
  for (int g = 0; g < 30; ++g) {
    const std::string name = "Masseeinheit[" + std::to_string(g) + "]";
    char en[40], de[40];
    ASSERT_EQ(HoleTextEintrag(englisch.data(), englisch.size(), name.c_str(), en, sizeof en), 1) << name;
    ASSERT_EQ(HoleTextEintrag(deutsch.data(), deutsch.size(), name.c_str(), de, sizeof de), 1) << name;
    const std::string e = en, d = de;
    EXPECT_EQ(e.back(), 's') << name << ": five " << e;
    EXPECT_NE(d.back(), 'e') << name << ": f\x81nf " << d;
    EXPECT_FALSE(d.size() > 3 && d.compare(d.size() - 3, 3, "ung") == 0) << name << ": f\x81nf " << d;
  }
}

}  // namespace
