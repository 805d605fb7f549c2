// tischton's judge (tischton_vergleich) on a made and a heard sound file of
// the test's own: 40 s of noise-like sound, heard half a second later, whole
// or with the faults a sound server's player hears, and the control tone
// beside it on a third channel, whole or cut where the server cut it. Sound
// that stops for good, a long gap, short cuts that add up, faded cuts and
// a jump the control does not show fail, however they fall; the same cuts
// and a jump across them where the control shows them too (the server's)
// pass, and so do cuts before the judged time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
// over a few frames (made through a pointer, as WriteWav writes).
std::vector<int16_t> Sound(double s) {
  std::vector<int16_t> out(size_t(s * kRate));
  uint32_t seed = 12345;
  int sum = 0;
  int last[8] = {};
  int16_t* o = out.data();
  for (size_t i = 0; i < out.size(); ++i) {
    seed = seed * 1664525 + 1013904223;
    const int x = int(seed >> 20) - 2048;
    sum += x - last[i % 8];
    last[i % 8] = x;
    o[i] = int16_t(sum * 2);
  }
  return out;
}

// The sound on both channels of a stereo file, with the control on a third
// where there is one. The header word by word, the samples through a
// pointer: this file compiles unoptimised, and a minute of sound is
// millions of bytes.
void WriteWav(const fs::path& path, const std::vector<int16_t>& left, const std::vector<int16_t>* control = nullptr) {
  const uint16_t channels = control ? 3 : 2;
  const auto data = uint32_t(left.size() * 2 * channels);
  std::vector<char> out;
  const auto word = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
  };
  const auto text = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  text("RIFF");
  word(36 + data, 4);
  text("WAVE");
  text("fmt ");
  word(16, 4), word(1, 2), word(channels, 2), word(kRate, 4), word(kRate * 2 * channels, 4), word(2 * channels, 2);
  word(16, 2);
  text("data");
  word(data, 4);
  out.resize(out.size() + data);
  char* p = out.data() + out.size() - data;
  const int16_t* l = left.data();
  const int16_t* c = control ? control->data() : nullptr;
  for (size_t i = 0, n = left.size(); i < n; ++i) {
    const auto v = uint16_t(l[i]);
    p[0] = p[2] = char(v);
    p[1] = p[3] = char(v >> 8);
    if (c) {
      p[4] = char(uint16_t(c[i]));
      p[5] = char(uint16_t(c[i]) >> 8);
    }
    p += 2 * channels;
  }
  std::ofstream(path, std::ios::binary).write(out.data(), std::streamsize(out.size()));
}

size_t Frame(double s) { return size_t(s * kRate); }

// What a player heard, as a fault leaves it, from at in the made sound's
// time for s seconds: silence, the sound 40 dB down (a cut the program
// faded, no exact silence), silence and then the sound that much later, or
// the sound that much sooner (skipped, without a silence).
enum class Kind { kSilent, kFaded, kLater, kSkipped };
struct Fault {
  double at = 0, s = 0;
  Kind kind = Kind::kSilent;
};

