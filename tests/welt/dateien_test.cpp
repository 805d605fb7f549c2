// The UI text and keyed data file loaders on files of an installation.
#include <gtest/gtest.h>

#include <cstring>

#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "installation.h"

namespace {

// Fixture on top of Installation that points the quest path at QUEST\DEU\, where the text tests
// write their files. The other data files are written to the installation's top directory.
class Dateien : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    std::strcpy(Einstellungen.Questpfad, "QUEST\\DEU\\");
  }
};

// Entries that the written file lacks come back as DUMMY, as for the second player. Numbers in
// plain keys count from one, so Meldung004 fills Meldungstabelle[3], while Masseeinheit[7] gives
// the index itself.
TEST_F(Dateien, TextsComeFromBothFilesOfTheQuestPath) {
  Schreibe("QUEST/DEU/TEXT01.TXT",
           std::string(">Spieler01 = \"Hanse\"\r\n>Ja = \"Ja\"\r\n>Meldung004 = \"Zu wenig Geld\"\r\n"
                       ">Masseeinheit[7] = \"Fass\"\r\n>Irland = \"Piratennest\"\r\n"));
  LadeTexte();
  EXPECT_STREQ(Spieler[0].Name, "Hanse");
  EXPECT_STREQ(Spieler[1].Name, "DUMMY");
  EXPECT_STREQ(Texttabelle.Lauf.Ja, "Ja");
  EXPECT_STREQ(Meldungstabelle[3], "Zu wenig Geld");
  EXPECT_STREQ(Ware[7].Masseeinheit, "Fass");
  EXPECT_STREQ(Stadt[12].Name, "Piratennest");
  EXPECT_STREQ(WG(1), "DUMMY");
  EXPECT_STREQ(Nachricht[0], "DUMMY");
  EXPECT_STREQ(Landname[8], "DUMMY");
  EXPECT_STREQ(Landname[7], "");
}

TEST_F(Dateien, DefaultPlayerNamesForHumansOnly) {
  Schreibe("QUEST/DEU/text01.txt", std::string(">Spieler02 = \"Zweiter\"\r\n>Spieler05 = \"X\""));
  std::strcpy(Spieler[1].Name, "Eigener");
  std::strcpy(Spieler[4].Name, "Haendler");
  LadeSpielerNamen(1);
  LadeSpielerNamen(4);
  EXPECT_STREQ(Spieler[1].Name, "Zweiter");
  EXPECT_STREQ(Spieler[4].Name, "Haendler");
}

// The files are written scrambled with DatendateiXor, so a loader that skipped the decoding would
// find no key. The last two lookups fail for different reasons: flasche.txt was not written, and
// urkunden.txt has no entry 1560_1.
TEST_F(Dateien, KeyedFilesAreUnscrambled) {
  Schreibe("aufab.txt", std::string(">A2 = 1500;\r\n"), DatendateiXor);
  Schreibe("urkunden.txt", std::string(">b01 \"Ehre fuer <SPIELERNAME>\"\r\n"), DatendateiXor);
  LiesAufstiegswerte("aufab.txt");
  EXPECT_EQ(Aufstiegswerte[1], 1500);
  std::string text;
  ASSERT_TRUE(LiesTexteintrag("urkunden.txt", "B01", text));
  EXPECT_EQ(text, "Ehre fuer <SPIELERNAME>");
  EXPECT_FALSE(LiesFlaschenpost("flasche.txt", "1", text));
  EXPECT_FALSE(LiesGeschichtseintrag("urkunden.txt", "1560_1", text));
}

TEST_F(Dateien, MissingFilesStillEmptyTheTables) {
  Aufgabenart[2].Mindestvorkommenszahl = 5;
  Aufstiegswerte[0] = 9;
  Warengrundpreis[0] = 21;
  LiesAufgaben("aufgaben.txt");
  LiesAufstiegswerte("aufab.txt");
  LiesWarenjahr();
  // The unary plus passes the field's value, not a reference to the field, to the comparison.
  EXPECT_EQ(+Aufgabenart[2].Mindestvorkommenszahl, 0);
  EXPECT_EQ(Aufstiegswerte[0], 0);
  EXPECT_EQ(+Stadt[4].Kaufpreis[0], 21);
}

// GELD takes 13 bytes and 3000 blanks follow, so JAHR starts at byte 3013, past the limit, and the
// year stays 1558.
TEST_F(Dateien, EditorFileIsReadUpTo3000Bytes) {
  Schreibe("editor.txt", std::string(">GELD = 2500;") + std::string(3000, ' ') + ">JAHR = 1600;",
           DatendateiXor);
  SpielDatum.Jahr = 1558;
  LiesStartwerte("editor.txt");
  EXPECT_EQ(+Spieler[3].Geld, 2500);
  EXPECT_EQ(SpielDatum.Jahr, 1558);
}

using DateienTod = Dateien;

TEST_F(DateienTod, WarenFileWithZeroDemandEndsTheProgram) {
  std::string text;
  // These 780 entries are the monthly rows of 13 towns, two per town for each of 30 goods. The 0
  // added after them therefore lands on the first good's demand.
  for (int i = 0; i < 13 * 60; ++i) {
    text += ">1,1,1,1,1,1,1,1,1,1,1,1;";
  }
  text += ">0;";
  Schreibe("waren.txt", text, DatendateiXor);
  // The message goes to standard output, which the death test does not see.
  EXPECT_EXIT(LiesWarenjahr(), testing::ExitedWithCode(1), "");
}

}  // namespace
