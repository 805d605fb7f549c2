// The interpreter: the pass loop's order, labels, the answer switches, and a
// run started from a scrambled script file and resumed after a stop.
#include "quest/logik.h"

#include <gtest/gtest.h>

#include "engine/graphics/font.h"
#include "quest/skriptlesen.h"
#include "welt/schriften.h"
#include "skriptlauf.h"

namespace {

using Logik = Skriptlauf;

TEST_F(Logik, CommandsRunInOrderAndAJumpGoesOnAfterItsLabel) {
  Skript({"#10 MERKER1 =1", "#20 WEITER", "#10 MERKER2 =1", "#1 weiter", "#10 MERKER3 =MERKER1",
          "Daten ohne Befehl", "#10 MERKER3 +1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(Var("MERKER2"), 0);
  EXPECT_EQ(Var("MERKER3"), 2);
}

TEST_F(Logik, AJumpToAMissingLabelEndsTheRunQuietly) {
  Skript({"#10 MERKER1 =1", "#20 NIRGENDS", "#10 MERKER1 =2"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(FindeMarke("NIRGENDS"), Logikende);
  EXPECT_EQ(+QuestZustand.Status, 1);
}

TEST_F(Logik, LabelsAreFoundOnlyInTheirOwnCommandLines) {
  Skript({"#10 X =1", "#6 ZIEL", "#13 ZIEL :4", "#1  Ziel", "#1 ZIELE"});
  EXPECT_EQ(std::string(Texttabelle.Logikpuffer + FindeMarke("ziel") - 4, 4), "Ziel");
  EXPECT_EQ(FindeMarke("ZIELE"), 46);
}

TEST_F(Logik, AScriptFillingTheWholeBufferStaysInside) {
  std::memset(Texttabelle.Logikpuffer, '#', sizeof Texttabelle.Logikpuffer);
  Texttabelle.Logikpuffer[Logikende - 2] = '1';
  Texttabelle.Logikpuffer[Logikende - 1] = '0';
  Lauf();
  EXPECT_EQ(FindeMarke("X"), Logikende);
}

TEST_F(Logik, SwitchesRewriteTheNextChoiceAndStayInTheBuffer) {
  Skript({"#20 FRAGE -ab +cd", "#1 FRAGE", "#2 +ab -cd +ef"});
  Lauf();
  EXPECT_NE(Puffer(60).find("#2 -ab +cd +ef"), std::string::npos);
  // A switch that is not found ends the rest.
  WendeSchalterAn({{'-', {'x', 'y'}}, {'-', {'e', 'f'}}}, "FRAGE");
  EXPECT_NE(Puffer(60).find("#2 -ab +cd +ef"), std::string::npos);
  // Answer ids of #7 are one character and a blank.
  Skript({"#1 MENUE", "#7 +1 +2 -3 "});
  WendeSchalterAn(LiesSchalter(0, 12), "MENUE");  // nothing to read in the label line
  WendeSchalterAn({{'-', {'1', ' '}}, {'+', {'3', ' '}}}, "menue");
  EXPECT_NE(Puffer(30).find("#7 -1 +2 +3 "), std::string::npos);
}

TEST_F(Logik, SwitchesAreReadAsThreeCharacters) {
  Skript({"x +ab -c +9 "});
  const auto s = LiesSchalter(2, 20);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].Vorzeichen, '-');
  EXPECT_EQ(s[1].Id[0], 'c');
  EXPECT_EQ(s[1].Id[1], ' ');
  EXPECT_EQ(LiesSchalter(2, 1).size(), 1u);
}

// A switch whose id runs into the line's end is the last of its line, and a
// sign with no id before the end is none: the next line's signs are no
// switches of it.
using Schalterende = Skriptlauf;

TEST_F(Schalterende, ASwitchAtTheLineEndIsTheLastOne) {
  const struct {
    const char* Zeile;
    size_t Anzahl;
  } faelle[] = {{"x -a", 1}, {"x +ab -", 1}, {"x -", 0}, {"x +a -b ", 2}, {"x +ab", 1}};
  for (const auto& f : faelle) {
    Skript({f.Zeile, "-c +d -e "});
    EXPECT_EQ(LiesSchalter(2, 20).size(), f.Anzahl) << f.Zeile;
  }
  // The last one keeps the line's end as its second character, which
  // matches an id at the end of the choice line.
  Skript({"#20 FRAGE -a", "Sb :2 WEITER -b ", "#1 FRAGE", "#7 +b +a"});
  Lauf();
  EXPECT_NE(Puffer(50).find("#7 +b -a"), std::string::npos);
}

class Skriptdatei : public Skriptlauf {
 protected:
  void Lege(const std::string& name, const std::vector<std::string>& zeilen) {
    std::vector<uint8_t> bytes;
    for (const std::string& z : zeilen) {
      bytes.insert(bytes.end(), z.begin(), z.end());
      bytes.push_back(0);
    }
    for (uint8_t& b : bytes) b ^= LogikXor;
    Installation::Lege(name, bytes);
  }
};

TEST_F(Skriptdatei, AFreshRunLoadsTheScriptAndAResumedOneKeepsItsBuffer) {
  Lege("QUEST/TEST.LGK", {"#12", "INVENT[0] = BRIEF,Ein Brief,SIEGEL", "#11 INVENT +BRIEF",
                          "#10 MERKER1 +1", "#10 STOP WEITER > MERKER1 > 5", "#1 WEITER", "#10 MERKER2 =1",
                          "#10 ENDE"});
  Texttabelle.Logikpuffer[1000] = 'x';
  QuestZustand.Fortsetzen = 0;
  StarteLogik("test.lgk", "test.asc");
  EXPECT_EQ(Texttabelle.Logikpuffer[1000], 0);
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 1);
  EXPECT_EQ(+QuestGegenstand[0].Getragen, 1);  // a stopped quest keeps its items
  // Resumed: the file is not read again, the buffer goes on at the label.
  Lege("QUEST/TEST.LGK", {"#10 MERKER1 =99"});
  QuestZustand.Status = 1;
  StarteLogik("test.lgk", "test.asc");
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(Var("MERKER2"), 1);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
  EXPECT_STREQ(QuestGegenstand[0].Name, "");  // the quest ended: the slots are emptied
}

TEST_F(Skriptdatei, AMissingScriptDoesNothing) {
  QuestZustand.Fortsetzen = 0;
  StarteLogik("fehlt.lgk", "fehlt.asc");
  EXPECT_EQ(Texttabelle.Logikpuffer[0], 0);
  EXPECT_EQ(+QuestZustand.Status, 1);
}

// A run writes in the script font, the menus' fonttarq slot, whatever font
// was current before it (the day loop's, or the area choice's and letters'
// of an earlier run), and leaves it current: the answer menu's lines lie
// where that font's height puts them (line 0 at y 432 in 8 rows; a 12-row
// font would put line 1 there).
using Schriftwahl = Skriptdatei;

TEST_F(Schriftwahl, ARunWritesInTheScriptFontAndEndsWithIt) {
  Grundschrift = Testfont(false, 12);
  Skriptschrift = Testfont(false, 12);
  Hauptschrift = Testfont(false, 8);
  for (Font* vorher : {Grundschrift, Skriptschrift}) {
    SetzeFont(vorher);
    Texte(":1 Ja\r\n:2 Nein\r\n");
    Lege("QUEST/TEST.LGK", {"#1 BEGINN", "#7 +a +b ", "Sa :1 JA", "Sb :2 NEIN", "#1 JA", "#10 MERKER1 =1",
                            "#10 ENDE", "#1 NEIN", "#10 MERKER1 =2", "#10 ENDE"});
    QuestZustand.Fortsetzen = 0;
    QuestZustand.Status = 1;
    SetzeVar("MERKER1", 0);
    Klick(100, 432 + 5);
    StarteLogik("test.lgk", "test.asc");
    EXPECT_EQ(Var("MERKER1"), 1) << (vorher == Grundschrift ? "after the day loop" : "after an area choice");
    EXPECT_EQ(HoleFont(), Hauptschrift);
  }
}

}  // namespace
