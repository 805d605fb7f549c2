/*
 * Feeds generated text files to the readers of the anchor tables and compares the entries with the
 * line numbers coded in the text. Generator functions build an angle file of 360 lines or a
 * grouped file of 120, the fixtures write them below a temporary root, and the readers fill plain
 * arrays. Since a line's first number is its own line number, a wrong entry shows which line
 * landed in it. The old values that Alt sets beforehand let untouched entries be told from read
 * ones.
 */
#include "battle/ankertabellen.h"

#include <gtest/gtest.h>

#include <string>

#include "dateien.h"

namespace {

// A data line whose four numbers encode the line number.
std::string Datenzeile(int zeile) {
  return "Teil Bild " + std::to_string(zeile) + "a " + std::to_string(zeile) + " y " + std::to_string(zeile + 1000) +
         " u " + std::to_string(-zeile) + " v 7\r\n";
}

std::string Winkeldatei() {
  std::string s = "Grad X Y\r\n";
  for (int d = 1; d <= 360; ++d) s += Datenzeile(d);
  return s;
}

std::string Ankerdatei(bool mitKoepfen) {
  std::string s;
  for (int i = 0; i < 120; ++i) {
    if (i % 15 == 0 && mitKoepfen) s += "Gruppe " + std::to_string(i / 15) + "\n";
    s += Datenzeile(i + 1);
  }
  return s;
}

class Ankertest : public SchlachtDateien {
 protected:
  Ankereintrag tabelle60[60]{};
  Ankereintrag tabelle120[120]{};
};

TEST_F(Ankertest, DegreeLinesLandInTheirEntries) {
  Schreibe("SCAN/1r.txt", Winkeldatei());
  LiesWinkeltabelle("scan\\1R.TXT", tabelle60);
  // One degree in six is used: 1, 7, 13 up to 355. Entry 15 takes degree 1 and the index falls by
  // one per step, wrapping from 0 to 59. Degree 91 is 15 steps on and lands in 0, degree 97 in 59,
  // and degree 355, 59 steps on, in 16.
  EXPECT_EQ(tabelle60[15].X, 1);
  EXPECT_EQ(tabelle60[14].X, 7);
  EXPECT_EQ(tabelle60[0].X, 91);
  EXPECT_EQ(tabelle60[59].X, 97);
  EXPECT_EQ(tabelle60[16].X, 355);
  EXPECT_EQ(tabelle60[16].Y, 1355);
  EXPECT_EQ(tabelle60[16].Wert3, -355);
  EXPECT_EQ(tabelle60[16].Wert4, 7);
  for (int k = 0; k < 60; ++k) EXPECT_EQ(tabelle60[k].X, Winkeltabelle[k]) << k;
}

TEST_F(Ankertest, GroupsOfFifteenBehindTheirHeaders) {
  Schreibe("1rk.txt", Ankerdatei(true));
  LiesAnkertabelle("1rk.txt", tabelle120);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(tabelle120[i].X, i + 1) << i;
}

TEST_F(Ankertest, RowsOfSchlaTable) {
  std::string s = "Kopf\n";
  for (int i = 1; i <= 76; ++i) s += Datenzeile(i);
  Schreibe("schla.txt", s);
  Ankereintrag zeilen[76]{};
  LiesAnkerzeilen(76, "schla.txt", zeilen);
  EXPECT_EQ(zeilen[0].X, 1);
  EXPECT_EQ(zeilen[75].Y, 1076);
}

// Lines are not checked: a bad or short file leaves the entries with what
// the conversion produced and the rest as they were.
class Ankerlesen : public Ankertest {
 protected:
  // Wert4 is 8 here but 7 in the generated lines, so this field alone shows whether an entry was
  // read.
  static constexpr Ankereintrag kAlt{5, 6, 7, 8};
  void Alt() {
    for (Ankereintrag& e : tabelle120) e = kAlt;
  }
};

TEST_F(Ankerlesen, AMissingOrEmptyFileLeavesTheTable) {
  Alt();
  LiesAnkertabelle("fehlt.txt", tabelle120);
  Schreibe("leer.txt", "");
  LiesAnkertabelle("leer.txt", tabelle120);
  for (const Ankereintrag& e : tabelle120) ASSERT_EQ(e.Wert4, 8);
}

TEST_F(Ankerlesen, ACutFileFillsTheEntriesItHolds) {
  std::string kurz = Ankerdatei(true);
  kurz.resize(kurz.find("Teil Bild 50a"));
  Schreibe("kurz.txt", kurz);
  Alt();
  LiesAnkertabelle("kurz.txt", tabelle120);
  EXPECT_EQ(tabelle120[48].X, 49);
  EXPECT_EQ(tabelle120[49].X, 5) << "past the end the entries stay";
  EXPECT_EQ(tabelle120[119].X, 5);
}

// Without the group headers each header read takes a data line: the entries
// move on by one line per header read.
TEST_F(Ankerlesen, MissingHeadersShiftTheLaterEntries) {
  Schreibe("ohnekopf.txt", Ankerdatei(false));
  Alt();
  LiesAnkertabelle("ohnekopf.txt", tabelle120);
  for (int i : {0, 14, 15, 29, 30, 111}) EXPECT_EQ(tabelle120[i].X, i + 2 + i / 15) << i;
  EXPECT_EQ(tabelle120[112].X, 5) << "the lines run out";
}

// A word where a number belongs stops the line's conversion; the reading
// goes on from that word.
TEST_F(Ankerlesen, AMalformedNumberStopsItsLine) {
  std::string kaputt = Ankerdatei(true);
  kaputt.replace(kaputt.find("u -40"), 5, "u vierzig");
  Schreibe("kaputt.txt", kaputt);
  Alt();
  LiesAnkertabelle("kaputt.txt", tabelle120);
  EXPECT_EQ(tabelle120[38].X, 39);
  EXPECT_EQ(tabelle120[39].X, 40);
  EXPECT_EQ(tabelle120[39].Y, 1040);
  EXPECT_EQ(tabelle120[39].Wert3, 7) << "not converted";
  EXPECT_EQ(tabelle120[39].Wert4, 8);
  // The entry takes "vierzig", "v" and "7" as its three leading words and then meets "Teil" where
  // its first number belongs, so nothing is stored.
  EXPECT_EQ(tabelle120[40].X, 5) << "its words end at the next line's first word";
  EXPECT_EQ(tabelle120[41].X, 41) << "the next line lands one entry on";
}

TEST_F(Ankerlesen, NumbersAreHeldToTheRangeOfTheirUse) {
  Schreibe("gross.txt", "Kopf\nTeil Bild 1a 99999999999 y -99999999999 u 40000 v 2147483648\n");
  Ankereintrag zeilen[1]{};
  LiesAnkerzeilen(1, "gross.txt", zeilen);
  EXPECT_EQ(zeilen[0].X, 32767);
  // The lower bound is -32767, not -32768.
  EXPECT_EQ(zeilen[0].Y, -32767);
  EXPECT_EQ(zeilen[0].Wert3, 32767);
  EXPECT_EQ(zeilen[0].Wert4, 32767);
}

TEST_F(Ankertest, TheLastDegreeLineIsNotNeeded) {
  std::string winkel = Winkeldatei();
  // The last degree used is 355, so the entries must come out as from the whole file.
  winkel.resize(winkel.rfind("Teil"));  // degree 360 missing
  Schreibe("3t.txt", winkel);
  LiesWinkeltabelle("3t.txt", tabelle60);
  for (int k = 0; k < 60; ++k) EXPECT_EQ(tabelle60[k].X, Winkeltabelle[k]) << k;
}

TEST_F(Ankertest, FileSizeOrMinusOne) {
  Schreibe("KARTEN/schlaOPN.idx", std::vector<uint8_t>(3836, 1));
  // Backslashes and different letter case still find the file written as KARTEN/schlaOPN.idx.
  EXPECT_EQ(Dateigroesse("karten\\SCHLAOPN.IDX"), 3836);
  EXPECT_EQ(Dateigroesse("fehlt.idx"), -1);
}

}  // namespace
