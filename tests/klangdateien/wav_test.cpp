// WAVs of every form the library plays, written by sox (a tone of 440 Hz
// at half scale; IMA ADPCM put into the library's own layout from sox's
// 16-bit tone), played by the engine as effects on every card that plays
// samples: each at its pitch, as loud as the 16-bit file at 22050 Hz on
// the same card (8-bit files 6 dB below it where the library's mixer fills
// half the word with them), without clipped samples and with little beside
// the tone. Forms it does not play are refused with a line on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/sound/sound.h"
#include "host/host.h"
#include "klangdateien.h"
#include "tests/audio/ima_encoder.h"
#include "tests/audio/wav_bytes.h"

namespace klangdateien {
namespace {

struct WavForm {
  const char* datei;
  const char* art;  // sox's options for the file (for IMA ADPCM: for its 16-bit source)
  double rauschen;  // dB against the tone, at most
  bool achtBit = false;
  int ima = 0;  // IMA ADPCM of this many channels in the library's layout
};

// Files at other rates than 22050 Hz pass the library's linear
// interpolation, whose images stand higher beside the tone.
constexpr WavForm kWavs[] = {
    {"S16.WAV", "-r 22050 -c 1 -b 16", -40},
    {"U8.WAV", "-r 22050 -c 1 -b 8 -e unsigned", -35, true},
    {"S16ST44.WAV", "-r 44100 -c 2 -b 16", -40},
    {"S16_48K.WAV", "-r 48000 -c 1 -b 16", -30},
    {"U8_11K.WAV", "-r 11025 -c 1 -b 8 -e unsigned", -20, true},
    {"S16_8K.WAV", "-r 8000 -c 1 -b 16", -20},
    {"ALAW.WAV", "-r 8000 -c 1 -e a-law", -20},
    {"ULAW.WAV", "-r 22050 -c 1 -e u-law", -30},
    {"IMA.WAV", "-r 22050 -c 1 -b 16", -25, false, 1},
    {"IMAST.WAV", "-r 22050 -c 2 -b 16", -25, false, 2},
    {"IMA_11K.WAV", "-r 11025 -c 1 -b 16", -20, false, 1},
};

// The sox tone of an IMA form, put into the library's layout in its place.
void SchreibeIma(const fs::path& ordner, const WavForm& w) {
  const fs::path quelle = ordner / w.datei;
  const ima::Pcm ton = ima::ReadPcm(quelle);
  const size_t align = 256 * size_t(w.ima);
  const std::vector<uint8_t> datei =
      WavFile(17, uint16_t(w.ima), ton.rate, 4, uint16_t(align), ima::Encode(ton.samples, w.ima, align));
  std::ofstream(quelle, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(datei.data()), std::streamsize(datei.size()));
}

constexpr double kTon = 440;
constexpr size_t kFenster = 4096;

class WavAufDenKarten : public Fremddateien {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> befehle;
    for (const WavForm& w : kWavs)
      befehle.push_back(std::string("sox -n ") + w.art + " " + w.datei + " synth 0.5 sine 440 vol 0.5");
    fehlt = MacheVorrat("wav", befehle, {"sox"});
    if (fehlt.empty())
      for (const WavForm& w : kWavs)
        if (w.ima) SchreibeIma(Vorrat("wav"), w);
  }
  void SetUp() override {
    if (!fehlt.empty()) GTEST_SKIP() << fehlt;
  }

  // The file played as an effect: what its steady middle measures.
  Klangmass Spiele(const WavForm& w) {
    host::advance_us(100000);
    const size_t von = Jetzt();
    const int32_t h = LadeSound(w.datei);
    EXPECT_NE(h, 0) << w.datei;
    if (h == 0) return {};
    EXPECT_EQ(SpieleSound(h), 0) << w.datei;
    host::advance_us(450000);
    const std::vector<int16_t> ton = Gehoert(von);
    SoundFrei(h);
    size_t beginn = 0;
    while (beginn < ton.size() && std::abs(ton[beginn]) < 1000) ++beginn;
    beginn += 2205;  // 0.1 s into the tone
    EXPECT_LT(beginn + kFenster, ton.size()) << w.datei << ": no tone";
    if (beginn + kFenster >= ton.size()) return {};
    return Miss({ton.begin() + long(beginn), ton.begin() + long(beginn + kFenster)}, kTon);
  }

