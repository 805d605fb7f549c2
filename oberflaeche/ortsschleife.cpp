#include "oberflaeche/ortsschleife.h"

#include <cstdio>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"

namespace {

constexpr int TippFarbe = 5;
constexpr int SchattenFarbe = 0;

bool AlsTextfeld(Tippart art) {
  return art == Tippart::Textfeld || (art == Tippart::NachSchmuck && SzenenSchmuGeladen == 1);
}

void ZeigeTipp(const Ortsbildschirm& o, Tipzustand& t, const Klickflaeche& f, const char* text) {
  t.Textbreite = TextBreite(text);
  if (o.TippOrt != nullptr) {
    o.TippOrt(f, t.Textbreite, &t.X, &t.Y);
  } else {
    t.X = OrtsTipX(f.X, t.Textbreite);
    t.Y = f.Y;
  }
  t.Text = text;
  t.Textfeld = AlsTextfeld(o.Tippweise);
  MausAus();
  if (t.Textfeld) {
    SetzeFarbe(TippFarbe);
    SetzeTextfeld(t.Y, t.X, t.Textbreite + 2, text, 0, SchattenFarbe);
  } else {
    SetzeFarbe(SchattenFarbe);
    SchreibeZeile(t.Y - 1, t.X - 1, t.Textbreite + 2, text, 0, 1);
    SetzeFarbe(TippFarbe);
    SchreibeZeile(t.Y, t.X, t.Textbreite + 2, text, 0, 0);
  }
  MausAn();
  t.Sichtbar = true;
}

void LoescheTipp(Tipzustand& t) {
  MausAus();
  if (t.Textfeld) {
    SetzeTextfeld(t.Y, t.X, t.Textbreite + 2, t.Text, -1, SchattenFarbe);
  } else {
    SchreibeZeile(t.Y - 1, t.X - 5, t.Textbreite + 4, " ", 0, 1);
    SchreibeZeile(t.Y, t.X, t.Textbreite + 4, " ", 0, 1);
  }
  MausAn();
  t.Sichtbar = false;
}

}  // namespace

int OrtsTipX(int x, int textbreite) { return TipXBis(x, textbreite, 640); }

int TipXBis(int x, int textbreite, int bildbreite) {
  if (x < 10) x = 10;
  if (x + textbreite > bildbreite) x = bildbreite - 10 - textbreite;
  return x;
}

int TipYUnterRand(int y, int fonthoehe) { return y - fonthoehe < 0 ? fonthoehe + 2 : y; }

void WarteMausLos() {
  while (MausAbfrage() != 0) {
  }
}

void NimmOrtscode(int32_t ortscode) {
  if (QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == ortscode) QuestZustand.Ortswechsel = 0;
  if (QuestZustand.Ortswechsel == 0) QuestZustand.Ortscode = ortscode;
}

void PruefeOrtsende(Ortsbildschirm& o) {
  if (o.Ereignisse && Ortsereignisse(o.Stadt, AktuellerSpieler) == 1) o.Ende = true;
}

int PruefeOrtstipps(Ortsbildschirm& o) {
  Tipzustand& t = o.Tipp;
  int gezeigt = -1;
  for (int i = 0; i < o.Anzahl && o.Flaechen != nullptr; ++i) {
    const Klickflaeche& f = o.Flaechen[i];
    const bool drin = MausUeber(f);
    if (drin && f.Aktiv == 1 && t.Gezeigt[i] == 0 && !t.Sichtbar) {
      ZeigeTipp(o, t, f, o.Tipps[i]);
      t.Gezeigt[i] = 1;
    } else if (!drin && t.Gezeigt[i] == 1) {
      if (t.Sichtbar) LoescheTipp(t);
      t.Gezeigt[i] = 0;
    }
    if (t.Gezeigt[i] == 1) gezeigt = i;
  }
  return gezeigt;
}

void EntferneOrtstipp(Ortsbildschirm& o) {
  if (o.Tipp.Sichtbar) LoescheTipp(o.Tipp);
  for (int8_t& g : o.Tipp.Gezeigt) g = 0;
}

