// The older animation player on the engine in 320x200: a two-frame ANI
// file switching palettes between the DAC halves, a SAN frame decoded onto
// its background, the size query, Esc, the sound limit, the commands, and
// the BRLE decoder on its own.
#include "setup/aniplayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/platform/vesa.h"
#include "setup/anifile.h"
#include "setup/anitext.h"
#include "engine_fixture.h"

namespace setup_test {
namespace {

void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

// A header of the given magic for w x h pictures at fps frames a second.
std::vector<uint8_t> Header(const char* magic, int w, int h, int rate, int fps, int frames, int background = 0) {
  std::vector<uint8_t> b(48, 0);
  std::memcpy(b.data(), magic, 4);
  Put32(b, 4, w);
  Put32(b, 8, h);
  Put32(b, 16, rate);
  Put32(b, 20, fps);
  Put32(b, 24, w * h);
  Put32(b, 28, frames);
  Put32(b, 32, 2);
  Put32(b, 40, background);
  return b;
}

std::vector<uint8_t> Palette(uint8_t r, uint8_t g, uint8_t bl) {
  std::vector<uint8_t> p(768);
  for (size_t i = 0; i < 256; ++i) p[i * 3] = r, p[i * 3 + 1] = g, p[i * 3 + 2] = bl;
  return p;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

// A raw frame of one colour with a palette.
void RawFrame(std::vector<uint8_t>& file, int bytes, uint8_t colour, const std::vector<uint8_t>* palette) {
  Append(file, std::vector<uint8_t>(size_t(bytes), colour));
  file.push_back(palette ? 1 : 0);
  if (palette) Append(file, *palette);
}

class AniPlayer : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start(true);
    AniParams = AniParamBlock{};
    // The player keeps its directory between calls: start with none, so
    // that the installation's "anim.cfg" (ANIM) names it.
    Play({"initiali.ani"});
  }
  void Play(std::vector<const char*> names) {
    names.push_back(nullptr);
    list = names;
    AniParams.names = list.data();
    PlayAniWithSound();
  }
  uint8_t Screen(int x, int y) { return host::vga_window()[y * 320 + x]; }
  std::vector<const char*> list;
};

TEST_F(AniPlayer, PaletteFlipsBetweenTheHalves) {
  const std::vector<uint8_t> first = Palette(10, 20, 30), second = Palette(40, 50, 60);
  std::vector<uint8_t> file = Header("ANI\x09", 8, 4, 0, 10, 2);
  RawFrame(file, 32, 5, &first);
  RawFrame(file, 32, 6, &second);
  WriteText(dir / "ANIM/TWO.ANI", std::string(file.begin(), file.end()));
  Play({"two.ani"});
  EXPECT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  EXPECT_EQ(AniParams.frameCounter, 2);
  // The second picture uses the upper half, where its palette went; the
  // first palette stays in the lower half.
  EXPECT_EQ(Screen(156, 98), 6 + 128);
  EXPECT_EQ(Screen(155, 98), 0);
  uint8_t low[3], high[3];
  LiesPalette(low, 0, 1);
  LiesPalette(high, 128, 1);
  EXPECT_EQ(std::vector<uint8_t>(low, low + 3), std::vector<uint8_t>({10, 20, 30}));
  EXPECT_EQ(std::vector<uint8_t>(high, high + 3), std::vector<uint8_t>({40, 50, 60}));
}

// A second frame with every pixel value, in a width that is no multiple of
// eight: each pixel wraps into the upper half on its own.
TEST_F(AniPlayer, EveryPixelValueTakesTheColourOffset) {
  const std::vector<uint8_t> palette = Palette(1, 2, 3);
  const int w = 21, h = 13;
  std::vector<uint8_t> file = Header("ANI\x09", w, h, 0, 10, 2);
  RawFrame(file, w * h, 0, &palette);
  for (int i = 0; i < w * h; ++i) file.push_back(uint8_t(i));
  file.push_back(1);
  Append(file, palette);
  WriteText(dir / "ANIM/RAMP.ANI", std::string(file.begin(), file.end()));
  Play({"ramp.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  for (int i = 0; i < w * h; ++i) EXPECT_EQ(Screen((320 - w) / 2 + i % w, (200 - h) / 2 + i / w), uint8_t(i + 128)) << i;
}

TEST_F(AniPlayer, SanFrameOnItsBackgroundAndPalettesKeptOff) {
  std::vector<uint8_t> file = Header("SAN\x09", 4, 2, 0, 10, 1, 1);
  Append(file, Palette(1, 2, 3));
  Append(file, std::vector<uint8_t>(8, 9));  // background
  // BRLE: 2x1 at (1,1) on a 4-wide picture of 2 rows: one pixel 7, skip one.
  std::vector<uint8_t> brle(40, 0);
  std::memcpy(brle.data(), "BRLEV0.9", 8);
  const uint8_t fields[] = {1, 0, 1, 0, 2, 0, 1, 0, 4, 0, 2, 0};
  std::memcpy(brle.data() + 8, fields, sizeof fields);
  const std::vector<uint8_t> runs = {1, 7, 0, 1};
  Put32(brle, 20, int32_t(runs.size()));
  Append(brle, runs);
  Append(file, brle);
  const std::vector<uint8_t> palette = Palette(63, 0, 0);
  file.push_back(1);
  Append(file, palette);
  WriteText(dir / "ANIM/one.san", std::string(file.begin(), file.end()));
  Play({"one.san"});
  EXPECT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  const int x = (320 - 4) / 2, y = (200 - 2) / 2;
  EXPECT_EQ(Screen(x, y), 9);
  EXPECT_EQ(Screen(x + 1, y + 1), 7);
  EXPECT_EQ(Screen(x + 2, y + 1), 9);
  uint8_t dac[3];
  LiesPalette(dac, 0, 1);
  EXPECT_NE(dac[0], 63);  // a SAN file's palettes never reach the DAC
}

TEST_F(AniPlayer, Results) {
  std::vector<uint8_t> tooLoud = Header("ANI\x09", 8, 4, 300000, 10, 1);
  RawFrame(tooLoud, 32, 1, nullptr);
  WriteText(dir / "ANIM/loud.ani", std::string(tooLoud.begin(), tooLoud.end()));
  std::vector<uint8_t> big = Header("ANI\x09", 320, 200, 0, 10, 1);
  WriteText(dir / "ANIM/big.ani", std::string(big.begin(), big.end()));
  // Pictures larger than the ring leaves room for twice.
  std::vector<uint8_t> huge = Header("ANI\x09", 1000, 1000, 0, 10, 1);
  WriteText(dir / "ANIM/huge.ani", std::string(huge.begin(), huge.end()));
  // An index table of two billion frames in a file of a few bytes.
  std::vector<uint8_t> index = Header("ANI\x09", 8, 4, 0, 10, 0x7FFFFFF0);
  Put32(index, 36, 48);
  RawFrame(index, 32, 1, nullptr);
  WriteText(dir / "ANIM/index.ani", std::string(index.begin(), index.end()));
  // The largest rate a header can give, with 256 bytes of sound before each picture.
  std::vector<uint8_t> fast = Header("ANI\x09", 8, 4, 0x7FFFFFFF, 256, 1);
  Append(fast, std::vector<uint8_t>(256, 0x80));
  RawFrame(fast, 32, 1, nullptr);
  WriteText(dir / "ANIM/fast.ani", std::string(fast.begin(), fast.end()));
  struct Case {
    const char* name;
    int sound;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"loud.ani", 0, AniNoMemory, "PufLenB>SOUNDPUF"},
      {"huge.ani", 0, AniNoMemory, "SpeicherHolen"},
      {"none.ani", 0, AniOpenFailed, "Oeffnung der Ani fehlgeschlagen !"},
      {"big.ani", 0, AniOpenFailed, "Oeffnung der Ani fehlgeschlagen !"},  // no frame data
      {"index.ani", 0, AniOpenFailed, "Oeffnung der Ani fehlgeschlagen !"},
      {"fast.ani", 0, AniOk, ""},  // plays through
      {"INITIALI.ANI", 0, AniOk, "Alles i.O. !"},
      {"initiali.ani", 1, AniOk, "Alles i.O. !"},  // the Sound Blaster 16 answers
      {"exitiali.ani", 0, AniOk, "Alles i.O. !"},
  };
  for (const Case& c : cases) {
    AniParams.soundFlag = c.sound;
    AniParams.message[0] = '\0';
    Play({c.name});
    EXPECT_EQ(AniParams.errorCode, c.code) << c.name;
    EXPECT_STREQ(AniParams.message, c.message) << c.name;
  }
  // Without DOS memory for its buffers the sound cannot be set up.
  host::faults().no_dos_memory = true;
  AniParams.soundFlag = 1;
  Play({"initiali.ani"});
  EXPECT_EQ(AniParams.errorCode, AniOpenFailed);
  host::faults().no_dos_memory = false;
  Play({"exitiali.ani"});
  AniParams.soundFlag = 0;
  AniParams.mode = -10;
  Play({"big.ani"});
  EXPECT_EQ(AniParams.errorCode, AniOk);
  EXPECT_EQ(AniParams.width, 320);
  EXPECT_EQ(AniParams.height, 200);
}

TEST_F(AniPlayer, EscAbortsAndSecondSanPlaysHeaderless) {
  std::vector<uint8_t> slow = Header("ANI\x09", 8, 4, 0, 2, 50);
  for (int i = 0; i < 50; ++i) RawFrame(slow, 32, 3, nullptr);
  WriteText(dir / "ANIM/slow.ani", std::string(slow.begin(), slow.end()));
  Script("wait 1000\nkey Esc\n");
  Play({"slow.ani"});
  EXPECT_EQ(AniParams.errorCode, AniAborted);
  EXPECT_EQ(AniParams.abortCode, 17);

  // A SAN file after the first name is read as a headerless 320x200 file,
  // larger than the ring laid out for 8x4 pictures holds.
  std::vector<uint8_t> one = Header("ANI\x09", 8, 4, 0, 10, 1);
  RawFrame(one, 32, 3, nullptr);
  WriteText(dir / "ANIM/one.ani", std::string(one.begin(), one.end()));
  std::vector<uint8_t> san = Header("SAN\x09", 8, 4, 0, 10, 1);
  RawFrame(san, 32, 3, nullptr);
  WriteText(dir / "ANIM/two.san", std::string(san.begin(), san.end()));
  Play({"one.ani", "two.san"});
  EXPECT_EQ(AniParams.errorCode, AniOpenFailed);
  Play({"one.ani", "one.ani"});
  EXPECT_EQ(AniParams.errorCode, AniOk);
  EXPECT_EQ(AniParams.frameCounter, 2);
}

// A header whose picture bytes fall short of width x height: a frame's slot
// still holds the whole picture drawn from it, the part no frame reads
// keeping what the ring held (128), never the next slot's frame.
class AniRingSlots : public AniPlayer {};

TEST_F(AniRingSlots, ASlotHoldsThePictureDrawnFromIt) {
  std::vector<uint8_t> half = Header("ANI\x09", 16, 16, 0, 10, 3);
  Put32(half, 24, 128);
  for (uint8_t colour : {5, 6, 7}) RawFrame(half, 128, colour, nullptr);
  WriteText(dir / "ANIM/half.ani", std::string(half.begin(), half.end()));
  static std::vector<int> upper, lower;
  upper.clear();
  lower.clear();
  SetAniFrameHook([] {
    upper.push_back(host::vga_window()[(92 + 4) * 320 + 160]);
    lower.push_back(host::vga_window()[(92 + 12) * 320 + 160]);
  });
  Play({"half.ani"});
  SetAniFrameHook(nullptr);
  ASSERT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  EXPECT_EQ(upper, std::vector<int>({5, 6, 7}));
  EXPECT_EQ(lower, std::vector<int>({128, 128, 128}));
  // 1024x1024 drawn from 16 bytes a frame: no two such slots fit the ring.
  std::vector<uint8_t> wide = Header("ANI\x09", 1024, 1024, 0, 10, 2);
  Put32(wide, 24, 16);
  for (uint8_t colour : {5, 6}) RawFrame(wide, 16, colour, nullptr);
  WriteText(dir / "ANIM/wide.ani", std::string(wide.begin(), wide.end()));
  Play({"wide.ani"});
  EXPECT_EQ(AniParams.errorCode, AniNoMemory);
}

// Later files of a list may carry less sound a frame than the first, not more.
TEST_F(AniPlayer, LaterFilesCarryAtMostTheFirstFilesSoundAFrame) {
  // Sound bytes a frame: the rate over the frames a second, or the field at 256 and above.
  const struct {
    const char* name;
    int rate, field20, soundBytes;
  } files[] = {{"first.ani", 25600, 256, 256}, {"less.ani", 1000, 10, 100}, {"same.ani", 25600, 256, 256},
               {"more.ani", 25600, 300, 300}};
  for (const auto& f : files) {
    std::vector<uint8_t> file = Header("ANI\x09", 8, 4, f.rate, f.field20, 1);
    Append(file, std::vector<uint8_t>(size_t(f.soundBytes), 0x80));
    RawFrame(file, 32, 3, nullptr);
    WriteText(dir / "ANIM" / f.name, std::string(file.begin(), file.end()));
  }
  const struct {
    const char* second;
    int code;
  } cases[] = {{"less.ani", AniOk}, {"same.ani", AniOk}, {"more.ani", AniOpenFailed}};
  for (const auto& c : cases) {
    Play({"first.ani", c.second});
    EXPECT_EQ(AniParams.errorCode, c.code) << c.second;
    if (c.code == AniOk) {
      EXPECT_EQ(AniParams.frameCounter, 2) << c.second;
    }
  }
}

// A later file with less 16-bit sound a frame than the first plays the rest
// of each buffer as 16-bit silence: two films of silence stay silent.
TEST_F(AniPlayer, ShorterSixteenBitSoundIsFilledWithSilence) {
  const struct {
    const char* name;
    int fps, frames;
  } files[] = {{"first16.ani", 10, 2}, {"half16.ani", 20, 4}};
  for (const auto& f : files) {
    std::vector<uint8_t> file = Header("ANI\x09", 8, 4, 11025, f.fps, f.frames);
    Put32(file, 44, int32_t(0x80000000u));  // 16-bit sound
    for (int i = 0; i < f.frames; ++i) {
      Append(file, std::vector<uint8_t>(size_t(11025 / f.fps * 2), 0));
      RawFrame(file, 32, 3, nullptr);
    }
    WriteText(dir / "ANIM" / f.name, std::string(file.begin(), file.end()));
  }
  AniParams.soundFlag = 1;
  AniParams.soundDevice = 1;
  Play({"initiali.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk);
  const size_t before = host::audio_captured().size();
  Play({"first16.ani", "half16.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  EXPECT_EQ(AniParams.frameCounter, 6);
  const std::vector<int16_t>& sound = host::audio_captured();
  ASSERT_GT(sound.size(), before + 4000);
  int loudest = 0;
  for (size_t i = before; i < sound.size(); ++i) loudest = std::max(loudest, std::abs(int(sound[i])));
  EXPECT_LT(loudest, 64);
  Play({"exitiali.ani"});
}

// The VESA display types on the 640x480 screen: unscaled (also across a
// bank's end), scaled, and doubled with the line masks of two styles.
class AniPlayerVesa : public AniPlayer {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start(false);
    AniParams = AniParamBlock{};
    Play({"initiali.ani"});
    std::vector<uint8_t> file = Header("ANI\x09", 4, 2, 0, 10, 1);
    RawFrame(file, 8, 5, nullptr);
    WriteText(dir / "ANIM/small.ani", std::string(file.begin(), file.end()));
  }
};

TEST_F(AniPlayerVesa, DisplayTypes) {
  const int line = HoleZeilenBreite();
  struct Case {
    const char* name;
    int type, style, x, y;
    std::vector<std::vector<uint8_t>> rows;  // from (x, y), 0xEE untouched
  };
  const Case cases[] = {
      {"unscaled", 2, 0, 0, 0, {{5, 5, 5, 5, 0xEE}, {5, 5, 5, 5, 0xEE}, {0xEE}}},
      {"across a bank", 2, 0, 65534 % 640, 65534 / 640, {{5, 5, 5, 5, 0xEE}}},
      {"scaled", 3, 0, 0, 0, {{5, 5, 5, 5, 5, 5, 5, 5, 0xEE}, {5}, {5}, {5}, {0xEE}}},
      {"doubled, style 1", 4, 1, 0, 0, {{0, 5, 0, 5, 0, 5, 0, 5, 0xEE}, {0, 0, 0, 0, 0, 0, 0, 0, 0xEE}}},
      {"doubled, style 4", 4, 4, 0, 0, {{0, 5, 0, 5, 0, 5, 0, 5}, {5, 0, 5, 0, 5, 0, 5, 0, 0xEE}}},
  };
  for (const Case& c : cases) {
    std::memset(host::vram(), 0xEE, size_t(line) * 200);
    AniParams.displayType = c.type;
    AniParams.doubledStyle = c.style;
    AniParams.screenWidth = 640;
    AniParams.screenHeight = 480;
    AniParams.x = c.x;
    AniParams.y = c.y;
    AniParams.scaledWidth = 8;
    AniParams.scaledHeight = 4;
    Play({"small.ani"});
    ASSERT_EQ(AniParams.errorCode, AniOk) << c.name;
    for (size_t r = 0; r < c.rows.size(); ++r) {
      const uint8_t* at = host::vram() + size_t(c.y + int(r)) * size_t(line) + size_t(c.x);
      EXPECT_EQ(std::vector<uint8_t>(at, at + c.rows[r].size()), c.rows[r]) << c.name << " row " << r;
    }
  }
}

// The caller's picture size: -1 takes the file's, a smaller one draws that
// much of it and 0 nothing; a larger one, or one below -1, draws the file's.
class AniPlayerGroesse : public AniPlayerVesa {};

TEST_F(AniPlayerGroesse, DieGroesseDesAufrufers) {
  const int line = HoleZeilenBreite();
  struct Case {
    int width, height;
    std::vector<std::vector<uint8_t>> rows;  // from (0, 0), 0xEE untouched
  };
  const std::vector<std::vector<uint8_t>> whole = {{5, 5, 5, 5, 0xEE}, {5, 5, 5, 5, 0xEE}, {0xEE}};
  const Case cases[] = {
      {-1, -1, whole},
      {2, 1, {{5, 5, 0xEE}, {0xEE}}},
      {0, 2, {{0xEE}, {0xEE}}},
      {3, 0, {{0xEE}}},
      {9, 5, whole},
      {-7, -3, whole},
  };
  for (const Case& c : cases) {
    std::memset(host::vram(), 0xEE, size_t(line) * 8);
    AniParams.displayType = 2;
    AniParams.screenWidth = 640;
    AniParams.screenHeight = 480;
    AniParams.x = AniParams.y = 0;
    AniParams.width = c.width;
    AniParams.height = c.height;
    Play({"small.ani"});
    ASSERT_EQ(AniParams.errorCode, AniOk) << c.width << " x " << c.height;
    for (size_t r = 0; r < c.rows.size(); ++r) {
      const uint8_t* at = host::vram() + r * size_t(line);
      EXPECT_EQ(std::vector<uint8_t>(at, at + c.rows[r].size()), c.rows[r]) << c.width << " x " << c.height << " row " << r;
    }
  }
}

TEST(Brle, Decoding) {
  auto block = [](std::vector<uint8_t> fields, std::vector<uint8_t> runs, const char* magic = "BRLEV0.9") {
    std::vector<uint8_t> b(40, 0);
    std::memcpy(b.data(), magic, 8);
    for (size_t i = 0; i < fields.size(); ++i) b[8 + 2 * i] = fields[i];
    Put32(b, 20, int32_t(runs.size()));
    b.insert(b.end(), runs.begin(), runs.end());
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    int result;
    std::vector<uint8_t> picture;
  };
  const Case cases[] = {
      // x, y, rect w, rect h, line width, target height
      {"runs and skips wrap at the rectangle", block({1, 0, 2, 2, 4, 2}, {3, 1, 2, 3, 0, 1}), 8, {0, 1, 2, 0, 0, 3, 0, 0}},
      {"stops after the rectangle's lines", block({0, 1, 4, 1, 4, 2}, {8, 1, 2, 3, 4, 5, 6, 7, 8}), 8,
       {0, 0, 0, 0, 1, 2, 3, 4}},
      {"rectangle beyond the line", block({3, 0, 2, 1, 4, 2}, {2, 1, 1}), -1, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"target larger than the picture", block({0, 0, 4, 3, 4, 3}, {1, 1}), -1, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"bad magic", block({0, 0, 1, 1, 4, 2}, {1, 1}, "BRLEV1.0"), -1, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"start below the target", block({0, 5, 1, 1, 4, 2}, {1, 9}), 8, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> picture(8, 0);
    EXPECT_EQ(DecodeBrle(c.block.data(), int32_t(c.block.size()), picture.data(), 8), c.result) << c.name;
    EXPECT_EQ(picture, c.picture) << c.name;
  }
}

TEST(AniText, MoveSubstringBringsTheTailToTheStart) {
  const struct {
    const char* text;
    size_t from;
    const char* moved;
  } cases[] = {{"Hallo Welt", 6, "Welt"}, {"Hallo", 0, "Hallo"}, {"Hallo", 5, ""}, {"Hallo", 9, ""}};
  for (const auto& c : cases) {
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.text);
    MoveSubstring(text, c.from);
    EXPECT_STREQ(text, c.moved) << c.text << " " << c.from;
  }
}

TEST(Umlauts, CodePageToLatin1) {
  char text[] = "\x81\x84\x8E\x94\x99\x9A\x9E\xE1x";
  SetzeTextUm(text);
  EXPECT_EQ(std::string(text), "\xFC\xE4\xC4\xF6\xD6\xDC\xDF\xDFx");
}

}  // namespace
}  // namespace setup_test
