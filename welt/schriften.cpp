/*
 * Fills the font slots at start-up, ending the program on the first font that fails, and sets the
 * mouse pointer to suit the player whose number is given.
 */
#include "welt/schriften.h"

#include "engine/graphics/font.h"
#include "engine/graphics/mauszeiger.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "welt/welt.h"

namespace {

// Without its fonts the game cannot write a line, so a missing one ends it.
Font* Schrift(const char* name) {
  Font* f = LadeFont(name);
  if (f == nullptr) FehlerAbbruch("LadeFont");
  return f;
}

}  // namespace

void LadeSchriften() {
  Grundschrift = Schrift("fonttarq");
  Hauptschrift = Schrift("fonttarq");
  Zweitschrift = Schrift("fonttar2");
  Skriptschrift = Schrift("fonttarq");
  Skriptzweitschrift = Schrift("fonttar2");
  Kleinschrift = Schrift("f_klein");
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
  // With a coat of arms outside 0-3, or a pointer set that is not loaded, the pointer shown so far
  // stays.
  if (s.Wappen >= 0 && s.Wappen < 4 && Mauszeiger[s.Wappen] != nullptr) SetzeMausBrush(Mauszeiger[s.Wappen], 0);
}
