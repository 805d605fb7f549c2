/*
 * Runs the parsers for the keyed data files on text held in memory and compares the global game
 * tables they fill with hand-worked values. Each parser takes a pointer and a length and writes
 * straight into shared globals such as Spieler, Stadt, SpielDatum or Warenjahr; ParseStartwerte
 * and ParseWarenjahr also return a message, empty when the values were accepted. The globals
 * outlive a test, so fixtures clear some of them first, and many tests preset a field to see
 * whether the parser cleared, kept or replaced it. Stocks need FuelleWarentabelle before the
 * parse, and buying prices need SetzeKaufpreiseAufGrundpreis after it.
 */
#include "welt/datendateien.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "regeln/schiffe.h"
#include "welt/einstellungen.h"
#include "welt/welt.h"

namespace {

// Drops the message ParseStartwerte returns, so tests that call this see a refused value only by
// the table it left alone.
void Startwerte(const std::string& text) { ParseStartwerte(text.data(), text.size()); }

class Startwerte_ : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(Spieler, 0, sizeof Spieler);
    std::memset(Stadt, 0, sizeof Stadt);
    // The year 1558 is the value later tests expect to find when a JAHR entry was not taken.
    SpielDatum = {1558, 3, 0, 15, 0};
  }
};

// The file counts months from 1 and the game from 0, so 3 is stored as 2. Values outside 1 to 12
// go to the nearer end: 13 becomes 11 and 0 becomes 0. The lowest 32-bit number must also give 0,
// although one less than it no longer fits 32 bits.
TEST_F(Startwerte_, MonthIsOneBasedAndLimited) {
  Startwerte(">MONAT = 13;");
  EXPECT_EQ(SpielDatum.Monat, 11);
  Startwerte(">MONAT = 0;");
  EXPECT_EQ(SpielDatum.Monat, 0);
  Startwerte(">MONAT = 3;");
  EXPECT_EQ(SpielDatum.Monat, 2);
  Startwerte(">MONAT = -2147483648;");
  EXPECT_EQ(SpielDatum.Monat, 0);
}

TEST_F(Startwerte_, KeyMustBeFollowedByABlank) {
  Startwerte(">JAHR= 1570;");
  EXPECT_EQ(SpielDatum.Jahr, 1558);
  Startwerte(">JAHR = 1570;");
  EXPECT_EQ(SpielDatum.Jahr, 1570);
  Startwerte(">jahr = 1571;");
  EXPECT_EQ(SpielDatum.Jahr, 1571);
}

// Indices 0 to 3 are the human players. The trader at index 4 is preset to 7 to show that the
// entry does not reach him, and the 7 after the comma in the file is ignored.
TEST_F(Startwerte_, CashTakesTheFirstNumberForAllFourHumans) {
  Spieler[4].Geld = 7;
  Startwerte("; Geld\r\n>GELD = 5000,7;\r\n");
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(+Spieler[p].Geld, 5000);
  }
  EXPECT_EQ(+Spieler[4].Geld, 7);
}

// The name after ANSEHEN picks a town's standing, as for London, or a country's points, as for
// HOLLAND. The lowest value taken is -999; -1000 is not stored, so TarqPunkte stays 0. The entry
// for IRLAND leaves town 12 at 0, and the trader at index 4 gains no standing in London.
TEST_F(Startwerte_, StandingTargetsAndLimits) {
  Startwerte(">ANSEHEN London = 50;\r\n>ANSEHEN HOLLAND = -999;\r\n"
             ">ANSEHEN Velquorin = -1000;\r\n>ANSEHEN IRLAND = 70;\r\n>ANSEHEN Algier = 12;");
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(+Stadt[2].AnsehenStadt[p], 50);
    EXPECT_EQ(+Spieler[p].Landespunkte[3], -999);
    EXPECT_EQ(+Spieler[p].TarqPunkte, 0);
    EXPECT_EQ(+Stadt[11].AnsehenStadt[p], 12);
  }
  EXPECT_EQ(+Stadt[2].AnsehenStadt[4], 0);
  EXPECT_EQ(+Stadt[12].AnsehenStadt[0], 0);
}