  // Every file on the card; pitch within `cent` of the card's own (`schaerfe`
  // cents sharp), the noise at most the file's or the card's own `boden`;
  // `gemischt`: the library's mixer plays the samples, 8-bit ones at half
  // the word.
  void Hoere(const Karte& k, double cent, bool gemischt, double boden = -100, double schaerfe = 0) {
    ASSERT_NO_FATAL_FAILURE(Starte(k, [](const fs::path& d) { KopiereVorrat("wav", d / "SOUND"); }));
    const Klangmass bezug = Spiele(kWavs[0]);
    // The card has the output's whole range.
    EXPECT_GT(bezug.pegel, -20.0) << "a tone of half scale";
    EXPECT_LT(bezug.pegel, 0.0) << "a tone of half scale";
    for (const WavForm& w : kWavs) {
      SCOPED_TRACE(w.datei);
      const Klangmass m = w.datei == kWavs[0].datei ? bezug : Spiele(w);
      std::printf("%s %-12s %+6.1f cent %6.1f dB noise %6.1f dB clipped %zu\n", k.name, w.datei, m.cent, m.pegel,
                  m.rauschen, m.geklippt);
      EXPECT_NEAR(m.cent, schaerfe, cent);
      const double halbesWort = gemischt && w.achtBit ? 20 * std::log10(0.5) : 0;
      EXPECT_NEAR(m.pegel, bezug.pegel + halbesWort, 1.0) << "as loud as the 16-bit file, or 6 dB below it";
      EXPECT_LT(m.rauschen, std::max(w.rauschen, boden));
      EXPECT_EQ(m.geklippt, 0u);
    }
  }

  static std::string fehlt;
};

std::string WavAufDenKarten::fehlt;

TEST_F(WavAufDenKarten, SoundBlaster16) { Hoere(kSb16, 1, true); }
TEST_F(WavAufDenKarten, WindowsSoundSystem) { Hoere(kWss, 1, true); }
// The ESS plays the library's 22050 Hz at the nearest rate its divider
// gives, 795500 / 36 = 22097 Hz.
TEST_F(WavAufDenKarten, EssAudioDrive) { Hoere(kEss, 1, true, -100, 1200 * std::log2(795500.0 / 36 / 22050)); }
// The effects of the AWE32 play through its Sound Blaster 16.
TEST_F(WavAufDenKarten, Awe32) { Hoere(kAwe32, 1, true); }
// The board's streams sit on the GF1's frequency step, under a cent sharp,
// over a noise floor of its own; a skipped sample a pass gave side bands
// above it. It plays 8-bit samples from its own memory, at full word.
TEST_F(WavAufDenKarten, GravisUltraSound) { Hoere(kGus, 1, false, -45); }

// The engine refuses the effect and prints why: the file and its form.
TEST_F(WavAufDenKarten, FormsTheLibraryDoesNotPlayAreRefusedWithALine) {
  ASSERT_NO_FATAL_FAILURE(Starte(kSb16, [](const fs::path& d) {
    ASSERT_TRUE(Werkzeug(d / "SOUND", "sox -n -r 22050 -e ms-adpcm MSADPCM.WAV synth 0.2 sine 440"));
    ASSERT_TRUE(Werkzeug(d / "SOUND", "sox -n -r 22050 -e floating-point -b 32 FLOAT.WAV synth 0.2 sine 440"));
  }));
  const struct {
    const char* datei;
    const char* zeile;
  } faelle[] = {
      {"MSADPCM.WAV", "MSADPCM.WAV: MS ADPCM is not a form the sound library plays"},
      {"FLOAT.WAV", "FLOAT.WAV: 32-bit float is not a form the sound library plays"},
  };
  for (const auto& f : faelle) {
    testing::internal::CaptureStdout();
    const int32_t h = LadeSound(f.datei);
    const std::string ausgabe = testing::internal::GetCapturedStdout();
    EXPECT_EQ(h, 0) << f.datei;
    EXPECT_NE(ausgabe.find(f.zeile), std::string::npos) << ausgabe;
  }
}

}  // namespace
}  // namespace klangdateien