// The faults in the program's sound, and the cuts in the control tone;
// how much more the program's stream held than the control's (ms).
struct Case {
  const char* what;
  std::vector<Fault> faults, control;
  bool passes;
  int grown_ms = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::vector<int16_t> Hear(const std::vector<int16_t>& sound, const std::vector<Fault>& faults) {
  std::vector<int16_t> heard(Frame(kHeardLateS));
  heard.insert(heard.end(), sound.begin(), sound.end());
  heard.resize(heard.size() + Frame(1));
  for (const Fault& f : faults) {
    const auto from = ptrdiff_t(Frame(kHeardLateS + f.at)), n = ptrdiff_t(Frame(f.s));
    if (f.kind == Kind::kLater) heard.insert(heard.begin() + from, size_t(n), int16_t(0));
    if (f.kind == Kind::kSkipped) heard.erase(heard.begin() + from, heard.begin() + from + n);
    if (f.kind != Kind::kSilent && f.kind != Kind::kFaded) continue;
    int16_t* h = heard.data();
    for (ptrdiff_t i = from; i < std::min(ptrdiff_t(heard.size()), from + n); ++i)
      h[i] = f.kind == Kind::kFaded ? int16_t(h[i] / 100) : int16_t(0);
  }
  return heard;
}

class TischtonVergleich : public testing::TestWithParam<Case> {};

TEST_P(TischtonVergleich, JudgesWhatWasHeardAgainstWhatWasMadeOverTheWholeRun) {
  const Case& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("tarq-vergleich-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The program's file ends where its script kept it; the server plays on
  // a second after that, then the recording hears nothing.
  // The same for every case: made once.
  static const std::vector<int16_t> sound = Sound(kMadeS + 1);
  WriteWav(dir / "made.wav", {sound.begin(), sound.begin() + ptrdiff_t(Frame(kMadeS))});
  const std::vector<int16_t> heard = Hear(sound, c.faults);
  std::vector<int16_t> control(heard.size(), 3000);
  for (const Fault& f : c.control)
    std::fill_n(control.begin() + ptrdiff_t(Frame(kHeardLateS + f.at)), Frame(f.s), int16_t(0));
  WriteWav(dir / "heard.wav", heard, &control);
  // The window's sound log: its stream ready at the control's buffer, grown as the case says.
  std::ofstream(dir / "sound.log") << "     0.000 the server's stream is ready, its buffer 60 ms\n"
                                   << "     1.000 cut: the server ran dry (underrun), its buffer 60 -> "
                                   << 60 + c.grown_ms << " ms\n";
  const std::string command = std::string(TARQ_BINARY_DIR) + "/tools/tischton/tischton_vergleich " +
                              (dir / "heard.wav").string() + " " + (dir / "made.wav").string() + " 10 " +
                              (dir / "sound.log").string() + " > " + (dir / "said.txt").string();
  const int status = std::system(command.c_str());
  std::ifstream f(dir / "said.txt");
  const std::string said((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  std::printf("%s:\n%s", c.what, said.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << said;
  EXPECT_EQ(WEXITSTATUS(status) == 0, c.passes) << c.what << "\n" << said;
}

// s of silence (or kind) every so many s, from from to until.
std::vector<Fault> Cuts(double from, double until, double s, double every = 0.1, Kind kind = Kind::kSilent) {
  std::vector<Fault> cuts;
  for (double at = from; at < until; at += every) cuts.push_back({at, s, kind});
  return cuts;
}

// Hard cuts of 20 ms every 130 ms over the whole run, each followed by
// 45 ms of faded sound.
std::vector<Fault> CutsEachFadedAfter() {
  std::vector<Fault> cuts = Cuts(0, kMadeS, 0.02, 0.13);
  for (const Fault& f : Cuts(0.02, kMadeS, 0.045, 0.13, Kind::kFaded)) cuts.push_back(f);
  return cuts;
}

INSTANTIATE_TEST_SUITE_P(
    Urteile, TischtonVergleich,
    testing::Values(Case{"whole", {}, {}, true},
                    Case{"stopping for good at 8 s", {{8, kMadeS}}, {}, false},
                    Case{"stopping for good at 15 s", {{15, kMadeS}}, {}, false},
                    Case{"a control without a tone", {}, {{-kHeardLateS, kMadeS + 2}}, false},
                    Case{"one gap of 6 s", {{20, 6}}, {}, false},
                    // The server stopped: the control's gap, a few ms apart.
                    Case{"one gap of 6 s, the server's", {{20, 6}}, {{20.003, 6.004}}, true},
                    Case{"cuts of 4 ms every 100 ms", Cuts(1, kMadeS, 0.004), {}, false},
                    Case{"cuts of 4 ms every 100 ms, the server's", Cuts(1, kMadeS, 0.004), Cuts(1, kMadeS, 0.006),
                         true},
                    // The program's stream runs dry a piece before the control's.
                    Case{"a cut of 45 ms from 25 ms before the server's of 30 ms", {{20, 0.045}}, {{20.025, 0.03}}, true},
                    Case{"a cut of 45 ms beside the server's of 4 ms", {{20, 0.045}}, {{20, 0.004}}, false},
                    Case{"the server's cut of 30 ms beside the program's 200 ms later", {{20.2, 0.03}}, {{20, 0.03}},
                         false},
                    // The program's stream, its buffer grown, runs dry later than the control's.
                    Case{"the server's cut of 30 ms, the program's 20 ms after it, its buffer 20 ms more",
                         {{20.02, 0.03}}, {{20, 0.03}}, true, 20},
                    Case{"the server's cut of 30 ms, the program's 20 ms after it, its buffer as the control's",
                         {{20.02, 0.03}}, {{20, 0.03}}, false},
                    // A server's underruns as it settles: before the judged time.
                    Case{"cuts of 45 ms every 100 ms for the first 10 s", Cuts(0, 9.9, 0.045), {}, true},
                    // The program's own cuts fade: a stretch in three with one matches nothing.
                    Case{"faded cuts of 45 ms every 1.5 s", Cuts(0.02, kMadeS, 0.045, 1.5, Kind::kFaded), {}, false},
                    Case{"the sound 50 ms later after a cut of the server's", {{20, 0.05, Kind::kLater}},
                         {{20, 0.05}}, true},
                    Case{"the sound 50 ms sooner", {{20, 0.05, Kind::kSkipped}}, {}, false},
                    // The server's cuts in almost every stretch, each with a faded stretch
                    // beside it: too few stretches free of cuts to judge what was found.
                    Case{"the server's cuts of 20 ms every 130 ms, each faded 45 ms after", CutsEachFadedAfter(),
                         Cuts(0, kMadeS, 0.02, 0.13), true}));

}  // namespace
