// Letters and item texts: the text of a "#13" line shown in pages on the
// letter picture, '@' a new line, '$' a page that the left button turns and
// the right button ends; an item's text gives the screen back afterwards.
#include <gtest/gtest.h>

#include "host/host.h"
#include "quest/questtexte.h"
#include "oberflaeche/szenenwechsel.h"
#include "skriptlauf.h"

namespace {

class Brief : public Skriptlauf {
 protected:
  void SetUp() override {
    Skriptlauf::SetUp();
    Texte(":1 Erste@Zweite$Dritte\r\n:2 Kurz\r\n");
    Skript({"#6 BRIEF", ":2", "#13 BRIEF :1", "#13 ZETTEL :2"});
  }
  // The shown page (the letter picture is put on the screen, page 0).
  static uint8_t Sichtbar(int x, int y) { return host::vram()[y * 640 + x]; }
  // The letter's line k: the code of its first glyph in the letter colour,
  // 0 when the line is empty.
  static int ErstesZeichen(int zeile) {
    int c = 0;
    for (int i = 0; i < 8; ++i) c = c << 1 | (Sichtbar(140 + i, 80 + zeile * 9 - 7) == 7);
    return c;
  }
  static void Rechts() { Maus(3, 0, 0, MausRechts); }
};

TEST_F(Brief, TheLeftButtonTurnsThePageAndTheRightOneEndsTheLastPage) {
  Klick(0, 0);
  Rechts();
  EXPECT_EQ(ZeigeBrief("BRIEF"), 1);
  EXPECT_EQ(ErstesZeichen(0), 'D');  // the second page from its first line
  EXPECT_EQ(ErstesZeichen(1), 0);    // the first page's second line wiped
  EXPECT_TRUE(skriptlauf::Schritte.empty());
}

TEST_F(Brief, TheRightButtonAtAPageEndEndsTheLetter) {
  Rechts();
  EXPECT_EQ(ZeigeBrief("BRIEF"), 1);
  EXPECT_EQ(ErstesZeichen(0), 'E');
  EXPECT_EQ(ErstesZeichen(1), 'Z');  // '@' went on on the next line
  EXPECT_TRUE(skriptlauf::Schritte.empty());
}

TEST_F(Brief, OnlyLettersOfTheirOwnCommandLine) {
  EXPECT_EQ(ZeigeBrief("NIEMAND"), 0);
  Skript({"#6 BRIEF", ":2"});
  EXPECT_EQ(ZeigeBrief("BRIEF"), 0);
  EXPECT_EQ(Gezeichnet(), 0);  // nothing shown
}

TEST_F(Brief, AnItemsTextGivesTheScreenBack) {
  Bildchen("BILD.PIZ", 40);
  ZeigeBildMitBlende("bild.piz", 0);
  std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "BILD.PIZ");
  for (int x = 0; x < 20; ++x) host::vram()[90 * 640 + x] = 3;  // drawn over the picture
  std::snprintf(QuestGegenstand[2].Name, sizeof QuestGegenstand[2].Name, "ZETTEL");
  Rechts();
  EXPECT_EQ(ZeigeGegenstandsText(2), 1);
  EXPECT_EQ(Sichtbar(5, 90), 3);
  EXPECT_EQ(Sichtbar(300, 90), 40);
  EXPECT_STREQ(AktuellerBildschirm.Bildname, "BILD.PIZ");
  EXPECT_EQ(ZeigeGegenstandsText(5), 0);  // an empty slot names no letter
  EXPECT_EQ(ZeigeGegenstandsText(30), 0);
}

// The letter's number follows the next ':' after its name, also on the
// line after the "#13" line.
using Briefnummer = Brief;

TEST_F(Briefnummer, TheNumberMayStandOnTheNextLine) {
  Skript({"#13 ZETTEL", ":2"});
  Rechts();
  EXPECT_EQ(ZeigeBrief("ZETTEL"), 1);
  EXPECT_EQ(ErstesZeichen(0), 'K');
}

}  // namespace
