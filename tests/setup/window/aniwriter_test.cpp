// The older animation player on files of the format's writer: text drawn
// over the frames, files read as LZSS streams, repeats, the picture step,
// frames paced by their sound on the Sound Blaster 16, a file in memory;
// and the text routines on the demo's dialog font.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basis/bytefolge.h"
#include "engine/platform/lzss.h"
#include "engine/platform/vesa.h"
#include "setup/units/engine_fixture.h"
#include "setup/anifile.h"
#include "setup/aniplayer.h"
#include "setup/anitext.h"
#include "tools/formats/altanimation.h"

namespace setup_test {
namespace {

constexpr uint8_t kInk = 15;

// An 8x4 film of `frames` frames, frame k in colour k + 1, each with a
// grey palette; with sound bytes rising and falling at 11025 Hz.
AltAnimation Film(AltArt art, int frames, bool sound = false) {
  AltAnimation a;
  a.art = art;
  a.breite = art == AltArt::Kopflos ? 320 : 8;
  a.hoehe = art == AltArt::Kopflos ? 200 : 4;
  a.rate = sound ? 11025 : 0;
  a.proBild = 10;
  a.paletteZyklus = 2;
  a.mitHintergrund = art == AltArt::San;
  a.hintergrund.assign(size_t(a.breite * a.hoehe), 9);
  for (int k = 0; k < frames; ++k) {
    AltBild b;
    b.pixel.assign(size_t(a.breite * a.hoehe), uint8_t(k + 1));
    b.pixel[0] = 9;  // one pixel as the background
    if (sound) {
      b.ton.resize(1102);
      for (size_t i = 0; i < b.ton.size(); ++i) b.ton[i] = uint8_t(i % 40 < 20 ? 200 : 56);
    }
    b.mitPalette = true;
    for (int i = 0; i < 768; ++i) b.palette[size_t(i)] = uint8_t(i / 12);
    a.bilder.push_back(b);
  }
  return a;
}

class AniFilm : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start(true);
    AniParams = AniParamBlock{};
    SetAniReading({});
    Play({"initiali.ani"});
  }
  void TearDown() override {
    SetAniReading({});
    SetAniFrameHook(nullptr);
    Engine::TearDown();
  }
  void Put(const char* name, const std::vector<uint8_t>& bytes) {
    WriteText(dir / "ANIM" / name, std::string(bytes.begin(), bytes.end()));
  }
  void Play(std::vector<const char*> names) {
    names.push_back(nullptr);
    list = names;
    AniParams.names = list.data();
    PlayAniWithSound();
  }
  // The picture's middle pixel on the 320x200 screen, less the colour offset.
  int Shown() { return host::vga_window()[100 * 320 + 160] & 0x7F; }
  std::vector<const char*> list;
};

