// The sea battle as the player sees it (schlachtlauf off Algier): on the
// whole map it starts on, every ship is a readable shape and the two fleets
// show different flag colours; zoomed in on the flagship that sails on, the
// view keeps it near the middle of the screen; the shots, their splashes
// and the fire of a hit show; the sail setting stands whole on its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "ansichtslauf.h"
#include "battle/startpositionen.h"
#include "bildpruefung.h"

namespace {

using bildpruefung::Bild;
using bildpruefung::Rechteck;

constexpr int kAlgier = 11;
constexpr int kSpielerschiffe[3] = {0, 1, 2};  // start positions, flagship first
constexpr int kFeindschiffe[3] = {9, 8, 7};
constexpr int kNahbilder = 48;  // close-view frames, one every 500 ms
constexpr int kSchlussbilder = 30;  // whole-map frames at the end, one every 500 ms

// The battle area of the screen: above the status panel.
constexpr Rechteck kFeld{0, 0, 640, 370};
// The wind rose and its strength.
constexpr Rechteck kWind{285, 0, 60, 60};

std::string Nahbild(int i) { return "nah" + std::to_string(i) + ".png"; }
std::string Schlussbild(int i) { return "schluss" + std::to_string(i) + ".png"; }

// Zoom in three times from the whole map (the zoom-in button) or out again.
std::string Zoom(int x, int y) {
  std::string s = "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
  for (int i = 0; i < 3; ++i) s += "down right\nwait 60\nup right\nwait 1200\n";
  return s;
}

// A left press steering the flagship to a screen point; the pointer then
// goes to the bottom right corner, below the battle area.
std::string Steuere(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\nwait 60\nup left\nwait 400\nmove 600 460\n";
}

std::string Skript() {
  std::string s = "wait 2500\nshot anfang.png\n";
  s += Steuere(380, 270);
  s += "move 90 460\ndown left\nwait 60\nup left\nwait 400\n";  // full sails
  s += "wait 6000\nshot vorher.png\n";
  s += Zoom(115, 425);
  s += "shot " + Nahbild(0) + "\n";
  for (int i = 1; i < kNahbilder; ++i) s += "wait 500\nshot " + Nahbild(i) + "\n";
  s += Zoom(40, 420);
  s += "shot nachher.png\nmove 600 460\n";
  for (int i = 0; i < kSchlussbilder; ++i) s += "wait 500\nshot " + Schlussbild(i) + "\n";
  // Then the flagship makes for the top edge, where running off the map ends
  // the battle; a boarding dialogue on the way is answered by releasing the
  // ship.
  for (int i = 0; i < 60; ++i) {
    s += "move 230 275\ndown left\nwait 60\nup left\nwait 200\n";
    s += "move 200 1\ndown left\nwait 60\nup left\nwait 2000\n";
  }
  return s;
}

bool ImFeld(int x, int y) {
  const auto in = [x, y](const Rechteck& r) { return x >= r.x && y >= r.y && x < r.x + r.breite && y < r.y + r.hoehe; };
  return in(kFeld) && !in(kWind);
}

// A group of pixels that lie close together: a ship on the whole map.
struct Fleck {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  std::map<uint32_t, int> farben;
  int Breite() const { return x1 - x0 + 1; }
  int Hoehe() const { return y1 - y0 + 1; }
  int MitteX() const { return (x0 + x1) / 2; }
  int MitteY() const { return (y0 + y1) / 2; }
  int Pixel() const {
    return std::accumulate(farben.begin(), farben.end(), 0, [](int n, const auto& f) { return n + f.second; });
  }
};

int Wurzel(std::vector<int>& eltern, int i) {
  while (eltern[size_t(i)] != i) i = eltern[size_t(i)] = eltern[size_t(eltern[size_t(i)])];
  return i;
}

// The pixels of the rare colours (not sea, not land), grouped when they
// lie at most two pixels apart.
std::vector<Fleck> Flecken(const Bild& b) {
  std::map<uint32_t, int> haeufigkeit;
  for (int y = 0; y < kFeld.hoehe; ++y)
    for (int x = 0; x < kFeld.breite; ++x)
      if (ImFeld(x, y)) ++haeufigkeit[b.at(x, y)];
  const int flaeche = kFeld.breite * kFeld.hoehe;
  const auto selten = [&](int x, int y) { return ImFeld(x, y) && haeufigkeit[b.at(x, y)] * 100 < flaeche; };
  const int w = kFeld.breite;
  std::vector<int> eltern(size_t(w * kFeld.hoehe), -1);
  for (int y = 0; y < kFeld.hoehe; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!selten(x, y)) continue;
      const int i = y * w + x;
      eltern[size_t(i)] = i;
      for (int dy = -2; dy <= 0; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dy == 0 && dx >= 0) || nx < 0 || nx >= w || ny < 0 || eltern[size_t(ny * w + nx)] < 0) continue;
          eltern[size_t(Wurzel(eltern, ny * w + nx))] = Wurzel(eltern, i);
        }
      }
    }
  }
  std::map<int, Fleck> nach;
  for (int i = 0; i < w * kFeld.hoehe; ++i) {
    if (eltern[size_t(i)] < 0) continue;
    Fleck& f = nach[Wurzel(eltern, i)];
    const int x = i % w, y = i / w;
    f.x0 = std::min(f.x0, x), f.x1 = std::max(f.x1, x), f.y0 = std::min(f.y0, y), f.y1 = std::max(f.y1, y);
    ++f.farben[b.at(x, y)];
  }
  std::vector<Fleck> flecken;
  for (const auto& [wurzel, f] : nach)
    if (f.Pixel() >= 12) flecken.push_back(f);
  return flecken;
}

