#include "game/startmenue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/widgets.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "game/einstellungen.h"
#include "game/menues.h"
#include "game/menuezeilen.h"
#include "game/programm.h"
#include "game/schriften.h"
#include "game/spielende.h"
#include "game/texte.h"
#include "game/welt.h"
#include "town/datum.h"
#include "town/ortsschleife.h"
#include "town/ortstabelle.h"
#include "town/szene.h"
#include "town/textbox.h"

namespace {

constexpr uint8_t Schwarz[3] = {0, 0, 0};
constexpr uint8_t Braun[3] = {195, 156, 116};
constexpr int Ueberschriftfarbe = 89;
constexpr int OrtWappenwahl = 55;
constexpr int32_t Kapitalwahl[3] = {5000, 10000, 25000};

void SetzeTextfarbe(int farbe, const uint8_t rgb[3]) {
  const int index = Farbe(farbe);
  uint8_t acht[3] = {rgb[0], rgb[1], rgb[2]};
  SetzePalette8Bit(acht, static_cast<uint16_t>(index), 1);
  std::memcpy(&Palette[index * 3], acht, 3);
}

void Ueberschrift(const char* text) {
  SetzeFarbe(Ueberschriftfarbe);
  SchreibeZeile(34, 280, 300, text, 0, 1);
}

// Rows of the arms choice: bottom row at r x (font height + 3) + 10.
int Reihe(int r) { return r * (FontHoehe() + 3) + 10; }

void Zentriert(int y, const char* text, int farbe) {
  SetzeFarbe(farbe);
  SchreibeZeile(y, 50, 540, text, 1, 1);
}

void Kopiere(char* ziel, size_t groesse, const char* quelle) { std::snprintf(ziel, groesse, "%s", quelle); }

int LiesAnzahl() {
  const int y = 3 * FontHoehe() + 181;
  for (;;) {
    SetzeFarbe(1);
    SchreibeTextBox(280, 180, 170, 50, WG(308), 1, -1);
    SchreibeTextBox(280, 265, 170, 50, WG(193), 1, -1);
    const char* eingabe = EingabeZeile(nullptr, 355, y, 40, 2, 1, 1, -1);
    const int n = std::atoi(eingabe);
    if (n >= 1 && n <= 4) return n;
    SetzeFarbe(2);
    SchreibeZeile(y, 355, 40, "1-4", 0, 1);
    WarteBild(70);
  }
}

void LiesName(int k) {
  StelleHintergrundHer(280, 150, 340, 240);
  SchreibeTextBox(280, 180, 170, 50, WG(194), 1, -1);
  SchreibeTextBox(280, 265, 170, 50, WG(195 + k), 1, -1);
  char name[sizeof Spieler[k].Name];
  Kopiere(name, sizeof name, Spieler[k].Name);
  Kopiere(Spieler[k].Name, sizeof Spieler[k].Name, EingabeZeile(name, 280, 3 * FontHoehe() + 300, 300, 20, 1, 0, -1));
}

void LiesSchiffsnamen(int anzahl) {
  MenueTexteBlenden(1);
  ZeigeBild(0);
  Ueberschrift("1558 A.D.");
  const int h = FontHoehe() + 3;
  for (int k = 0; k < anzahl; ++k) {
    const int y = 90 + k * 4 * h;
    SetzeFarbe(1);
    SchreibeZeile(y, 280, 300, Spieler[k].Name, 0, 1);
    SchreibeTextBox(280, y + 2, 170, h, WG(309), 1, -1);
    SchreibeTextBox(450, y + 2, 170, h, WG(310), 1, -1);
    Kopiere(Schiffsnamen[k], sizeof Schiffsnamen[k],
            EingabeZeile(Schiffsnamen[k], 280, y + 3 * h, 300, 20, 1, 0, -1));
  }
}

Menuezeile Zeile(const char* text, int x, int y, int breite, int ausrichtung) {
  return Menuezeile{text, x, y, breite, ausrichtung, x, breite};
}

void ZeichneKapitalwahl(int k, int kapital, int typ) {
  char texte[3][40];
  const int h = FontHoehe() + 4;
  for (int i = 0; i < 3; ++i) {
    std::snprintf(texte[i], sizeof texte[i], "%d %s", Kapitalwahl[i], Texttabelle.Lauf.Pfund);
    ZeichneMenuezeile(Zeile(texte[i], 60, 200 + i * h, 200, 0), i == kapital ? 8 : 7, i == kapital ? 0 : -1);
  }
  for (int t = 0; t < AnzahlSchiffstypen; ++t) {
    ZeichneMenuezeile(Zeile(Schiffstypname[t], 330, 200 + t * h, 200, 0), t == typ ? 8 : 7, t == typ ? 0 : -1);
  }
  (void)k;
}

// One player's start capital and ship: clicks on the two columns choose,
// a click on OK stores.
void WaehleKapitalVon(int k) {
  WarteMausLos();
  ZeigeBild(0);
  SetzeFarbe(0);
  SchreibeZeile(40, 60, 520, Spieler[k].Name, 1, 1);
  SchreibeTextBox(60, 60, 520, 80, WG(338), 0, -1);
  int kapital = 0, typ = 0;
  const int h = FontHoehe() + 4;
  ZeichneKapitalwahl(k, kapital, typ);
  ZeichneMenuezeile(Zeile("OK", 60, 400, 100, 0), 7, 8);
  for (;;) {
    if ((MausAbfrage() & MausLinks) != 0) {
      for (int i = 0; i < 3; ++i) {
        if (MausImRechteck(60, 200 + i * h - h + 1, 200, h) != 0) kapital = i;
      }
      for (int t = 0; t < AnzahlSchiffstypen; ++t) {
        if (MausImRechteck(330, 200 + t * h - h + 1, 200, h) != 0) typ = t;
      }
      const bool ok = MausImRechteck(60, 400 - FontHoehe() + 1, 100, FontHoehe()) != 0;
      WarteMausLos();
      if (ok) break;
      ZeichneKapitalwahl(k, kapital, typ);
    }
    WarteBild(1);
  }
  Einstellungen.Startkapital[k] = Kapitalwahl[kapital];
  Einstellungen.Startschiff[k] = typ;
}

}  // namespace


