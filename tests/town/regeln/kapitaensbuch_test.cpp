#include "town/kapitaensbuch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/host.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortsflaeche.h"
#include "town/welt_fixture.h"
#include "welt/schriften.h"
#include "welt/texte.h"

namespace {

void Proviant(int32_t einheiten) {
  for (int g : {3, 4, 5}) Spieler[0].Ladung[g] = einheiten * Ware[g].Gewicht;
}

TEST(Kapitaensbuch, ARationTakesAUnitPerHundredSailorsOfEachGood) {
  struct Fall {
    int32_t Matrosen, Vorrat;
    int Punkte;
    int32_t Rest;
  } faelle[] = {
      {0, 1, 30, 0}, {99, 1, 30, 0}, {100, 1, 0, 1}, {100, 2, 30, 0}, {199, 3, 30, 1},
  };
  for (const Fall& f : faelle) {
    LeereWelt();
    GibSchiff(0, 0, 6, f.Matrosen, 1);
    Spieler[0].Schiffe[0].Tonnage = 250000;
    Spieler[0].Gkap = Spieler[0].GRaum = 250000;
    Proviant(f.Vorrat);
    Spieler[0].Mannschaftsfrist = 50;
    Spieler[0].Reisetage = 4;
    EXPECT_EQ(VerpflegeMannschaftRegel(0), f.Punkte) << f.Matrosen;
    EXPECT_EQ(+Spieler[0].Ladung[4] / Ware[4].Gewicht, f.Rest) << f.Matrosen;
    EXPECT_EQ(+Spieler[0].Reisetage, f.Punkte > 0 ? 6 : 4);
    EXPECT_EQ(+Spieler[0].Mannschaftsfrist, f.Punkte > 0 ? 80 : 40);
  }
}

TEST(Kapitaensbuch, RationsRaiseTheMotivationToAtMostAHundred) {
  LeereWelt();
  GibSchiff(0, 0, 1, 20);
  Proviant(1);
  Spieler[0].Ladung[4] = 0;
  Spieler[0].Mannschaftsfrist = 85;
  EXPECT_EQ(VerpflegeMannschaftRegel(0), 20);
  EXPECT_EQ(+Spieler[0].Mannschaftsfrist, 100);
  Spieler[0].Mannschaftsfrist = 5;
  EXPECT_EQ(VerpflegeMannschaftRegel(0), 0);
  EXPECT_EQ(+Spieler[0].Mannschaftsfrist, 0);
}

TEST(Kapitaensbuch, SharingTheBooty) {
  struct Fall {
    int32_t Beute, Geld;
    int Ergebnis;
    int32_t GeldDanach, Motivation;
  } faelle[] = {
      {1000, 5000, 1, 4650, 50},
      {10000, 5000, 1, 1500, 52},
      {10000, 3500, 2, 3500, 50},  // the shares must stay below the cash
      {0, 5000, 0, 5000, 50},
      {2000000000, 2100000000, 1, 1400000000, 150},  // no overflow; at most 150
  };
  for (const Fall& f : faelle) {
    LeereWelt();
    SpielerSatz& s = Spieler[0];
    s.Beutewert = f.Beute;
    s.Geld = f.Geld;
    s.Mannschaftsfrist = 50;
    EXPECT_EQ(VerteileBeute(0), f.Ergebnis) << f.Beute;
    EXPECT_EQ(+s.Geld, f.GeldDanach) << f.Beute;
    EXPECT_EQ(+s.Mannschaftsfrist, f.Motivation) << f.Beute;
    EXPECT_EQ(+s.Beutewert, f.Ergebnis == 1 ? 0 : f.Beute);
  }
}

TEST(Kapitaensbuch, EquipmentIsLimitedByGunDecksRoomAndCargo) {
  LeereWelt();
  GibSchiff(0, 0, 0, 0, 0);
  SchiffsDaten& s = Spieler[0].Schiffe[0];
  s.Tonnage = 20000;
  s.Ausruestung[0] = 5;  // five units of good 28 mounted
  Spieler[0].Ladung[29] = 10 * Ware[29].Gewicht;
  EXPECT_EQ(Zuladung(0, 0, 29), 3 * Ware[29].Gewicht);
  s.Verw = 1;  // in use: 12 places
  EXPECT_EQ(Zuladung(0, 0, 29), 7 * Ware[29].Gewicht);
  // The room of the hull: 20000 kg less 5 x 1200 kg leaves 14 units of 1000.
  s.Verw = 2;
  EXPECT_EQ(Zuladung(0, 0, 29), 10 * Ware[29].Gewicht);
  Spieler[0].Ladung[29] = 30 * Ware[29].Gewicht;
  EXPECT_EQ(Zuladung(0, 0, 29), 14 * Ware[29].Gewicht);
  EXPECT_EQ(Zuladung(0, 1, 29), 0);   // empty slot
  EXPECT_EQ(Zuladung(0, 0, 24), 0);   // nothing of it aboard
  Spieler[0].Ladung[24] = 5000 * Ware[24].Gewicht;
  EXPECT_EQ(Zuladung(0, 0, 24), 999 * Ware[24].Gewicht);
}

TEST(Kapitaensbuch, TabStripAndSlider) {
  EXPECT_EQ(RegisterDoppelseite(80), 0);
  EXPECT_EQ(RegisterDoppelseite(115), 0);
  EXPECT_EQ(RegisterDoppelseite(60), 0);
  EXPECT_EQ(RegisterDoppelseite(116), 1);
  EXPECT_EQ(RegisterDoppelseite(368), 8);
  EXPECT_EQ(RegisterDoppelseite(439), 8);
  EXPECT_EQ(AusruestungBeiMaus(3000, 1000, 10), 0);
  EXPECT_EQ(AusruestungBeiMaus(3000, 1000, 320), 1);
  EXPECT_EQ(AusruestungBeiMaus(3000, 1000, 630), 3);
  EXPECT_EQ(AusruestungBeiMaus(3000, 0, 630), 0);
}

// The book on the drawing surface, played by the polls: the last tenth
// of the tab strip opens the booty's spread, then a click lands on the
// sharing line 40 pixels from its left end, Enter answers the question, and
// the right button closes the book.
int BuchAbfragen = 0;

void BuchMaus() {
  const int n = ++BuchAbfragen;
  if (n > 5000) throw std::runtime_error("the book never ends");
  const bool register_ = n <= 5, teilen = n >= 11 && n <= 13, rechts = n >= 60 && n <= 63;
  Mauszustand.x = register_ ? 600 : 108;
  Mauszustand.y = register_ ? 430 : 79 + 8 + 9 * 9 - 4;
  Mauszustand.knoepfe = register_ || teilen ? 1 : (rechts ? 2 : 0);
  if (n != 20) return;
  DrueckeTaste("Enter");
}

int BuchOhneSkript(int, int) { return 0; }

class Beutebuch : public Ortsflaeche<BuchMaus, BuchOhneSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    BuchAbfragen = 0;
    hauptschrift_ = Hauptschrift;
    Hauptschrift = HoleFont();
    std::snprintf(wg109_, sizeof wg109_, "%s", WG(109));
    std::snprintf(wg139_, sizeof wg139_, "%s", WG(139));
    std::snprintf(WG(109), 8, "AB");
    std::snprintf(WG(139), 16, "ABCDEFGHIJ");
  }
  void TearDown() override {
    std::snprintf(WG(109), 8, "%s", wg109_);
    std::snprintf(WG(139), 16, "%s", wg139_);
    Hauptschrift = hauptschrift_;
    Ortsflaeche::TearDown();
  }
  Font* hauptschrift_ = nullptr;
  char wg109_[8] = {}, wg139_[16] = {};
};

