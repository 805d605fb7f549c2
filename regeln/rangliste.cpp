// The rules of the game goal and the ranking, apart from their screens.
#include <algorithm>
#include <cstdio>

#include "regeln/buchhaltung.h"
#include "welt/einstellungen.h"
#include "regeln/rangliste.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"

namespace {

bool IrgendeinTitel() {
  for (int k = 0; k < AnzahlMenschensitze; ++k) {
    if (Spieler[k].Titel != 0) return true;
  }
  return false;
}

bool ZieldatumErreicht() {
  const int32_t tag = SpielDatum.Tag, monat = SpielDatum.Monat, jahr = SpielDatum.Jahr;
  // The day counts only within the goal's own month. Later months of that year and later years are
  // tested apart, so a goal passed without a check on the exact day still counts as reached.
  return (tag >= Spielziel.Zieltag && monat == Spielziel.Zielmonat && jahr == Spielziel.Zieljahr) ||
         (monat > Spielziel.Zielmonat && jahr == Spielziel.Zieljahr) || jahr > Spielziel.Zieljahr;
}

}  // namespace

// The division comes before the factor 5000, which gives whole steps: x up to 20 shows 50000, x
// 639 gives step 90 and so 500000.
int32_t ZielbetragBeiMaus(int x) { return 50000 + (std::max(x - 20, 0) * 91 / 620) * 5000; }

void ZieldatumBeiMaus(int x, int32_t& monat, int32_t& jahr) {
  // Counts months from the start of 1559: x 639 gives 354, which is month index 6 of 1588.
  const int32_t m = std::max(x - 20, 0) * 355 / 620;
  jahr = m / 12 + 1559;
  monat = m % 12;
}

bool SpielzielErreicht() {
  switch (Spielziel.Zieltyp) {
    case 1: return EineStoryZuEnde();
    case 2: return IrgendeinTitel();
    case 3: return ErmittleSieger() != Niemand;
    case 4: return ZieldatumErreicht();
    default: return false;
  }
}

int32_t Ranglistenwert(int k) {
  const int32_t ansehen = Spieler[k].Landespunkte[England];
  switch (Spielziel.Zieltyp) {
    // The bonus of 1000 needs both title 3 and a finished story of this player.
    case 1: return ansehen + (Spieler[k].Titel == 3 && StoryZuEnde(k) ? 1000 : 0);
    case 3: return Spieler[k].Geld;
    default: return ansehen;
  }
}

std::array<int, 4> Ranglistenfolge() {
  std::array<int, 4> folge = {0, 1, 2, 3};
  bool getauscht = true;
  while (getauscht) {
    getauscht = false;
    for (int i = 0; i < 3; ++i) {
      // The strict comparison leaves equal scores alone; swapping them too would keep the loop
      // running forever.
      if (Ranglistenwert(folge[i]) < Ranglistenwert(folge[i + 1])) {
        std::swap(folge[i], folge[i + 1]);
        getauscht = true;
      }
    }
  }
  return folge;
}

std::array<std::string, 4> Ranglistenzeilen() {
  std::array<std::string, 4> zeilen;
  const std::array<int, 4> folge = Ranglistenfolge();
  int rang = 0;
  for (int i = 0; i < 4; ++i) {
    const int k = folge[i];
    // Skipped before the rank is raised, so the next player takes the number while his row stays
    // at his own place.
    if (Spieler[k].Spielerart == 1) continue;
    char zeile[200];
    std::snprintf(zeile, sizeof zeile, "%s %d : %s", WG(250), ++rang, Spieler[k].Name);
    zeilen[i] = zeile;
  }
  return zeilen;
}
