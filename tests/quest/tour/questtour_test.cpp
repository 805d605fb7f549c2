// The tour of the demo's quests: a headless game on the demo installation,
// on the virtual clock with a fixed seed, that starts on 15 January 1559 in
// London and meets each quest by its trigger. The coronation news (episode
// 151, from the 15th of any month of 1559) comes at once behind the quest
// snapshot; a save; the voyage to Hamburg, where the winter news (quest 12)
// comes once the first turn has ended; the tavern story (quest 0) with its
// answer menu, its letter and its stop until the player walks to the
// trader. While the story waits at its stop the game is saved; the story is
// finished, that save loaded, saved again and the story finished once more,
// each time with a save. All saves are read back and checked for what each
// command must have done.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <string>

#include "welt/einstellungen.h"
#include "welt/welt.h"
#include "host/png_read.h"
#include "befehlszeilen.h"
#include "quest/questlauf.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "town/stadtansicht.h"
#include "weltnummern.h"

const std::vector<Befehlszeile> Questtourzeilen = {
    {"#1 label", "kroenx02.lgk", "#1 STURM"},
    {"#4 BILD", "kroenx02.lgk", "#4 BILD HAFENBILD"},
    {"#4 ANIM with cut-scene block", "kroenx02.lgk", "#4 ANIM VOLL(Bote:[STURM.ANM])"},
    {"#5 weights", "kroenx02.lgk", "#5 [3,3,4] Bote"},
    {"#6", "kroenx02.lgk", "#6 Bote"},
    {"#10 arithmetic", "kroenx02.lgk", "#10 GELD /2"},
    {"#10 decimals", "kroenx02.lgk", "#10 MERKER3 +0.9"},
    {"#10 division by zero", "kroenx02.lgk", "#10 GELD /0"},
    {"#10 MINIMUM", "kroenx02.lgk", "#10 ANSEHENLAND(SPANIEN) MINIMUM 5"},
    {"#10 MAXIMUM", "kroenx02.lgk", "#10 ANSEHENLAND(ENGLAND) MAXIMUM"},
    {"#10 RANDOM", "kroenx02.lgk", "#10 TARQPUNKTE +RANDOM(0)"},
    {"#10 ZIEL", "kroenx02.lgk", "#10 ZIEL LISSABON"},
    {"goods operand", "kroenx02.lgk", "#10 WARESCHIFF[1] +4"},
    {"#3 comparison", "kroenx02.lgk", "#3 MERKER3 = 3 SONST FALSCH"},
    {"#20", "kroenx02.lgk", "#20 STURM"},
    {"#10 ENDE", "kroenx02.lgk", "#10 ENDE"},
    {"#5 count", "quest058.lgk", "#5 (2) Bote"},
    {"#7 '@' reply", "quest059.asc", ":3 Ich bin dabei.@"},
    {"#3 item carried", "quest059.lgk", "#3 INVENT = BRIEF SONST OHNEBRIEF"},
    {"#8", "quest059.lgk", "#8"},
    {"#4 BRIEF", "quest059.lgk", "#4 BRIEF BRIEF"},
    {"#11", "quest059.lgk", "#11 INVENT -BRIEF"},
    {"#12", "quest059.lgk", "#12"},
    {"#13", "quest059.lgk", "#13 BRIEF :11"},
    {"#10 STOP on a click area", "quest059.lgk", "#10 STOP HAENDLERBESUCH : LADEN"},
    {"letter pages", "quest059.asc", ":11 An <HAENDLERNAME>"},
    {"placeholder", "quest059.asc", ":1 Ah, <SPIELERNAME>!"},
};

namespace {

using namespace spiellauf;


std::string Tourskript() {
  // The episode's storm film plays about 15 seconds into the game.
  return Startmenue(Kauffrau(2)) + Warte(15000) + Foto("t00_film_a.png") + Warte(1000) + Foto("t00_film_b.png") +
         Warte(104000) + Foto("t01_london.png") + Speichere(1) + Segle(Hamburg) + Warte(90000) +
         Foto("t02_nachricht.png") +
         // The message of the voyage ends with a click on the sky.
         Klick(320, 60, 60000) + Foto("t03_hamburg.png") + TavernenbriefGelesen("t04") + Speichere(2) +
         ZumHaendler("t04") + Speichere(3) + Optionen() + OptionLaden(2) + Warte(8000) + Speichere(4) +
         ZumHaendler("t05") + Speichere(5) + Optionen() + OptionBeenden();
}

// Pixels in the rows that are (nearly) white: the subtitles' ink.
int Frametinte(const host::Frame& f, int von, int bis) {
  int n = 0;
  for (int y = von; y < bis && y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const uint32_t p = f.pixels[size_t(y * f.width + x)];
      n += (p >> 16 & 255) >= 240 && (p >> 8 & 255) >= 240 && (p & 255) >= 240;
    }
  }
  return n;
}

class Questtour : public Tourlauf<Questtour> {
 protected:
  static void SetUpTestSuite() { Starte("questtour", 1559, 1, 15, Tourskript()); }
};