// The ship that started at a position: the group nearest to it, within 24
// pixels (on the whole map a screen pixel is four map units).
const Fleck* SchiffBei(const std::vector<Fleck>& flecken, int position) {
  const int px = Startpositionen[kAlgier][position][0], py = Startpositionen[kAlgier][position][1];
  const Fleck* bester = nullptr;
  int abstand = 24 * 24 + 1;
  for (const Fleck& f : flecken) {
    const int d = (f.MitteX() - px) * (f.MitteX() - px) + (f.MitteY() - py) * (f.MitteY() - py);
    if (d < abstand) abstand = d, bester = &f;
  }
  return bester;
}

std::set<uint32_t> Farben(const std::vector<const Fleck*>& schiffe) {
  std::set<uint32_t> s;
  for (const Fleck* f : schiffe)
    for (const auto& [farbe, n] : f->farben) s.insert(farbe);
  return s;
}

// Pixels of a ship in colours that none of the other ships shows.
int EigeneFarbpunkte(const Fleck& schiff, const std::set<uint32_t>& andere) {
  int n = 0;
  for (const auto& [farbe, anzahl] : schiff.farben) n += andere.count(farbe) ? 0 : anzahl;
  return n;
}

struct Punkte {
  int anzahl = 0;
  long sx = 0, sy = 0;
  int X() const { return anzahl ? int(sx / anzahl) : -1; }
  int Y() const { return anzahl ? int(sy / anzahl) : -1; }
};

// Where the colours lie in the battle area.
Punkte Lage(const Bild& b, const std::set<uint32_t>& farben) {
  Punkte p;
  for (int y = 0; y < kFeld.hoehe; ++y)
    for (int x = 0; x < kFeld.breite; ++x)
      if (ImFeld(x, y) && farben.count(b.at(x, y))) ++p.anzahl, p.sx += x, p.sy += y;
  return p;
}

// Pixels of the battle area that pass the test.
template <typename Test>
int Zaehle(const Bild& b, Test test) {
  int n = 0;
  for (int y = 0; y < kFeld.hoehe; ++y)
    for (int x = 0; x < kFeld.breite; ++x)
      if (ImFeld(x, y) && test(b.at(x, y))) ++n;
  return n;
}

