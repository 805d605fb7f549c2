// The place loop on the drawing surface with a screen of one hot spot: the
// mouse follows a list of steps by poll count, the quest triggers are a
// counter.
#include "oberflaeche/ortsschleife.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "engine/graphics/bildschirm.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"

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

// The coordinate overlay on the drawing surface in the test font, the
// view scrolled to x 400.
class Koordinaten : public Zeichenflaeche {
 protected:
  void SetUp() override {
    Zeichenflaeche::SetUp();
    Mauszustand = MausDaten{};
    kleinschrift_ = Kleinschrift;
    Kleinschrift = Testfont();
    KoordsAnzeige = 1;
    Seitenzustand.scrollX = 400;
  }
  void TearDown() override {
    Seitenzustand.scrollX = 0;
    KoordsAnzeige = 0;
    Kleinschrift = kleinschrift_;
    Mauszustand = MausDaten{};
    Zeichenflaeche::TearDown();
  }
  // The page shows the picture again.
  static void Bild() { std::memcpy(Bildschirmblock.offscreen, BildpufferPixel(), kSeitenBytes); }
  // The overlay for the mouse at (x, y).
  static void Zeige(int x, int y) {
    Mauszustand.x = x;
    Mauszustand.y = y;
    ZeigeMauskoordinaten(0);
  }
  // The overlay's lines as the page holds them.
  static std::vector<uint8_t> Zeilen() {
    std::vector<uint8_t> z;
    for (int y = 30; y < 75; ++y) z.insert(z.end(), Bildschirmblock.offscreen + y * 640 + 400, Bildschirmblock.offscreen + y * 640 + 640);
    return z;
  }
  Font* kleinschrift_ = nullptr;
};

// In a scrolled view a new reading replaces the old one: the lines look as
// if the new one had been written on the clean picture.
TEST_F(Koordinaten, ANewReadingReplacesTheOldOneInAScrolledView) {
  Bild();
  Zeige(111, 22);
  Zeige(377, 333);
  const std::vector<uint8_t> nacheinander = Zeilen();
  Bild();
  Zeige(1, 1);
  Bild();
  Zeige(377, 333);
  EXPECT_EQ(Zeilen(), nacheinander);
  EXPECT_NE(Zeilen(), std::vector<uint8_t>(nacheinander.size(), 0));
}

}  // namespace