// A population of 0 is skipped, not stored or raised to 1, so Hamburg keeps its 48000.
TEST_F(Startwerte_, PopulationMustBePositive) {
  Stadt[0].Einwohner = 48000;
  Startwerte(">EINWOHNER Hamburg = 0;>EINWOHNER CADIZ = 31000;");
  EXPECT_EQ(+Stadt[0].Einwohner, 48000);
  EXPECT_EQ(+Stadt[9].Einwohner, 31000);
}

// The day is limited by the month already set: February 1558 has 28 days, so 45 becomes 28. The
// month stays set for the two later parses.
TEST_F(Startwerte_, DayIsBroughtIntoTheMonth) {
  Startwerte(">MONAT = 2;>MONATSTAG = 45;");
  EXPECT_EQ(SpielDatum.Tag, 28);
  Startwerte(">MONATSTAG = 0;");
  EXPECT_EQ(SpielDatum.Tag, 1);
  Startwerte(">MONATSTAG = 17;");
  EXPECT_EQ(SpielDatum.Tag, 17);
}

TEST_F(Startwerte_, OnlyTheFirst3000BytesCount) {
  std::string text(2989, ' ');
  // The key, the equals sign and their blanks take 9 bytes, which puts the two digits 11 at
  // offsets 2998 and 2999, the last ones read.
  text += ">MONAT = 1100;";
  Startwerte(text);
  EXPECT_EQ(SpielDatum.Monat, 10);  // the value is cut after "11"
  // After 2996 blanks four bytes remain, just enough for the bracket and JAH.
  Startwerte(std::string(2996, ' ') + ">JAHR = 1600;");
  EXPECT_EQ(SpielDatum.Jahr, 1558);  // the key has no blank before the cut
}

class Warenbestand_ : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(Stadt, 0, sizeof Stadt);
    // Stocks are stored in kilograms, so the weight of a unit must be in the goods table before
    // ParseWarenbestand multiplies by it.
    FuelleWarentabelle();
  }
};

// One entry holds one good, with a number for each of the 13 towns, and runs on over line ends
// until the next bracket. The 13 on its own line is thus still grain for town 12, 13 x 64 = 832
// kg. A negative count such as -5 gives an empty stock.
TEST_F(Warenbestand_, UnitsTimesWeightAndNumbersAcrossLines) {
  const std::string text =
      "; Getreide\r\n> 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,\r\n13,\r\n"
      "; Fisch\r\n>100,0,0,0,0,0,0,0,0,0,0,0,-5,\r\n";
  ParseWarenbestand(text.data(), text.size());
  EXPECT_EQ(+Stadt[0].Bestand[0], 64);
  EXPECT_EQ(+Stadt[12].Bestand[0], 13 * 64);
  EXPECT_EQ(+Stadt[0].Bestand[1], 100 * 176);
  EXPECT_EQ(+Stadt[12].Bestand[1], 0);
}

// The five numbers reach towns 0 to 4. Town 5 keeps its 99, so a short entry does not clear the
// towns it fails to name.
TEST_F(Warenbestand_, AnEntryCutShortKeepsTheRest) {
  Stadt[5].Bestand[0] = 99;
  const std::string text = ">1,2,3,4,5";
  ParseWarenbestand(text.data(), text.size());
  EXPECT_EQ(+Stadt[3].Bestand[0], 4 * 64);
  EXPECT_EQ(+Stadt[5].Bestand[0], 99);
}

