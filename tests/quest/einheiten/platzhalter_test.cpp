// The placeholders of the texts shown to the player, and the replace and
// string helpers beneath them.
#include "quest/platzhalter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "questwelt.h"
#include "quest/questtexte.h"

namespace {

// Copies the text into a full-size buffer and has it rewritten in place. ErsetzePlatzhalter gets
// no length, so the array must hold Questtextgroesse bytes however short the text is.
std::string Ersetzt(const std::string& text) {
  char puffer[Questtextgroesse] = "";
  std::snprintf(puffer, sizeof puffer, "%s", text.c_str());
  ErsetzePlatzhalter(puffer);
  return puffer;
}

class Platzhalter : public ::testing::Test {
 protected:
  // The order counts: Questwelt clears the tables, the world's values follow, and
  // InitLogikVariablen then fills the variables from them again. SetzeVar silently skips a name
  // not in the table, so the markers come after it.
  void SetUp() override {
    Questwelt(0, 2);
    Stadt[2].Bestand[5] = Ware[5].Gewicht * 7;
    Stadt[2].Kaufpreis[5] = 321;
    // Goods are stored by weight and shown in units: the extra 1 must be lost in the division, so
    // WARESCHIFF[5] gives 3.
    Spieler[0].Ladung[5] = Ware[5].Gewicht * 3 + 1;
    Spieler[0].Lagerbestand[2][5] = Ware[5].Gewicht * 11;
    // Hamburg's 9 units are a decoy: WARE[X] must show the 4 of London, the current town.
    Stadt[0].Bestand[0] = Ware[0].Gewicht * 9;
    Stadt[2].Bestand[0] = Ware[0].Gewicht * 4;
    Stadt[4].AnsehenStadt[0] = 77;
    Stadt[0].AnsehenStadt[0] = -12;
    InitLogikVariablen();
    SetzeVar("MERKER1", 5);
    SetzeVar("MERKER2", 20);
    SetzeVar("MERKER3", -3);
    SetzeVar("MERKER4", 4);
  }
};

TEST_F(Platzhalter, FormsInTheirOrder) {
  // Each pair is a text and its result; where both are equal, the placeholder could not be
  // resolved and stays as written.
  const std::pair<const char*, const char*> faelle[] = {
      {"<HAENDLERNAME(LONDON)>", "Haendler2"},
      {"<HAENDLERNAME(Bayonne)>", "Haendler6"},
      {"<HAENDLERNAME(LE HAVRE)>", "<HAENDLERNAME(LE HAVRE)>"},  // the argument ends at its blank
      {"<STADTNAME[LISSABON]>", "Lissabon"},
      {"<STADTNAME[STADT]>", "Hamburg"},            // STADT holds the origin, 0
      {"<STADTNAME[MERKER2]>", "Piratennest"},      // 20 limited to 12
      {"<STADTNAME[MERKER3]>", "Hamburg"},          // -3 limited to 0
      {"<STADTNAME[NIEMAND]>", "<STADTNAME[NIEMAND]>"},
      {"<WARE[5]>", "7"},
      {"<WARE[MERKER1]>", "7"},
      {"<WARE[X]>", "4"},                           // no variable, no number: good 0
      {"<WARENPREIS[5]>", "321"},
      {"<WARENEINHEIT[5]>", "Fass5"},
      {"<WARENNAME[MERKER1]>", "Ware5"},
      {"<WARESCHIFF[5]>", "3"},
      {"<WAREHAUS[5]>", "11"},
      {"<WARE[30]>", "<WARE[30]>"},                 // no good 30
      {"<ANSEHENSTADT(MERKER4)>", "77"},
      {"<ANSEHENSTADT(NIEMAND)>", "-12"},           // no variable: Hamburg
      {"<SPIELERNAME>", "Hanna"},
      {"<ADJUTANT>", Adjutantenname},
      {"<stadtname>", "London"},                    // the text variable, matched in upper case
      {"<MERKER4>", "4"},
      {"<UNBEKANNT>", "<UNBEKANNT>"},
      {"<GELD", "<GELD"},                           // no closing bracket
  };
  for (auto [text, soll] : faelle) EXPECT_EQ(Ersetzt(text), soll) << text;
}

TEST_F(Platzhalter, EveryIdenticalPlaceholderOnceAndEachSpellingOnItsOwn) {
  EXPECT_EQ(Ersetzt("<MERKER1> und <MERKER1>, <merker1>!"), "5 und 5, 5!");
  EXPECT_EQ(Ersetzt("<Spielername> trifft <SPIELERNAME> in <STADTNAME>"), "Hanna trifft Hanna in London");
}

TEST_F(Platzhalter, AValueHoldingItsOwnPlaceholderStopsAtTheLimitAndTheBuffer) {
  // Set after SetUp has filled the variables, so that filling cannot overwrite the slot.
  std::snprintf(Textvariable[19].Name, sizeof Textvariable[19].Name, "SCHLEIFE");
  std::snprintf(Textvariable[19].Wert, sizeof Textvariable[19].Wert, "ab<SCHLEIFE>");
  const std::string r = Ersetzt("<SCHLEIFE>");
  EXPECT_LE(r.size(), 999u);
  EXPECT_EQ(r.substr(0, 6), "ababab");
  char kurz[Questtextgroesse] = "x<SCHLEIFE>";
  // Each replacement brings the placeholder back and adds one y. The end result has 1 + 101 + 10 =
  // 112 characters, so the count stops it here, not the buffer.
  ErsetzeAlle(kurz, "<SCHLEIFE>", "y<SCHLEIFE>");
  // 101 replacements, then the placeholder stays.
  EXPECT_EQ(std::string(kurz), "x" + std::string(101, 'y') + "<SCHLEIFE>");
}

TEST_F(Platzhalter, AnEmptyValueAtTheEndLeavesNothingBehind) {
  std::snprintf(Textvariable[19].Name, sizeof Textvariable[19].Name, "LEER");
  char puffer[Questtextgroesse];
  // No zero byte is left behind the text's own terminator, so a result not ended right after the a
  // would show leftover characters. The value is empty because Questwelt cleared the slot and only
  // its name is set.
  std::memset(puffer, '<', sizeof puffer);
  std::strcpy(puffer, "a<LEER>");
  ErsetzePlatzhalter(puffer);
  EXPECT_STREQ(puffer, "a");
}

TEST(Textwerkzeuge, FindPartAndNumber) {
  EXPECT_EQ(FindeText("abcabc", "ca"), 2);
  EXPECT_EQ(FindeText("abc", "x"), -1);
  EXPECT_EQ(FindeText("", ""), -1);
  EXPECT_EQ(FindeText("abc", ""), 0);
  char teil[16];
  // The last argument is an end position, not a length: 2 to 5 gives the characters 2, 3 and 4. An
  // end of 40 stops at the text's end.
  TeilText("Hamburg", teil, 2, 5);
  EXPECT_STREQ(teil, "mbu");
  TeilText("Hamburg", teil, 3, 40);
  EXPECT_STREQ(teil, "burg");
  EXPECT_EQ(ZahlAusText("42abc"), 42);
  // Only leading digits count, so a minus sign already ends the number.
  EXPECT_EQ(ZahlAusText("-4"), 0);
  EXPECT_EQ(ZahlAusText("x1"), 0);
}

}  // namespace