// The sharing button is as wide as the text WG0139, though the line shows
// WG0109: a click beyond the shorter text shares the booty.
TEST_F(Beutebuch, TheSharingButtonIsAsWideAsItsOwnText) {
  SpielerSatz& p = Spieler[0];
  p.Zustand = 2;
  p.Beutewert = 10000;
  p.Geld = 100000;
  ZeigeKapitaensbuch(0);
  EXPECT_EQ(+p.Beutewert, 0);
  EXPECT_EQ(+p.Geld, 100000 - 3500);
}

// The book with the mouse played by a script (after it the right button
// closes the book).
class Buchseiten : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    hauptschrift_ = Hauptschrift;
    zweitschrift_ = Zweitschrift;
    Hauptschrift = Zweitschrift = HoleFont();
    std::memcpy(lagerhaeuser_, Lagerhaus, sizeof Lagerhaus);
    std::memset(Lagerhaus, 0, sizeof Lagerhaus);
    for (LagerhausSatz& l : Lagerhaus) l.Besitzer = Niemand;
    werften_.Leere();
  }
  void TearDown() override {
    std::memcpy(Lagerhaus, lagerhaeuser_, sizeof Lagerhaus);
    werften_.Zurueck();
    Hauptschrift = hauptschrift_;
    Zweitschrift = zweitschrift_;
    Skriptflaeche::TearDown();
  }
  Font* hauptschrift_ = nullptr;
  Font* zweitschrift_ = nullptr;
  LagerhausSatz lagerhaeuser_[AnzahlLagerhaeuser] = {};
  FreieWerften werften_;
};

// The right button that closes the book is still down when the book
// returns: the cabin draws itself again and then waits for it.
TEST_F(Buchseiten, TheBookReturnsWhileTheClosingButtonIsHeld) {
  Mausskript = {{3, 100, 100, 0}, {5, 100, 100, 2}};
  ZeigeKapitaensbuch(0);
  EXPECT_EQ(Mauszustand.knoepfe, 2);
  EXPECT_LE(Mausabfragen, 8);
}

// A repair dock whose days are not both 0 (a sail day below 0 read from a
// save) shows no pick-up line on spread 3.
int DockZeile = -1;