namespace {

// One pass of the loop; false when the right button leaves the screen.
bool Durchgang(Ortsbildschirm& o) {
  if (o.JederDurchgang) PruefeOrtsende(o);
  // One key a pass (and one more for a screen that reads its hot keys
  // again): the status panel takes the screenshot key, the hot keys the
  // others.
  const int taste = HoleTastenCode();
  ZeigeMauskoordinaten(taste);
  ZeigeStatusLeiste(taste);
  const int eintrag = PruefeOrtstipps(o);
  const int tasten = MausAbfrage();
  if (tasten == 1 && eintrag >= 0 && o.Klick != nullptr) o.Klick(o, eintrag);
  if (o.Durchgang != nullptr) o.Durchgang(o);
  if (o.Tastenkuerzel) PruefeTastenkuerzel(taste);
  if (o.Tastenkuerzel && o.TastenNochmals) PruefeTastenkuerzel(HoleTastenCode());
  if (QuestZustand.Ortswechsel == 1) o.Ende = true;
  if ((tasten & 2) != 0 && (o.Rechtsklick == nullptr || o.Rechtsklick(o))) {
    if (o.FrageBeimGehen) PruefeOrtsende(o);
    return false;
  }
  return true;
}

// While a button is still held from the town view: the coordinates, the
// quest triggers and the hot keys, and a pending place ends the screen.
void HalteDurchgaenge(Ortsbildschirm& o) {
  while (!o.Ende && MausAbfrage() != 0) {
    ZeigeMauskoordinaten(0);
    PruefeOrtsende(o);
    PruefeTastenkuerzel(HoleTastenCode());
    if (QuestZustand.Ortswechsel == 1) o.Ende = true;
  }
}

}  // namespace

void Ortsschleife(Ortsbildschirm& o) {
  Ortsbildschirm* const aussen = LaufenderOrt;
  LaufenderOrt = &o;
  NimmOrtscode(o.Ortscode);
  if (o.Vorbereiten != nullptr) o.Vorbereiten(o);
  PruefeOrtsende(o);
  const bool eingangsende = o.Ende;
  if (!o.HaltenNachLaden) WarteMausLos();
  if (!o.Ende || o.DurchgangNachEnde) {
    if (o.Tipptexte != nullptr) o.Tipptexte(o);
    if (o.ZweiteFrage) PruefeOrtsende(o);
    if (!o.Ende && QuestZustand.Ortswechsel == 0 && o.Laden != nullptr) o.Variante = o.Laden(o.Stadt);
    // A forced entry leaves the picture to the pending place, but the hot
    // spots of the screen it returns to must answer all the same.
    if (o.Tabelle != nullptr) o.Flaechen = o.Tabelle(o.Variante);
    if (o.HaltenNachLaden) HalteDurchgaenge(o);
    SetzeFarbe(TippFarbe);
    if (eingangsende) {
      Durchgang(o);
    } else {
      while (!o.Ende && Durchgang(o)) {
      }
    }
  }
  LoescheTextfelder();
  // Departs: the screen returns once the buttons are up, as the right click that left it would reach the town view as a click (the cabin opens, or a player without ships waits ten days in the roads).
  WarteMausLos();
  LaufenderOrt = aussen;
}

int ZeigeMauskoordinaten(int taste) {
  static int letztesX = -1, letztesY = -1;
  if (KoordsAnzeige == 0) return taste;
  const int x = MausX(), y = MausY();
  if (x == letztesX && y == letztesY) return taste;
  letztesX = x;
  letztesY = y;
  Font* schrift = HoleFont();
  const int farbe = HoleFarbe();
  SetzeFont(Kleinschrift);
  const int f = FontHoehe();
  const int links = HoleScrollX();
  char zeilen[2][60];
  std::snprintf(zeilen[0], sizeof zeilen[0], "   SVGA : X %d Y %d", x, y);
  std::snprintf(zeilen[1], sizeof zeilen[1], "   Mauskoor : X %d Y %d", x / 2, static_cast<int>(y / 2.4));
  MausAus();
  for (int i = 0; i < 2; ++i) {
    const int unten = 51 + i * f;
    // Departs: the lines are put back from scroll x + 6, under the text, as from x 6 a scrolled town view keeps every old reading under the new one.
    SchreibeZeile(unten, links + 6, 300, " ", 0, 1);
    SetzeFarbe(0);
    SchreibeZeile(unten, links + 7, 300, zeilen[i], 0, 0);
    SetzeFarbe(farbe);
    SchreibeZeile(unten - 1, links + 6, 300, zeilen[i], 0, 0);
  }
  MausAn();
  SetzeFont(schrift);
  SetzeFarbe(farbe);
  return taste;
}
