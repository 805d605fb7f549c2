// The launcher's numbered choice list: up to 10 texts broken into at most
// 100 lines that fit the list's width, drawn with the selected item in the
// highlight colour, "1.", "2.", ... in a number column, optionally outlined
// and over the restored background. The caller fills the layout.
#pragma once

#include <cstdint>

constexpr int kAuswahlTexte = 10, kAuswahlZeilen = 100;

struct Auswahlliste {
  int x = 0, y = 0, breite = 0, hoehe = 0;
  uint8_t nummeriert = 0;
  int gewaehlt = -1;                 // item drawn in the highlight colour
  int hervorhebung = 5;              // its text colour
  uint8_t wiederherstellen = 0;      // restore the background under each line
  int ausrichtung = 0;               // 0 left, 1 centred, 2 right
  int nummernBreite = 0;             // width of the number column
  uint8_t umrandet = 0;
  int umrandung = 0;                 // outline colour
  const char* texte[kAuswahlTexte + 1] = {};  // ends at a null pointer
  int ersteSichtbare = 0, sichtbar = kAuswahlZeilen;
  // The line tables, filled by a rebuild.
  int zeilen = 0;
  const char* zeileText[kAuswahlZeilen] = {};
  uint8_t zeileEintrag[kAuswahlZeilen] = {};
  int zeileY[kAuswahlZeilen] = {};
  int textX = 0, textBreite = 0;
};
extern Auswahlliste AuswahllisteAlt;

// With the flag, the texts are first broken into lines again.
void ZeichneAuswahllisteAlt(int neuAufbauen);
