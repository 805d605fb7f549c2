// A place screen's surroundings on the drawing surface: the test font, an
// empty world with player 0 in London, the mouse started with `Hook` among
// its polls, and `Fragen` answering the quest triggers.
#pragma once

#include <cstdio>
#include <stdexcept>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/zeichenflaeche.h"
#include "host/host.h"
#include "engine/platform/maus.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "quest/questausloeser.h"
#include "town/welt_fixture.h"

template <void (*Hook)(), int (*Fragen)(int stadt, int spieler)>
class Ortsflaeche : public Zeichenflaeche {
 protected:
  void SetUp() override {
    Zeichenflaeche::SetUp();
    Testfont();
    LeereWelt(0, 2);
    Mauszustand = MausDaten{};
    Mauszustand.gestartet = 1;
    NeuerMausHook(Hook);
    Ortsereignisse = Fragen;
  }
  void TearDown() override {
    Ortsereignisse = PruefeOrtsereignisse;
    LoescheMausHook(Hook);
    Mauszustand = MausDaten{};
    Zeichenflaeche::TearDown();
  }
};

// A key pressed and let go, and the poll that sees it.
inline void DrueckeTaste(const char* name) {
  host::ScanKey k;
  if (!host::key_by_name(name, k)) throw std::runtime_error(name);
  host::key_down(k);
  host::key_up(k);
  host::poll();
}

// A place on the drawing surface, its picture (slot `bild` of the place
// table) taken as shown: in the first pass of its loop F2 comes and the
// right button goes down.
struct TasteImErstenDurchlauf {
  static inline int Abfragen = 0;
  static inline bool Gekommen = false;
  static int KeinSkript(int, int) { return 0; }
  static void Maus() {
    if (++Abfragen > 2000) throw std::runtime_error("the place never ends");
    Mauszustand.knoepfe = 0;
    if (LaufenderOrt == nullptr || LaufenderOrt->Flaechen == nullptr || Gekommen) return;
    Gekommen = true;
    DrueckeTaste("F2");
    Mauszustand.knoepfe = 2;
  }
};

class OrtMitTaste : public Ortsflaeche<TasteImErstenDurchlauf::Maus, TasteImErstenDurchlauf::KeinSkript> {
 protected:
  OrtMitTaste(int bild, const char* name) : bild_(bild), name_(name) {}
  void SetUp() override {
    Ortsflaeche::SetUp();
    TasteImErstenDurchlauf::Abfragen = 0;
    TasteImErstenDurchlauf::Gekommen = false;
    std::snprintf(Ortstabelle.Bild[bild_], sizeof Ortstabelle.Bild[bild_], "%s", name_);
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "%s", name_);
  }
  void TearDown() override {
    Ortstabelle.Bild[bild_][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Ortsflaeche::TearDown();
  }

 private:
  int bild_;
  const char* name_;
};