int Rotwert(uint32_t p) { return int(p >> 16 & 0xFF); }
int Gruenwert(uint32_t p) { return int(p >> 8 & 0xFF); }
int Blauwert(uint32_t p) { return int(p & 0xFF); }

// A cannon ball's iron: nearly black (the sea, the land and the ships are
// lighter).
bool Eisen(uint32_t p) { return std::max({Rotwert(p), Gruenwert(p), Blauwert(p)}) <= 16; }

// Flames: orange to yellow, neither the gold of a flag (no blue at all) nor
// the sails' canvas (much blue).
bool Flamme(uint32_t p) { return Rotwert(p) >= 180 && Gruenwert(p) >= 100 && Gruenwert(p) <= 220 && Blauwert(p) >= 20 && Blauwert(p) <= 110; }

class Seeschlacht : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() { Lauf("seeschlacht", "tests/battle/schlachtlauf", Skript(), "", 10); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Ansichtslauf::SetUp());
    anfang = bildpruefung::Lies(demo / "anfang.png");
    ASSERT_FALSE(anfang.leer());
    flecken = Flecken(anfang);
    for (int p : kSpielerschiffe) spieler.push_back(SchiffBei(flecken, p));
    for (int p : kFeindschiffe) feinde.push_back(SchiffBei(flecken, p));
    for (const Fleck* f : spieler) ASSERT_NE(f, nullptr) << "a ship of the player at its start";
    for (const Fleck* f : feinde) ASSERT_NE(f, nullptr) << "an enemy ship at its start";
  }

  // The colours of the flagship that no other ship shows: its flags.
  std::set<uint32_t> Flaggschifffarben() const {
    std::vector<const Fleck*> andere(spieler.begin() + 1, spieler.end());
    andere.insert(andere.end(), feinde.begin(), feinde.end());
    const std::set<uint32_t> sonst = Farben(andere);
    std::set<uint32_t> eigene;
    for (const auto& [farbe, n] : spieler[0]->farben)
      if (!sonst.count(farbe)) eigene.insert(farbe);
    return eigene;
  }

  Bild anfang;
  std::vector<Fleck> flecken;
  std::vector<const Fleck*> spieler, feinde;
};

// At a quarter of the map units a ship is still a shape of hull and sails,
// not a few dots.
TEST_F(Seeschlacht, JedesSchiffIstAufDerGesamtkarteZuErkennen) {
  std::vector<const Fleck*> alle = spieler;
  alle.insert(alle.end(), feinde.begin(), feinde.end());
  for (const Fleck* f : alle) {
    EXPECT_GE(std::max(f->Breite(), f->Hoehe()), 20) << "ship at " << f->MitteX() << "," << f->MitteY();
    EXPECT_GE(f->Pixel(), 60) << "ship at " << f->MitteX() << "," << f->MitteY();
  }
}

// Each ship carries its fleet's flag colours, which the other fleet's ships
// do not show.
TEST_F(Seeschlacht, DieFlottenZeigenVerschiedeneFlaggen) {
  const std::set<uint32_t> spielerfarben = Farben(spieler), feindfarben = Farben(feinde);
  for (const Fleck* f : spieler) EXPECT_GE(EigeneFarbpunkte(*f, feindfarben), 10) << "player's ship at " << f->MitteX();
  for (const Fleck* f : feinde) EXPECT_GE(EigeneFarbpunkte(*f, spielerfarben), 10) << "enemy ship at " << f->MitteX();
  EXPECT_FALSE(Flaggschifffarben().empty()) << "the flagship's flags stand out from the other ships'";
}

