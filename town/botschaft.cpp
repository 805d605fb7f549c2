/*
 * Runs the embassy screen by handing a set of callbacks to the shared place loop, and the notice
 * page that opens from one of its click areas. The page gathers the player's current tasks as a
 * list of plan indices, draws a window of ten rows over it and polls the mouse until a row is
 * picked or the right button is pressed. A picked row is only recorded in QuestZustand, for code
 * outside the page to act on.
 */
#include "town/botschaft.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "regeln/kredite.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/quest.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "oberflaeche/seitenschrift.h"

namespace {

constexpr int Flaechen = 6;
constexpr int Aushang = 1;
constexpr int Plaetze = 10;

// The table holds two blocks of six areas one after the other: variant 1 starts at entry 6, any
// other value at entry 0.
Klickflaeche* BotschaftTabelle(int variante) { return GesandtschaftKlickflaechen + (variante == 1 ? Flaechen : 0); }

void BotschaftTipps(Ortsbildschirm& o) {
  for (int i = 0; i < Flaechen; ++i) KopiereFeld(o.Tipps[i], Tipplaenge, Texttabelle.Lauf.Gesandtschaft_KL[i]);
}

void BotschaftTippOrt(const Klickflaeche& f, int breite, int* x, int* y) {
  *x = OrtsTipX(f.X, breite);
  *y = TipYUnterRand(f.Y, FontHoehe());
}

// London's notice board never opens.
void BotschaftVorbereiten(Ortsbildschirm& o) {
  // Entry 7 is the notice board in the second block; the flag lies in the global table and is not
  // set back here.
  if (o.Stadt == London) GesandtschaftKlickflaechen[Flaechen + Aushang].Aktiv = 0;
}

int LadeBotschaft(int stadt) {
  const int satz = LadeGesandtschaftSzene(stadt);
  WarteMausLos();
  return satz;
}

void BotschaftKlick(Ortsbildschirm& o, int eintrag) {
  if (eintrag != Aushang) return;
  EntferneOrtstipp(o);
  ZeigeAushang(AktuellerSpieler, o.Stadt);
}

// ------------------------------------------------------ the notice page

struct Aushangseite {
  // Indices into the player's task plan, not the tasks themselves; only the first Anzahl may be
  // read.
  int8_t Liste[Aushangplaetze];
  int Anzahl = 0;
  int Erster = 0;
  int H = 0;
};

// The y of a row is its bottom line: with H = 15, row 0 lies at 170 and its click area covers 156
// to 170.
int Platzzeile(const Aushangseite& a, int i) { return 80 + (6 + i) * a.H; }

void ZeichnePlaetze(const Aushangseite& a, int spieler) {
  MausAus();
  // The two scroll boxes; ZeigeAushang tests the same rectangles, so both places must change
  // together.
  ZeichneRahmen(580, 80 + 6 * a.H, 20, 20, 1, 0);
  ZeichneRahmen(580, 80 + 14 * a.H, 20, 20, 1, 0);
  MausAn();
  SetzeFarbe(0);
  for (int i = 0; i < Plaetze; ++i) {
    const int y = Platzzeile(a, i);
    const int k = a.Erster + i;
    // Rows past the end are drawn too, as dotted lines: 3 notices leave 7 of them.
    if (k >= a.Anzahl) {
      SeitenText(y, 60, 520, " ");
      SeitenText(y, 160, 420, "...............................");
      continue;
    }
    const Aufgabe& e = Aufgabenplan[spieler].Eintrag[a.Liste[k]];
    const AufgabenartSatz& art = Aufgabenart[e.Art];
    char datum[40] = " ";
    // Months count from 0, so 1 is added for display.
    if (art.DatumAnzeigen == 1) std::snprintf(datum, sizeof datum, "%d. %d. %d", e.Tag, e.Monat + 1, e.Jahr);
    SeitenText(y, 60, 520, datum);
    char beschreibung[51];
    // The precision stops the read after 50 characters, which with the terminator just fill the
    // buffer.
    std::snprintf(beschreibung, sizeof beschreibung, "%.*s", 50, art.Beschreibung);
    SeitenText(y, 160, 420, beschreibung);
  }
}

void ZeichneAushang(Aushangseite& a, int spieler, int stadt) {
  LadeSzene(OrtAushang);
  SetzeFarbe(0);
  SetzeFont(Grundschrift);
  char text[200];
  SeitenText(80, 60, 520, WG(144), 1);
  SeitenText(80 + a.H, 60, 520, WG(145), 1);
  std::snprintf(text, sizeof text, "- %s -", Spieler[spieler].Name);
  SeitenText(80 + 2 * a.H, 60, 520, text, 1);
  std::snprintf(text, sizeof text, "%s %s", WG(146), Stadt[stadt].Name);
  SeitenText(80 + 3 * a.H, 60, 520, text, 1);
  // Scrolling redraws the rows alone and sets no font, so this one must stay current while the
  // page is open.
  SetzeFont(Zweitschrift);
  ZeichnePlaetze(a, spieler);
}

bool Geklickt(int x, int y, int breite, int hoehe) { return MausImRechteck(x, y, breite, hoehe) == 1; }

}  // namespace

