// The text entry from key words, the choice list layout and the text window.
#include "engine/graphics/widgets.h"

#include <sstream>

#include "engine/graphics/textfenster.h"
#include "zeichenflaeche.h"

namespace {

class Widgets : public Zeichenflaeche {
 protected:
  // Presses and releases the named keys (the BIOS buffers their key words).
  void Tippe(const std::string& tasten) {
    std::istringstream s(tasten);
    std::string name;
    while (s >> name) {
      host::ScanKey k;
      ASSERT_TRUE(host::key_by_name(name, k)) << name;
      host::key_down(k);
      host::poll();
      host::key_up(k);
      host::poll();
    }
  }
};

TEST_F(Widgets, EntryFromKeyWords) {
  Testfont();
  SetzeFarbe(4);
  struct Fall {
    const char* anfang;
    const char* tasten;
    int maximum, ziffern;
    const char* ergebnis;
  };
  const Fall faelle[] = {
      {nullptr, "1 2 a 3 Enter", 20, 1, "123"},
      {"anna", "b Enter", 20, 0, "b"},                // the first character replaces the initial text
      {"anna", "Left b Enter", 20, 0, "annba"},
      {nullptr, "x Esc y Enter", 20, 0, "y"},         // Esc: empty again, the next character starts anew
      {"ab", "End Del c Enter", 20, 0, "abc"},        // Delete at the end changes nothing
      {"abc", "Home Del Right Backspace Enter", 20, 0, "c"},
      {nullptr, "a b c d Enter", 3, 0, "abc"},
      {"ab", "Esc Enter", 20, 0, "ab"},
  };
  for (const Fall& f : faelle) {
    Tippe(f.tasten);
    EXPECT_STREQ(EingabeZeile(f.anfang, 10, 30, 300, f.maximum, 0, f.ziffern, -1), f.ergebnis) << f.tasten;
  }
  // Drawn without the cursor mark after Enter.
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  Tippe("a b Enter");
  EXPECT_STREQ(EingabeZeile(nullptr, 10, 60, 300, 20, 0, 0, -1), "ab");
  EXPECT_EQ(Code(10, 53, 4), 'a');
  EXPECT_EQ(Code(28, 53, 4), 0);
}

TEST_F(Widgets, EntryKeepsToTheBoxWidth) {
  Testfont();
  Tippe("a b c d e Enter");
  // A character goes in while the text and the 9-wide "_" stay below the width.
  EXPECT_STREQ(EingabeZeile(nullptr, 0, 20, 27, 254, 0, 0, -1), "ab");
}

TEST_F(Widgets, InsertAndDeleteInsideTheString) {
  char text[6] = "abc";
  EXPECT_STREQ(FuegeZeichenEin(text, sizeof text, 3, 'd'), "abcd");
  EXPECT_STREQ(FuegeZeichenEin(text, sizeof text, 0, 'x'), "xabcd");
  EXPECT_STREQ(FuegeZeichenEin(text, sizeof text, 0, 'y'), "xabcd");  // no room
  EXPECT_STREQ(FuegeZeichenEin(text, sizeof text, 9, 'y'), "xabcd");
  EXPECT_STREQ(LoescheZeichen(text, 5), "xabcd");
  EXPECT_STREQ(LoescheZeichen(text, 1), "xbcd");
}

TEST_F(Widgets, ChoiceListNumbersEntriesAndScrolls) {
  Testfont();
  Auswahlliste = AuswahllisteDaten{};
  Auswahlliste.x = 0;
  Auswahlliste.y = 0;
  Auswahlliste.breite = 60;
  Auswahlliste.sichtbareZeilen = 10;
  Auswahlliste.nummern = 1;
  Auswahlliste.nummernBreite = 20;
  Auswahlliste.markiert = 9;  // none
  Auswahlliste.texte[0] = "aa bb cc";  // three lines in 34 pixels
  Auswahlliste.texte[1] = "dd";
  SetzeFarbe(3);
  ZeichneAuswahlliste(1);
  EXPECT_EQ(Auswahlliste.zeilenZahl, 4);
  EXPECT_EQ(Auswahlliste.textBreite, 34);
  EXPECT_STREQ(Auswahlliste.zeilenAnfang[1], "bb cc");
  // Line i has its bottom row at (i + 1) x 10: the number only on the entries' first lines.
  EXPECT_EQ(Code(0, 3, 3), '1');
  EXPECT_EQ(Code(0, 13, 3), 0);
  EXPECT_EQ(Code(0, 33, 3), '2');
  EXPECT_EQ(Code(20, 33, 3), 'd');
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  Auswahlliste.ersteZeile = 2;
  ZeichneAuswahlliste(0);
  EXPECT_EQ(Code(20, 3, 3), 'c');
  EXPECT_EQ(Code(0, 13, 3), '2');
}

// Every visible line is drawn, the ones below a shorter list too: with the
// background restored they show the picture again.
class AuswahllisteWieGeschrieben : public Widgets {};

TEST_F(AuswahllisteWieGeschrieben, LinesBelowAShorterListShowTheBackground) {
  Testfont();
  Auswahlliste = AuswahllisteDaten{};
  Auswahlliste.breite = 60;
  Auswahlliste.sichtbareZeilen = 4;
  Auswahlliste.hintergrund = 1;
  Auswahlliste.nummern = 1;
  Auswahlliste.nummernBreite = 20;
  Auswahlliste.markiert = 9;
  Auswahlliste.texte[0] = "aa bb cc";
  Auswahlliste.texte[1] = "dd";
  SetzeFarbe(3);
  ZeichneAuswahlliste(1);
  EXPECT_EQ(Code(20, 33, 3), 'd');
  Auswahlliste.texte[0] = "ee";
  Auswahlliste.texte[1] = nullptr;
  ZeichneAuswahlliste(1);
  EXPECT_EQ(Auswahlliste.zeilenZahl, 1);
  EXPECT_EQ(Code(20, 3, 3), 'e');
  for (int y = 12; y < 42; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(Px(x, y), Bg(x, y)) << x << "," << y;
}

TEST_F(Widgets, TextWindowTabsAndScrolling) {
  Font* font = Testfont();
  OeffneTextfenster(0, 0, 200, 30, 10, 100, 2, font, 5, 0);  // lines of 10 rows: three fit
  TextfensterPrintf("\ta\n \tb");
  EXPECT_EQ(Code(8 * 4, 0, 5), 'a');       // a tab at column 0 moves 8 blanks
  EXPECT_EQ(Code(4 + 3 * 4, 10, 5), 'b');  // at column 1 it moves 3
  TextfensterPrintf("\nc\nd");
  EXPECT_EQ(Code(0, 0, 5), ' ');            // the first line scrolled out
  EXPECT_EQ(Code(16, 0, 5), 'b');
  EXPECT_EQ(Code(0, 10, 5), 'c');
  EXPECT_EQ(Code(0, 20, 5), 'd');
  TextfensterPrintf("\n");
  EXPECT_EQ(Code(0, 20, 5), 0);             // the new bottom line is blank
  SchliesseTextfenster();
}

}  // namespace
