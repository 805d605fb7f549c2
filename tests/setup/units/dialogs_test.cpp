// The dialog toolkit on the engine in 640x480: what closes or answers a
// box and what does not, the screen under a box put back, the option
// button's edges, and the timed wait for a click.
#include "setup/dialogs.h"

#include <vector>

#include "engine/graphics/bild.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine_fixture.h"

namespace setup_test {
namespace {

class Dialogs : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start();
    ASSERT_EQ(LadeBild("SETUP.PIZ"), 0);
    ZeigeBild(0);
    ZeigeSeite(0);
    SetzeFarbe(3);
  }
  std::vector<uint8_t> Area(int x, int y, int w, int h) {
    std::vector<uint8_t> px;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) px.push_back(LiesPixel(i, j));
    return px;
  }
  // A script line that puts the mouse on a screen pixel.
  static std::string Move(int x, int y) { return "scale 4\nmove " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
  double Ms() const { return double(host::now_us()) / 1000.0; }
};

// The box of the setup's messages and questions, and the top row of its
// buttons.
constexpr int kX = 170, kY = 165, kW = 300, kH = 160;
int ButtonTop() { return kY + kH - 3 * FontHoehe(); }

TEST_F(Dialogs, MessageClosesOnlyOnOkOrAKey) {
  const std::vector<uint8_t> before = Area(kX, kY, kW, kH + 1);
  // A button held outside Ok does not close it; the key does and is gone.
  Script("wait 50\n" + Move(100, 100) + "down left\nwait 300\nup left\nwait 100\nkey a\nwait 100\n");
  const double start = Ms();
  ShowMessage(kX, kY, kW, kH, "A button held outside Ok keeps this open.", 6, 1);
  EXPECT_GE(Ms() - start, 400);
  EXPECT_FALSE(host::bios_key_waiting());
  EXPECT_EQ(Area(kX, kY, kW, kH + 1), before);
  EXPECT_EQ(HoleFarbe(), 3);

  // A click on Ok closes it before the key comes; the key stays waiting.
  Script("wait 50\n" + Move(kX + kW / 2, ButtonTop() + 3) + "click left\nwait 400\nkey b\n");
  ShowMessage(kX, kY, kW, kH, "Ok", 6, 1);
  EXPECT_LT(Ms() - start, 900);
  host::advance_us(600000);
  EXPECT_TRUE(host::bios_key_waiting());
}

// A word wider than the box is not written, and the box still closes.
TEST_F(Dialogs, WordWiderThanTheBox) {
  Script("wait 50\nkey a\n");
  ShowMessage(kX, kY, 60, kH, "Averyveryverylongwordthatfitsnowhere and more", 6, 1);
  EXPECT_FALSE(host::bios_key_waiting());
}

TEST_F(Dialogs, QuestionAnswers) {
  const int top = ButtonTop() + 3;
  const std::string yes = Move(kX + kW / 2 - kW / 4, top), no = Move(kX + kW / 2 + kW / 4, top);
  struct Case {
    const char* name;
    std::string script;
    int answer;
  };
  const Case cases[] = {
      {"left on Yes", yes + "click left\n", AnswerYes},
      {"left on No", no + "click left\n", AnswerNo},
      {"right anywhere", Move(10, 10) + "click right\n", AnswerRightButton},
      // Keys do not answer; left beside the buttons does not either.
      {"keys and a miss", "key y\nkey Enter\n" + Move(kX + kW / 2, top) + "click left\nwait 100\n" + no + "click left\n",
       AnswerNo},
      // Both buttons at once answer nothing.
      {"both buttons", yes + "down left\ndown right\nwait 100\nup left\nup right\nwait 50\n" + no + "click left\n",
       AnswerNo},
  };
  const std::vector<uint8_t> before = Area(kX, kY, kW, kH + 1);
  for (const Case& c : cases) {
    Script("wait 50\n" + c.script + "wait 100\n");
    EXPECT_EQ(AskYesNo(kX, kY, kW, kH, "Do you want to configure the Sound Card?", 6, 1), c.answer) << c.name;
    EXPECT_FALSE(host::bios_key_waiting()) << c.name;
    EXPECT_EQ(Area(kX, kY, kW, kH + 1), before) << c.name;
  }
}

TEST_F(Dialogs, OptionButtonEdges) {
  for (int selected : {0, 1}) {
    DrawButton(100, 100, 8, 8, selected);
    EXPECT_EQ(LiesPixel(100, 100), Farbe(7));      // lit top and left
    EXPECT_EQ(LiesPixel(100, 107), Farbe(7));
    EXPECT_EQ(LiesPixel(107, 101), Farbe(6));      // dark right and bottom
    EXPECT_EQ(LiesPixel(101, 107), Farbe(6));
    EXPECT_EQ(LiesPixel(101, 101), Farbe(1));
    EXPECT_EQ(LiesPixel(104, 104), Farbe(selected ? 2 : 1)) << selected;
  }
}

TEST_F(Dialogs, PanelTextReplacedOnEachCall) {
  DrawTextPanel(45, 100, 230, 80, "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", 6, 1);
  const std::vector<uint8_t> full = Area(45, 100, 230, 80);
  DrawTextPanel(45, 100, 230, 80, "i", 6, 1);
  const std::vector<uint8_t> small = Area(45, 100, 230, 80);
  EXPECT_NE(full, small);
  DrawTextPanel(45, 100, 230, 80, "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", 6, 1);
  EXPECT_EQ(Area(45, 100, 230, 80), full);
  EXPECT_EQ(HoleFarbe(), 3);
}

TEST_F(Dialogs, WaitOrClick) {
  double start = Ms();
  EXPECT_EQ(WaitOrClick(3), 0);
  EXPECT_GE(Ms() - start, 3 * 5 * 1000.0 / 70 - 1);
  Script("wait 100\ndown right\nwait 100\nup right\n");
  EXPECT_EQ(WaitOrClick(100), MausRechts);
}

}  // namespace
}  // namespace setup_test
