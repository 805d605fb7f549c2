#include "game/schriften.h"

#include "engine/graphics/font.h"
#include "engine/platform/modul.h"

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
