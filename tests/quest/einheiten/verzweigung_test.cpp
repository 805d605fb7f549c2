// #3, #11, #12 and #4: comparisons and their jumps, the quest items, the
// picture command and the cut-scene subtitles.
#include "quest/commands/verzweigung.h"

#include <gtest/gtest.h>

#include "skriptlauf.h"

namespace {

using Verzweigung = Skriptlauf;

struct Vergleich {
  const char* Zeile;
  int32_t Geld;
  bool Gilt;
};

TEST_F(Verzweigung, AComparisonThatFailsJumps) {
  // The limits are strict: 1000 > 1000 fails and 1001 holds. '!' does not mean "not equal", since
  // 5 differs from 1000 and the line still jumps. An unknown name counts as 0, and a town's name
  // as its number, so 3 > LONDON compares 3 with 2.
  const Vergleich faelle[] = {
      {"#3 GELD > 1000 SONST ARM", 1000, false}, {"#3 GELD > 1000 SONST ARM", 1001, true},
      {"#3 GELD < 1000 SONST ARM", 999, true},   {"#3 GELD = 1000 SONST ARM", 1000, true},
      {"#3 GELD=1000 SONST ARM", 1000, true},    {"#3 GELD ! 1000 SONST ARM", 5, false},
      {"#3 1000 < GELD SONST ARM", 1001, true},  {"#3 UNBEKANNT = 0 SONST ARM", 7, true},
      {"#3 ANSEHENSTADT(STADT) = -4 SONST ARM", 0, true},
      {"#3 WARE[0] > 3 SONST ARM", 0, true},     {"#3 GELD > LONDON SONST ARM", 3, true},
  };
  for (const Vergleich& f : faelle) {
    // Each row needs a fresh world, or MERKER1 would still hold the result of the row before.
    Questwelt(0, 2);
    QuestZustand.Status = 1;
    Stadt[0].AnsehenStadt[0] = -4;
    Stadt[2].Bestand[0] = 4 * Ware[0].Gewicht;
    SetzeVar("GELD", f.Geld);
    // The slots are copies, so changing Stadt[0] after the world was built does not reach the
    // table; the -4 is put into both.
    SetzeVar("ANSEHENSTADT(HAMBURG)", -4);
    // A condition that holds runs on into the first assignment, and "#20 ENDE" then has to leap
    // over the other branch, or MERKER1 would end as 2 in every case.
    Skript({f.Zeile, "#10 MERKER1 =1", "#20 ENDE", "#1 ARM", "#10 MERKER1 =2", "#1 ENDE"});
    Lauf();
    EXPECT_EQ(Var("MERKER1"), f.Gilt ? 1 : 2) << f.Zeile << " " << f.Geld;
  }
}

TEST_F(Verzweigung, ItemsAreDefinedCarriedAndAsked) {
  // INVENT and PASSAGIER share one carried flag: the letter is taken with "INVENT +BRIEF" and
  // found by "PASSAGIER = BRIEF". An item's name is stored in capitals, so "karte" is later found
  // as KARTE. NIEMAND names no item, and the script simply goes on.
  Skript({"#12", "INVENT[3] = BRIEF,Ein versiegelter Brief,SIEGEL", "  INVENT[4]=karte,Die Karte",
          "INVENT[40] = ZUVIEL,nicht da", "#3 INVENT = BRIEF SONST OHNE", "#10 MERKER1 =1", "#1 OHNE",
          "#11 INVENT +BRIEF", "#11 PASSAGIER +KARTE", "#11 INVENT +NIEMAND", "#3 PASSAGIER = BRIEF SONST AUS",
          "#10 MERKER2 =1", "#1 AUS", "#11 INVENT -BRIEF", "#11 HUND +KARTE"});
  Lauf();
  const QuestGegenstandSatz& b = QuestGegenstand[3];
  EXPECT_STREQ(b.Name, "BRIEF");
  EXPECT_STREQ(b.Beschreibung, "Ein versiegelter Brief");
  EXPECT_STREQ(b.Symbolschluessel, "SIEGEL");
  EXPECT_STREQ(QuestGegenstand[4].Name, "KARTE");
  EXPECT_STREQ(QuestGegenstand[4].Beschreibung, "Die Karte");
  EXPECT_EQ(Var("MERKER1"), 0);  // not carried yet: jumped to OHNE
  EXPECT_EQ(Var("MERKER2"), 1);
  EXPECT_EQ(+b.Getragen, 0);
  EXPECT_EQ(+QuestGegenstand[4].Getragen, 1);
}

// The item list ends at the first line that is no item. That line has already been looked at, so
// it must still be executed and not swallowed.
TEST_F(Verzweigung, TheLineAfterTheItemListRuns) {
  Skript({"#12", "INVENT[0] = A", "#10 MERKER1 =5"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 5);
  Skript({"#12", "#10 MERKER1 =6"});  // an empty list
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 6);
}

// A scroll value too large is not cut to the picture's edge: 2000 becomes 0, while 300 is kept.
TEST_F(Verzweigung, APictureScrollOutsideTheWideScreenBecomesZero) {
  Lege("BILD.INI", ">HAFENBILD=black.piz,0;\r\n>LONDON=black.piz,1;\r\n");
  Skript({"#4 BILD HAFENBILD 2000 (a.bru,B.bru)"});
  Lauf();
  EXPECT_EQ(+Einstellungen.ScrollX, 0);
  EXPECT_STREQ(AktuellerBildschirm.Ortsname, "HAFENBILD");
  Skript({"#4 BILD LONDON 300"});
  Lauf();
  EXPECT_EQ(+Einstellungen.ScrollX, 300);
}

TEST_F(Verzweigung, ABildClearsTheFirstThirteenSpeakers) {
  Lege("BILD.INI", ">X=black.piz,0;\r\n");
  // SetUp zeroed the speaker table, so S0 to S14 take slots 0 to 14 in order. Slots 12 and 13 are
  // the two sides of the border.
  for (int i = 0; i < 15; ++i) HoleSprecherFarbe(("S" + std::to_string(i)).c_str());
  Skript({"#4 BILD X"});
  Lauf();
  EXPECT_STREQ(Sprecher[12].Name, "");
  EXPECT_STREQ(Sprecher[13].Name, "S13");
}

// An entry becomes time, colour, speaker and text, each followed by '_', and one more '_' closes
// the list. "#6" takes the speaker written before '>', with a blank for an empty one. The marker
// shows that the run resumes after the block.
TEST_F(Verzweigung, ACutSceneBlockGivesTheSubtitles) {
  Texte(":1 Land in Sicht!\r\n:2 Wo?\r\n:3 Dort.\r\n");
  Skript({"#4 ANIM CUT(ADMIRAL: schiff.anm)", "BEGINN CUTSZENE", "#6 Admiral>[0:01] T:1", "#8 [0:03] T:2",
          "#6 >[0:05] T:3", "ENDE CUTSZENE", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  ASSERT_EQ(dienste::Animationen.size(), 1u);
  EXPECT_EQ(dienste::Animationen[0], "CUT(ADMIRAL: SCHIFF.ANM)");
  EXPECT_EQ(dienste::Untertitel[0],
            "0:01_250,250,250_Admiral_Land in Sicht!_0:03_250,250,250_Hanna_Wo?_"
            "0:05_250,250,250_ _Dort._"
            "_");
}

// The time is looked for only on the entry's own line, the text number on the following lines too.
// "#6 Bote T:3" has neither '>' nor a bracket, so its time stays empty and the whole rest becomes
// the speaker.
TEST_F(Verzweigung, ASubtitleFindsItsTimeOnItsLineAndItsTextOnALaterOne) {
  Texte(":1 Land in Sicht!\r\n:2 Wo?\r\n:3 Dort.\r\n");
  Skript({"#4 ANIM CUT(ADMIRAL: schiff.anm)", "BEGINN CUTSZENE", "#6 Admiral [00:00:01]", "T:1",
          "#8 [00:00:03]", "  T:2", "#6 Bote T:3", "#8", "ENDE CUTSZENE", "T:1", "#10 MERKER1 =1"});
  Lauf();
  ASSERT_EQ(dienste::Untertitel.size(), 1u);
  // The speaker runs to '>' or the line's end; a "T:" past the block's end
  // belongs to no entry.
  EXPECT_EQ(dienste::Untertitel[0],
            "00:00:01_250,250,250_Admiral [00:00:01]_Land in Sicht!_"
            "00:00:03_250,250,250_Hanna_Wo?_"
            "_250,250,250_Bote T:3_Dort._"
            "_250,250,250_Hanna__"
            "_");
}

TEST_F(Verzweigung, AnAnimWithoutABlockPlaysWithoutSubtitlesAndGoesOn) {
  Skript({"#4 ANIM WINDOW(A: a.anm)", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  ASSERT_EQ(dienste::Untertitel.size(), 1u);
  // "-" stands for a null subtitle pointer, which differs from a list without entries.
  EXPECT_EQ(dienste::Untertitel[0], "-");
}

TEST_F(Verzweigung, AnAnimBorrowsTheBlockOfALaterOne) {
  Texte(":1 Eins\r\n");
  // The search for a block does not stop at other commands, so the first ANIM takes the block
  // behind the second. The run then resumes after that block, which is why the second animation is
  // never recorded.
  Skript({"#4 ANIM WINDOW(A: a.anm)", "#10 MERKER1 =1", "#4 ANIM WINDOW(B: b.anm)", "BEGINN CUTSZENE",
          "#6 B>[1] T:1", "ENDE CUTSZENE", "#10 MERKER2 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 0);  // passed over with the borrowed block
  EXPECT_EQ(Var("MERKER2"), 1);
  ASSERT_EQ(dienste::Untertitel.size(), 1u);
  EXPECT_EQ(dienste::Untertitel[0], "1_250,250,250_B_Eins__");
}

// An item line's description and icon follow its name's ',' directly: a
// blank before it ends the line's definition with the name.
using Gegenstandszeilen = Verzweigung;

TEST_F(Gegenstandszeilen, ABlankBeforeTheCommaEndsTheDefinition) {
  Skript({"#12", "INVENT[3] = BRIEF ,Ein Brief,SIEGEL"});
  Lauf();
  EXPECT_STREQ(QuestGegenstand[3].Name, "BRIEF");
  // Description and icon key as the fresh fill left them.
  EXPECT_STREQ(QuestGegenstand[3].Beschreibung, " ");
  EXPECT_STREQ(QuestGegenstand[3].Symbolschluessel, " ");
}

}  // namespace
