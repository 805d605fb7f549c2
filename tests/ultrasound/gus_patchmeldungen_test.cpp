// What the driver says of patches nobody here made: freepats' clarinet
// with one field of a wave changed, or cut off, is refused as damaged and
// says why; names longer than eight characters are said once each, however
// many lines of ULTRAMID.INI name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "host/host.h"
#include "tests/audio/audiotest.h"
#include "tests/hoeren/hoeren.h"

namespace {

constexpr const char* kKlarinette = "/usr/share/midi/freepats/Tone_000/071_Clarinet.pat";
// The clarinet's waves: where each header lies in the file, and its size.
constexpr size_t kZweiteWelle = 26147, kVierteWelle = 43735, kVierteGroesse = 7472;

std::vector<uint8_t> LiesDatei(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Setze32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i));
}

size_t Vorkommen(const std::string& text, const std::string& teil) {
  size_t n = 0;
  for (size_t at = text.find(teil); at != std::string::npos; at = text.find(teil, at + 1)) ++n;
  return n;
}

class GusPatchmeldungen : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    if (!std::filesystem::exists(kKlarinette)) GTEST_SKIP() << "not installed: freepats (scripts/setup.sh)";
    host::plug_gus(0x240, 4);
  }
  // The board started on the INI with patches loaded per song; what it said.
  std::string StarteMit(const std::string& ini) {
    Write("ULTRASND/MIDI/ULTRAMID.INI", ini);
    testing::internal::CaptureStdout();
    int started = Start("midi=gravis\r\nwave=gravis\r\nultrasnd=240,3,3,11,7\r\nultradir=C:\\ULTRASND\r\n"
                        "ultramid=-l-m110\r\n16bit=1\r\n");
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(started, 1) << said;
    return said;
  }
  // A note of program 71 held for 600 ms, its patch loaded as a song would:
  // what was said, and the samples heard.
  std::string Spiele(int note, std::vector<int16_t>& heard) {
    testing::internal::CaptureStdout();
    MarkAllPatchesDiscardable();
    LoadPatchForMapEntry(71);
    GusMidiMessage(0xC0, 71, 0);
    size_t from = hoeren::Ausgabe().size();
    GusMidiMessage(0x90, uint8_t(note), 110);
    host::advance_us(600000);
    GusMidiMessage(0x80, uint8_t(note), 0);
    const std::vector<int16_t> out = hoeren::Ausgabe();
    heard.assign(out.begin() + std::ptrdiff_t(from), out.end());
    return testing::internal::GetCapturedStdout();
  }
};

// A wave whose loop start or size the file cannot hold makes the whole
// patch damaged: said once with why, and the program stays silent; the
// clarinet as it comes plays and says nothing.
TEST_F(GusPatchmeldungen, AWaveTheFileCannotHoldIsSaidToBeDamaged) {
  enum Aenderung { kKeine, kFeld, kKuerzen };
  const struct {
    const char* was;
    Aenderung wie;
    size_t feld;    // where the field changed lies in the file
    uint32_t wert;  // the field's value, or the file's length
    const char* said;
  } cases[] = {
      {"as it comes", kKeine, 0, 0, nullptr},
      {"loop start past the wave's end", kFeld, kZweiteWelle + 12, 10868 + 100,
       "clarinet.pat is damaged: a wave's loop starts past its end"},
      {"size of 2 GB", kFeld, kVierteWelle + 8, 0x80000000u, "clarinet.pat is damaged: the file is cut short"},
      {"size beyond the file", kFeld, kVierteWelle + 8, kVierteGroesse + 300000,
       "clarinet.pat is damaged: the file is cut short"},
      {"file cut in the last wave", kKuerzen, 0, uint32_t(kVierteWelle + 96 + 1000),
       "clarinet.pat is damaged: the file is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.was);
    std::vector<uint8_t> patch = LiesDatei(kKlarinette);
    if (c.wie == kFeld) Setze32(patch, c.feld, c.wert);
    if (c.wie == kKuerzen) patch.resize(c.wert);
    Write("ULTRASND/MIDI/clarinet.pat", patch);
    StarteMit("71, 71, 71, 71, 71, clarinet\r\n");
    std::vector<int16_t> heard;
    std::string said = Spiele(62, heard);
    if (!c.said) {
      EXPECT_EQ(said, "");
      EXPECT_GT(Rms(heard, 2205, heard.size()), 300) << "the note sounds";
    } else {
      EXPECT_EQ(said, std::string("UltraSound: ") + c.said + "\n");
      EXPECT_LT(Rms(heard, 0, heard.size()), 1) << "the program is silent";
      EXPECT_EQ(Spiele(62, heard), "") << "said once";
    }
    Stop();
  }
}

// Each name cut to eight characters is said once, not once a line.
TEST_F(GusPatchmeldungen, ALongNameIsSaidOnceForAllTheLinesThatNameIt) {
  Write("ULTRASND/MIDI/violonce.pat", LiesDatei(kKlarinette));
  std::string ini;
  for (int p : {40, 41, 42, 43}) {
    std::string n = std::to_string(p);
    ini += n + ", " + n + ", " + n + ", " + n + ", " + n + ", violoncello\r\n";
  }
  ini += "71, 71, 71, 71, 71, clarinetto\r\n72, 72, 72, 72, 72, clarinetto\r\n0, 0, 0, 0, 0, violonce\r\n";
  std::string said = StarteMit(ini);
  EXPECT_EQ(Vorkommen(said, "violoncello"), 1u) << said;
  EXPECT_EQ(Vorkommen(said, "ULTRAMID.INI names the patch clarinetto, longer than 8 characters: read as clarinet"),
            1u)
      << said;
  EXPECT_EQ(Vorkommen(said, "\n"), 2u) << said;
}

}  // namespace
