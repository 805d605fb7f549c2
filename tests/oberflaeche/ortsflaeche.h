// A place screen's surroundings on the drawing surface: the test font, an
// empty world with player 0 in London, the mouse started with `Hook` among
// its polls, and `Fragen` answering the quest triggers.
#pragma once

#include "engine/graphics/zeichenflaeche.h"
#include "engine/platform/maus.h"
#include "oberflaeche/ortsschleife.h"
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