TEST_F(Questtour, EachQuestByItsTriggerAndWhatItsCommandsDid) {
  {
    SCOPED_TRACE("coronation news, kroenx02.lgk: #4 ANIM VOLL(Bote:[STURM.ANM]) with its cut-scene block");
    int gezeigt = 0;
    for (const char* datei : {"t00_film_a.png", "t00_film_b.png"}) {
      host::Frame f;
      ASSERT_EQ(test_png::read_png((demo / datei).string(), f), "") << datei;
      const uint32_t sonne = f.pixels[size_t(160 * f.width + 150)];
      // The film's sun at double size, the speaker above, the words below.
      if ((sonne >> 16 & 255) > 200 && (sonne & 255) < 120 && Frametinte(f, 0, 30) > 20 && Frametinte(f, 420, 480) > 50) ++gezeigt;
    }
    EXPECT_GE(gezeigt, 1);
  }
  // The pictures and films that the commands showed, in the order they came.
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"kroenx02.lgk", "london.piz", "sturm.anm", "quest058.lgk", "hamburg.piz",
                                             "quest059.lgk", "taverne.piz", "brief.piz", "haendle1.piz"}));
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  // The story quests wait for the end of the first turn; the episode does not.
  EXPECT_EQ(+Questtabelle[12].Nummer, 12);
  {
    SCOPED_TRACE("coronation news, kroenx02.lgk (episode 151)");
    EXPECT_EQ(+QuestZustand.Questsperren[0][1], 1);  // its flag, for all players
    EXPECT_EQ(+QuestZustand.Questsperren[3][1], 1);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);         // the snapshot was read back
    EXPECT_EQ(+QuestZustand.Status, 0);
    EXPECT_NE(+Questtabelle[151].Nummer, -1);        // episodes stay repeatable
    // #10 GELD =1001, *1.5, /2, /0: 1501, 750, and the division by zero left it.
    EXPECT_EQ(+Spieler[0].Geld, 750);
    // #10 MERKER3 =7, /2, +0.9 gives 3; #3 MERKER3 = 3 went on to #20 STURM,
    // past the +100 of FALSCH; TARQPUNKTE +MERKER3 and +RANDOM(0).
    EXPECT_EQ(+Spieler[0].TarqPunkte, 3);
    // #10 ANSEHENLAND(SPANIEN) MINIMUM 5 and ANSEHENLAND(ENGLAND) MAXIMUM.
    EXPECT_LE(+Spieler[0].Landespunkte[Spanien], -1000 + 5 * 3);
    EXPECT_EQ(+Spieler[0].LandErholung[Spanien], 5);
    EXPECT_EQ(+Spieler[0].Landespunkte[England], 1000);
    // #10 WARESCHIFF[1] +4: the goods operand loads the fleet.
    FuelleWarentabelle();
    EXPECT_EQ(Spieler[0].Ladung[1] / Ware[1].Gewicht, 4);
    EXPECT_EQ(+AktuelleStadt, London);
    EXPECT_EQ(+Spieler[0].Ziel, 8);  // #10 ZIEL LISSABON
  }

  ASSERT_EQ(LadeWelt(demo / Spielstand(2)), "");
  {
    SCOPED_TRACE("winter news, quest058.lgk: #5 (2), #10 TARQPUNKTE +5, ANSEHENSTADT +10 on arrival in Hamburg");
    EXPECT_EQ(+Questtabelle[12].Nummer, -1);
    EXPECT_EQ(+Spieler[0].TarqPunkte, 3 + 5);
    EXPECT_GE(+Stadt[Hamburg].AnsehenStadt[0], 10);
  }
  const int32_t geldAmStopp = Spieler[0].Geld;
  {
    SCOPED_TRACE("tavern story, quest059.lgk, saved while it waits at #10 STOP : LADEN");
    EXPECT_EQ(+QuestZustand.Fortsetzen, 1);
    EXPECT_EQ(+QuestZustand.Stopart, 2);
    EXPECT_STREQ(QuestZustand.Klickflaeche, "LADEN");
    EXPECT_EQ(+QuestBilanz.Geld, -100);  // #10 GELD -100 before the stop, +600 not yet
    EXPECT_EQ(+QuestBilanz.Stadt[0], 0);
  }
  ASSERT_EQ(LadeWelt(demo / Spielstand(4)), "");
  {
    SCOPED_TRACE("the save made while the story waited, loaded after the story had ended, waits again");
    EXPECT_EQ(+QuestZustand.Fortsetzen, 1);
    EXPECT_EQ(+QuestBilanz.Geld, -100);
    EXPECT_EQ(+Spieler[0].Geld, geldAmStopp);
  }
  for (const int stand : {3, 5}) {
    ASSERT_EQ(LadeWelt(demo / Spielstand(stand)), "");
    SCOPED_TRACE("tavern story, quest059.lgk: #7, #3 GELD > 99, #10 GELD -100, #11, #20, #13, STOP : LADEN, ENDE; save " +
                 std::to_string(stand));
    EXPECT_EQ(+Questtabelle[0].Nummer, -1);
    EXPECT_EQ(+QuestZustand.Status, 0);
    EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
    EXPECT_EQ(+QuestBilanz.Geld, 500);
    EXPECT_EQ(+QuestBilanz.Stadt[0], 5);
    EXPECT_EQ(+Spieler[0].Geld, geldAmStopp + 600);  // #10 GELD +600 once after the stop
    EXPECT_GE(+Stadt[Hamburg].AnsehenStadt[0], 10 + 5);
    FuelleWarentabelle();
    EXPECT_EQ(Spieler[0].Ladung[0] / Ware[0].Gewicht, 10);
    EXPECT_EQ(+AktuelleStadt, Hamburg);
  }
  Protokolliere(demo, lauf.Dateien, Questtourzeilen);
}

}  // namespace
