// Borrowing the drawing target and the clip rectangle for the length of a
// scope: both come back as they were when the scope ends, whatever it drew.
#pragma once

#include <cstdint>

#include "engine/graphics/bildschirm.h"

struct ZielWechsel {
  ZeichenzielDaten alt = Zeichenziel;
  ZielWechsel() = default;
  ZielWechsel(uint8_t* basis, uint8_t speicher, uint32_t videoOffset) {
    Zeichenziel.basis = basis;
    Zeichenziel.speicher = speicher;
    Zeichenziel.videoOffset = videoOffset;
  }
  ~ZielWechsel() { Zeichenziel = alt; }
  ZielWechsel(const ZielWechsel&) = delete;
  ZielWechsel& operator=(const ZielWechsel&) = delete;
};

// The clip rectangle kept; with a size, set to (0, 0)-(rechts, unten) as it
// stands, unchecked (a page may be wider than the virtual screen).
struct ClipWechsel {
  int32_t alt[4] = {Bildschirmmasse.clipLinks, Bildschirmmasse.clipOben, Bildschirmmasse.clipRechts,
                    Bildschirmmasse.clipUnten};
  ClipWechsel() = default;
  ClipWechsel(int32_t rechts, int32_t unten) {
    Bildschirmmasse.clipLinks = Bildschirmmasse.clipOben = 0;
    Bildschirmmasse.clipRechts = rechts;
    Bildschirmmasse.clipUnten = unten;
  }
  ~ClipWechsel() {
    Bildschirmmasse.clipLinks = alt[0];
    Bildschirmmasse.clipOben = alt[1];
    Bildschirmmasse.clipRechts = alt[2];
    Bildschirmmasse.clipUnten = alt[3];
  }
  ClipWechsel(const ClipWechsel&) = delete;
  ClipWechsel& operator=(const ClipWechsel&) = delete;
};
