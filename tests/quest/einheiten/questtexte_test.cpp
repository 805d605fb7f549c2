// The numbered texts of a quest's text file.
#include "quest/questtexte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/graphics/installation.h"
#include "welt/einstellungen.h"
#include "questwelt.h"

namespace {

// Gives "-" for a number not found, which keeps it apart from an empty text. The preset "vorher"
// would show up if a hit wrote nothing.
std::string Suche(const std::string& datei, int nummer) {
  char ziel[Questtextgroesse] = "vorher";
  if (!SucheQuestText(datei.data(), static_cast<int>(datei.size()), nummer, ziel)) return "-";
  return ziel;
}

TEST(Questtext, LinesByNumberTheLastOneWinning) {
  // Covers three line ends: CR LF, a bare LF and the end of the data. Number 1 appears twice, and
  // the later text counts.
  const std::string datei = ":1 Erster Text\r\n:2 Zweiter\r\n:10 Zehn\n:1 Neuer erster\r\n:3 ohne Zeilenende";
  EXPECT_EQ(Suche(datei, 1), "Neuer erster");
  EXPECT_EQ(Suche(datei, 2), "Zweiter");
  EXPECT_EQ(Suche(datei, 10), "Zehn");
  EXPECT_EQ(Suche(datei, 3), "ohne Zeilenende");
  EXPECT_EQ(Suche(datei, 4), "-");
  // A ':' inside a text starts a number too.
  EXPECT_EQ(Suche(":5 Preis:7 Pfund\r\n", 7), "Pfund");
  const std::string lang = ":6 " + std::string(1500, 'x') + "\r\n";
  EXPECT_EQ(Suche(lang, 6).size(), 999u);
}

class Textdatei : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    Questwelt(0, 2);
    std::strcpy(Einstellungen.Questpfad, "QUEST\\DEU\\");
    std::strcpy(Questtextdatei, "test.asc");
    // The flag is global and stays 1 after a test that loaded a file; without the reset the next
    // test would not read its own.
    TextdateiGeladen = 0;
  }
};

TEST_F(Textdatei, ReadOnceExpandedAndAMissingNumberKeepsThePreviousText) {
  Lege("QUEST/DEU/TEST.ASC", ":1 Willkommen in <STADTNAME>, <SPIELERNAME>!\r\n:2 Zwei\r\n");
  EXPECT_STREQ(LadeQuestText(1), "Willkommen in London, Hanna!");
  EXPECT_EQ(TextdateiGeladen, 1);
  Lege("QUEST/DEU/TEST.ASC", ":1 geaendert\r\n");  // the run keeps what it read
  EXPECT_STREQ(LadeQuestText(2), "Zwei");
  // A number not found leaves the text of the call before it, here number 2's.
  EXPECT_STREQ(LadeQuestText(99), "Zwei");
}

// Unlike a missing number, a missing file gives an empty text, and the flag stays 0.
TEST_F(Textdatei, AMissingFileGivesEmptyTexts) {
  EXPECT_STREQ(LadeQuestText(1), "");
  EXPECT_EQ(TextdateiGeladen, 0);
}

}  // namespace
