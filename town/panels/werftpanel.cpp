#include "town/panels/werftpanel.h"

#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/seitenschrift.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

constexpr int TippY = 265;

}  // namespace

int WerftZeile(int k) { return Werfttextfeld.Y + k * FontHoehe(); }

int WerftZeileTief(int k) { return WerftZeile(k) + (k >= 3 ? 4 : 0); }

void SchreibeWerftZeile(int y, int x, int breite, const char* text) { SeitenText(y, x, breite, text); }

void SchreibeWerftZeileTief(int k, int x, int breite, const char* text) {
  SchreibeWerftZeile(WerftZeileTief(k), x, breite, text);
}

void NeuesWerftPanel() {
  NeuesBild();
  SetzeHauptschrift(0);
}

void SchreibeWerftGeld(int spieler) {
  char text[120];
  std::snprintf(text, sizeof text, "%s: %d %s", WG(12), Spieler[spieler].Geld, Texttabelle.Lauf.Pfund);
  SetzeHauptschrift(0);
  SchreibeWerftZeileTief(1, WerftLinks, 480, text);
}

void ZeichneWerftSchiff(int typ) {
  if (Werftschiffe == nullptr || typ < 0 || typ > 7) return;
  MausAus();
  ZeichneAmOrt(Werftschiffe, typ);
  MausAn();
}

bool WerftKnopf(const Klickflaeche& knopf, int tasten) { return tasten == 1 && MausUeber(knopf); }

void PruefeWerfttipp(Werfttipp& t, const char* text) {
  const bool drin = MausUeber(Werftauftragsknopf);
  if (drin && !t.Gezeigt) {
    const int farbe = HoleFarbe();
    t.Breite = TextBreite(text);
    MausAus();
    SetzeFarbe(5);
    SchreibeZeileUmrandet(TippY, Werftauftragsknopf.X - t.Breite, t.Breite + 2, text, 0, 0, 0);
    MausAn();
    SetzeFarbe(farbe);
    t.Gezeigt = true;
  } else if (!drin && t.Gezeigt) {
    LoescheWerfttipp(t);
  }
}

void LoescheWerfttipp(Werfttipp& t) {
  if (!t.Gezeigt) return;
  MausAus();
  // Departs: a row below the line and a column either side are put back too, as the outline reaches there and would stay on the yard picture.
  SchreibeZeile(TippY, Werftauftragsknopf.X - t.Breite - 1, t.Breite + 3, " ", 0, 1);
  SchreibeZeile(TippY + 1, Werftauftragsknopf.X - t.Breite - 1, t.Breite + 3, " ", 0, 1);
  MausAn();
  t.Gezeigt = false;
}