// A number in square brackets selects the record that the following keys fill. Keys before the
// first section go nowhere, and neither do those under [60], which has no record. An unknown key
// writes to the field of the known key before it: UNBEKANNT = 9 replaces the 5 just read, and
// Anderes = 3 replaces the 60 letters of the description.
TEST(Aufgaben, SectionsKeysQuotesAndLimits) {
  const std::string text =
      "vorher >BESCHREIBUNG = \"ignoriert\";\r\n"
      "[3]\r\n>Beschreibung = \"Geleitschutz fuer die Flotte\";\r\n"
      ">MINDESTVORKOMMENSZAHL = 2;\r\n>HOECHSTVORKOMMENSZAHL=5;\r\n"
      ">UNBEKANNT = 9;\r\n>DATUM_ANZEIGEN = 1;\r\n"
      "[60]\r\n>MINDESTVORKOMMENSZAHL = 4;\r\n"
      "[4]\r\n>BESCHREIBUNG = " + std::string(60, 'x') + ";\r\n>Anderes = 3;";
  ParseAufgaben(text.data(), text.size());
  EXPECT_STREQ(Aufgabenart[3].Beschreibung, "Geleitschutz fuer die Flotte");
  EXPECT_EQ(+Aufgabenart[3].Mindestvorkommenszahl, 2);
  EXPECT_EQ(+Aufgabenart[3].Hoechstvorkommenszahl, 9);  // the unknown key wrote here
  EXPECT_EQ(+Aufgabenart[3].DatumAnzeigen, 1);
  EXPECT_STREQ(Aufgabenart[4].Beschreibung, "3");  // the unknown key replaced it
  EXPECT_STREQ(Aufgabenart[0].Beschreibung, "");
  // Goes through the whole table because the 4 from section [60] must not have landed in some
  // other record.
  for (const AufgabenartSatz& a : Aufgabenart) {
    EXPECT_NE(+a.Mindestvorkommenszahl, 4);
  }
}

TEST(Aufgaben, LongDescriptionKeeps48Characters) {
  const std::string text = "[7]>BESCHREIBUNG = \"" + std::string(60, 'y') + "\";";
  ParseAufgaben(text.data(), text.size());
  EXPECT_EQ(std::string(Aufgabenart[7].Beschreibung), std::string(48, 'y'));
}

// Keys match in either case, and a number in quotes is read like a bare one. FALSCH is unknown and
// writes over the value of the key before it, so entry 14 ends as 4, not 3. Entry 5 loses its
// preset 77 because the table is emptied before the keys are read.
TEST(Aufstiegswerte, KeysInTableOrderUnknownToTheLast) {
  Aufstiegswerte[5] = 77;
  const std::string text = ">A1 = 10;\r\n>aufsteigsfaktor_ii_zu_iii = 3;\r\n>FALSCH = 4;\r\n"
                           ">ANFORDERUNG_III = \"250000\";";
  ParseAufstiegswerte(text.data(), text.size());
  EXPECT_EQ(Aufstiegswerte[0], 10);
  EXPECT_EQ(Aufstiegswerte[14], 4);
  EXPECT_EQ(Aufstiegswerte[20], 250000);
  EXPECT_EQ(Aufstiegswerte[5], 0);
}

// A complete waren.txt: consumption t+g, production 2t+g for every month.
std::string Warendatei(int bedarf_ware3, int preis_ware4) {
  std::string text;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int zeile = 0; zeile < 2; ++zeile) {
      for (int g = 0; g < AnzahlWaren; ++g) {
        text += ">";
        for (int m = 0; m < 12; ++m) {
          // Consumption also grows by one a month, so a value shows which month it belongs to;
          // production is the same in all twelve.
          text += std::to_string(zeile == 0 ? t + g + m : 2 * t + g) + (m < 11 ? "," : ";\r\n");
        }
      }
    }
  }
  // The entries carry no keys, so their position alone tells what they are: first the monthly
  // rows, then one demand per good, then one base price per good. The two parameters let a test
  // put a value at the edge of what is accepted.
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">" + std::to_string(g == 3 ? bedarf_ware3 : 10 + g) + ";\r\n";
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    text += ">" + std::to_string(g == 4 ? preis_ware4 : 100 + g) + ";\r\n";
  }
  return text;
}

// Warenjahr is indexed by town, consumption (0) or production (1), good and month. Production of
// good 29 in town 12 is therefore 2 x 12 + 29 = 53. The base price 3 is accepted here, while the
// next test has 2 refused.
TEST(Warenjahr, FillsTablesInOrderAndSetsPrices) {
  const std::string text = Warendatei(7, 3);
  EXPECT_EQ(ParseWarenjahr(text.data(), text.size()), "");
  // ParseWarenjahr fills the goods tables; this separate step copies the base prices to the towns'
  // buying prices.
  SetzeKaufpreiseAufGrundpreis();
  EXPECT_EQ(Warenjahr[5][0][7][11], 5 + 7 + 11);
  EXPECT_EQ(Warenjahr[12][1][29][0], 24 + 29);
  EXPECT_EQ(Warenbedarf[3], 7);
  EXPECT_EQ(Warengrundpreis[4], 3);
  EXPECT_EQ(Warengrundpreis[29], 129);
  EXPECT_EQ(+Stadt[12].Kaufpreis[29], 129);
}

