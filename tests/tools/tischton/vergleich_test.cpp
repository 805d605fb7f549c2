// tischton's judge (tischton_vergleich) on a made and a heard sound file of
// the test's own: 40 s of noise-like sound, heard half a second later, whole
// or with the faults a sound server's player hears. Sound that stops for
// good, a long gap and short cuts that add up fail, judged strictly or with
// the allowance for a busy machine; whole sound, one short silence where
// that allowance gives one, cuts before the judged time, and cuts in
// almost every stretch beside heavy load (judged by their silences), pass.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr double kMadeS = 40, kHeardLateS = 0.5;

// Sound that tells every stretch of it from every other: noise, smoothed
// over a few frames.
std::vector<int16_t> Sound(double s) {
  std::vector<int16_t> out(size_t(s * kRate));
  uint32_t seed = 12345;
  int sum = 0;
  std::vector<int> last(8, 0);
  for (size_t i = 0; i < out.size(); ++i) {
    seed = seed * 1664525 + 1013904223;
    const int x = int(seed >> 20) - 2048;
    sum += x - last[i % 8];
    last[i % 8] = x;
    out[i] = int16_t(sum * 2);
  }
  return out;
}

// The header word by word, the samples through a pointer: this file
// compiles unoptimised, and a minute of sound is millions of bytes.
void WriteWav(const fs::path& path, const std::vector<int16_t>& left) {
  const auto data = uint32_t(left.size() * 4);
  std::vector<char> out;
  const auto word = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
  };
  const auto text = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  text("RIFF");
  word(36 + data, 4);
  text("WAVE");
  text("fmt ");
  word(16, 4), word(1, 2), word(2, 2), word(kRate, 4), word(kRate * 4, 4), word(4, 2), word(16, 2);
  text("data");
  word(data, 4);
  out.resize(out.size() + data);
  char* p = out.data() + out.size() - data;
  for (const int16_t v : left) {
    p[0] = p[2] = char(uint16_t(v));
    p[1] = p[3] = char(uint16_t(v) >> 8);
    p += 4;
  }
  std::ofstream(path, std::ios::binary).write(out.data(), std::streamsize(out.size()));
}

size_t Frame(double s) { return size_t(s * kRate); }

// What a player heard, as a fault leaves it: silence from at for s seconds
// of the made sound's time, or the sound 40 dB down there (a cut the
// program faded, no exact silence).
struct Fault {
  double at = 0, s = 0;
  bool faded = false;
};

// Silences and jumps allowed from 10 s on, each and all together (ms), and
// how much of the sound must be found (%): none judged strictly, four in
// five found; on a machine that kept the sound waiting 150 ms at most, none
// that loses the sound (longer than that wait and 2 s, or half the time
// judged and what the waits took), half found.
struct Allowed {
  int longest, all, found;
};
constexpr Allowed kStrictly = {0, 5, 80}, kBusy = {2150, 15500, 50};

struct Case {
  const char* what;
  std::vector<Fault> faults;
  Allowed allowed;
  bool passes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class TischtonVergleich : public testing::TestWithParam<Case> {};

TEST_P(TischtonVergleich, JudgesWhatWasHeardAgainstWhatWasMadeOverTheWholeRun) {
  const Case& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("tarq-vergleich-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The program's file ends where its script kept it; the server plays on
  // a second after that, then the recording hears nothing.
  const std::vector<int16_t> sound = Sound(kMadeS + 1);
  WriteWav(dir / "made.wav", {sound.begin(), sound.begin() + ptrdiff_t(Frame(kMadeS))});
  std::vector<int16_t> heard(Frame(kHeardLateS));
  heard.insert(heard.end(), sound.begin(), sound.end());
  heard.resize(heard.size() + Frame(1));
  for (const Fault& f : c.faults) {
    const size_t from = Frame(kHeardLateS + f.at), to = std::min(heard.size(), from + Frame(f.s));
    for (size_t i = from; i < to; ++i) heard[i] = f.faded ? int16_t(heard[i] / 100) : int16_t(0);
  }
  WriteWav(dir / "heard.wav", heard);
  const std::string command = std::string(TARQ_BINARY_DIR) + "/tools/tischton/tischton_vergleich " +
                              (dir / "heard.wav").string() + " " + (dir / "made.wav").string() + " 10 " +
                              std::to_string(c.allowed.longest) + " " + std::to_string(c.allowed.all) + " " +
                              std::to_string(c.allowed.found) + " > " +
                              (dir / "said.txt").string();
  const int status = std::system(command.c_str());
  std::ifstream f(dir / "said.txt");
  const std::string said((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  std::printf("%s:\n%s", c.what, said.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << said;
  EXPECT_EQ(WEXITSTATUS(status) == 0, c.passes) << c.what << "\n" << said;
}

// s of silence every so many s, from from to until.
std::vector<Fault> Cuts(double from, double until, double s, double every = 0.1, bool faded = false) {
  std::vector<Fault> cuts;
  for (double at = from; at < until; at += every) cuts.push_back({at, s, faded});
  return cuts;
}

// Hard cuts of 20 ms every 130 ms over the whole run, each followed by
// 45 ms of faded sound.
std::vector<Fault> CutsEachFadedAfter() {
  std::vector<Fault> cuts = Cuts(0, kMadeS, 0.02, 0.13);
  for (const Fault& f : Cuts(0.02, kMadeS, 0.045, 0.13, true)) cuts.push_back(f);
  return cuts;
}

INSTANTIATE_TEST_SUITE_P(
    Urteile, TischtonVergleich,
    testing::Values(Case{"whole, judged strictly", {}, kStrictly, true},
                    Case{"whole, on a busy machine", {}, kBusy, true},
                    Case{"one silence of 0.3 s on a busy machine", {{20, 0.3}}, kBusy, true},
                    Case{"stopping for good at 8 s", {{8, kMadeS}}, kStrictly, false},
                    Case{"stopping for good at 15 s", {{15, kMadeS}}, kStrictly, false},
                    Case{"one gap of 6 s on a busy machine", {{20, 6}}, kBusy, false},
                    Case{"stopping for good at 15 s on a busy machine", {{15, kMadeS}}, kBusy, false},
                    Case{"cuts of 4 ms every 100 ms", Cuts(1, kMadeS, 0.004), kStrictly, false},
                    // A server's underruns as it settles beside much other work: cuts, not
                    // other sound, before the judged time.
                    Case{"cuts of 45 ms every 100 ms for the first 10 s on a busy machine", Cuts(0, 9.9, 0.045),
                         kBusy, true},
                    // The program's own cuts beside much other work fade: a stretch in three
                    // with one matches nothing, yet it is the program's sound.
                    Case{"faded cuts of 45 ms every 1.5 s, judged strictly", Cuts(0.02, kMadeS, 0.045, 1.5, true),
                         kStrictly, false},
                    Case{"faded cuts of 45 ms every 1.5 s on a busy machine", Cuts(0.02, kMadeS, 0.045, 1.5, true),
                         kBusy, true},
                    // Beside heavy load: a cut in almost every stretch, each with a faded
                    // stretch beside it, so few stretches are free of cuts and those few
                    // match nothing; the silences are judged, the sound is not lost.
                    Case{"cuts of 20 ms every 130 ms, each faded 45 ms after, on a busy machine", CutsEachFadedAfter(),
                         kBusy, true}));

}  // namespace
