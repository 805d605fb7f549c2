// A tour of the demo installation in English as a new player makes it: a
// merchant sails from London to every other town; in each town view the
// pointer rests on every building in sight, then he enters every place the
// town's buildings open and rests the pointer on its hot spots, and reads
// the town information in the town hall. Each building answers with its
// tool-tip, every place opens and shows tool-tips of its own, no tool-tip
// is cut at the screen's edges, the town information's lines stand on the
// plain board, and London's new-build order shows each of its types once.
// The screenshots stay in tests/ansicht/bilder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ansichtslauf.h"
#include "bildpruefung.h"
#include "spiellauf.h"
#include "town/haendler.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/raumflaechen.h"
#include "town/panels/werftneubau.h"
#include "town/panels/werftpanel.h"
#include "town/stadtansicht.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;
using bildpruefung::Bild;

constexpr uint32_t Tippfarbe = 0xFFDF71;  // text colour 5
// The voyage's order from London.
constexpr int Route[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The view the turn in port opens on: centred on the cabin.
int Scroll(int t) { return std::clamp(int(Stadtklickflaechen[t][KlickKajuete].X) - 320, 0, 1600); }

struct Halt {
  int Stadt, Spot, X, Y;
};

// The buildings whose middle stands in the view, clear of its edges.
std::vector<Halt> Gebaeude(int t) {
  std::vector<Halt> h;
  const int s = Scroll(t);
  for (int k = 1; k < StadtKlickflaechenJeStadt; ++k) {
    const Klickflaeche& f = Stadtklickflaechen[t][k];
    const int x = f.X + f.Breite / 2, y = f.Y + f.Hoehe / 2;
    if (f.Aktiv == 1 && k != KlickLager && x >= s + 20 && x <= s + 560 && y >= 30 && y <= 450) h.push_back({t, k, x, y});
  }
  return h;
}

bool InEinemSpot(int t, int x, int y) {
  for (const Klickflaeche& f : Stadtklickflaechen[t]) {
    if (PunktInFlaecheMitRand(f, x, y)) return true;
  }
  return false;
}

// A resting place of the pointer in the sky, outside every building.
std::pair<int, int> Ruhe(int t) {
  const int s = Scroll(t);
  for (int x = s + 320; x < s + 620; x += 20) {
    if (!InEinemSpot(t, x, 12)) return {x, 12};
  }
  return {s + 320, 470};
}

std::string Name(const Halt& h) { return "tipp_" + std::to_string(h.Stadt) + "_" + std::to_string(h.Spot) + ".png"; }
std::string Stadtfoto(int t) { return "stadt_" + std::to_string(t) + ".png"; }

std::string Besuch(int t) {
  const auto [rx, ry] = Ruhe(t);
  std::string s = "move " + std::to_string(rx) + " " + std::to_string(ry) + "\n" + Warte(600) + Foto(Stadtfoto(t));
  for (const Halt& h : Gebaeude(t)) {
    s += "move " + std::to_string(h.X) + " " + std::to_string(h.Y) + "\n" + Warte(500) + Foto(Name(h));
    s += "move " + std::to_string(rx) + " " + std::to_string(ry) + "\n" + Warte(500);
  }
  return s;
}

// The places a building of the town opens: all but the cabin, which is the
// same everywhere, and the warehouse, which the merchant does not own.
std::vector<int> OrteAm(int t) {
  std::vector<int> o;
  for (int k = 1; k < StadtKlickflaechenJeStadt; ++k) {
    if (Stadtklickflaechen[t][k].Aktiv == 1 && k != KlickLager) o.push_back(k);
  }
  return o;
}

struct Raum {
  const Klickflaeche* Flaechen;
  int Anzahl;
};

// The hot spots of the room a place shows in the town: Algier has rooms of
// its own, London its embassy, the taverns come in three sizes, the traders'
// shops alternate; the church's room follows the town's land, so every
// church spot is tried.
std::vector<Raum> Raeume(int t, int k) {
  switch (k) {
    case KlickWerft: return {{WerftKlickflaechen[t == Algier], WerftFlaechen}};
    case KlickKerker: return {{KerkerKlickflaechen[t == Algier], KerkerFlaechen}};
    case KlickLaden: return {{HaendlerKlickflaechen[t == Algier ? 3 : t % 2 == 0 ? 1 : 0], HaendlerFlaechen}};
    case KlickThronsaal: return {{VorraumKlickflaechen, VorraumFlaechen}};
    case KlickTaverne:
      return {{TavernenKlickflaechen[t >= 7 && t <= 10 ? 2 : t == Algier ? 1 : 0], TavernenFlaechen}};
    case KlickRathaus: return {{RathausKlickflaechen[t == Algier], RathausFlaechen}};
    case KlickGesandtschaft: return {{GesandtschaftKlickflaechen + (t == London ? 6 : 0), 6}};
    case KlickKirche:
      return {{KirchenKlickflaechen[0], KirchenFlaechen}, {KirchenKlickflaechen[1], KirchenFlaechen},
              {KirchenKlickflaechen[2], KirchenFlaechen}};
    default: return {{Kontorklickflaechen, 3}};
  }
}

// The middles of the room's active spots.
std::vector<std::pair<int, int>> Raumspots(int t, int k) {
  std::vector<std::pair<int, int>> p;
  for (const Raum& r : Raeume(t, k)) {
    for (int i = 0; i < r.Anzahl; ++i) {
      const Klickflaeche& f = r.Flaechen[i];
      if (f.Aktiv == 1) p.push_back({f.X + f.Breite / 2, f.Y + f.Hoehe / 2});
    }
  }
  return p;
}

std::string Ortsfoto(int t, int k) { return "ort_" + std::to_string(t) + "_" + std::to_string(k) + ".png"; }
std::string Spotfoto(int t, int k, size_t i) {
  return "ort_" + std::to_string(t) + "_" + std::to_string(k) + "_" + std::to_string(i) + ".png";
}

std::string Stadtinfofoto(int t) { return "stadtinfo_" + std::to_string(t) + ".png"; }

// The town hall's spot of the town information; its page waits for a click.
constexpr int RathausStadtinfo = 2;
// The yard's spot of a new build; the game begins in 1558.
constexpr int WerftNeubau = 0;
constexpr int Startjahr = 1558;

// The ship types London's yard offers in the first year.
int Bautypen() {
  int n = 0;
  const int erster = NaechsterBautyp(London, -1, Startjahr);
  for (int typ = erster; n == 0 || typ != erster; typ = NaechsterBautyp(London, typ, Startjahr)) ++n;
  return n;
}

std::string Neubaufoto(int i) { return "neubau_" + std::to_string(i) + ".png"; }

// London's order of a new build, paged once round its types and one on.
std::string Neubauseiten() {
  const Klickflaeche& neubau = WerftKlickflaechen[0][WerftNeubau];
  const Klickflaeche& schiff = Werftschiffsknopf;
  const std::string knopf = std::to_string(schiff.X + schiff.Breite / 2) + " " + std::to_string(schiff.Y + schiff.Hoehe / 2);
  // The panel opens with the pointer on its order button: away to the ship
  // button first, where it rests for every page.
  std::string s = Klick(neubau.X + neubau.Breite / 2, neubau.Y + neubau.Hoehe / 2, 2000) + "move " + knopf + "\n" +
                  Warte(500) + Foto(Neubaufoto(0));
  for (int i = 1; i <= Bautypen(); ++i) s += "click left\n" + Warte(1000) + Foto(Neubaufoto(i));
  return s + RechtsKlick(1500);
}

std::string Ortsbesuche(int t) {
  std::string s;
  for (int k : OrteAm(t)) {
    const Klickflaeche& f = Stadtklickflaechen[t][k];
    s += Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, 2000) + Foto(Ortsfoto(t, k));
    const auto spots = Raumspots(t, k);
    for (size_t i = 0; i < spots.size(); ++i) {
      s += "move " + std::to_string(spots[i].first) + " " + std::to_string(spots[i].second) + "\n" + Warte(300) +
           Foto(Spotfoto(t, k, i));
    }
    if (t == London && k == KlickWerft) s += Neubauseiten();
    if (k == KlickRathaus) {
      const Klickflaeche& info = RathausKlickflaechen[t == Algier][RathausStadtinfo];
      s += Klick(info.X + info.Breite / 2, info.Y + info.Hoehe / 2, 2000) + Foto(Stadtinfofoto(t)) + RechtsKlick(1500);
    }
    s += RechtsKlick(1500);
  }
  return s;
}

