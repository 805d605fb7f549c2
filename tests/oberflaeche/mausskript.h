// A place screen's surroundings on the drawing surface with the mouse
// played by a script of polls: each step holds the pointer at a point with
// the buttons for some polls (and may press a key at its first), and after
// the script the right button goes down and up every four polls. The
// drawing page starts as the picture; a probe, when set, looks at the
// screen at every poll; the quest triggers answer no.
#pragma once

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "host/host.h"
#include "oberflaeche/ortsflaeche.h"

struct Mausschritt {
  int Abfragen, X, Y, Knoepfe;
  const char* Taste = nullptr;  // a key's name (host::key_by_name)
};

inline std::vector<Mausschritt> Mausskript;
inline int Mausabfragen = 0;
inline void (*Mausprobe)() = nullptr;

inline void SpieleMausskript() {
  int n = ++Mausabfragen;
  if (n > 20000) throw std::runtime_error("the screen never ends");
  bool danach = true;
  for (const Mausschritt& s : Mausskript) {
    if (n <= s.Abfragen) {
      Mauszustand.x = s.X;
      Mauszustand.y = s.Y;
      Mauszustand.knoepfe = s.Knoepfe;
      if (n == 1 && s.Taste != nullptr) DrueckeTaste(s.Taste);
      danach = false;
      break;
    }
    n -= s.Abfragen;
  }
  if (danach) Mauszustand.knoepfe = (n - 1) % 8 < 4 ? 2 : 0;
  if (Mausprobe != nullptr) Mausprobe();
}

inline int OhneOrtsskript(int, int) { return 0; }

// The pixels of a box of the drawing page that differ from the picture.
inline int Beschrieben(int x, int y, int breite, int hoehe) {
  int n = 0;
  for (int j = y; j < y + hoehe; ++j) {
    for (int i = x; i < x + breite; ++i) n += Bildschirmblock.offscreen[j * 640 + i] != BildpufferPixel()[j * 640 + i];
  }
  return n;
}

class Skriptflaeche : public Ortsflaeche<SpieleMausskript, OhneOrtsskript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    std::memcpy(Bildschirmblock.offscreen, BildpufferPixel(), kSeitenBytes);
    Mausabfragen = 0;
    Mausprobe = nullptr;
    Mausskript.clear();
  }
  void TearDown() override {
    Mausprobe = nullptr;
    Mausskript.clear();
    Ortsflaeche::TearDown();
  }
};