// Zoomed in, the view starts on the flagship; while it sails on, the map
// scrolls with it and it stays near the middle of the screen, although it
// covers more water than the screen's margin leaves.
TEST_F(Seeschlacht, DieAnsichtFolgtDemFlaggschiff) {
  const std::set<uint32_t> flagge = Flaggschifffarben();
  ASSERT_FALSE(flagge.empty());
  const Bild vorher = bildpruefung::Lies(demo / "vorher.png"), nachher = bildpruefung::Lies(demo / "nachher.png");
  ASSERT_FALSE(vorher.leer() || nachher.leer());
  const Punkte a = Lage(vorher, flagge), b = Lage(nachher, flagge);
  ASSERT_GT(a.anzahl, 0);
  ASSERT_GT(b.anzahl, 0);
  // Map units sailed (a pixel of the whole map is four), well beyond the
  // room the close view leaves it below.
  const int wegX = 4 * std::abs(b.X() - a.X()), wegY = 4 * std::abs(b.Y() - a.Y());
  EXPECT_GT(std::max(wegX - 160, wegY - 80), 100) << "the flagship sails on";
  for (int i = 0; i < kNahbilder; ++i) {
    const Bild nah = bildpruefung::Lies(demo / Nahbild(i));
    ASSERT_FALSE(nah.leer()) << Nahbild(i);
    const Punkte p = Lage(nah, flagge);
    ASSERT_GT(p.anzahl, 50) << Nahbild(i);
    // The view scrolls once the flagship comes within 230 pixels of an
    // edge: it stays within 90 and 10 pixels of the middle, give or take
    // where its flags lie on it (and how far it sails in the first frame).
    const int spielraum = i == 0 ? 40 : 70;
    EXPECT_LE(std::abs(p.X() - 320), 90 + spielraum) << Nahbild(i);
    EXPECT_LE(std::abs(p.Y() - 240), 10 + spielraum) << Nahbild(i);
  }
}

// While the fleets fight, the cannon balls fly where the close view shows
// them, and a ship a ball has set on fire burns visibly even on the whole
// map.
TEST_F(Seeschlacht, KugelnUndFeuerSindZuSehen) {
  int kugeln = 0, feuer = 0;
  for (int i = 0; i < kNahbilder + kSchlussbilder; ++i) {
    const bool nah = i < kNahbilder;
    const std::string name = nah ? Nahbild(i) : Schlussbild(i - kNahbilder);
    const Bild b = bildpruefung::Lies(demo / name);
    ASSERT_FALSE(b.leer()) << name;
    if (nah) kugeln = std::max(kugeln, Zaehle(b, Eisen));
    feuer = std::max(feuer, Zaehle(b, Flamme));
  }
  EXPECT_GE(kugeln, 20) << "a salvo in flight";
  EXPECT_GE(feuer, 15) << "a burning ship";
}

// The sail setting's line (white, bottom row 470 from x 30) stands whole on
// the sails button's plate: inside the box round its ink only the ink and
// one ground colour show, before and after the sails were set (with the
// pointer away from the panel). The panel begins at x 31, so the line's
// first column may hang over the sea; the course lines end above row 450.
TEST_F(Seeschlacht, DieSegelstellungStehtGanzAufIhremKnopf) {
  for (const std::string& name : {std::string("anfang.png"), Schlussbild(0)}) {
    const Bild b = bildpruefung::Lies(demo / name);
    ASSERT_FALSE(b.leer()) << name;
    int links = 640, rechts = -1, oben = 480, unten = -1;
    for (int y = 450; y < 480; ++y) {
      for (int x = 31; x < 200; ++x) {
        if ((b.at(x, y) & 0xFFFFFF) != 0xFFFFFF) continue;
        links = std::min(links, x), rechts = std::max(rechts, x), oben = std::min(oben, y), unten = std::max(unten, y);
      }
    }
    ASSERT_GT(rechts - links, 40) << name << ": no sail setting";
    std::set<uint32_t> farben;
    for (int y = oben; y <= unten; ++y)
      for (int x = links; x <= rechts; ++x) farben.insert(b.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(farben.size(), 2u) << name << ": the line runs over more than its plate";
  }
}

}  // namespace
