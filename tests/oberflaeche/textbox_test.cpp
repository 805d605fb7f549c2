// Text boxes and the question boxes on the drawing test surface: the lines
// a text is wrapped into, where they stand, and the answers of the keys.
#include "oberflaeche/textbox.h"

#include "engine/graphics/zeichenflaeche.h"
#include "engine/platform/maus.h"
#include "host/host.h"
#include "oberflaeche/dialog.h"

namespace {

using Textbox = Zeichenflaeche;

// The test font is 8 rows high, 9 pixels a letter, 4 a blank.
constexpr int Zeile(int n) { return 20 + n * 9 - 7; }  // top row of line n from y 20

TEST_F(Textbox, CentredLinesStopAfterTheFirstBelowTheBox) {
  Testfont();
  SchreibeTextBox(0, 20, 40, 0, "aaaa bbbb cccc", 5, -1);
  EXPECT_EQ(Code(2, Zeile(0), 5), 'a');  // 36 pixels centred in 40
  EXPECT_EQ(Code(2, Zeile(1), 5), 'b');  // the second line lies below y + 0
  EXPECT_EQ(Code(2, Zeile(2), 5), 0);
  EXPECT_EQ(HoleFarbe(), 0);
  SchreibeTextBox(0, 100, 200, 300, "ab", 6, -1);
  EXPECT_EQ(Code(91, 100 - 7, 6), 'a');
  EXPECT_EQ(Code(91, 109 - 7, 6), 0);
}

TEST_F(Textbox, EmptyTextWritesNothing) {
  Testfont();
  SetzeFarbe(9);
  SchreibeTextBox(0, 20, 40, 100, "", 5, -1);
  SchreibeTextBoxLinks(0, 20, 40, 100, "", 5, 1);
  EXPECT_EQ(Gezeichnet(), 0);
  EXPECT_EQ(HoleFarbe(), 0);
}

TEST_F(Textbox, AWordWiderThanTheBoxStandsAloneOnItsLine) {
  Testfont();
  SchreibeTextBoxLinks(10, 20, 20, 100, "abcdef gh", 4, 0);
  EXPECT_EQ(Code(10, Zeile(0), 4), 'a');
  EXPECT_EQ(Code(10 + 45, Zeile(0), 4), 'f');
  EXPECT_EQ(Code(10, Zeile(1), 4), 'g');
  EXPECT_EQ(Code(10, Zeile(2), 4), 0);
}

// As the centred box: the line written first, then the test whether it
// lies below the box.
TEST_F(Textbox, LeftLinesAlsoStopAfterTheFirstBelowTheBox) {
  Testfont();
  SchreibeTextBoxLinks(0, 20, 40, 9, "aaaa bbbb cccc dddd", 5, 0);
  EXPECT_EQ(Code(0, Zeile(0), 5), 'a');
  EXPECT_EQ(Code(0, Zeile(1), 5), 'b');  // its bottom row is y + 9
  EXPECT_EQ(Code(0, Zeile(2), 5), 'c');  // the first below y + 9
  EXPECT_EQ(Code(0, Zeile(3), 5), 0);
  SchreibeTextBoxLinks(0, 100, 40, 0, "cccc dddd eeee", 6, 0);
  EXPECT_EQ(Code(0, 100 - 7, 6), 'c');
  EXPECT_EQ(Code(0, 109 - 7, 6), 'd');  // a height of 0 still gets two lines
  EXPECT_EQ(Code(0, 118 - 7, 6), 0);
}

TEST_F(Textbox, LeftLinesRestoreTheBackgroundUnderThem) {
  Testfont();
  Bildschirmblock.offscreen[13 * 640 + 35] = 77;
  SchreibeTextBoxLinks(0, 20, 40, 0, "aa bb", 3, 0);
  EXPECT_EQ(Code(0, Zeile(0), 3), 'a');
  EXPECT_EQ(Px(35, 13), Bg(35, 13));  // beyond the text, inside the line box
}

// The question boxes answer from the keyboard: Enter yes, Esc no; the
// answer byte starts at no.
void Taste(const char* name) {
  host::ScanKey k;
  ASSERT_TRUE(host::key_by_name(name, k));
  host::key_down(k);
  host::key_up(k);
  host::poll();
}

TEST_F(Textbox, QuestionBoxesAnswerFromTheKeys) {
  Testfont();
  uint8_t antwort = 7;
  Taste("Enter");
  FrageJaNein("Frage?", &antwort);
  EXPECT_EQ(antwort, 1);
  Taste("Esc");
  EXPECT_EQ(FrageJaNeinWert("Frage?", &antwort), 0);
  EXPECT_EQ(antwort, 0);
  Taste("KpEnter");
  FrageJaNeinEingerueckt("Frage?", &antwort);
  EXPECT_EQ(antwort, 1);
  Taste("Enter");
  FrageAuswahl("Was?", "Eins", "Zwei", &antwort);
  EXPECT_EQ(antwort, 1);
  Taste("Esc");
  FrageAuswahl("Was?", "Eins", "Zwei", &antwort);
  EXPECT_EQ(antwort, 0);
  // The box put the screen back as it was.
  EXPECT_EQ(Gezeichnet(), 0);
}

// The right button once the box shows its pointer, released afterwards.
bool RechtsGedrueckt = false;
void RechtsImKasten() {
  Mauszustand.knoepfe = Mauszustand.sichtbar && !RechtsGedrueckt ? 2 : 0;
  RechtsGedrueckt = RechtsGedrueckt || Mauszustand.knoepfe != 0;
}

// Closed with the right button the yes/no boxes write no answer: the
// caller's byte stays as it was; the value form answers no and the choice 3.
TEST_F(Textbox, TheRightButtonClosesAQuestionWithoutAnAnswer) {
  Testfont();
  Mauszustand = MausDaten{};
  Mauszustand.gestartet = 1;
  NeuerMausHook(RechtsImKasten);
  const struct {
    const char* name;
    uint8_t (*frage)(uint8_t*);
    uint8_t ergebnis, byte;
  } faelle[] = {
      {"yes/no", [](uint8_t* a) { FrageJaNein("Frage?", a); return *a; }, 7, 7},
      {"indented", [](uint8_t* a) { FrageJaNeinEingerueckt("Frage?", a); return *a; }, 7, 7},
      {"value", [](uint8_t* a) { return FrageJaNeinWert("Frage?", a); }, 0, 0},
      {"choice", [](uint8_t* a) { FrageAuswahl("Was?", "Eins", "Zwei", a); return *a; }, 3, 3},
  };
  for (const auto& f : faelle) {
    RechtsGedrueckt = false;
    Mauszustand.sichtbar = 0;
    uint8_t antwort = 7;
    EXPECT_EQ(f.frage(&antwort), f.ergebnis) << f.name;
    EXPECT_EQ(antwort, f.byte) << f.name;
    EXPECT_TRUE(RechtsGedrueckt) << f.name;
  }
  LoescheMausHook(RechtsImKasten);
  Mauszustand = MausDaten{};
}

}  // namespace
