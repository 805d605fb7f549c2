#include "oberflaeche/tastenkuerzel.h"

#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/speicherbericht.h"
#include "engine/platform/maus.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/tastatur.h"
#include "welt/schriften.h"

namespace {

// The BIOS keyboard buffer: head and tail offsets from 400h.
constexpr uint32_t BiosKopf = 0x41A;
constexpr uint32_t BiosEnde = 0x41C;

// The place the last hot key forced; 0 once no change it forced is pending.
// Departs: the hot keys remember the place they forced, so that a close can keep what the player finished before his own place change and not before a script's.
int32_t Tastenziel = 0;

bool Lagerraum() {
  const int stadt = AktuelleStadt;
  return stadt >= 0 && stadt < AnzahlStaedte && Spieler[AktuellerSpieler].GesLagerkapazitaet[stadt] > 0;
}

}  // namespace

bool ErzwingeOrtFuerTaste(int taste) {
  if (QuestZustand.Ortswechsel == 1) return false;
  Tastenziel = 0;
  const int32_t ort = QuestZustand.Ortscode;
  int32_t ziel = 0;
  if (taste == Tastentabelle.F1 && ort != OrtLagerbuch && Lagerraum()) ziel = OrtLagerbuch;
  if (taste == Tastentabelle.F2 && ort != OrtHandelsbuch) ziel = OrtHandelsbuch;
  if (taste == Tastentabelle.F3 && Spieler[AktuellerSpieler].AktiveSchiffe > 0 && ort != OrtSeekarte) {
    ziel = OrtSeekarte;
  }
  if (taste == Tastentabelle.F4 && ort != OrtOptionen) ziel = OrtOptionen;
  if (taste == Tastentabelle.F5 && ort != OrtWerft) ziel = OrtWerft;
  if (ziel == 0) return false;
  QuestZustand.Ortswechsel = 1;
  QuestZustand.Ortscode = ziel;
  Tastenziel = ziel;
  return true;
}

bool OrtswechselPerTaste() {
  if (QuestZustand.Ortswechsel != 1) Tastenziel = 0;
  return Tastenziel != 0 && QuestZustand.Ortscode == Tastenziel;
}

int WartendeTaste() {
  host::cli();
  const uint16_t kopf = host::peek16(BiosKopf);
  const uint16_t ende = host::peek16(BiosEnde);
  const int wort = kopf != ende ? host::peek16(0x400u + kopf) : 0;
  host::sti();
  return wort;
}

int HoleTastenCode() { return static_cast<int>((HoleTasteUndStatus() >> 8) & 0xFF); }

int PruefeTastenkuerzel(int taste) {
  if (QuestZustand.Ortswechsel == 1) return taste;
  ErzwingeOrtFuerTaste(taste);
  if (taste == Tastentabelle.F12) ZeigeSpeicherstatus();
  return taste;
}

void ZeigeSpeicherstatus() {
  const int scrollX = HoleScrollX();
  Font* schrift = HoleFont();
  const int farbe = HoleFarbe();
  SetzeFarbe(1);
  SetzeFont(Kleinschrift);
  MausAus();
  SchmuAus();
  // Departs: the view stands at the picture's left edge with the edge scroll at rest while the report shows, as its mouse polls scrolled the town over it.
  const bool randScroll = Seitenzustand.randScroll != 0;
  ScrollAus();
  ScrolleNach(0);
  Brushsatz* fenster = GrabBrush(0, 0, 640, 480);
  ZeigeSpeicherInfo(1);
  DrawBrush(fenster, 0, 0, 0);
  FreeBrush(fenster);
  ScrolleNach(scrollX);
  if (randScroll) ScrollAn(scrollX, 4);
  SetzeFarbe(farbe);
  SetzeFont(schrift);
  SchmuAn();
  MausAn();
  // Departs: the button that closed the report is let go, as it would act as a click on the screen under it.
  WarteMausLos();
}
