// How often each place screen asks the quest triggers: on entry when a
// script takes over at once, and over one pass of its loop (a place change
// pending elsewhere ends the screen after the pass and keeps its picture
// from loading); and where the prison's tip stands after that pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/maus.h"
#include "welt/texte.h"
#include "town/haendler.h"
#include "town/orte.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "town/welt_fixture.h"

namespace {

int Fragen = 0;
int Antwort = 0;
int Abfragen = 0;

int Zaehle(int, int) {
  ++Fragen;
  return Antwort;
}

void StilleMaus() {
  if (++Abfragen > 2000) throw std::runtime_error("the screen never ends");
}

struct Ort {
  const char* Name;
  void (*Zeige)(int stadt);
  int BeiSkript;     // a script takes over at the first question
  int EinDurchgang;  // entry questions and one pass
};

void Kontor(int stadt) { ZeigeKontor(stadt, AktuellerSpieler); }

class Ortsfragen : public Ortsflaeche<StilleMaus, Zaehle> {
 protected:
  static int Besuch(const Ort& ort, int antwort, bool andererOrtWartet) {
    LeereWelt(0, 2);
    for (auto& stadt : Schiffsbauplatz) {
      for (auto& platz : stadt) platz.Besitzer = Niemand;
    }
    for (auto& stadt : Werftdock) {
      for (auto& dock : stadt) dock.Besitzer = Niemand;
    }
    if (andererOrtWartet) {
      QuestZustand.Ortswechsel = 1;
      QuestZustand.Ortscode = OrtStadtansicht;
    }
    Fragen = Abfragen = 0;
    Antwort = antwort;
    ort.Zeige(2);
    return Fragen;
  }
};

const Ort Orte[] = {
    {"prison", ZeigeKerker, 1, 2},
    {"town hall", ZeigeRathaus, 1, 2},
    {"trader", ZeigeHaendler, 1, 3},  // it asks again after its tool-tip texts
    {"shipyard", ZeigeWerft, 1, 2},
    {"office", Kontor, 1, 1},  // entering and joining ask, its loop does not
};

TEST_F(Ortsfragen, EachPlaceAsksOnceOnEntryAndItsLoopAsItsRulesSay) {
  for (const Ort& ort : Orte) {
    EXPECT_EQ(Besuch(ort, 1, false), ort.BeiSkript) << ort.Name;
    EXPECT_EQ(Besuch(ort, 0, true), ort.EinDurchgang) << ort.Name;
  }
}

// The guard's tip: its shadow in colour 0 at the spot's x and half its
// height, the text in colour 5 one pixel right of and below it.
TEST_F(Ortsfragen, ThePrisonTipStandsOnePixelRightOfAndBelowItsShadow) {
  std::snprintf(Texttabelle.Lauf.Kerker[1], sizeof Texttabelle.Lauf.Kerker[1], "W");
  Mauszustand.x = 400;
  Mauszustand.y = 300;
  Besuch(Orte[0], 0, true);
  const Klickflaeche& wache = KerkerKlickflaechen[0][1];
  const int x = wache.X, y = wache.Y + wache.Hoehe / 2;
  EXPECT_EQ(Px(x, y), Farbe(0));  // the glyphs' bottom rows are full ink
  EXPECT_EQ(Px(x + 1, y + 1), Farbe(5));
  EXPECT_EQ(Px(x + 8, y + 1), Farbe(5));
}

}  // namespace
