#include "town/gefaengnis.h"

#include "engine/graphics/schmuck.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

// The tip stands at the spot's x and half its height; drawn by hand, that is
// its shadow's place and the tip goes one pixel right of and below it.
void KerkerTippOrt(const Klickflaeche& f, int, int* x, int* y) {
  const int schatten = SzenenSchmuGeladen == 1 ? 0 : 1;
  *x = f.X + schatten;
  *y = f.Y + f.Hoehe / 2 + schatten;
}

namespace {

constexpr int Wache = 1;

Klickflaeche* KerkerTabelle(int variante) { return KerkerKlickflaechen[variante == 1 ? 1 : 0]; }

void KerkerTipps(Ortsbildschirm& o) {
  for (int i = 0; i < 2; ++i) KopiereFeld(o.Tipps[i], Tipplaenge, Texttabelle.Lauf.Kerker[i]);
}

// Talking to the guard may start a quest.
void KerkerKlick(Ortsbildschirm& o, int eintrag) {
  if (eintrag == Wache) PruefeOrtsende(o);
}

}  // namespace

void ZeigeKerker(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  LoescheTextfelder();
  Ortsbildschirm o;
  o.Ortscode = OrtKerker;
  o.Stadt = stadt;
  o.Anzahl = 2;
  o.TippOrt = KerkerTippOrt;
  o.Tipptexte = KerkerTipps;
  o.Laden = LadeKerkerSzene;
  o.Tabelle = KerkerTabelle;
  o.Klick = KerkerKlick;
  o.HaltenNachLaden = true;
  Ortsschleife(o);
  if (QuestZustand.Ortswechsel == 0) QuestZustand.Ortscode = OrtStadtansicht;
  LoescheTextfelder();
}