TEST(Warenjahr, AValueThatWouldDivideByZeroIsRefused) {
  // The German game's wording.
  std::strcpy(Einstellungen.Sprache, "DEU");
  const std::string gut = Warendatei(7, 50);
  ASSERT_EQ(ParseWarenjahr(gut.data(), gut.size()), "");
  // The messages count goods from 1, so index 3 is named as Ware 4 and index 4 as Ware 5.
  for (auto [bedarf, preis, meldung] :
       {std::tuple{0, 50, "Warenbedarf der Ware 4 ist 0"},
        std::tuple{7, 2, "Grundpreis der Ware 5 ist 2"}}) {
    const std::string text = Warendatei(bedarf, preis);
    const std::string fehler = ParseWarenjahr(text.data(), text.size());
    EXPECT_NE(fehler.find("waren.txt"), std::string::npos);
    EXPECT_NE(fehler.find(meldung), std::string::npos) << fehler;
    // A refused file must leave the accepted tables in place, so the demand 7 and the price 50 of
    // the first parse are still there.
    EXPECT_EQ(Warenbedarf[3], 7);
    EXPECT_EQ(Warengrundpreis[4], 50);
  }
  // The language is a global and would otherwise carry over into later tests.
  Einstellungen.Sprache[0] = '\0';
}

// The full file sets good 0's fourth month to 0 + 0 + 3 = 3 and good 2's first month to 2, and
// both survive the short file. The 9 starts the second entry and is read although no semicolon
// closes it.
TEST(Warenjahr, ShortFileKeepsWhatFollows) {
  const std::string voll = Warendatei(7, 50);
  ASSERT_EQ(ParseWarenjahr(voll.data(), voll.size()), "");
  const std::string text = ">1,2,3;>9";
  EXPECT_EQ(ParseWarenjahr(text.data(), text.size()), "");
  EXPECT_EQ(Warenjahr[0][0][0][2], 3);
  EXPECT_EQ(Warenjahr[0][0][0][3], 3);  // missing numbers keep their value
  EXPECT_EQ(Warenjahr[0][0][1][0], 9);
  EXPECT_EQ(Warenjahr[0][0][2][0], 2);
}

// A line break inside the quotes becomes one blank, while the dollar sign stays in the text. The
// key may have a blank before it, the text may start on the next line, and a missing closing quote
// lets the text run to the end of the data.
TEST(Texteintrag, JoinsLinesAndComparesInUpperCase) {
  const std::string text = ">a00 \"Titel$\r\nZeile zwei\"\r\n>B01\r\n\"zweiter\"\r\n> 1559_1 \"Seite\"";
  std::string t;
  ASSERT_TRUE(SucheTexteintrag(text.data(), text.size(), "A00", t));
  EXPECT_EQ(t, "Titel$ Zeile zwei");
  ASSERT_TRUE(SucheTexteintrag(text.data(), text.size(), "b01", t));
  EXPECT_EQ(t, "zweiter");
  ASSERT_TRUE(SucheTexteintrag(text.data(), text.size(), "1559_1", t));
  EXPECT_EQ(t, "Seite");
  EXPECT_FALSE(SucheTexteintrag(text.data(), text.size(), "c01", t));
  const std::string offen = ">17 \"ohne Ende";
  ASSERT_TRUE(SucheTexteintrag(offen.data(), offen.size(), "17", t));
  EXPECT_EQ(t, "ohne Ende");
}

