#include "town/kirche.h"

#include "engine/graphics/font.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/panels/spende.h"

namespace {

constexpr int Opferstock = 1;

// The church and the anteroom draw their tips into the page, at least 10
// pixels from the left and ending 10 before the right edge of their 640
// pixels, below the top edge.
void RaumTippOrt(const Klickflaeche& f, int breite, int* x, int* y) {
  // Departs: the church's tips end before 640, not 1088, so that none runs off its 640-pixel picture.
  *x = OrtsTipX(f.X, breite);
  *y = f.Y < FontHoehe() ? FontHoehe() + 2 : f.Y;
}

void KirchenTipps(Ortsbildschirm& o) {
  for (int i = 0; i < KirchenFlaechen; ++i) KopiereFeld(o.Tipps[i], Tipplaenge, Texttabelle.Lauf.Kirche_KL[i]);
}

void VorraumTipps(Ortsbildschirm& o) {
  for (int i = 0; i < VorraumFlaechen; ++i) KopiereFeld(o.Tipps[i], Tipplaenge, Texttabelle.Lauf.Vorraum_KL[i]);
}

// A town whose land has no church has no church picture: nothing to show.
void KircheVorbereiten(Ortsbildschirm& o) {
  const int32_t land = Stadt[o.Stadt].Land;
  if (land < 1 || land > 6) o.Ende = true;
}

int LadeKirche(int stadt) {
  LadeKirchenbild(stadt);
  return Kirchenvariante(AktuellerBildschirm.Bildname);
}

Klickflaeche* KirchenTabelle(int variante) { return variante >= 0 && variante < 3 ? KirchenKlickflaechen[variante] : nullptr; }

void KirchenKlick(Ortsbildschirm& o, int eintrag) {
  if (eintrag != Opferstock) return;
  EntferneOrtstipp(o);
  ZeigeSpendenDialog(o.Stadt, AktuellerSpieler);
  WarteMausLos();
}

int LadeVorraum(int) {
  LadeSzene(OrtVorraumbild);
  return 0;
}

Klickflaeche* VorraumTabelle(int) { return VorraumKlickflaechen; }

}  // namespace

int Kirchenvariante(const char* bildname) {
  if (GleicherName(bildname, "KIRCHEA.PIZ")) return 0;
  if (GleicherName(bildname, "KIRCHEK.PIZ")) return 1;
  if (GleicherName(bildname, "KIRCHE.PIZ")) return 2;
  return -1;
}

void ZeigeKirche(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Ortsbildschirm o;
  o.Ortscode = OrtKirche;
  o.Stadt = stadt;
  o.Anzahl = KirchenFlaechen;
  o.Tippweise = Tippart::Direkt;
  o.TippOrt = RaumTippOrt;
  o.Vorbereiten = KircheVorbereiten;
  o.Tipptexte = KirchenTipps;
  o.Laden = LadeKirche;
  o.Tabelle = KirchenTabelle;
  o.Klick = KirchenKlick;
  Ortsschleife(o);
}

void ZeigeVorraum(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Ortsbildschirm o;
  o.Ortscode = OrtVorraum;
  o.Stadt = stadt;
  o.Anzahl = VorraumFlaechen;
  o.Tippweise = Tippart::Direkt;
  o.TippOrt = RaumTippOrt;
  o.Tipptexte = VorraumTipps;
  o.Laden = LadeVorraum;
  o.Tabelle = VorraumTabelle;
  Ortsschleife(o);
}
