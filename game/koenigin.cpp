/*
 * Stages the court scene as a fixed run of screens: an announcement and an animation, two lists on
 * parchment, the title decision for each human seat at court, then a closing animation. The rules
 * modules decide who gains or loses a title; the code here shows the result and calls
 * VerleiheTitel or EntzieheTitel. Font and colour are shared drawing state that carries over from
 * screen to screen, so ZeigeKoeniginEreignis selects the main font first and the certificate puts
 * it back after its own.
 */
#include "game/koenigin.h"

#include <cstdio>
#include <string>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "regeln/aufstieg.h"
#include "oberflaeche/klang.h"
#include "oberflaeche/menuezeilen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "regeln/titel.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/rathaus.h"
#include "oberflaeche/textbox.h"

namespace {

constexpr char Textzeile[] = "00:00:00_255,255,255_ _ __";

void Hofansage(int farbe, const char* text) {
  LadeSzene(OrtGesandtschaftsbild);
  MausAus();
  SetzeFarbe(farbe);
  SchreibeZeile(30, 20, 600, text, 1, 0);
  WarteBild(140);
}

void SpieleHofanimation(const char* datei) {
  // The text line is set for this one call and cleared again, so that a later animation does not
  // run with it.
  Animationstext = Textzeile;
  SpieleAnimation(datei);
  Animationstext = nullptr;
}

bool ImListeBeiHof(int p) { return (Spieler[p].Spielerart == 0 || Spieler[p].Spielerart == 2) && InLondonBeiHof(p); }

void ZeigeGewinn(int p, int8_t ziel, int& typ) {
  LadeSzene(OrtBrief);
  // typ goes in and comes out: the type used before is an input to the choice, and the caller
  // keeps the new one for the next player.
  typ = Urkundentyp(Stadt[ziel].Titelklasse, Titelstand[p].Grad, typ);
  MausAus();
  WarteMausLos();
  ErstelleUrkunde("urkunden.txt", p, ziel, typ);
  MausAn();
  WarteAufKlickUndLos();
  char frage[300];
  std::snprintf(frage, sizeof frage, "%s %s", Spieler[p].Name, WG(188));
  // VerleiheTitel runs only on a yes (1), so showing the certificate does not yet grant the title.
  uint8_t ja = 0;
  FrageJaNein(frage, &ja);
  if (ja == 1) VerleiheTitel(p, ziel);
}

void ZeigeVerlust(int p, int typ) {
  WarteMausLos();
  // The loss is not asked about: the title goes first, then the certificate is drawn with -1 in
  // place of a town.
  EntzieheTitel(p);
  ErstelleUrkunde("urkunden.txt", p, -1, typ);
  WarteAufKlick();
}

}  // namespace

int Hoffarbe(int spieler) {
  static constexpr int Farben[4] = {1, 2, 5, 4};
  return spieler >= 0 && spieler < 4 ? Farben[spieler] : 0;
}

void ZeigeWohlstandsliste() {
  WarteMausLos();
  int staedte[12];
  Wohlstandsreihenfolge(staedte);
  LadeSzene(OrtPergament);
  SetzeFarbe(0);
  // One row's pitch, from which the headings are placed upwards from y 150: with a font 12 high it
  // is 15, so the title stands at 105, the column heading at 135 and the twelve towns from 150 to
  // 315.
  const int h = FontHoehe() + 3;
  SchreibeZeile(150 - 3 * h, 150, 340, WG(185), 1, 0);
  SchreibeZeile(150 - h, 350, 200, WG(186), 0, 0);
  for (int k = 0; k < 12; ++k) {
    char wert[40];
    // Wohlstand is held in hundredths: 1234 is written as 12.34.
    std::snprintf(wert, sizeof wert, "%3.2f", Stadt[staedte[k]].Wohlstand / 100.0);
    SchreibeZeile(150 + k * h, 150, 200, Stadt[staedte[k]].Name, 0, 0);
    SchreibeZeile(150 + k * h, 350, 200, wert, 0, 0);
  }
  MausAn();
  WarteAufKlickUndLos();
}

void ZeigeHofrangliste() {
  WarteMausLos();
  LadeSzene(OrtPergament);
  ZeigeBild(0);
  SetzeFarbe(0);
  const int h = FontHoehe();
  SchreibeZeile(150 - 2 * h, 150, 340, WG(187), 0, 0);
  // Must run before Rangfolge and Rangnamen are read below.
  AktualisiereRangfolge();
  SchreibeZeile(150, 150, 340, Rangnamen[0], 0, 0);
  // Counts drawn rows, not ranks: a rank that is left out does not advance it, so the list has no
  // gaps. Row 0 is the first rank, written above without a test.
  int zeile = 1;
  for (int platz = 1; platz < 12; ++platz) {
    const int p = Rangfolge[platz];
    const int y = 150 + zeile * (h + 3);
    if (p >= 0 && p < 4 && ImListeBeiHof(p)) {
      SetzeFarbe(Hoffarbe(p));
      SchreibeZeileUmrandet(y, 150, 340, Rangnamen[platz], 0, 0, 0);
      SetzeFarbe(0);
    } else if (p >= 0 && p < AnzahlSpieler && Spieler[p].Spielerart == 1 &&
               !StoryZuEnde(p)) {
      SetzeFarbe(0);
      SchreibeZeile(y, 150, 340, Rangnamen[platz], 0, 0);
    } else {
      continue;
    }
    ++zeile;
  }
  MausAn();
  WarteAufKlickUndLos();
}

void ErstelleUrkunde(const char* datei, int spieler, int stadt, int typ) {
  std::string titel, text;
  // Without a text nothing is drawn and the font stays as it was.
  if (!ErstelleUrkundentext(datei, spieler, stadt, typ, titel, text)) return;
  SetzeFont(Zweitschrift);
  SchreibeTextBoxLinks(150, 70, 340, 350, titel.c_str(), 0, 0);
  SchreibeTextBoxLinks(150, 100, 340, 350, text.c_str(), 0, 0);
  SetzeFont(Hauptschrift);
}

void ZeigeKoeniginEreignis() {
  SetzeFont(Hauptschrift);
  Hofansage(0, WG(307));
  SpieleHofanimation("animtarq.z06");
  ZeigeWohlstandsliste();
  ZeigeHofrangliste();
  ZeigeBild(0);
  // Lives across the loop, so a player's certificate type depends on those shown before.
  int typ = 0;
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (!AmHof(p)) continue;
    // Preset so that both title tests below get a defined target whatever the check finds.
    int8_t ziel = KeinAufstieg;
    PruefeAufstieg(p, ziel);
    WarteMausLos();
    if (TitelVergebbar(p, ziel)) {
      ZeigeGewinn(p, ziel, typ);
    } else if (TitelEntzogen(p, ziel)) {
      ZeigeVerlust(p, typ);
    }
  }
  ZeigeBild(0);
  ZeigeJahresgeschichte();
  Hofansage(1, WG(190));
  SetzeFarbe(0);
  SpieleHofanimation("animtarq.z20");
  LadeSzene(OrtSchiffAufSee);
  MausAus();
}