// Returns the number of notices; on a bad index or a city whose title the player does not hold it
// returns 0 and leaves the list unwritten.
int SammleAushang(int spieler, int stadt, int8_t liste[Aushangplaetze]) {
  if (spieler < 0 || spieler >= AnzahlMenschensitze || stadt < 0 || stadt >= AnzahlStaedte) return 0;
  const StadtSatz& s = Stadt[stadt];
  if (s.Titelmarke != 1 || s.Titelspieler != spieler) return 0;
  int anzahl = 0;
  for (int j = 0; j < AufgabenJePlan && anzahl < Aushangplaetze; ++j) {
    const Aufgabe& e = Aufgabenplan[spieler].Eintrag[j];
    if (e.Zustand != 0 || e.Art < 0 || e.Art >= AnzahlAufgabenarten) continue;
    const int32_t tage = TageZwischen(SpielDatum.Tag, SpielDatum.Monat, SpielDatum.Jahr, e.Tag, e.Monat, e.Jahr);
    // With an announcement span of 30 and a stay of 10, day differences from -10 to 29 are listed.
    if (tage < e.Ankuendigungsraum && tage >= -Aufgabenart[e.Art].Belassenszeitraum) {
      liste[anzahl++] = static_cast<int8_t>(j);
    }
  }
  for (int k = anzahl; k < Aushangplaetze; ++k) liste[k] = -1;
  return anzahl;
}

void ZeigeAushang(int spieler, int stadt) {
  if (spieler < 0 || spieler >= AnzahlMenschensitze || stadt < 0 || stadt >= AnzahlStaedte) return;
  Font* schrift = HoleFont();
  const int farbe = HoleFarbe();
  Aushangseite a;
  // The line step of the page is the font's on entry, before the standard
  // font is made current.
  a.H = FontHoehe() + 3;
  a.Anzahl = SammleAushang(spieler, stadt, a.Liste);
  WarteMausLos();
  ZeichneAushang(a, spieler, stadt);
  bool ende = false;
  while (!ende) {
    ZeigeStatusLeiste();
    const int tasten = MausAbfrage();
    // The right button leaves without a choice, even with the left one held as well.
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    for (int i = 0; i < Plaetze && !ende; ++i) {
      const int k = a.Erster + i;
      if (k >= a.Anzahl || !Geklickt(60, Platzzeile(a, i) - a.H + 1, 520, a.H)) continue;
      SetzeFarbe(0);
      QuestZustand.Aufgabenwahl = 1;
      // The plan index is stored, not the row, so the choice does not depend on scrolling.
      QuestZustand.Aufgabenindex = a.Liste[k];
      QuestZustand.Ortscode = OrtStadtansicht;
      QuestZustand.Ortswechsel = 1;
      ende = true;
    }
    // With 12 notices the first row shown runs from 0 to 2, as 2 + 10 is no longer below 12.
    const bool runter = Geklickt(580, 80 + 14 * a.H, 20, 20) && a.Erster + Plaetze < a.Anzahl;
    const bool hoch = Geklickt(580, 80 + 6 * a.H, 20, 20) && a.Erster > 0;
    if (!ende && (runter || hoch)) {
      a.Erster += runter ? 1 : -1;
      ZeichnePlaetze(a, spieler);
      WarteMausLos();
    }
  }
  SetzeFont(Grundschrift);
  // The page has drawn over the embassy, so its scene is loaded again unless the event check
  // returns 1.
  if (PruefeOrtsereignisse(stadt, spieler) != 1) LadeGesandtschaftSzene(stadt);
  WarteMausLos();
  SetzeFarbe(farbe);
  SetzeFont(schrift);
}

void ZeigeGesandtschaft(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  WarteMausLos();
  Ortsbildschirm o;
  o.Ortscode = OrtGesandtschaft;
  o.Stadt = stadt;
  o.Anzahl = Flaechen;
  o.TippOrt = BotschaftTippOrt;
  o.Vorbereiten = BotschaftVorbereiten;
  o.Tipptexte = BotschaftTipps;
  o.Laden = LadeBotschaft;
  o.Tabelle = BotschaftTabelle;
  o.Klick = BotschaftKlick;
  o.TastenNochmals = true;
  Ortsschleife(o);
  LoescheTextfelder();
}
