#include "oberflaeche/klickflaechen.h"

#include <gtest/gtest.h>

#include <string>

#include "oberflaeche/szenenwechsel.h"

namespace {

void Lies(const std::string& text) { LiesKlickflaechen(text.data(), text.size()); }

const SkriptklickflaecheSatz& E(int i) { return Skriptklickflaeche[i]; }

TEST(MausKor, EntryFieldsAndTheGridConversion) {
  Lies("3;london;hafen.piz;Fass;\"Ein Fass; voll\";100;101;10;5\r\n");
  EXPECT_EQ(E(0).Nummer, 3);
  EXPECT_EQ(E(0).Stadt, 2);
  EXPECT_STREQ(E(0).Name, "FASS");
  EXPECT_STREQ(E(0).Bild, "hafen.piz");
  EXPECT_STREQ(E(0).Text, "Ein Fass; voll");
  EXPECT_EQ(E(0).Rechteck.X, 200);
  EXPECT_EQ(E(0).Rechteck.Y, 242);
  EXPECT_EQ(E(0).Rechteck.Breite, 20);
  EXPECT_EQ(E(0).Rechteck.Hoehe, 12);
  for (int i = 1; i < AnzahlSkriptklickflaechen; ++i) EXPECT_EQ(E(i).Nummer, -1) << i;
}

TEST(MausKor, CoordinatesAtTheEndOfTheNumberRangeDoNotOverflow) {
  Lies("3;london;hafen.piz;Fass;\"x\";2147483647;0;2147483647;5\r\n");
  EXPECT_EQ(E(0).Rechteck.Y, 0);
}

TEST(MausKor, BlanksDroppedSignsAndCommentsAndTheLastLineWithoutCrLf) {
  Lies("/ kommentar\r\n"
       " +7; Offene See ; ha fen.piz ; gross es ziel ;x\"a b\"y;  1;2;3;4\r\n"
       "/ noch einer\r\n"
       "8;ALGIER;b.piz;N;\"t\";10;10;10;10");
  EXPECT_EQ(E(0).Nummer, 7);
  EXPECT_EQ(E(0).Stadt, UeberallStadt);
  EXPECT_STREQ(E(0).Bild, "hafen.piz");
  EXPECT_STREQ(E(0).Name, "GROSSESZIEL");
  EXPECT_STREQ(E(0).Text, "a b");
  EXPECT_EQ(E(0).Rechteck.Hoehe, 9);  // 4 x 2.4
  EXPECT_EQ(E(1).Nummer, 8);
  EXPECT_EQ(E(1).Stadt, 11);
}

// Only one comment line stands before an entry: a second is read as the
// entry's number (0), the entry's own number going with it. An empty line
// runs into the next entry's number, which atol reads past it.
TEST(MausKorZeilen, OneCommentLineBeforeAnEntryAndEmptyLinesBeforeTheNumber) {
  Lies("/ kommentar\r\n/ noch einer\r\n"
       "7;LONDON;a.piz;A;\"a\";1;2;3;4\r\n"
       "\r\n"
       "8;ALGIER;b.piz;B;\"b\";10;10;10;10\r\n");
  EXPECT_EQ(E(0).Nummer, 0);
  EXPECT_EQ(E(0).Stadt, 2);
  EXPECT_STREQ(E(0).Name, "A");
  EXPECT_EQ(E(1).Nummer, 8);
  EXPECT_EQ(E(1).Stadt, 11);
  EXPECT_STREQ(E(1).Name, "B");
  EXPECT_EQ(E(2).Nummer, -1);
}

// Each field runs to its ';': a line short of a field takes the next line
// into its last ones (the width "3\r\n2", the height the rest of that line
// up to its CR), so the entry is invalid and the next line gone.
TEST(MausKorZeilen, AShortLineTakesTheNextLineIntoItsFields) {
  Lies("1;LONDON;a.piz;A;\"a\";1;2;3\r\n"
       "2;HAMBURG;b.piz;B;\"b\";10;10;10;10\r\n");
  EXPECT_EQ(E(0).Nummer, -1);
  EXPECT_EQ(E(0).Rechteck.Breite, 6);
  EXPECT_EQ(E(0).Rechteck.Hoehe, 0);
  EXPECT_EQ(E(1).Nummer, -1);
}

TEST(MausKor, InvalidEntriesAndUnknownTowns) {
  Lies("1;HAMBURG;a.piz;A;\"\";10;10;0;5\r\n"     // width 0
       "1001;HAMBURG;a.piz;B;\"\";10;10;5;5\r\n"  // number above 1000
       "2;HAMBURG;a.piz;C;\"\";5001;10;5;5\r\n"   // x 10002
       "-1;HAMBURG;a.piz;E;\"\";10;10;5;5\r\n"
       "0;hamburg;a.piz;F;\"\";0;0;1;1\r\n"
       "3;PARIS;a.piz;D;\"\";10;10;5;5\r\n");     // no such town
  for (int i = 0; i < 4; ++i) EXPECT_EQ(E(i).Nummer, -1) << i;
  EXPECT_EQ(E(4).Nummer, 0);
  EXPECT_EQ(E(4).Stadt, 0);
  // An unknown town keeps the entry with the town it held: 0 in a fresh table.
  EXPECT_EQ(E(5).Nummer, 3);
  EXPECT_EQ(E(5).Stadt, 0);
  EXPECT_STREQ(E(5).Name, "D");
}

TEST(MausKor, LongFieldsAreCutAndReadingStopsAtTheLimits) {
  const std::string lang(60, 'n');
  Lies("1;LONDON;sehrlangerbildname.piz;" + lang + ";\"" + lang + "\";1;1;1;1\r\n");
  EXPECT_EQ(std::string(E(0).Name), std::string(31, 'N'));
  EXPECT_EQ(std::string(E(0).Text), std::string(44, 'n'));
  EXPECT_STREQ(E(0).Bild, "sehrlangerbi");
  std::string viele;
  for (int i = 0; i < 120; ++i) viele += std::to_string(i) + ";CADIZ;c.piz;Z;\"\";1;1;1;1\r\n";
  Lies(viele);
  EXPECT_EQ(E(99).Nummer, 99);
  // Only the first 8000 bytes count; a cut entry stays incomplete.
  std::string gross(7990, '/');
  gross += "\n5;CADIZ;c.piz;Z;\"\";1;1;1;1\r\n";
  Lies(gross);
  EXPECT_EQ(E(0).Nummer, -1);
}

TEST(BildIni, PicturesIconsAndTheModeDigit) {
  const std::string ini =
      ">LONDON=london.piz,1;\r\n"
      ">BRIEF =brief.piz,0;\r\n"
      ">LUECKE=luecke.piz, 3;\r\n"
      "> siegel=siegel.bru,2;\r\n"
      ">LONDON=zweites.piz,0;\r\n"
      ">OHNE=ohne.piz";
  BildEintrag e{};
  ASSERT_TRUE(SucheBildEintrag(ini.data(), ini.size(), "LONDON", false, e));
  EXPECT_STREQ(e.Datei, "london.piz");
  EXPECT_EQ(e.Modus, '1');
  ASSERT_TRUE(SucheBildEintrag(ini.data(), ini.size(), "BRIEF", false, e));
  EXPECT_STREQ(e.Datei, "brief.piz");
  EXPECT_EQ(e.Modus, '0');
  ASSERT_TRUE(SucheBildEintrag(ini.data(), ini.size(), "LUECKE", false, e));
  EXPECT_EQ(e.Modus, ' ');  // a blank before the digit: no mode
  EXPECT_FALSE(SucheBildEintrag(ini.data(), ini.size(), "SIEGEL", false, e));
  ASSERT_TRUE(SucheBildEintrag(ini.data(), ini.size(), "SIEGEL", true, e));
  EXPECT_STREQ(e.Datei, "siegel.bru");
  EXPECT_EQ(e.Modus, '2');
  ASSERT_TRUE(SucheBildEintrag(ini.data(), ini.size(), "OHNE", false, e));
  EXPECT_STREQ(e.Datei, "ohne.piz");
  EXPECT_EQ(e.Modus, '\0');
  EXPECT_FALSE(SucheBildEintrag(ini.data(), ini.size(), "london", false, e));
  EXPECT_FALSE(SucheBildEintrag(ini.data(), 0, "LONDON", false, e));
}

TEST(BildIni, TownKeywords) {
  char name[25] = "vorher";
  HoleStadtName(12, name);
  EXPECT_STREQ(name, "vorher");
  HoleStadtName(7, name);
  EXPECT_STREQ(name, "LACORUNA");
  EXPECT_EQ(StadtZuSchluessel("edinburgh"), 1);
  EXPECT_EQ(StadtZuSchluessel("IRLAND"), -1);
}

}  // namespace