// Leading blanks and line breaks are skipped, one sign is taken, and reading stops at the first
// character that is not a digit. Text without a number gives 0, and a number too large for the
// range gives the nearer end of it.
TEST(Zahl, ReadsLikeTheRuntime) {
  for (auto [text, wert] : {std::pair{" 42abc", 42}, std::pair{"-7", -7}, std::pair{"+3", 3},
                            std::pair{"x1", 0}, std::pair{"", 0}, std::pair{"\r\n 5", 5},
                            std::pair{"99999999999", INT32_MAX},
                            std::pair{"-99999999999", INT32_MIN}}) {
    EXPECT_EQ(LiesZahl(text, std::strlen(text), INT32_MIN, INT32_MAX), wert) << text;
  }
  // Only the bytes given are read, and the range holds within them.
  EXPECT_EQ(LiesZahl("12345", 3, INT32_MIN, INT32_MAX), 123);
  EXPECT_EQ(LiesZahl("1000", 4, -10, 999), 999);
  EXPECT_EQ(LiesZahl("-1000", 5, -10, 999), -10);
  EXPECT_EQ(LiesZahl("7", 1, INT64_MIN, INT64_MAX), 7);
}

// editor.txt's year: a game starts in 1000 to 9999, or the start ends with
// a message naming the year; the year stays as it was.
class Startjahr : public Startwerte_ {};

TEST_F(Startjahr, OutsideTheFourDigitYearsTheStartEnds) {
  std::strcpy(Einstellungen.Sprache, "ENG");
  struct Fall {
    const char* wert;
    int32_t jahr;  // 0: refused
    const char* gezeigt;
  };
  // The years taken run from 1499 to 9999; 1498 and 1000 are refused like 999. Numbers past 32
  // bits are limited before the check, so the message for 99999999999 shows 2147483647. The 0 is
  // searched for with its blank and comma, so that a zero inside another number does not match.
  for (const Fall& f : {Fall{"1499", 1499, ""}, Fall{"9999", 9999, ""}, Fall{"1498", 0, "1498"},
                        Fall{"1000", 0, "1000"}, Fall{"999", 0, "999"},
                        Fall{"10000", 0, "10000"}, Fall{"0", 0, " 0,"}, Fall{"-1", 0, "-1"},
                        Fall{"2147483647", 0, "2147483647"}, Fall{"99999999999", 0, "2147483647"},
                        Fall{"-2147483648", 0, "-2147483648"}, Fall{"-99999999999", 0, "-2147483648"}}) {
    // Set again for every case, so that a refused year is seen to leave 1558 and not the year of
    // the case before.
    SpielDatum.Jahr = 1558;
    const std::string text = std::string(">JAHR = ") + f.wert + ";";
    const std::string fehler = ParseStartwerte(text.data(), text.size());
    EXPECT_EQ(SpielDatum.Jahr, f.jahr == 0 ? 1558 : f.jahr) << f.wert;
    EXPECT_EQ(fehler.empty(), f.jahr != 0) << f.wert;
    if (f.jahr == 0) {
      EXPECT_NE(fehler.find("editor.txt"), std::string::npos) << fehler;
      EXPECT_NE(fehler.find(f.gezeigt), std::string::npos) << fehler;
    }
  }
  Einstellungen.Sprache[0] = '\0';
}

// The first year a game may start in gives every ship type a tonnage, the
// year before it gives the smallest none.
class Tonnagejahr : public Startjahr {};

// Ties FruehestesStartjahr to the ship table: if the tonnages of 1558 or 1618 change, the year in
// which type 0 first has a tonnage may move, and the constant with it.
TEST_F(Tonnagejahr, TheFirstYearGivesEveryShipATonnage) {
  SpielDatum.Jahr = FruehestesStartjahr;
  for (int typ = 0; typ < AnzahlSchiffstypen; ++typ) EXPECT_GT(TonnageImJahr(typ), 0) << typ;
  SpielDatum.Jahr = FruehestesStartjahr - 1;
  EXPECT_EQ(TonnageImJahr(0), 0);
}

// At the last year a game may start in, every ship type's tonnage is still
// the formula's, and positive.
TEST_F(Startjahr, TheLastYearKeepsTheTonnageWhole) {
  SpielDatum.Jahr = 9999;
  for (int typ = 0; typ < AnzahlSchiffstypen; ++typ) {
    const SchiffstypWerte& w = Schiffstyp[typ];
    // A straight line through the tonnages of 1558 and 1618, carried on to 9999. The 64-bit factor
    // is needed because 8441 years times a difference above 254411 would pass 32 bits before the
    // division by 60.
    const int64_t soll = w.Tonnage1558 + int64_t{9999 - 1558} * (w.Tonnage1618 - w.Tonnage1558) / 60;
    EXPECT_EQ(TonnageImJahr(typ), soll) << typ;
    EXPECT_GT(TonnageImJahr(typ), 0) << typ;
  }
}

