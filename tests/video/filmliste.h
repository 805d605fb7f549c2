// The film list as the game sets it up for a film of the demo installation:
// its sound on, the engine's picture buffer, the fades the game asks for, a
// subtitle, its files and memory through the engine, the engine's clock and
// the given idle hook, in the 256-colour mode or another.
#pragma once

#include <cstdint>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/zeit.h"
#include "video/video.h"

inline uint32_t FilmUhr() { return HoleZeit(); }

// namen: the film's path in the installation and a null; kept by the list.
inline void BereiteFilmVor(const char** namen, char (&fehlertext)[200], int (*leerlauf)(), int32_t modus = 4,
                           char* untertitel = nullptr) {
  static char fontpfad[] = "FONTS\\fonttarq";
  static char sturm[] = "00:00:00_255,255,255_Sturm auf See_ __";
  NeueAnimliste(namen, fehlertext, sizeof fehlertext);
  AnimZustand& z = Animliste.Zustand;
  z.TonAn = 1;
  z.Modusauswahl = modus;
  z.MsProBild = -1;
  z.Zoom = 1;
  z.Untertitel = untertitel != nullptr ? untertitel : sturm;
  z.FontPfad = fontpfad;
  z.ModusBehalten = 1;
  z.Arbeitspuffer = Bildpuffer;
  z.EinblendMs = 500;
  z.AusblendMs = 1000;
  SetzeAnimZugriff(FilmUhr, leerlauf);
}