void MenueTexteVerbergen() {
  SetzeTextfarbe(1, Pergamentfarbe);
  SetzeTextfarbe(2, Pergamentfarbe);
}

void MenueTexteBlenden(int richtung) {
  for (int i = 1; i <= 64; ++i) {
    const int schritt = richtung == 0 ? i : 64 - i;
    uint8_t eins[3], zwei[3];
    Blendfarbe(Schwarz, schritt, eins);
    Blendfarbe(Braun, schritt, zwei);
    SetzeTextfarbe(1, eins);
    SetzeTextfarbe(2, zwei);
    WarteBild(2);
  }
}

void Startmenue(int32_t& anzahlMenschen, int8_t& startwahl) {
  for (;;) {
    MausAus();
    ZeigeLogbuchTitel();
    SichereBild();
    SetzeFont(Hauptschrift);
    Ueberschrift(WG(199));
    MenueTexteVerbergen();
    const int h = FontHoehe() + 3;
    const Menuezeile eintraege[3] = {Zeile(WG(226), 280, 180, 200, 0), Zeile(WG(227), 280, 180 + 2 * h, 200, 0),
                                     Zeile(WG(228), 280, 180 + 4 * h, 200, 0)};
    for (const Menuezeile& z : eintraege) ZeichneMenuezeile(z, 1, 2);
    MausAn();
    MenueTexteBlenden(0);
    const int wahl = Menueauswahl(eintraege, 3, Menuefarben{1, 2, 2}, false);
    for (const Menuezeile& z : eintraege) ZeichneMenuezeile(z, 1, 2);
    if (wahl == 0) {
      MenueTexteBlenden(1);
      ZeigeBild(0);
      EingabeSpieler(anzahlMenschen);
      int modus = 3;
      WaehleStartmodus(modus);
      startwahl = modus == 1 ? StartMitIntro : modus == 2 ? StartOhneIntro : StartBeenden;
      if (anzahlMenschen > 1) {
        WaehleSpielziel();
        WaehleStartkapital(anzahlMenschen);
      }
      return;
    }
    if (wahl == 1) {
      startwahl = StartFortsetzen;
      return;
    }
    if (LadeSpielMenue() == 1) {
      startwahl = StartGeladen;
      return;
    }
  }
}