// Every number of the keyed files at and past the ends of its type is held
// to the range its field and the rules' arithmetic take.
class Dateigrenzen : public Startwerte_ {
 protected:
  // The goods tables back to the built-in ones, even after a failure.
  void TearDown() override {
    // Warenjahr is not put back, so a later test that reads monthly values must fill them first.
    std::copy(std::begin(WarengrundpreisVorgabe), std::end(WarengrundpreisVorgabe), Warengrundpreis.begin());
    std::copy(std::begin(WarenbedarfVorgabe), std::end(WarenbedarfVorgabe), Warenbedarf.begin());
    Startwerte_::TearDown();
  }
};

TEST_F(Dateigrenzen, StartValuesAtAndPastTheirEnds) {
  struct Fall {
    const char* text;
    int32_t geld, ansehen, einwohner, monat, tag;
  };
  // Money is held to a billion either way, but standings and populations differ at the two ends:
  // too high a value is cut to 1000 or 1000000, too low a one is skipped, which leaves the preset
  // 7 and 48000. The day follows the month of the same text, 31 in December and 28 in February.
  const Fall faelle[] = {
      {">GELD = 2147483647;>ANSEHEN LONDON = 2147483647;>EINWOHNER HAMBURG = 2147483647;"
       ">MONAT = 2147483647;>MONATSTAG = 2147483647;",
       1000000000, 1000, 1000000, 11, 31},
      {">GELD = 99999999999;>ANSEHEN LONDON = 99999999999;>EINWOHNER HAMBURG = 99999999999;"
       ">MONAT = 99999999999;>MONATSTAG = 99999999999;",
       1000000000, 1000, 1000000, 11, 31},
      {">GELD = -2147483648;>ANSEHEN LONDON = -2147483648;>EINWOHNER HAMBURG = -2147483648;"
       ">MONAT = -2147483648;>MONATSTAG = -2147483648;",
       -1000000000, 7, 48000, 0, 1},
      {">GELD = -99999999999;>ANSEHEN LONDON = -999;>EINWOHNER HAMBURG = 1;>MONAT = 2;>MONATSTAG = 30;",
       -1000000000, -999, 1, 1, 28},
  };
  for (const Fall& f : faelle) {
    Stadt[2].AnsehenStadt[0] = 7;
    Stadt[0].Einwohner = 48000;
    const std::string text = f.text;
    EXPECT_EQ(ParseStartwerte(text.data(), text.size()), "");
    EXPECT_EQ(+Spieler[3].Geld, f.geld) << f.text;
    EXPECT_EQ(+Stadt[2].AnsehenStadt[0], f.ansehen) << f.text;
    EXPECT_EQ(+Stadt[0].Einwohner, f.einwohner) << f.text;
    EXPECT_EQ(SpielDatum.Monat, f.monat) << f.text;
    EXPECT_EQ(SpielDatum.Tag, f.tag) << f.text;
  }
}

