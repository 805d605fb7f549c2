// Letters and item texts: a text of the running quest named in a "#13"
// line, shown page by page on the letter picture ('@' starts a new line,
// '$' a new page that the left button turns; the right button ends it).
#include "quest/questtexte.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "basis/zahltext.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/welt.h"
#include "quest/platzhalter.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

void Kopiere(char* ziel, const char* quelle, size_t groesse) { SetzeText(ziel, groesse, quelle); }

void WarteLos() {
  while (MausAbfrage() != 0) WarteBild(1);
}

enum class Seitenende { Weiter, Aus };

// Waits with the pointer shown for a button: the left one turns the page
// (the picture wiped), the right one ends the text.
Seitenende WarteUmblaettern() {
  MausAn();
  int knopf = 0;
  while ((knopf = MausAbfrage()) == 0) WarteBild(1);
  if (knopf & MausRechts) return Seitenende::Aus;
  ZeigeBild(HoleZeichenSeite());
  WarteLos();
  return Seitenende::Weiter;
}

// Draws a segment from line `zeile` on; the next free line.
int ZeichneAbschnitt(const char* abschnitt, int zeile) {
  MausAus();
  SetzeFont(Skriptschrift);
  SetzeFarbe(7);
  const char* rest = abschnitt;
  while (rest != nullptr && *rest != 0) {
    const int y = 80 + zeile * (FontHoehe() + 1);
    if (y > 479) break;
    const char* weiter = SchreibeZeile(y, 140, 400, rest, 0, 1);
    ++zeile;
    if (weiter == rest) break;
    rest = weiter;
  }
  return zeile;
}

// The pages of a text: segments up to '@' (next line) or '$' (next page).
void ZeigeSeiten(const char* quelle) {
  char abschnitt[Questtextgroesse];
  int zeile = 0;
  const char* c = quelle;
  for (;;) {
    const size_t laenge = std::strcspn(c, "@$");
    Kopiere(abschnitt, std::string(c, laenge).c_str(), sizeof abschnitt);
    ErsetzePlatzhalter(abschnitt);
    zeile = ZeichneAbschnitt(abschnitt, zeile);
    const char ende = c[laenge];
    if (ende == 0) break;
    c += laenge + 1;
    if (ende == '$') {
      if (WarteUmblaettern() == Seitenende::Aus) return;
      zeile = 0;
    }
  }
  MausAn();
  while ((MausAbfrage() & MausRechts) == 0) WarteBild(1);
}

// The position after the name of the "#13 NAME" line of the name, or -1.
int32_t SucheBrief(const char* name) {
  for (int32_t pos = 0; pos + 2 < Logikpuffergroesse; ++pos) {
    if (SkriptZeichen(pos) != '#' || SkriptZeichen(pos + 1) != '1' || SkriptZeichen(pos + 2) != '3') continue;
    int32_t p = UeberspringeLeer(BisLeer(pos));
    const std::string wort = LiesWort(p, 80, " ");
    if (Gross(wort) == name) return p;
  }
  return -1;
}

// The letter's text into the page source; false when no "#13" names it.
bool HoleBrief(const char* name, char* quelle) {
  const int32_t pos = SucheBrief(name);
  if (pos < 0) return false;
  int32_t p = pos;
  while (p < Logikende && SkriptZeichen(p) != ':') ++p;
  ++p;
  const std::string nummer = LiesWort(p, 20, " ");
  Kopiere(quelle, LadeQuestText(QuestTextnummer(nummer)), Questtextgroesse);
  return true;
}

}  // namespace

int ZeigeBrief(const char* name) {
  char quelle[Questtextgroesse] = "";
  if (!HoleBrief(name, quelle)) return 0;
  ZeigeBildMitBlende("brief.piz", 0);
  WarteLos();
  ZeigeSeiten(quelle);
  return 1;
}

int ZeigeGegenstandsText(int gegenstand) {
  char quelle[Questtextgroesse] = "";
  if (gegenstand < 0 || gegenstand >= AnzahlQuestGegenstaende) return 0;
  if (!HoleBrief(QuestGegenstand[gegenstand].Name, quelle)) return 0;
  const int scroll = Einstellungen.ScrollX;
  Brushsatz* kopie = GrabBrush(scroll, 0, 640, 480);
  char bild[sizeof AktuellerBildschirm.Bildname];
  Kopiere(bild, AktuellerBildschirm.Bildname, sizeof bild);
  const int8_t breitenmodus = AktuellerBildschirm.Breitenmodus;
  uint8_t palette[768];
  HoleBildPalette(palette);
  ZeigeBildMitBlende("brief.piz", 0);
  WarteLos();
  ZeigeSeiten(quelle);
  if (std::strcmp(AktuellerBildschirm.Ortsname, "KAJUETE") == 0) {
    LadeKajueteSzeneDatei("kajuete.piz", AktuelleStadt);
    DrawBrush(kopie, 0, scroll, 0);
  } else {
    Einstellungen.ScrollX = scroll;
    ZeigeSzeneMitBlende(bild, breitenmodus, palette, kopie);
  }
  AktuellerBildschirm.Breitenmodus = breitenmodus;
  FreeBrush(kopie);
  return 1;
}
