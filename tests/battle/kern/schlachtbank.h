// The bench of the battle-class tests: a temporary installation with small
// sprite files for every battle sprite name, a 640 x 480 screen drawn in
// main memory, the battle clock set by hand, a land mask of open water, and
// the battle's module-wide state back at its start values.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/landmaske.h"
#include "battle/module/schlachtmodul.h"
#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachttabellen.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/schlachtstart.h"
#include "battle/uebergabe.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "tools/formats/grafik.h"

// A point to compare with (clang 14 has no aggregate init in parentheses).
inline Punkt Pkt(int32_t x, int32_t y) { return {x, y}; }

// Hull sprites are this size in every frame; other parts as given.
constexpr int kRumpfBreite = 40, kRumpfHoehe = 20;

inline std::vector<uint8_t> Sprites(int anzahl, int breite, int hoehe, uint8_t farbe) {
  std::vector<PlainBrush> brushes;
  for (int i = 0; i < anzahl; ++i) {
    PlainBrush b;
    b.breite = breite;
    b.hoehe = hoehe;
    b.pixel.assign(size_t(breite) * hoehe, farbe);
    brushes.push_back(b);
  }
  return PlainBrushsatzBytes(brushes);
}

class Schlachtbank : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    host::srand(1);
    wurzel_ = std::filesystem::temp_directory_path() /
              ("tarq-kern-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(wurzel_);
    std::filesystem::create_directories(wurzel_);
    host::set_root(wurzel_.string());
    for (auto& p : Pfadtabelle) p.clear();
    SetzeFont(nullptr);
    LegeSprites();
    InitBildschirm(640, 480);
    Bildschirmblock.block = static_cast<uint8_t*>(SpeicherHolen(kBildschirmblockBytes));
    Bildschirmblock.offscreen = Bildschirmblock.block + kPaletteBytes + kSeitenBytes;
    Bildschirmblock.dritte = Bildschirmblock.offscreen + kSeitenBytes;
    Bildpuffer = Bildschirmblock.block;
    std::memset(Bildschirmblock.block, 0, kBildschirmblockBytes);
    Zeichenziel = ZeichenzielDaten{Bildschirmblock.offscreen, 1, 0, 0};
    Bildschirmmasse.farbUmsetzung = 0;
    Zeitslot = ZeitslotDaten{};
    uhr_ = new SchlachtUhr(42);
    AktuelleSchlachtUhr = uhr_;
    Uhrzaehler = 1000;
    AllesWasser();
    SchlachtSoundAn = 0;
    SchlachtObjekt::Wanderzaehler = 0;
    SchlachtObjekt::Kugelfolge = 0;
    Windzaehler = 0;
    SchiffListe.clear();
    Anker = SchlachtAnkerTabellen{};
  }
  void TearDown() override {
    AktuelleSchlachtUhr = nullptr;
    delete uhr_;
    SchiffListe.clear();
    for (BrushTabellenEintrag& e : BrushTable) e = BrushTabellenEintrag{};
    Bildpuffer = nullptr;
    Bildschirmblock = BildschirmblockDaten{};
    Zeichenziel = ZeichenzielDaten{};
    SpeicherAllesFrei();
    SetzeFont(nullptr);
    std::filesystem::remove_all(wurzel_);
  }

  void Lege(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories((wurzel_ / name).parent_path());
    std::ofstream(wurzel_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Lege(const std::string& name, const std::string& text) const {
    Lege(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // Sprite files of every name of the battle's table: hull parts 40 x 20,
  // the cannon ball 4 x 4, the splashes 8 x 8.
  void LegeSprites() const {
    for (int i = 0; i < 56; ++i) {
      const std::string name = SchlachtSpriteNamen[i];
      const bool sechzig = name.find("kk") != std::string::npos || name.size() == 6;
      Lege(name, Sprites(sechzig ? 60 : 120, kRumpfBreite, kRumpfHoehe, 7));
    }
    Lege("cann.spr", Sprites(33, 4, 4, 9));
    Lege("schla.rle", Sprites(47, 8, 8, 12));
  }

  // Mask points by rows of the picture (y top down): 1 land, 0 water.
  static void AllesWasser() {
    std::memset(Landmaske.Daten, 0, sizeof Landmaske.Daten);
    Landmaske.Geladen = 1;
  }
  static void Land(int x, int y) {
    Landmaske.Daten[Maskenkopf + (479 - y) * Maskenzeile + x / 8] |= uint8_t(0x80 >> (x % 8));
  }
  // Land on the mask points of the map square from (x0, y0) to (x1, y1).
  static void LandFlaeche(int x0, int y0, int x1, int y1) {
    for (int y = y0 * 25 / 100; y <= y1 * 25 / 100; ++y)
      for (int x = x0 * 25 / 100; x <= x1 * 25 / 100; ++x) Land(x, y);
  }

  static void Zeit(int32_t t) { Uhrzaehler = t; }
  static uint8_t Px(int x, int y) { return Bildschirmblock.offscreen[y * 640 + x]; }

  std::filesystem::path wurzel_;
  SchlachtUhr* uhr_ = nullptr;
};