TEST_F(Dateigrenzen, StocksFitTheirKilograms) {
  FuelleWarentabelle();
  // Good 7 weighs 2420 kg a unit, good 6 one kg.
  std::string text = ">";
  // Entries are matched to goods by order, so good 0 needs a row of zeros before good 1 can be
  // given its values.
  for (int t = 0; t < AnzahlStaedte; ++t) text += "0,";
  // Good 1 weighs 176 kg a unit. A billion kilograms holds 5681818 whole units, so the stock
  // becomes 999999968 kg and stays a multiple of the unit weight.
  text += "\r\n>99999999999,2147483647,-2147483648,-1,0,0,0,0,0,0,0,0,0,\r\n";
  for (int g = 2; g <= 7; ++g) {
    text += ">";
    for (int t = 0; t < AnzahlStaedte; ++t) text += (t == 0 ? "2147483647," : "0,");
    text += "\r\n";
  }
  ParseWarenbestand(text.data(), text.size());
  // A save holds at most a billion kilograms of a good in a town.
  EXPECT_EQ(+Stadt[0].Bestand[1], 1'000'000'000 / 176 * 176);
  EXPECT_EQ(+Stadt[1].Bestand[1], 1'000'000'000 / 176 * 176);
  EXPECT_EQ(+Stadt[2].Bestand[1], 0);
  EXPECT_EQ(+Stadt[3].Bestand[1], 0);
  EXPECT_EQ(+Stadt[0].Bestand[6], 1'000'000'000);
  EXPECT_EQ(+Stadt[0].Bestand[7], 1'000'000'000 / 2420 * 2420);
}

TEST_F(Dateigrenzen, TaskKindsTitleValuesAndGoodsTables) {
  // These fields are held to a billion either way, so -1000000001 is raised by one while
  // 1000000000 passes unchanged. DATUM_ANZEIGEN keeps its 5 and is not reduced to 0 or 1.
  const std::string aufgaben =
      "[0]>MINDESTVORKOMMENSZAHL = 99999999999;>HOECHSTVORKOMMENSZAHL = -99999999999;"
      ">MIN_LEERRAUM_ANKUENDIGUNGEN = 2147483647;>MIN_ANKUENDIGUNGSRAUM = -2147483648;"
      ">MAX_ANKUENDIGUNGSRAUM = 1000000000;>BELASSENSZEITRAUM = -1000000001;>DATUM_ANZEIGEN = 5;"
      "[99999999999]>MINDESTVORKOMMENSZAHL = 3;";
  ParseAufgaben(aufgaben.data(), aufgaben.size());
  const AufgabenartSatz& a = Aufgabenart[0];
  EXPECT_EQ(+a.Mindestvorkommenszahl, 1000000000);
  EXPECT_EQ(+a.Hoechstvorkommenszahl, -1000000000);
  EXPECT_EQ(+a.MinLeerraumAnkuendigungen, 1000000000);
  EXPECT_EQ(+a.MinAnkuendigungsraum, -1000000000);
  EXPECT_EQ(+a.MaxAnkuendigungsraum, 1000000000);
  EXPECT_EQ(+a.Belassenszeitraum, -1000000000);
  EXPECT_EQ(+a.DatumAnzeigen, 5);
  EXPECT_EQ(+Aufgabenart[49].Mindestvorkommenszahl, 0);  // no record 99999999999

  // Unlike the task fields, these values are limited only by the 32-bit type itself.
  const std::string aufab = ">A1 = 99999999999;>A2 = -99999999999;>C3 = 2147483647;";
  ParseAufstiegswerte(aufab.data(), aufab.size());
  EXPECT_EQ(Aufstiegswerte[0], INT32_MAX);
  EXPECT_EQ(Aufstiegswerte[1], INT32_MIN);
  EXPECT_EQ(Aufstiegswerte[8], INT32_MAX);

  // Monthly values, demands and base prices at the ends of 32 bits.
  std::string waren;
  // The first entry sets three months of good 0 in town 0. The others give a single number, enough
  // to move the parser on to the demands.
  for (int e = 0; e < AnzahlStaedte * 2 * AnzahlWaren; ++e) {
    waren += e == 0 ? ">99999999999,-99999999999,2147483647;" : ">1;";
  }
  // The other goods get 10 and 100 because a demand of 0 or a base price of 2 would have the whole
  // file refused.
  for (int g = 0; g < AnzahlWaren; ++g) waren += g == 0 ? ">99999999999;" : ">10;";
  for (int g = 0; g < AnzahlWaren; ++g) waren += g == 0 ? ">2147483647;" : ">100;";
  ASSERT_EQ(ParseWarenjahr(waren.data(), waren.size()), "");
  EXPECT_EQ(Warenjahr[0][0][0][0], 1000000);
  EXPECT_EQ(Warenjahr[0][0][0][1], -1000000);
  EXPECT_EQ(Warenjahr[0][0][0][2], 1000000);
  EXPECT_EQ(Warenbedarf[0], 100000);
  EXPECT_EQ(Warengrundpreis[0], 1000000);
}

}  // namespace