class Rundgang : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    NeuesSpiel n;
    n.Namen = {"Clara"};
    n.Schiffe = {"Moewe"};
    n.Wappen = {3};
    std::string skript = Startmenue(n) + Warte(8000) + Besuch(London) + Ortsbesuche(London);
    for (int t : Route) skript += Segle(t) + Warte(12000) + Besuch(t) + Ortsbesuche(t);
    Lauf("rundgang", "game/game", skript + Optionen() + OptionBeenden(), "ENG", 1, 1500000);
  }
};

// The columns in which a shot differs from the town's own, away from the
// pointer at (px, py): the tool-tip's ink.
std::pair<int, int> Tintenspalten(const Bild& stadt, const Bild& tipp, int px, int py, int& punkte) {
  int links = 640, rechts = -1;
  punkte = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= px - 2 && x < px + 20 && y >= py - 2 && y < py + 24) continue;
      if (stadt.at(x, y) == tipp.at(x, y)) continue;
      ++punkte;
      links = std::min(links, x);
      rechts = std::max(rechts, x);
    }
  }
  return {links, rechts};
}

void JedesGebaeudeZeigtSeinenTippGanzAufDemSchirm(const std::filesystem::path& demo) {
  int besucht = 0;
  for (int t : {London, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    const Bild stadt = bildpruefung::Lies(demo / Stadtfoto(t));
    ASSERT_FALSE(stadt.leer()) << "town " << t;
    for (const Halt& h : Gebaeude(t)) {
      const Bild tipp = bildpruefung::Lies(demo / Name(h));
      ASSERT_FALSE(tipp.leer()) << Name(h);
      int punkte = 0;
      const auto [links, rechts] = Tintenspalten(stadt, tipp, h.X - Scroll(t), h.Y, punkte);
      EXPECT_GT(punkte, 30) << Name(h) << ": no tool-tip";
      EXPECT_GT(links, 0) << Name(h);
      EXPECT_LT(rechts, 639) << Name(h);
      ++besucht;
    }
  }
  EXPECT_GE(besucht, 20);
}

// Pixels of the colour, and of these the ones on the screen's outermost two
// columns or top row: a text there runs past the screen.
int Tippunkte(const Bild& b, uint32_t farbe, int& amRand) {
  int n = 0;
  amRand = 0;
  for (int y = 0; y < b.frame.height; ++y) {
    for (int x = 0; x < b.frame.width; ++x) {
      if ((b.at(x, y) & 0xFFFFFF) != farbe) continue;
      ++n;
      amRand += x < 2 || x >= b.frame.width - 2 || y == 0;
    }
  }
  return n;
}

// Every place a building opens shows a picture of its own; resting on its
// hot spots shows tool-tips (the embassies and London's anteroom have none
// a new merchant may see), and none runs past the screen's edges.
void JederOrtOeffnetSichUndZeigtSeineTippsGanz(const std::filesystem::path& demo) {
  int orte = 0;
  for (int t : {London, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    const Bild stadt = bildpruefung::Lies(demo / Stadtfoto(t));
    ASSERT_FALSE(stadt.leer()) << "town " << t;
    for (int k : OrteAm(t)) {
      const Bild ort = bildpruefung::Lies(demo / Ortsfoto(t, k));
      ASSERT_FALSE(ort.leer()) << Ortsfoto(t, k);
      EXPECT_GT(bildpruefung::Unterschiede(stadt, ort, {0, 0, 640, 480}), 640 * 480 / 2) << Ortsfoto(t, k);
      int meiste = 0;
      for (size_t i = 0; i < Raumspots(t, k).size(); ++i) {
        const Bild spot = bildpruefung::Lies(demo / Spotfoto(t, k, i));
        ASSERT_FALSE(spot.leer()) << Spotfoto(t, k, i);
        int amRand = 0;
        meiste = std::max(meiste, Tippunkte(spot, Tippfarbe, amRand));
        EXPECT_EQ(amRand, 0) << Spotfoto(t, k, i);
      }
      if (k != KlickGesandtschaft && k != KlickThronsaal) {
        EXPECT_GT(meiste, 20) << Ortsfoto(t, k) << ": no tool-tip";
      }
      ++orte;
    }
  }
  EXPECT_GE(orte, 60);
}

// The rows of the picture that hold pixels of the colour, as bands of
// consecutive rows.
std::vector<std::pair<int, int>> Zeilenbaender(const Bild& b, uint32_t farbe) {
  std::vector<std::pair<int, int>> baender;
  for (int y = 0; y < b.frame.height; ++y) {
    bool tinte = false;
    for (int x = 0; x < b.frame.width && !tinte; ++x) tinte = (b.at(x, y) & 0xFFFFFF) == farbe;
    if (!tinte) continue;
    if (!baender.empty() && baender.back().second == y - 1) {
      baender.back().second = y;
    } else {
      baender.push_back({y, y});
    }
  }
  return baender;
}

// The town information's lines, white with a black outline, stand on the
// plain blackboard: round the ink of each line no other colour shows (no
// frame or picture of the board runs under the text).
void StadtinfoStehtAufFreierTafel(const std::filesystem::path& demo) {
  constexpr uint32_t Weiss = 0xFFFFFF, Schwarz = 0x000000;
  for (int t : {London, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    const Bild info = bildpruefung::Lies(demo / Stadtinfofoto(t));
    ASSERT_FALSE(info.leer()) << Stadtinfofoto(t);
    const uint32_t tafel = bildpruefung::Hauptfarbe(info, {0, 0, 640, 480});
    const auto baender = Zeilenbaender(info, Weiss);
    EXPECT_GE(baender.size(), 6u) << Stadtinfofoto(t);
    for (const auto& [oben, unten] : baender) {
      int links = 640, rechts = -1;
      for (int y = oben; y <= unten; ++y) {
        for (int x = 0; x < 640; ++x) {
          if ((info.at(x, y) & 0xFFFFFF) == Weiss) links = std::min(links, x), rechts = std::max(rechts, x);
        }
      }
      int fremd = 0;
      for (int y = std::max(0, oben - 2); y <= std::min(479, unten + 2); ++y) {
        for (int x = std::max(0, links - 2); x <= std::min(639, rechts + 2); ++x) {
          const uint32_t p = info.at(x, y) & 0xFFFFFF;
          fremd += p != Weiss && p != Schwarz && p != tafel;
        }
      }
      EXPECT_EQ(fremd, 0) << Stadtinfofoto(t) << ": the line in rows " << oben << ".." << unten;
    }
  }
}

// The order of a new build shows each type London's yard builds once: the
// pages differ in the data sheet and the ship until the ship button comes
// back to the first.
void NeubauZeigtJedenTypEinmal(const std::filesystem::path& demo) {
  const int n = Bautypen();
  ASSERT_GE(n, 2);
  std::vector<Bild> seiten;
  for (int i = 0; i <= n; ++i) {
    seiten.push_back(bildpruefung::Lies(demo / Neubaufoto(i)));
    ASSERT_FALSE(seiten.back().leer()) << Neubaufoto(i);
  }
  // The text panel and the ship, left of the pointer on the ship button.
  const bildpruefung::Rechteck blatt{0, 0, 500, 300};
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) EXPECT_GT(bildpruefung::Unterschiede(seiten[i], seiten[j], blatt), 200) << i << " " << j;
  }
  EXPECT_EQ(bildpruefung::Unterschiede(seiten[0], seiten[n], blatt), 0);
}

// One test for the one run: CTest would play the tour again for another.
TEST_F(Rundgang, GebaeudeUndOrteZeigenIhreTippsGanzAufDemSchirm) {
  JedesGebaeudeZeigtSeinenTippGanzAufDemSchirm(demo);
  JederOrtOeffnetSichUndZeigtSeineTippsGanz(demo);
  StadtinfoStehtAufFreierTafel(demo);
  NeubauZeigtJedenTypEinmal(demo);
}

}  // namespace
