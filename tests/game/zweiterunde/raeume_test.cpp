// Every room's hot spots lie over objects drawn in its picture: the
// pictures of the demo installation, read as the engine stores them, hold
// inside each active hot spot mostly colours that the wall around it lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demolauf.h"
#include "engine/platform/lzss.h"
#include "town/haendler.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"

namespace {

namespace fs = std::filesystem;

struct Bildpunkte {
  int Breite = 0;
  std::vector<uint8_t> Pixel;
  int Punkt(int x, int y) const { return Pixel[size_t(y) * Breite + x]; }
  bool Innen(int x, int y) const { return x >= 0 && y >= 0 && x < Breite && y < 480; }
};

// A picture file of the installation's picture directory (any case): a
// "PITZ" head, the palette and 480 rows, plain or as one LZSS stream.
Bildpunkte LiesBild(const fs::path& demo, const std::string& name) {
  Bildpunkte b;
  for (const auto& e : fs::directory_iterator(demo / "BILDER")) {
    if (strcasecmp(e.path().filename().c_str(), name.c_str()) != 0) continue;
    const std::string roh = demolauf::Text(e.path());
    std::vector<uint8_t> daten(roh.begin(), roh.end());
    if (roh.compare(0, 4, "PITZ") != 0) {
      daten.assign(16 + 768 + 1920 * 480, 0);
      daten.resize(size_t(LzssDekodiereSpeicher(roh.data(), daten.data(), int(roh.size()), int(daten.size()))));
    }
    if (daten.size() <= 16 + 768) return b;
    b.Pixel.assign(daten.begin() + 16 + 768, daten.end());
    b.Breite = int(b.Pixel.size() / 480);
    b.Pixel.resize(size_t(b.Breite) * 480);
  }
  return b;
}

// The share of a hot spot's pixels whose colour the band of three pixels
// around it does not hold.
double Abgehoben(const Bildpunkte& b, const Klickflaeche& f) {
  std::set<int> rand;
  for (int y = f.Y - 3; y < f.Y + f.Hoehe + 3; ++y)
    for (int x = f.X - 3; x < f.X + f.Breite + 3; ++x) {
      const bool innen = x >= f.X && x < f.X + f.Breite && y >= f.Y && y < f.Y + f.Hoehe;
      if (!innen && b.Innen(x, y)) rand.insert(b.Punkt(x, y));
    }
  int anders = 0, alle = 0;
  for (int y = f.Y; y < f.Y + f.Hoehe; ++y)
    for (int x = f.X; x < f.X + f.Breite; ++x) {
      if (!b.Innen(x, y)) continue;
      ++alle;
      anders += rand.count(b.Punkt(x, y)) == 0;
    }
  return alle ? double(anders) / alle : 0;
}

struct Raum {
  int Ort;
  const Klickflaeche* Flaechen;
  int Anzahl;
};

TEST(Raeume, HeissePunkteLiegenAufGezeichnetenDingen) {
  const fs::path demo = demolauf::NeueInstallation("raeume");
  ASSERT_FALSE(demo.empty());
  InitOrtstabelle();
  const Raum raeume[] = {
      {OrtKajuetenbild, KajuetenKlickflaechen, KajuetenFlaechen},
      {28, WerftKlickflaechen[0], WerftFlaechen},       {53, WerftKlickflaechen[1], WerftFlaechen},
      {24, KerkerKlickflaechen[0], KerkerFlaechen},     {51, KerkerKlickflaechen[1], KerkerFlaechen},
      {35, KirchenKlickflaechen[0], KirchenFlaechen},   {36, KirchenKlickflaechen[1], KirchenFlaechen},
      {23, KirchenKlickflaechen[2], KirchenFlaechen},   {27, VorraumKlickflaechen, VorraumFlaechen},
      {26, RathausKlickflaechen[0], RathausFlaechen},   {68, RathausKlickflaechen[1], RathausFlaechen},
      {34, TavernenKlickflaechen[0], TavernenFlaechen}, {52, TavernenKlickflaechen[1], TavernenFlaechen},
      {58, TavernenKlickflaechen[2], TavernenFlaechen}, {67, GesandtschaftKlickflaechen, 6},
      {31, GesandtschaftKlickflaechen + 6, 6},          {OrtKontorbild, Kontorklickflaechen, 3},
      {42, LagerKlickflaechen, LagerFlaechen},          {32, HaendlerKlickflaechen[0], HaendlerFlaechen},
      {37, HaendlerKlickflaechen[1], HaendlerFlaechen}, {48, HaendlerKlickflaechen[2], HaendlerFlaechen},
      {50, HaendlerKlickflaechen[3], HaendlerFlaechen},
  };
  for (const Raum& r : raeume) {
    const std::string name = Ortsbild(r.Ort);
    const Bildpunkte b = LiesBild(demo, name);
    ASSERT_GT(b.Breite, 0) << name;
    for (int i = 0; i < r.Anzahl; ++i) {
      const Klickflaeche& f = r.Flaechen[i];
      if (f.Aktiv != 1) continue;
      EXPECT_GE(Abgehoben(b, f), 0.5) << name << " hot spot " << i << " at " << f.X << "," << f.Y;
    }
  }
  fs::remove_all(demo);
}

}  // namespace
