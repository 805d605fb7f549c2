// MIDI files written by abc2midi, one of format 0 (one voice) and one of
// format 1 (a tempo track and two voices), played by the engine as songs
// on every music device: the FM synthesiser, the MPU-401's General MIDI,
// the UltraSound with a patch of the freepats set, and the AWE32's ROM.
// Each note sounds at its pitch, the second half note begins half a second
// after the first (240 quarter notes a minute), and the song ends after
// its closing rest bar, not at its last note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/sound/sound.h"
#include "host/host.h"
#include "host/pitch.h"
#include "klangdateien.h"

namespace klangdateien {
namespace {

constexpr double kA4 = 440, kE5 = 659.26, kC5 = 523.25;
constexpr double kViertel = 0.25;  // seconds
constexpr size_t kSchritt = 220;   // samples of 10 ms

// Two half notes, A4 and E5, then a bar's rest; in the second file a
// second voice holds C5 between them.
const char* const kAbc[] = {
    "X:1\nT:eins\nM:4/4\nL:1/4\nQ:1/4=240\nK:C\n%%MIDI program 74\nA2 e2|z4|]\n",
    "X:1\nT:zwei\nM:4/4\nL:1/4\nQ:1/4=240\nK:C\nV:1\n%%MIDI program 74\nA2 e2|z4|]\n"
    "V:2\n%%MIDI program 74\nc4|z4|]\n",
};
const char* const kLieder[] = {"EINS.MID", "ZWEI.MID"};

// The freepats recorder in place of the demo's patch for the pipes.
constexpr const char* kFloete = "/usr/share/midi/freepats/Tone_000/074_Recorder.pat";

// Where a tone sounds, in 10 ms steps: from the first to the last step
// where, heard through 20 ms windows, it holds a quarter of its strongest.
struct Klingt {
  size_t von = 0, bis = 0;
};

Klingt Spanne(const std::vector<int16_t>& s, double f) {
  const size_t breite = 2 * kSchritt;
  std::vector<double> p;
  for (size_t at = 0; at + breite <= s.size(); at += kSchritt) {
    const std::vector<double> w = Hann(std::vector<double>(s.begin() + long(at), s.begin() + long(at + breite)));
    p.push_back(Goertzel(w.data(), w.data() + w.size(), f));
  }
  if (p.empty()) return {};
  const double viertel = *std::max_element(p.begin(), p.end()) / 4;
  auto laut = [&](double x) { return x >= viertel; };
  return {size_t(std::find_if(p.begin(), p.end(), laut) - p.begin()),
          p.size() - size_t(std::find_if(p.rbegin(), p.rend(), laut) - p.rbegin())};
}

class MidiAufDenKarten : public Fremddateien {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> befehle;
    std::vector<std::pair<std::string, std::string>> texte;
    for (int i = 0; i < 2; ++i) {
      texte.push_back({std::to_string(i) + ".abc", kAbc[i]});
      befehle.push_back("abc2midi " + std::to_string(i) + ".abc -silent -o " + kLieder[i] + " && rm " +
                        std::to_string(i) + ".abc");
    }
    fehlt = MacheVorrat("midi", befehle, {"abc2midi"}, texte);
  }
  void SetUp() override {
    if (!fehlt.empty()) GTEST_SKIP() << fehlt;
  }

  // Both songs on the card's music device; pitch within `cent`.
  void Hoere(const Karte& k, double cent) {
    const bool gus = std::string(k.plug) == "gus";
    ASSERT_NO_FATAL_FAILURE(Starte(k, [&](const fs::path& d) {
      KopiereVorrat("midi", d / "MUSIK");
      if (gus) fs::copy_file(kFloete, d / "ULTRASND" / "MIDI" / "klavier.pat", fs::copy_options::overwrite_existing);
    }));
    ASSERT_EQ(InitMusik(), 0);
    for (const char* lied : kLieder) {
      SCOPED_TRACE(lied);
      const size_t von = Jetzt();  // from a silent lead on
      host::advance_us(200000);
      ASSERT_EQ(SpieleMusik(lied), 0);
      int ende = 0;  // 10 ms steps until the song has ended
      while (MusikListenIndex() != -1 && ende < 400) {
        host::advance_us(10000);
        ++ende;
      }
      host::advance_us(200000);
      EXPECT_NEAR(ende * 0.01, 8 * kViertel, 0.05) << "the closing rest bar is played out";
      const std::vector<int16_t> s = Gehoert(von);
      // The half notes' ends, as their starts, lie half a second apart (a
      // sample's attack lasts the shorter the higher it is played).
      const Klingt a4 = Spanne(s, kA4), e5 = Spanne(s, kE5);
      const double takt = double(e5.bis - a4.bis) * 0.01;
      EXPECT_NEAR(takt, 2 * kViertel, 0.04) << "the second half note ends half a second after the first";
      std::vector<std::pair<double, Klingt>> noten = {{kA4, a4}, {kE5, e5}};
      if (lied == kLieder[1]) noten.push_back({kC5, Spanne(s, kC5)});
      for (auto [f, klingt] : noten) {
        const size_t von = (klingt.von + 10) * kSchritt, bis = von + 6615;  // 0.1 s to 0.4 s into the note
        ASSERT_LE(bis, s.size()) << f;
        const Klangmass m = Miss({s.begin() + long(von), s.begin() + long(bis)}, f);
        std::printf("%s %s %7.2f Hz %+6.1f cent %6.1f dB, end %.2f s, second note %.2f s on\n", k.name, lied, f,
                    m.cent, m.pegel, ende * 0.01, takt);
        EXPECT_NEAR(m.cent, 0, cent) << f;
        EXPECT_GT(m.pegel, -60.0) << f;
        EXPECT_EQ(m.geklippt, 0u) << f;
      }
    }
  }

  static std::string fehlt;
};

std::string MidiAufDenKarten::fehlt;

TEST_F(MidiAufDenKarten, FmSynthesiser) { Hoere(kSb16, 10); }

// FluidSynth plays the SoundFont's samples in their own tuning, some of
// them 10 cents sharp.
TEST_F(MidiAufDenKarten, Mpu401) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  Hoere(kMpu401, 15);
}

TEST_F(MidiAufDenKarten, GravisUltraSound) {
  if (!fs::exists(kFloete)) GTEST_SKIP() << "not installed: freepats";
  Hoere(kGus, 10);
}

TEST_F(MidiAufDenKarten, Awe32) {
  if (std::string why = NoSoundFont(); !why.empty()) GTEST_SKIP() << why;
  Hoere(kAwe32, 10);
}

}  // namespace
}  // namespace klangdateien
