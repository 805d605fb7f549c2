// A song's tempo heard through the engine: a MIDI file that abc2midi wrote
// (480 ticks a quarter, some 4400 ticks long) with a tempo of 100 quarters
// a minute that turns to 150 after its second note, played by LadeLied and
// SpieleLied on the FM synthesiser; each note begins when its tempo says.
// A quarter's rest leads in, so that the first note begins inside what is
// captured after the start whatever the output holds ahead of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/sound/sound.h"
#include "host/host.h"
#include "host/pitch.h"
#include "klangdateien.h"

namespace klangdateien {
namespace {

constexpr const char* kTempoAbc =
    "X:1\nT:tempo\nM:4/4\nL:1/4\nQ:1/4=100\nK:C\n%%MIDI program 74\nz A, E [Q:1/4=150] c g|z4|]\n";
constexpr size_t kHundertstel = 220;  // samples of 10 ms

// The first 10 ms step where the tone, heard through 40 ms windows, holds
// a quarter of its strongest.
size_t Einsatz(const std::vector<int16_t>& s, double f) {
  std::vector<double> p;
  for (size_t at = 0; at + 4 * kHundertstel <= s.size(); at += kHundertstel) {
    const std::vector<double> w = Hann(std::vector<double>(s.begin() + long(at), s.begin() + long(at + 4 * kHundertstel)));
    p.push_back(Goertzel(w.data(), w.data() + w.size(), f));
  }
  const double viertel = p.empty() ? 0 : *std::max_element(p.begin(), p.end()) / 4;
  return size_t(std::find_if(p.begin(), p.end(), [&](double x) { return x >= viertel; }) - p.begin());
}

class LiedTempo : public Fremddateien {
 protected:
  static void SetUpTestSuite() {
    fehlt = MacheVorrat("tempo", {"abc2midi tempo.abc -silent -o TEMPO.MID && rm tempo.abc"}, {"abc2midi"},
                        {{"tempo.abc", kTempoAbc}});
  }
  void SetUp() override {
    if (!fehlt.empty()) GTEST_SKIP() << fehlt;
  }
  static std::string fehlt;
};

std::string LiedTempo::fehlt;

// A3 and E4 a quarter of 0.6 s apart, C5 and G5 at 0.4 s a quarter.
TEST_F(LiedTempo, EachNoteBeginsWhenTheSongsTempoSays) {
  ASSERT_NO_FATAL_FAILURE(Starte(kSb16, [](const fs::path& d) { KopiereVorrat("tempo", d / "MUSIK"); }));
  ASSERT_EQ(InitMusik(), 0);
  const int lied = LadeLied("MUSIK\\TEMPO.MID");
  ASSERT_GE(lied, 0);
  const size_t von = Jetzt();
  ASSERT_EQ(SpieleLied(lied, 0), 0);
  host::advance_us(3000000);
  const std::vector<int16_t> s = Gehoert(von);
  const struct {
    double hz, sekunden;
  } noten[] = {{329.63, 0.6}, {523.25, 1.2}, {783.99, 1.6}};
  const size_t a3 = Einsatz(s, 220);
  for (const auto& n : noten)
    EXPECT_NEAR((double(Einsatz(s, n.hz)) - double(a3)) * 0.01, n.sekunden, 0.03) << n.hz << " Hz after A3";
  GibLiedFrei(lied);
}

}  // namespace
}  // namespace klangdateien