void EingabeSpieler(int32_t& anzahl) {
  for (int k = 0; k < AnzahlMenschensitze; ++k) Spieler[k].Wappen = Niemand;
  SetzeFont(Hauptschrift);
  Ueberschrift(WG(225));
  anzahl = LiesAnzahl();
  for (int k = 0; k < anzahl; ++k) LiesName(k);
  LiesSchiffsnamen(anzahl);
  for (int k = 0; k < anzahl; ++k) WaehleWappen(k);
}

void WaehleStartmodus(int& modus) {
  ZeigeBild(0);
  SetzeFont(Hauptschrift);
  const int h = FontHoehe() + 3;
  Zentriert(120, WG(314), Ueberschriftfarbe);
  const Menuezeile zeilen[3] = {Zeile(WG(311), 50, 200, 540, 1), Zeile(WG(312), 50, 200 + 2 * h, 540, 1),
                                Zeile(WG(313), 50, 200 + 4 * h, 540, 1)};
  for (const Menuezeile& z : zeilen) ZeichneMenuezeile(z, 1, 2);
  modus = Menueauswahl(zeilen, 3, Menuefarben{1, 2, 2}, false) + 1;
}



void WaehleWappen(int k) {
  if (std::strcmp(AktuellerBildschirm.Bildname, "WAPNWAHL.PIZ") != 0) LadeSzene(OrtWappenwahl);
  SetzeFont(Hauptschrift);
  char name[40];
  std::snprintf(name, sizeof name, "- %s -", Spieler[k].Name);
  Zentriert(Reihe(5), k == 0 ? Texttabelle.Lauf.Haendler : WG(191), 1);
  Zentriert(Reihe(7), name, 1);
  Zentriert(Reihe(9), k == 0 ? WG(315) : WG(192), 1);
  for (int a = 0; a < 4; ++a) {
    if (!WappenFrei(a) && Wappendeckel != nullptr) DrawBrush(Wappendeckel, a, WappenX[a], WappenY[a]);
  }
  MausAn();
  for (;;) {
    if ((MausAbfrage() & MausLinks) != 0) {
      const int a = WappenBei(MausX(), MausY());
      if (a >= 0 && WappenFrei(a)) {
        Spieler[k].Wappen = static_cast<int8_t>(a);
        if (Wappendeckel != nullptr) DrawBrush(Wappendeckel, a, WappenX[a], WappenY[a]);
        WarteMausLos();
        return;
      }
    }
    WarteBild(1);
  }
}

void WaehleStartkapital(int anzahl) {
  LadeSzeneDatei("choseshi.piz");
  SichereBild();
  SetzeFont(Hauptschrift);
  MausAn();
  for (int k = 0; k < anzahl && k < AnzahlMenschensitze; ++k) {
    if (Spieler[k].Spielerart != 1) WaehleKapitalVon(k);
  }
}

void SetzeSpielerMauszeiger(int spieler) {
  if (spieler < 0 || spieler >= AnzahlMenschensitze) {
    SetzeStandardMaus();
    return;
  }
  const SpielerSatz& s = Spieler[spieler];
  if (s.Spielerart == 1) {
    SetzeStandardMaus();
    return;
  }
  if (s.Wappen >= 0 && s.Wappen < 4 && Mauszeiger[s.Wappen] != nullptr) SetzeMausBrush(Mauszeiger[s.Wappen], 0);
}
