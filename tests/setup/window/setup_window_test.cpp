// The setup program as a user meets it on the demo installation, judged by
// what the screen shows: every row of the Video Setup dialog above its help
// panel; the card menus in the "Sound Set-Up" window (their lines in the
// window's text ink, a typed answer appearing), the configuration they
// write started by the engine's sound start as the game does; the test
// video's frames and sound.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>

#include "audio/core/config.h"
#include "engine/graphics/bildschirm.h"
#include "engine/platform/modul.h"
#include "engine/platform/videokonfig.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "host/png_read.h"
#include "setup/testvideo.h"
#include "setup/units/engine_fixture.h"

namespace setup_window {
namespace {

using setup_test::ReadText;
namespace fs = std::filesystem;

// Mouse moves in screen pixels (the demo's 4 driver units per pixel).
std::string Click(int x, int y) {
  return "scale 4\nmove " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\nclick left\nwait 200\n";
}
const std::string kKey = "wait 100\nkey Space\nwait 300\n";
// Ok of the Video Setup dialog with its 5-row font; the two notices.
const std::string kToThe640Screen = "wait 500\nshot dialog.png\n" + Click(160, 172) + kKey + kKey;
// The 640x480 questions (element font: 14 rows).
std::string Answer(bool yes, int height) { return Click(yes ? 245 : 395, 165 + height - 45 + 5); }

constexpr int kElementRows = 14, kInstRows = 5;

struct Box {
  int x, y, w, h;
};

// Pixels in the box that differ from the colour `ground`; `ink` takes the
// colour of the last one.
int Ink(const host::Frame& f, Box b, uint32_t ground, uint32_t* ink = nullptr) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; ++y) {
    for (int x = b.x; x < b.x + b.w; ++x) {
      const uint32_t p = f.pixels[size_t(y) * f.width + x];
      if (p != ground) {
        ++n;
        if (ink) *ink = p;
      }
    }
  }
  return n;
}

// Pixels of one colour in the box.
int Count(const host::Frame& f, Box b, uint32_t colour) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) n += f.pixels[size_t(y) * f.width + x] == colour;
  return n;
}

uint32_t At(const host::Frame& f, int x, int y) { return f.pixels[size_t(y) * f.width + x]; }