TEST_F(AniFilm, TextOverTheFrames) {
  Put("text.ani", AltAnimationBytes(Film(AltArt::Ani, 2)));
  ASSERT_TRUE(LoadAniFont("FONTS\\instfont"));
  SetAniFrameHook([] { DrawAniText({host::vga_window(), 320, 200}, "Tarq", 160, 20, kInk, true); });
  Play({"text.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  EXPECT_EQ(Shown(), 2);
  int ink = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool here = host::vga_window()[y * 320 + x] == kInk;
      const bool inBox = y >= 20 && y < 25 && x >= 160 - AniTextWidth("Tarq") / 2 && x < 160 + AniTextWidth("Tarq") / 2;
      ink += here && inBox;
      outside += here && !inBox;
    }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(outside, 0);
}

TEST_F(AniFilm, LzssStreamsRepeatsAndPictureStep) {
  struct Case {
    const char* name;
    AltArt art;
    AniReading reading;
    int frames, drawn, last;
  };
  const Case cases[] = {
      {"lzss.ani", AltArt::Ani, {true, false, 0, 256}, 3, 3, 3},
      {"lzss.san", AltArt::San, {true, false, 0, 256}, 3, 3, 3},
      {"lzss.raw", AltArt::Kopflos, {true, false, 0, 256}, 2, 2, 2},
      {"twice.ani", AltArt::Ani, {false, true, 2, 256}, 3, 9, 3},
      {"twice.san", AltArt::San, {true, true, 1, 256}, 3, 6, 3},
      {"half.ani", AltArt::Ani, {false, false, 0, 128}, 4, 2, 4},
      {"half.san", AltArt::San, {true, false, 0, 128}, 4, 2, 4},
  };
  for (const Case& c : cases) {
    const bool lzss = c.reading.lzss;
    Put(c.name, AltAnimationBytes(Film(c.art, c.frames), lzss));
    SetAniReading(c.reading);
    AniParams.frameCounter = 0;
    Play({c.name});
    ASSERT_EQ(AniParams.errorCode, AniOk) << c.name;
    EXPECT_EQ(AniParams.frameCounter, c.drawn) << c.name;
    EXPECT_EQ(Shown(), c.last) << c.name;
  }
  // A compressed file read plainly is no animation.
  SetAniReading({});
  Play({"lzss.ani"});
  EXPECT_NE(AniParams.errorCode, AniOk);
}

// Packed part by part, a SAN or ANI file's decoder starts again before
// each part it reads, and the index table, packed too, leads to the parts.
class AniPacked : public AniFilm {};

TEST_F(AniPacked, FramesPackedPartByPartWithTheirIndexPlay) {
  struct Case {
    const char* name;
    AltArt art;
    bool index;
    int32_t startFrame, pictureStep;
    int drawn;
  };
  const Case cases[] = {
      {"index.ani", AltArt::Ani, true, -1, 256, 4},  {"index.san", AltArt::San, true, -1, 256, 4},
      {"plain.ani", AltArt::Ani, false, -1, 256, 4}, {"start.san", AltArt::San, true, 2, 256, 4},
      {"half.ani", AltArt::Ani, true, -1, 128, 2},
  };
  for (const Case& c : cases) {
    AltAnimation film = Film(c.art, 4, true);
    film.index = c.index;
    Put(c.name, AltAnimationBytes(film, true));
    SetAniReading({true, false, 0, c.pictureStep});
    AniParams.rangeMarker = kAniRangeMarker;
    AniParams.startFrame = c.startFrame;
    AniParams.frameCounter = 0;
    Play({c.name});
    ASSERT_EQ(AniParams.errorCode, AniOk) << c.name;
    EXPECT_EQ(AniParams.frameCounter, c.drawn) << c.name;
    EXPECT_EQ(Shown(), 4) << c.name;
  }
}

// A packed file by hand whose frames stand in the file last first: only the
// packed index table brings them in their order.
TEST_F(AniPacked, TheIndexLeadsToThePartsWhereverTheyStand) {
  constexpr int kFrames = 3;
  auto packed = [](const std::vector<uint8_t>& part) { return LzssKodiereDaten(part.data(), part.size()); };
  std::vector<uint8_t> header(48, 0);
  const int32_t fields[] = {8, 4, 0, 0, 10, 32, kFrames, 2};  // from offset 4: no sound
  std::memcpy(header.data(), "ANI\x09", 4);
  for (size_t i = 0; i < std::size(fields); ++i) SchreibeLe32(&header[4 + 4 * i], uint32_t(fields[i]));
  std::vector<std::vector<uint8_t>> pictures;
  for (int k = 0; k < kFrames; ++k) {
    std::vector<uint8_t> picture(32, uint8_t(k + 1));
    picture.push_back(0);  // no palette
    pictures.push_back(packed(picture));
  }
  // Room for the packed header, whatever offset it holds.
  const size_t headerBytes = packed(header).size() + 8;
  std::vector<uint8_t> body;
  uint32_t offsets[kFrames];
  for (int k = kFrames - 1; k >= 0; --k) {
    offsets[k] = uint32_t(headerBytes + body.size());
    body.insert(body.end(), pictures[size_t(k)].begin(), pictures[size_t(k)].end());
  }
  SchreibeLe32(&header[36], uint32_t(headerBytes + body.size()));
  std::vector<uint8_t> file = packed(header);
  ASSERT_LE(file.size(), headerBytes);
  file.resize(headerBytes);
  file.insert(file.end(), body.begin(), body.end());
  std::vector<uint8_t> table(2 * kFrames * 4);
  for (int k = 0; k < kFrames; ++k) {
    SchreibeLe32(&table[size_t(k) * 4], offsets[k]);
    SchreibeLe32(&table[size_t(kFrames + k) * 4], offsets[k]);
  }
  const std::vector<uint8_t> packedTable = packed(table);
  file.insert(file.end(), packedTable.begin(), packedTable.end());
  Put("order.ani", file);
  static std::vector<int> seen;
  seen.clear();
  SetAniFrameHook([] { seen.push_back(host::vga_window()[100 * 320 + 160]); });
  SetAniReading({true, false, 0, 256});
  Play({"order.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk);
  EXPECT_EQ(seen, std::vector<int>({1, 2, 3}));
}

// The demo's film for this player: the ship has sailed from the left to
// the right in the demo's colours.
TEST_F(AniPacked, TheDemosFilmPlaysToItsLastFrame) {
  SetAniReading({true, false, 0, 256});
  Play({"segler.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  EXPECT_EQ(AniParams.frameCounter, 12);
  const uint8_t* screen = host::vga_window();
  EXPECT_EQ(screen[125 * 320 + 20 + 11 * 22 + 24], 81 + 6);  // the hull
  EXPECT_NE(screen[125 * 320 + 20 + 24], 81 + 6);            // where it began
  uint8_t white[3];
  LiesPalette(white, 255, 1);
  EXPECT_EQ(std::vector<uint8_t>(white, white + 3), std::vector<uint8_t>({63, 63, 63}));
}

TEST_F(AniFilm, SoundPacesTheFramesOnTheSoundBlaster) {
  AniParams.soundFlag = 1;
  AniParams.soundDevice = 1;
  Play({"initiali.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk);
  AltAnimation film = Film(AltArt::Ani, 10, true);
  film.index = true;
  Put("loud.ani", AltAnimationBytes(film));
  const size_t before = host::audio_captured().size();
  const uint64_t start = host::now_us();
  Play({"loud.ani"});
  ASSERT_EQ(AniParams.errorCode, AniOk) << AniParams.message;
  EXPECT_EQ(AniParams.frameCounter, 10);
  // Ten buffers of 1102 bytes at 11025 Hz and the first of silence: a
  // second at least.
  EXPECT_GE(host::now_us() - start, 1000000u);
  const std::vector<int16_t>& sound = host::audio_captured();
  ASSERT_GT(sound.size(), before + 1000);
  double sum = 0;
  for (size_t i = before; i < sound.size(); ++i) sum += double(sound[i]) * sound[i];
  EXPECT_GT(std::sqrt(sum / double(sound.size() - before)), 3000.0);
  Play({"exitiali.ani"});
  // Without its buffers the sound cannot start: the player ends at once.
  AniParams.frameCounter = 0;
  Play({"loud.ani"});
  EXPECT_EQ(AniParams.errorCode, AniNoSound);
  EXPECT_EQ(AniParams.frameCounter, 0);
}

TEST_F(AniFilm, FileInMemory) {
  const std::vector<uint8_t> bytes = AltAnimationBytes(Film(AltArt::San, 2));
  PlayAniMemory(bytes.data(), bytes.size());
  EXPECT_EQ(AniParams.errorCode, AniOk);
  EXPECT_EQ(Shown(), 2);
  for (size_t cut : {size_t(0), size_t(20), bytes.size() / 2}) {
    PlayAniMemory(bytes.data(), cut);
    EXPECT_EQ(AniParams.errorCode, AniOpenFailed) << cut;
  }
}

TEST(AniWriter, BrleBlocksDecodeToThePicture) {
  const int w = 7, h = 5;
  std::vector<uint8_t> ground(size_t(w * h), 4), picture = ground;
  picture[size_t(1 * w + 2)] = 8;
  picture[size_t(3 * w + 5)] = 9;
  picture[size_t(3 * w + 2)] = 1;
  const std::vector<uint8_t> block = BrleBlock(picture, ground, w, h);
  std::vector<uint8_t> decoded = ground;
  EXPECT_EQ(DecodeBrle(block.data(), int32_t(block.size()), decoded.data(), int32_t(decoded.size())), w * h);
  EXPECT_EQ(decoded, picture);
}

class AniText : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start(true);
    ASSERT_TRUE(LoadAniFont("FONTS\\instfont"));
  }
};

TEST_F(AniText, WidthsAndWrapping) {
  EXPECT_EQ(AniFontHeight(), 5);
  const int a = AniCharWidth('a');
  EXPECT_GT(a, 0);
  EXPECT_EQ(AniTextWidth("aaa"), 3 * a);
  // Code page 437 umlauts take the Latin-1 glyphs; codes past the font its last.
  EXPECT_EQ(AniCharWidth(0x84), AniCharWidth(0xE4));
  struct Case {
    const char* text;
    int width;
    const char *kept, *rest;
  };
  const Case cases[] = {
      {"one two three", AniTextWidth("one two"), "one two", "three"},
      {"one two three", 100 * a, "one two three", ""},
      {"one two", 2 * a, "one", "two"},  // a first word wider than the width stays whole
      {"", 10, "", ""},
  };
  for (const Case& c : cases) {
    char text[32], rest[32] = "x";
    std::snprintf(text, sizeof text, "%s", c.text);
    EXPECT_EQ(WrapAniText(text, c.width, rest, sizeof rest), std::strlen(c.kept)) << c.text;
    EXPECT_STREQ(text, c.kept) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
  }
  EXPECT_FALSE(LoadAniFont("FONTS\\none"));
  EXPECT_EQ(AniFontHeight(), 0);
}

TEST_F(AniText, CharactersIntoPicturesAndPlanes) {
  std::vector<uint8_t> picture(40 * 10, 0);
  const int next = DrawAniChar({picture.data(), 40, 10}, 'H', 2, 1, 7, false);
  EXPECT_EQ(next, 2 + AniCharWidth('H'));
  int ink = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) {
      if (picture[size_t(y * 40 + x)] != 7) continue;
      ++ink;
      EXPECT_TRUE(y >= 1 && y < 6 && x >= 2 && x < next) << x << "," << y;
    }
  EXPECT_GT(ink, 5);
  // Centred on x, and clipped at the picture's edge.
  std::vector<uint8_t> wide(320 * 200, 0);
  DrawAniChar320(wide.data(), 'H', 0, 198, 3, true);
  EXPECT_GT(std::count(wide.begin(), wide.end(), 3), 0);
  std::memset(host::vga_window(), 0, 80 * 10);
  DrawAniCharPlanar('H', 8, 2, 1, false);
  int bits = 0;
  for (int i = 0; i < 80 * 10; ++i) bits += __builtin_popcount(host::vga_window()[i]);
  EXPECT_GT(bits, 5);
  EXPECT_NE(host::vga_window()[2 * 80 + 1], 0);
}

}  // namespace
}  // namespace setup_test
