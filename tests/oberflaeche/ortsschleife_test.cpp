// The place loop on the drawing surface with a screen of one hot spot: the
// mouse follows a list of steps by poll count, the quest triggers are a
// counter.
#include "oberflaeche/ortsschleife.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"

namespace {

struct Schritt {
  int Ab;  // from this poll on
  int X, Y, Knoepfe;
};

std::vector<Schritt> Schritte;
int Abfragen = 0;
int Fragen = 0;
int Geladen = 0;
int Durchgaenge = 0;
int FragenBeimErstenDurchgang = -1;
std::vector<int> Klicks;
Klickflaeche Flaeche[1] = {{100, 100, 50, 40, 1}};

void Hook() {
  if (++Abfragen > 2000) throw std::runtime_error("the screen never ends");
  for (const Schritt& s : Schritte) {
    if (Abfragen < s.Ab) continue;
    Mauszustand.x = s.X;
    Mauszustand.y = s.Y;
    Mauszustand.knoepfe = s.Knoepfe;
  }
}

int Zaehle(int, int) {
  ++Fragen;
  return 0;
}

int Laden(int) {
  ++Geladen;
  return 0;
}

Klickflaeche* Tabelle(int) { return Flaeche; }

void Klick(Ortsbildschirm& o, int eintrag) {
  Klicks.push_back(eintrag);
  o.Ende = true;
}

// The screen handles the pending place on its first pass, as the cabin
// does with the chart.
void Durchgang(Ortsbildschirm&) {
  if (++Durchgaenge == 1) FragenBeimErstenDurchgang = Fragen;
  QuestZustand.Ortswechsel = 0;
}

class Ortsschleife_ : public Ortsflaeche<Hook, Zaehle> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    Schritte.clear();
    Klicks.clear();
    Abfragen = Fragen = Geladen = Durchgaenge = 0;
    FragenBeimErstenDurchgang = -1;
  }
  static Ortsbildschirm Schirm() {
    Ortsbildschirm o;
    o.Ortscode = OrtKajuete;
    o.Anzahl = 1;
    o.Tippweise = Tippart::Direkt;
    o.Tastenkuerzel = false;
    std::snprintf(o.Tipps[0], Tipplaenge, "tip");
    o.Laden = Laden;
    o.Tabelle = Tabelle;
    o.Klick = Klick;
    o.Durchgang = Durchgang;
    return o;
  }
};

TEST_F(Ortsschleife_, HotSpotsAnswerAfterAForcedEntryThatSkipsThePicture) {
  QuestZustand.Ortswechsel = 1;
  QuestZustand.Ortscode = OrtSeekarte;  // back from the chart
  Schritte = {{1, 120, 120, 0}, {20, 120, 120, 1}, {24, 120, 120, 0}, {200, 0, 0, 2}};
  Ortsbildschirm o = Schirm();
  Ortsschleife(o);
  EXPECT_EQ(Geladen, 0);  // the pending place drew its own picture
  EXPECT_EQ(Klicks, std::vector<int>{0});
}

TEST_F(Ortsschleife_, TheTriggersAreAskedOnEntryAndOncePerPass) {
  struct Fall {
    bool Zweite, BeimGehen;
    int BeimErsten;  // entry questions and the first pass's
    int Ende;        // beyond the passes
  } faelle[] = {{false, false, 2, 1}, {true, false, 3, 2}, {false, true, 2, 2}};
  for (const Fall& f : faelle) {
    Abfragen = Fragen = Durchgaenge = 0;
    Schritte = {{1, 0, 0, 0}, {30, 0, 0, 2}, {34, 0, 0, 0}};
    Ortsbildschirm o = Schirm();
    o.ZweiteFrage = f.Zweite;
    o.FrageBeimGehen = f.BeimGehen;
    Ortsschleife(o);
    EXPECT_EQ(FragenBeimErstenDurchgang, f.BeimErsten) << f.Zweite << f.BeimGehen;
    EXPECT_EQ(Fragen, Durchgaenge + f.Ende) << f.Zweite << f.BeimGehen;
    EXPECT_GT(Durchgaenge, 1);
  }
}

}  // namespace