TEST_F(Buchseiten, ADockWithoutBothDaysAtZeroShowsNoPickUpLine) {
  GibSchiff(0, 0, 1, 20, 3);
  WerftdockSatz& d = Werftdock[3][0];
  d.SegelTage = -1;
  d.Abholfrist = 7;
  d.Besitzer = 0;
  d.Schiff = 0;
  d.Belegung = 1;
  // The tab strip's fourth tenth opens spread 3.
  Mausskript = {{3, 600, 200, 1}, {30, 100, 100, 0}};
  DockZeile = -1;
  Mausprobe = [] {
    // Row 0's line on the right page, its bottom row 79 + 55 - 8 - 1.
    if (Mausabfragen == 25) DockZeile = Beschrieben(328, 118, 280, 8);
  };
  ZeigeKapitaensbuch(0);
  EXPECT_EQ(DockZeile, 0);
}

// The count of an equipment good is fixed with the left button over its own
// cell; the book does not take it back for a new slider when the button
// comes up and the mouse moves on.
TEST_F(Buchseiten, TheFixingClickOverTheCellDoesNotOpenTheSliderAgain) {
  GibSchiff(0, 0, 1, 0);
  Spieler[0].Schiffe[0].Tonnage = Spieler[0].Gkap = Spieler[0].GRaum = 1000000;
  Spieler[0].Ladung[24] = 10 * Ware[24].Gewicht;
  const int32_t gewicht = Ware[24].Gewicht;
  // Spread 2 by the tab strip; a click on the cell of good 24 in row 0;
  // the count taken at x 350 over the cell; then the mouse goes right.
  Mausskript = {{3, 600, 160, 1}, {5, 350, 100, 0}, {3, 350, 100, 1}, {5, 350, 100, 0},
                {3, 350, 100, 1}, {10, 620, 100, 0}};
  ZeigeKapitaensbuch(0);
  const int32_t fest = AusruestungBeiMaus(10 * gewicht, gewicht, 350);
  ASSERT_EQ(fest, 5);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Ausruestung[2], fest);
  EXPECT_EQ(+Spieler[0].Ladung[24], (10 - fest) * gewicht);
}

// A click works one cell: the count fixed with the pointer over another
// cell of the row leaves that cell's good as it was.
TEST_F(Buchseiten, AClickWorksTheCellItFellOnOnly) {
  GibSchiff(0, 0, 1, 0);
  Spieler[0].Schiffe[0].Tonnage = Spieler[0].Gkap = Spieler[0].GRaum = 1000000;
  Spieler[0].Ladung[24] = 10 * Ware[24].Gewicht;
  Spieler[0].Ladung[26] = 10 * Ware[26].Gewicht;
  // Spread 2; a click on good 24's cell; the count taken with the pointer
  // over good 26's cell (x 408-447), where it rests a while; a click
  // beside the cells.
  Mausskript = {{3, 600, 160, 1}, {5, 330, 100, 0}, {3, 330, 100, 1}, {5, 430, 100, 0}, {3, 430, 100, 1},
                {5, 430, 100, 0}, {5, 620, 100, 0}, {3, 620, 100, 1}, {5, 620, 100, 0}};
  ZeigeKapitaensbuch(0);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Ausruestung[2], AusruestungBeiMaus(10 * Ware[24].Gewicht, Ware[24].Gewicht, 430));
  EXPECT_EQ(+Spieler[0].Schiffe[0].Ausruestung[3], 0);
  EXPECT_EQ(+Spieler[0].Ladung[26], 10 * Ware[26].Gewicht);
}

// A click held on the warehouse list lists the next warehouses once.
bool LagerFortsetzung = false, LagerZurueck = false;

TEST_F(Buchseiten, AHeldClickOnTheWarehouseListTurnsItOnce) {
  for (int n = 0; n < 12; ++n) {
    Lagerhaus[n].Besitzer = 0;
    Lagerhaus[n].Nutzraum = Lagerhaus[n].Kapazitaet = 1000 * (n + 1);
    Lagerhaus[n].Zustand = 90;
    Lagerhaus[n].Stadt = 3;
  }
  LagerFortsetzung = LagerZurueck = false;
  Mausprobe = [] {
    // The condition column of the list's third row: written for the first
    // ten warehouses, empty in the list of the last two.
    const int zeile = 79 + 8 + 6 + 3 * 9 - 7;
    const bool leer = Beschrieben(328, zeile, 80, 8) == 0;
    if (leer && Mausabfragen > 8) LagerFortsetzung = true;
    if (!leer && LagerFortsetzung) LagerZurueck = true;
  };
  // Spread 5 by the tab strip, then a click on the list held a while.
  Mausskript = {{3, 600, 280, 1}, {5, 100, 100, 0}, {12, 100, 150, 1}, {5, 100, 150, 0}};
  ZeigeKapitaensbuch(0);
  EXPECT_TRUE(LagerFortsetzung);
  EXPECT_FALSE(LagerZurueck);
}

}  // namespace
