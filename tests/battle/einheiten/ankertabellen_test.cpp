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

TEST_F(Ankertest, BadFilesLeaveTheTableAsItWas) {
  const Ankereintrag alt{5, 6, 7, 8};
  struct Fall {
    const char* name;
    std::string inhalt;
  };
  std::string kaputt = Ankerdatei(true);
  kaputt.replace(kaputt.find("u -40"), 5, "u vierzig");
  std::string kurz = Ankerdatei(true);
  kurz.resize(kurz.size() / 2);
  std::string ueberlang = Ankerdatei(true);
  ueberlang.insert(ueberlang.find(" y 1003"), " extra");
  const Fall faelle[] = {
      {"ohnekopf.txt", Ankerdatei(false)},  // the 16th line would be taken for a header
      {"kaputt.txt", kaputt},
      {"kurz.txt", kurz},
      {"lang.txt", ueberlang},
      {"leer.txt", ""},
  };
  for (const Fall& f : faelle) {
    Schreibe(f.name, f.inhalt);
    for (Ankereintrag& e : tabelle120) e = alt;
    LiesAnkertabelle(f.name, tabelle120);
    for (const Ankereintrag& e : tabelle120) ASSERT_EQ(e.X, alt.X) << f.name;
  }
  for (Ankereintrag& e : tabelle60) e = alt;
  LiesWinkeltabelle("fehlt.txt", tabelle60);
  EXPECT_EQ(tabelle60[0].Wert4, 8);
  std::string winkel = Winkeldatei();
  winkel.resize(winkel.rfind("Teil"));  // degree 360 missing
  Schreibe("3t.txt", winkel);
  LiesWinkeltabelle("3t.txt", tabelle60);
  EXPECT_EQ(tabelle60[16].X, 5);
}

TEST_F(Ankertest, FileSizeOrMinusOne) {
  Schreibe("KARTEN/schlaOPN.idx", std::vector<uint8_t>(3836, 1));
  EXPECT_EQ(Dateigroesse("karten\\SCHLAOPN.IDX"), 3836);
  EXPECT_EQ(Dateigroesse("fehlt.idx"), -1);
}

}  // namespace