// A copy of the demo installation, the host's root for runs in this
// process.
class SetupWindow : public setup_test::Root {
 protected:
  void SetUp() override {
    Root::SetUp();
    demo = dir;
    fs::copy(TARQ_SETUP_DEMO, demo, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  int Run(const std::string& script) {
    std::ofstream(demo / "input.txt") << script;
    const std::string command = "cd " + demo.string() +
                                " && TARQ_HOST=headless TARQ_CLOCK=virtual TARQ_MAX_TIME=120000 TARQ_INPUT=input.txt " +
                                TARQ_BINARY_DIR + "/setup/setup > output.txt 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(demo / "output.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  host::Frame Shot(const char* name) {
    host::Frame f;
    EXPECT_EQ(test_png::read_png((demo / name).string(), f), "") << name;
    if (f.pixels.empty()) f = {1, 1, {0}};
    return f;
  }
  fs::path demo;
  std::string output;
};

TEST_F(SetupWindow, EveryVideoSetupRowAboveTheHelpPanel) {
  ASSERT_EQ(Run(kToThe640Screen + Answer(false, 150) + Answer(false, 250) + kKey), 0) << output;
  const host::Frame f = Shot("dialog.png");
  ASSERT_EQ(f.width, 320);
  const uint32_t panel = At(f, 40, 30);
  const int helpTop = 165 - 8 * kInstRows;
  // The help panel's outline and its start text.
  EXPECT_NE(At(f, 100, helpTop), panel);
  EXPECT_GT(Ink(f, {47, helpTop + 2, 226, 8 * kInstRows - 4}, At(f, 47, helpTop + 2)), 100);
  for (int row : {0, 1, 2, 3, 4, 6, 8}) {
    const int top = 35 + row * (kInstRows + 4);
    // The label, and the Yes button, wholly above the help panel.
    ASSERT_LE(top + 8, helpTop) << row;
    EXPECT_GT(Ink(f, {55, top, 100, kInstRows}, panel), 10) << row;
    EXPECT_GT(Ink(f, {261, top, 8, 8}, panel), 20) << row;
  }
  // The empty rows (left of the mouse pointer in the middle).
  for (int row : {5, 7}) EXPECT_EQ(Ink(f, {55, 35 + row * (kInstRows + 4), 95, kInstRows}, panel), 0) << row;
}

TEST_F(SetupWindow, CardMenusInTheSoundWindowWriteWhatTheGameStarts) {
  // The Windows Sound System's settings come from the system.ini in the
  // directory the user types.
  fs::create_directories(demo / "WIN");
  std::ofstream(demo / "WIN" / "system.ini", std::ios::binary)
      << "[boot]\r\nshell=progman.exe\r\n[SNDSYS.DRV]\r\nIOAddress=530\r\nInterrupt=7\r\nDMADAC=1\r\n";
  fs::remove(demo / "qxsound.cfg");
  const std::string script = kToThe640Screen + Answer(true, 150) + "wait 300\nshot music.png\nkey e\nwait 300\n" +
                             "shot prompt.png\ntype WIN\nwait 200\nshot typed.png\nkey Enter\nwait 300\n" +
                             Answer(false, 250) + kKey;
  ASSERT_EQ(Run(script), 0) << output;
  // Nothing of the menus went to standard output.
  EXPECT_EQ(output.find("Select"), std::string::npos) << output;

  const host::Frame music = Shot("music.png"), prompt = Shot("prompt.png"), typed = Shot("typed.png");
  ASSERT_EQ(music.width, 640);
  // The text window below the caption bar of 2 FH rows, in the ground
  // colour 0; its lines are FH + 2 rows. Line 0 is the window's own blank
  // line, line 2 the menu's title. The text ink is colour 1, as the
  // window's outer frame.
  const uint32_t ground = At(music, 540, 440), textInk = At(music, 50, 300);
  int top = 55;
  while (top < 120 && At(music, 60, top) != ground) ++top;
  const int fh = (top - 53) / 2, step = fh + 2;
  EXPECT_EQ(fh, kElementRows);
  auto line = [&](int k) { return Box{53, top + k * step, 494, step}; };
  EXPECT_EQ(Ink(music, line(0), ground), 0);
  uint32_t ink = 0;
  EXPECT_GT(Ink(music, line(2), ground, &ink), 200);
  EXPECT_EQ(ink, textInk);
  // Every pixel that is not the window's ground is text ink.
  const Box window = {53, top, 494, 394 - 2 * fh};
  EXPECT_EQ(Ink(music, window, ground), Count(music, window, textInk));
  for (int k = 3; k <= 9; ++k) EXPECT_GT(Count(music, line(k), textInk), 100) << k;

  // The answer typed appears in the text ink on the line below the prompt,
  // where before it only the cursor stood.
  int inputLine = -1;
  for (int k = 0; top + (k + 1) * step <= 446; ++k)
    if (Ink(prompt, line(k), ground) > 0) inputLine = k;
  ASSERT_GT(inputLine, 9);
  EXPECT_GT(Ink(prompt, line(inputLine - 1), ground), 200);
  const Box input = line(inputLine);
  EXPECT_LT(Count(prompt, input, textInk), 30);
  EXPECT_GT(Count(typed, input, textInk), Count(prompt, input, textInk) + 40);
  EXPECT_EQ(Ink(typed, input, ground), Count(typed, input, textInk));

  const std::string config = ReadText(demo / "qxsound.cfg");
  EXPECT_EQ(config, "wss_io=530\ndma=1\nirq=7\nfmspeed=128\n16bit=1\nmidi=wss\nwave=wss\n") << config;

  // The engine's sound start, as the game's, takes that card.
  ASSERT_TRUE(host::plug_sound_card("wss"));
  Config = SoundConfig{};
  ASSERT_EQ(InitModul(0x04, "tarq.ini"), 0);
  EXPECT_TRUE(Config.wss);
  EXPECT_EQ(Config.wssPort, 0x530);
  EXPECT_EQ(Config.irq, 7);
  ExitModul();
}

double Rms(const std::vector<int16_t>& s, size_t from) {
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
  return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0;
}

TEST_F(SetupWindow, TestVideoPlaysWithSound) {
  Modus320Aus();
  ASSERT_EQ(InitModul(0x15, "tarq.ini"), 0);
  LeseVideoKonfig();
  std::string error;
  ASSERT_TRUE(host::load_script("wait 1200\nshot " + (demo / "a.png").string() + "\nwait 700\nshot " +
                                    (demo / "b.png").string() + "\n",
                                error))
      << error;
  const size_t before = host::audio_captured().size();
  EXPECT_EQ(PlayTestVideo("animtarq.z10", 1), 0);
  const std::vector<int16_t>& sound = host::audio_captured();
  ExitModul();
  const host::Frame a = Shot("a.png"), b = Shot("b.png");
  ASSERT_EQ(a.width, 640);
  // Two pictures of the film, different, neither black: 200 rows of the
  // film on every other line of the screen.
  EXPECT_GT(Ink(a, {0, 0, 640, 480}, 0), 640 * 180);
  EXPECT_GT(Ink(b, {0, 0, 640, 480}, 0), 640 * 180);
  int changed = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  EXPECT_GT(changed, 1000);
  EXPECT_GT(Rms(sound, before), 300.0);
}

}  // namespace
}  // namespace setup_window
