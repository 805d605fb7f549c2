// The storm as the player sees it.
#include "oberflaeche/sturmbild.h"

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "regeln/ereignisse.h"
#include "oberflaeche/klang.h"
#include "oberflaeche/menuezeilen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

namespace {

constexpr int Dunkel = -50;
// Palette offsets of one flash, one triple per step: up from -20 to the peak of 20, 20, 25, then
// down to -30.
constexpr int Blitz[10][3] = {{-20, -20, -20}, {-10, -10, -10}, {0, 0, 0},       {10, 10, 12},    {20, 20, 25},
                              {10, 10, 12},    {0, 0, 0},       {-10, -10, -10}, {-20, -20, -20}, {-30, -30, -30}};

bool Geklickt() { return MausAbfrage() != 0; }

void Blitzschlag() {
  for (const auto& t : Blitz) {
    ToenePalettenbereich(2, 250, t[0], t[1], t[2]);
    WarteBild(1);
  }
}

// The lightning; true when a click ended it.
bool Gewitter(int staerke) {
  // Strength 5 gives 15 rounds. The click is read at the end of a round, so a flash under way
  // plays out.
  for (int i = 0; i < staerke + 10; ++i) {
    if (Zufall(100) < 15) Blitzschlag();
    WarteBild(10);
    if (Geklickt()) return true;
  }
  return false;
}

// Runs from -50 to -5 in ten steps and never reaches 0; ZeigeSturm sets that itself, which also
// covers a click during the lightning or the brightening.
void Aufhellen() {
  for (int d = Dunkel; d < 0; d += 5) {
    DimmePalette(d);
    WarteBild(2);
    if (Geklickt()) break;
  }
}

}  // namespace

void ZeichneSturmwappen(int spieler) {
  const int wappen = Spieler[spieler].Wappen;
  if (wappen >= 0 && wappen < 4 && Wappenbrushes != nullptr) DrawBrush(Wappenbrushes, wappen, 15, 20);
}

void ZeigeSturm(int spieler, int staerke) {
  WarteBild(70);
  FuelleRechteck(0, 0, 640, 480, 0);
  SchmuAus();
  Animationstext = "00:00:00_255,255,255_ _ __";
  SpieleAnimation("t03.anm");
  Animationstext = nullptr;
  LadeSzene(OrtSturm);
  MausAus();
  ZeichneSturmwappen(spieler);
  DimmePalette(Dunkel);
  if (!Gewitter(staerke)) Aufhellen();
  DimmePalette(0);
  // Message numbers are 11 ahead of the table, so 11 picks entry 0.
  const int nachricht = SturmNachricht(staerke);
  ZeigeTextBlock(Spieler[spieler].Name, Nachricht[nachricht - 11]);
  // Without this wait, the click that cut the storm short could also dismiss the message.
  WarteMausLos();
  WarteAufKlick();
  LadeSzene(OrtSchiffAufSee);
  MausAus();
}
