// The two pages of the quest balance: the towns and the lands, each row
// labelled with the field it shows.
#include "quest/bilanz.h"

#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

// Code page 437: ü 81h, ä 84h, ö 94h.
constexpr const char* Stadtkopf =
    "Hier sind mal einige Variablen aufgef\x81hrt, die sich w\x84hrend eines Quests ver\x84ndern k\x94nnen. "
    "Haben sie dies gegen\x81" "ber ihren Initialisierungswerten getan werden sie rot dargestellt.";
// The escape \x84 can run straight into "n", which is no hex digit. Before a letter from a to f
// the literal has to be split, as Stadtkopf does in "gegen\x81" "ber".
constexpr const char* Landkopf = "So hier noch ein paar Werte zu den Ansehenspunkten in den einzelnen L\x84ndern.";

struct Zeile {
  // Borrowed from the name tables, not copied.
  const char* Name;
  int32_t Wert;
};

// The page's rows: the town (0..11 of the town records) or land (1..6) of
// each row and the balance field it has.
constexpr int Stadtzeilen[12][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 5},
                                    {9, 6}, {10, 7}, {7, 8}, {6, 9}, {11, 11}, {8, 10}};
// The second row, {6, 3}, shows b.Land[3] under Landname[6]: names count from 1, balance fields
// from 0.
constexpr int Landzeilen[6][2] = {{1, 0}, {6, 3}, {5, 4}, {3, 2}, {2, 1}, {4, 5}};

int Farbe(int32_t wert) { return wert != 0 ? 2 : 0; }

// Depends on the font set at the time of the call: at a font height of 15, row 9 lies at 96 + 9 *
// 16 = 240.
int Reihe(int r) { return 96 + r * (FontHoehe() + 1); }

void Spalte(const Zeile* zeilen, int anzahl) {
  for (int k = 0; k < anzahl; ++k) {
    // The longest value, "-2147483648 ", takes 13 bytes with its terminator.
    char wert[16];
    std::snprintf(wert, sizeof wert, "%d ", zeilen[k].Wert);
    SetzeFarbe(Farbe(zeilen[k].Wert));
    SchreibeZeile(Reihe(k), 354, 140, zeilen[k].Name, 0, 1);
    SchreibeZeile(Reihe(k), 476, 80, wert, 2, 1);
  }
}

// Draws over what is on the screen and erases nothing, so the caller puts up a clean picture and
// hides the pointer first.
void Seite(bool laender) {
  const QuestBilanzSatz& b = QuestBilanz;
  SetzeFont(Skriptschrift);
  SchreibeAbsatz(64, 96, 240, laender ? Landkopf : Stadtkopf, 0, 0);
  // Set before the first Reihe call, as the row spacing comes from this font.
  SetzeFont(Skriptzweitschrift);
  char text[64];
  std::snprintf(text, sizeof text, "Ansehen Tarq: %d", b.TarqPunkte);
  SetzeFarbe(Farbe(b.TarqPunkte));
  SchreibeZeile(Reihe(9), 64, 240, text, 0, 1);
  std::snprintf(text, sizeof text, "Bargeld dazu: %d Pfund", b.Geld);
  SetzeFarbe(Farbe(b.Geld));
  SchreibeZeile(Reihe(10), 64, 240, text, 0, 1);
  // Sized for the towns; the lands fill only the first six, and Spalte gets the count.
  Zeile zeilen[12];
  const int anzahl = laender ? 6 : 12;
  for (int k = 0; k < anzahl; ++k) {
    const int* z = laender ? Landzeilen[k] : Stadtzeilen[k];
    zeilen[k] = laender ? Zeile{Landname[z[0]], b.Land[z[1]]} : Zeile{Stadt[z[0]].Name, b.Stadt[z[1]]};
  }
  Spalte(zeilen, anzahl);
}

void Blaettere(bool laender) {
  ZeigeBild(HoleZeichenSeite());
  // Holding the button down thus turns the page only once.
  WarteMausLos();
  MausAus();
  Seite(laender);
  MausAn();
}

}  // namespace

void SchreibeAbsatz(int x, int y, int breite, const char* text, int farbe, int schatten) {
  const int zeile = FontHoehe() + 1;
  const char* rest = text;
  for (int k = 0; rest != nullptr && *rest != 0 && 51 + k * zeile <= 480; ++k) {
    // The shadow goes first so that the text lies on top of it.
    if (schatten == 1) {
      SetzeFarbe(6);
      SchreibeZeile(y + k * zeile + 1, x + 1, breite, rest, 0, 0);
    }
    SetzeFarbe(farbe);
    const char* weiter = SchreibeZeile(y + k * zeile, x, breite, rest, 0, 0);
    // No progress means nothing more fits the width; going on would repeat the same text on each
    // line down to the limit.
    if (weiter == rest) break;
    rest = weiter;
  }
}

void ZeigeQuestBilanz() {
  SetzeFarbe(0);
  ZeigeBildMitBlende("buch.piz", 0);
  MausAus();
  Seite(false);
  MausAn();
  for (;;) {
    const int knoepfe = MausAbfrage();
    if ((knoepfe & MausRechts) != 0) {
      // The unsigned difference stays right when the counter wraps past zero.
      const uint32_t t = HoleZeit();
      while (HoleZeit() - t < 40) MausAbfrage();
      WarteMausLos();
      return;
    }
    // The exact comparison ignores a left click made with another button held.
    if (knoepfe == MausLinks && MausImRechteck(568, 60, 40, 48) == 1) Blaettere(true);
    if (knoepfe == MausLinks && MausImRechteck(34, 60, 40, 48) == 1) Blaettere(false);
  }
}
