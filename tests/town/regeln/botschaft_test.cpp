#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/host.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"
#include "quest/inventar.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "town/botschaft.h"
#include "town/orte.h"
#include "town/welt_fixture.h"

namespace {

void Aufgaben(int anzahl) {
  LeereWelt(0, 3);
  SpielDatum = {1560, 0, 4, 10, 0};
  Stadt[3].Titelmarke = 1;
  Stadt[3].Titelspieler = 0;
  Aufgabenart[2] = {};
  Aufgabenart[2].Belassenszeitraum = 5;
  for (auto& e : Aufgabenplan[0].Eintrag) e = {2, 1, 0, 1500, 0, 1};
  for (int j = 0; j < anzahl; ++j) Aufgabenplan[0].Eintrag[j] = {2, 20, 4, 1560, 30, 0};
}

TEST(Botschaft, TasksAnnouncedTodayWhileThePlayerHoldsTheAppointment) {
  Aufgaben(3);
  Aufgabenplan[0].Eintrag[1].Ankuendigungsraum = 10;   // 10 days ahead: not yet
  Aufgabenplan[0].Eintrag[2] = {2, 5, 4, 1560, 30, 0};  // 5 days past: still
  Aufgabenplan[0].Eintrag[3] = {2, 4, 4, 1560, 30, 0};  // 6 days past: gone
  Aufgabenplan[0].Eintrag[4] = {2, 20, 4, 1560, 30, 1}; // done
  int8_t liste[Aushangplaetze];
  ASSERT_EQ(SammleAushang(0, 3, liste), 2);
  EXPECT_EQ(liste[0], 0);
  EXPECT_EQ(liste[1], 2);
  EXPECT_EQ(liste[2], -1);
  Stadt[3].Titelspieler = 1;
  EXPECT_EQ(SammleAushang(0, 3, liste), 0);
  EXPECT_EQ(SammleAushang(0, 99, liste), 0);
}

TEST(Botschaft, TheListHoldsAtMostThirtyTwo) {
  Aufgaben(50);
  int8_t liste[Aushangplaetze];
  EXPECT_EQ(SammleAushang(0, 3, liste), Aushangplaetze);
  EXPECT_EQ(liste[31], 31);
}

TEST(Inventar, CarriedItemsInSlotOrderAndTheGridBelowItsNameLine) {
  LeereWelt();
  for (auto& g : QuestGegenstand) g.Getragen = 0;
  QuestGegenstand[3].Getragen = 1;
  QuestGegenstand[17].Getragen = 1;
  int liste[AnzahlQuestGegenstaende];
  ASSERT_EQ(SammleGegenstaende(liste), 2);
  EXPECT_EQ(liste[0], 3);
  EXPECT_EQ(liste[1], 17);
  EXPECT_EQ(liste[2], -1);
  EXPECT_EQ(InventarLinks(0), 80);
  EXPECT_EQ(InventarLinks(444), 524);
  // The font height lies below 391: with a font higher than 6 pixels the
  // second row runs past the screen's bottom edge.
  EXPECT_EQ(InventarOben(6), 397);
  EXPECT_EQ(InventarOben(12), 403);
  EXPECT_GT(InventarOben(12) + 43 + InventarZelle, 480);
}

// The panel on the drawing surface: six items carried in the first row; at
// the first poll the mouse stands on the sixth and the right button is
// down.
int InventarAbfragen = 0;

void InventarMaus() {
  if (++InventarAbfragen > 5000) throw std::runtime_error("the inventory never ends");
  Mauszustand.x = 80 + 41 * 5 + 20;
  Mauszustand.y = InventarOben(8) + 20;
  Mauszustand.knoepfe = 2;
}

int InventarOhneSkript(int, int) { return 0; }

class InventarFeld : public Ortsflaeche<InventarMaus, InventarOhneSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    InventarAbfragen = 0;
    zweitschrift_ = Zweitschrift;
    Zweitschrift = HoleFont();
    Einstellungen.ScrollX = 0;
    std::memcpy(gegenstaende_, QuestGegenstand, sizeof gegenstaende_);
    for (auto& g : QuestGegenstand) g = {};
    for (int i = 0; i < 6; ++i) {
      QuestGegenstand[i].Getragen = 1;
      std::snprintf(QuestGegenstand[i].Beschreibung, sizeof QuestGegenstand[i].Beschreibung, "ITEM");
    }
  }
  void TearDown() override {
    std::memcpy(QuestGegenstand, gegenstaende_, sizeof gegenstaende_);
    Zweitschrift = zweitschrift_;
    Ortsflaeche::TearDown();
  }
  Font* zweitschrift_ = nullptr;
  QuestGegenstandSatz gegenstaende_[AnzahlQuestGegenstaende] = {};
};

// The right button seen in the first column ends the panel once that
// column is done: the sixth item's cell is not looked at, so its frame is
// not lit.
TEST_F(InventarFeld, TheRightButtonEndsThePanelAfterTheColumnItIsSeenIn) {
  ZeigeInventar();
  const int oben = InventarOben(8);
  EXPECT_EQ(Px(80 + 41 * 5, oben), Px(80 + 41 * 4, oben));
}

// The notice page of town 3 on the drawing surface, it and the embassy on
// the picture taken as shown; the standard and second fonts 8 rows high,
// a font 14 rows high current on entry.
class Aushangzeilen : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    grund_ = Grundschrift;
    zweit_ = Zweitschrift;
    Grundschrift = Zweitschrift = Testfont(false, 8);
    Testfont(false, 14);
    for (int ort : {int{OrtAushang}, 67}) std::snprintf(Ortstabelle.Bild[ort], sizeof Ortstabelle.Bild[ort], "AUSHANG.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "AUSHANG.PIZ");
  }
  void TearDown() override {
    for (int ort : {int{OrtAushang}, 67}) Ortstabelle.Bild[ort][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Grundschrift = grund_;
    Zweitschrift = zweit_;
    Skriptflaeche::TearDown();
  }
  Font* grund_ = nullptr;
  Font* zweit_ = nullptr;
};

// The places' lines step by the entry font's height + 3 (17): the first
// place's line is y 166-182. A click at y 175 picks its task (the
// schedule's second, the first being done); with the standard font's step
// (11) it would fall on the fourth place, empty.
TEST_F(Aushangzeilen, TheLinesStepByTheFontCurrentOnEntry) {
  Aufgaben(2);
  Aufgabenplan[0].Eintrag[0].Zustand = 1;
  Mausskript = {{3, 300, 175, 0}, {3, 300, 175, 1}, {3, 300, 175, 0}};
  ZeigeAushang(0, 3);
  EXPECT_EQ(QuestZustand.Aufgabenindex, 1);
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtStadtansicht);
  EXPECT_EQ(FontHoehe(), 14);  // the entry font again
}

class BotschaftTasten : public OrtMitTaste {
 protected:
  BotschaftTasten() : OrtMitTaste(OrtGesandtschaftsbild, "GESANDTS.PIZ") {}
};

// The embassy reads its hot keys twice a pass: a key that comes while the
// pass runs still acts in it, even when the right button ends the embassy
// in the same pass.
TEST_F(BotschaftTasten, AKeyDuringThePassActsBeforeTheEmbassyCloses) {
  ZeigeGesandtschaft(London);
  EXPECT_TRUE(TasteImErstenDurchlauf::Gekommen);
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtHandelsbuch);
  EXPECT_EQ(WartendeTaste(), 0);
}

}  // namespace
