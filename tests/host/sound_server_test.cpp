// The window's sound through a real PulseAudio server the test starts (a
// null sink at 48000 Hz, its monitor recorded), as the window hands it
// over: a ramp that tells each frame's time, put on the real clock, the
// stream playing once the queue's margin is in. The server killed and
// started again, stopped before the program's first sound or while it
// plays, its sink suspended and resumed, without a sink until one is
// loaded, run dry: the sound comes back within 2 s, the program's thread
// never waits long on a server, and the player is told once of each. Beside
// it a control tone, fed as the window's stream is, plays through the same
// sink on a channel of its own (tools/tischton/kontrolle.cpp): a cut in the
// window's sound the control does not show within a few milliseconds is the
// program's and fails, however busy the machine is; cuts both show are the
// server's and are printed, and the lag may move by the steps the server's
// underruns grow its buffer and by what the queue's margin grew (its log).
#include <gtest/gtest.h>

#if TARQ_HAVE_SDL

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/internal.h"
#include "host/sdl/pulse.h"
#include "tools/tischton/schnitte.h"

namespace sound_server {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000;
// The ramp's period: a heard value tells the frame made within it.
constexpr double kRampS = 4;
// A run of exact silence this long or longer is a silence (the ramp
// passes zero within a frame or two).
constexpr size_t kSilentFrames = kRate / 500;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// Starts args with its output to out (or nowhere). It dies with this
// thread, so that a test that dies leaves no server or recorder behind.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int to = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), none = open("/dev/null", O_WRONLY);
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent || to < 0 || none < 0 || dup2(to, 1) < 0 ||
      dup2(none, 2) < 0)
    _exit(127);
  execvp(argv[0], argv.data());
  _exit(127);
}

int Run(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  const pid_t pid = Spawn(args, out);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Text(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A PulseAudio server of the test's own (as tools/tischton/lauf.sh starts
// one), the program's and the tools' libpulse pointed at it.
struct Server {
  fs::path dir;
  pid_t pid = -1;

  Server() {
    dir = fs::temp_directory_path() / ("tarq-sound-server-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "state");
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", (dir / "run").c_str(), 1);
    setenv("PULSE_STATE_PATH", (dir / "state").c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + (dir / "run/native").string()).c_str(), 1);
  }
  ~Server() {
    Stop();
    fs::remove_all(dir);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Started, with the null sink or without any, and answering (false: it
  // did not within 10 s).
  bool Start(bool sink = true) {
    std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                     "--log-target=file:" + (dir / "pulse.log").string()};
    if (sink) args.insert(args.end(), {"-L", kSink});
    args.insert(args.end(),
                {"-L", "module-native-protocol-unix auth-anonymous=1 socket=" + (dir / "run/native").string()});
    pid = Spawn(args);
    const auto t = Clock::now();
    while (pid > 0 && Since(t) < 10) {
      if (Answers()) return true;
      Sleep(0.05);
    }
    return false;
  }
  // norewinds: the sink renders no further ahead than a small block, as a
  // sound card does; with rewinds it renders up to 2 s ahead, and a stream
  // started meanwhile is first asked again when that has played.
  // The window's stereo on the first two channels, the control on the third.
  static constexpr const char* kSink =
      "module-null-sink sink_name=probe rate=48000 channels=3 channel_map=front-left,front-right,aux0 norewinds=1";
  static bool LoadSink() {
    std::istringstream words(kSink);
    std::vector<std::string> args = {"pactl", "load-module"};
    for (std::string w; words >> w;) args.push_back(w);
    return Run(args) == 0;
  }
  static bool Answers() { return Run({"pactl", "info"}) == 0; }
  void Signal(int sig) const {
    if (pid > 0) kill(pid, sig);
  }
  // Stopped s seconds, then continued.
  void Hold(double s) const {
    Signal(SIGSTOP);
    Sleep(s);
    Signal(SIGCONT);
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGCONT);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  static bool Suspend(bool on) { return Run({"pactl", "suspend-sink", "probe", on ? "1" : "0"}) == 0; }
  // What the server holds of the window's stream (s), at its fullest over
  // a second (it is topped up a piece at a time): the buffer the stream
  // asked it for.
  double Holds() const {
    double most = 0;
    for (int i = 0; i < 20; ++i) {
      Run({"pactl", "list", "sink-inputs"}, (dir / "inputs.txt").string());
      const std::string text = Text(dir / "inputs.txt");
      const size_t at = text.find("Buffer Latency:");
      if (at != std::string::npos) most = std::max(most, std::atof(text.c_str() + at + 15) / 1e6);
      Sleep(0.05);
    }
    return most;
  }
};

// The control tone through the server while it lives; it finds a server
// started again, or given a sink, by itself.
struct Control {
  pid_t pid = Spawn({TARQ_BINARY_DIR "/tools/tischton/tischton_kontrolle"});
  Control() = default;
  ~Control() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
};

// A recording's left channel (the window's) and its third (the control's).
struct Sound {
  std::vector<int16_t> game, control;
};

// The sink's monitor recorded from now on: when its first frame was asked
// for, and what it heard.
struct Recording {
  fs::path file;
  pid_t pid = -1;
  Clock::time_point from;
  explicit Recording(const fs::path& dir) : file(dir / "heard.raw") {
    from = Clock::now();
    pid = Spawn({"parec", "-d", "probe.monitor", "--rate=48000", "--channels=3",
                 "--channel-map=front-left,front-right,aux0", "--format=s16le", "--raw"},
                file.string());
  }
  Sound Stop() {
    kill(pid, SIGINT);
    waitpid(pid, nullptr, 0);
    const std::string bytes = Text(file);
    const auto at = [&bytes](size_t i) { return int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8); };
    Sound heard;
    for (size_t i = 0; i + 6 <= bytes.size(); i += 6) {
      heard.game.push_back(at(i));
      heard.control.push_back(at(i + 4));
    }
    return heard;
  }
};

int16_t Ramp(uint64_t frame) {
  const auto period = uint64_t(kRampS * kRate);
  return int16_t(-30000 + 60000 * double(frame % period) / double(period));
}

// The ramp's frames made on the real clock since start and not yet put.
void MakeUpTo(Clock::time_point start, uint64_t& made, std::vector<int16_t>& chunk) {
  const auto due = uint64_t(Since(start) * kRate);
  chunk.clear();
  for (; made < due; ++made) chunk.insert(chunk.end(), 2, Ramp(made));
}

// The stream's thread at the priority the window gives it, where the
// system allows it.
void Raise() {
  sched_param p{};
  p.sched_priority = 4;
  pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &p);
}

bool Open() { return host::detail::pulse_open(kRate, 2, Raise); }

// The program: what fell due on the real clock, every 5 ms, into the
// window's queue; the stream plays once the queue is ready.
struct Program {
  Clock::time_point start = Clock::now();
  std::atomic<bool> stop{false};
  std::thread thread;
  Program() {
    host::detail::ring_open(kRate, 2, host::detail::kPulsePieceFrames);
    thread = std::thread([this] { Run(); });
  }
  ~Program() {
    stop = true;
    thread.join();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  void Run() {
    uint64_t made = 0;
    bool playing = false;
    std::vector<int16_t> chunk;
    while (!stop) {
      MakeUpTo(start, made, chunk);
      host::detail::ring_put(chunk.data(), chunk.size());
      if (!playing && host::detail::ring_ready()) {
        host::detail::pulse_play();
        playing = true;
      }
      Sleep(0.005);
    }
  }
};

using tischton::Span;

double Seconds(size_t frames) { return double(frames) / kRate; }
size_t Frames(double s) { return size_t(std::max(0.0, std::round(s * kRate))); }

double Longest(const std::vector<Span>& runs) {
  size_t most = 0;
  for (const auto& [from, to] : runs) most = std::max(most, to - from);
  return Seconds(most);
}

double Total(const std::vector<Span>& runs) {
  size_t sum = 0;
  for (const auto& [from, to] : runs) sum += to - from;
  return Seconds(sum);
}

// runs cut to [from, to).
std::vector<Span> Within(const std::vector<Span>& runs, size_t from, size_t to) {
  std::vector<Span> within;
  for (const auto& [first, last] : runs)
    if (std::min(last, to) > std::max(first, from)) within.emplace_back(std::max(first, from), std::min(last, to));
  return within;
}

// What a recording heard: how long it was, the window's first sound and
// the control's, from the window's first sound on the runs of exact
// silence of either (in frames of the recording), and how late the ramp
// was heard every 10 ms (s after it was made, taking a recorded frame as
// heard when the recording asked for it), at s after the recording began.
struct Heard {
  double length = 0, first = INFINITY, control_first = INFINITY, margin_grown = 0;
  size_t buffer_grown_ms = 0;
  std::vector<Span> silences, server;
  std::vector<std::pair<double, double>> lag;

  // The window's silences the control's do not account for.
  std::vector<Span> Own() const { return tischton::Unexplained(silences, server, kRate, buffer_grown_ms); }
  // What was heard from s after the recording began to until.
  Heard Within(double from, double until) const {
    Heard h;
    h.length = std::min(until, length) - from;
    h.control_first = control_first;
    h.margin_grown = margin_grown;
    h.buffer_grown_ms = buffer_grown_ms;
    h.silences = sound_server::Within(silences, Frames(from), Frames(until));
    h.server = sound_server::Within(server, Frames(from), Frames(until));
    for (const auto& p : lag)
      if (p.first >= from && p.first < until) h.lag.push_back(p);
    if (!h.lag.empty()) h.first = h.lag.front().first;
    return h;
  }
};

Heard Listen(const Sound& heard, Clock::time_point recorded_from, Clock::time_point made_from) {
  const std::vector<int16_t>& left = heard.game;
  Heard h;
  h.length = Seconds(left.size());
  const auto sounds = [](const std::vector<int16_t>& x) {
    return size_t(std::find_if(x.begin(), x.end(), [](int16_t v) { return v != 0; }) - x.begin());
  };
  if (sounds(heard.control) < heard.control.size()) h.control_first = Seconds(sounds(heard.control));
  const size_t first = sounds(left);
  if (first == left.size()) return h;
  h.first = Seconds(first);
  h.silences = tischton::Silences(first, left.size(), kSilentFrames, [&left](size_t i) { return left[i] == 0; });
  h.server = tischton::Silences(first, heard.control.size(), kSilentFrames,
                                [&heard](size_t i) { return heard.control[i] == 0; });
  const double offset = std::chrono::duration<double>(recorded_from - made_from).count();
  // From the first 10 ms on: the sound fades in over a few.
  for (size_t i = first + kRate / 100; i < left.size(); i += kRate / 100) {
    if (left[i] == 0) continue;
    const double phase = (double(left[i]) + 30000) / 60000 * kRampS;
    const double heard_at = offset + Seconds(i);
    // The pass of the ramp nearest a lag of a tenth of a second.
    const double made_at = phase + kRampS * std::round((heard_at - 0.1 - phase) / kRampS);
    h.lag.emplace_back(Seconds(i), heard_at - made_at);
  }
  return h;
}

// The lag's range, but for a twentieth at either end (a frame heard at the
// edge of a server's underrun on a busy machine, or at the ramp's turn).
std::pair<double, double> LeastAndMost(const Heard& h) {
  std::vector<double> v;
  for (const auto& p : h.lag) v.push_back(p.second);
  if (v.empty()) return {NAN, NAN};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 20], v[v.size() - 1 - v.size() / 20]};
}

// How far the sound's pitch was off (cents): from the median of how the
// lag moved over each second (a cut or the ramp's turn moves few of them).
double CentsOff(const Heard& h) {
  std::vector<double> moved;
  size_t j = 0;
  for (size_t i = 0; i < h.lag.size(); ++i) {
    while (j < h.lag.size() && h.lag[j].first < h.lag[i].first + 1) ++j;
    if (j == h.lag.size()) break;
    moved.push_back((h.lag[j].second - h.lag[i].second) / (h.lag[j].first - h.lag[i].first));
  }
  if (moved.empty()) return NAN;
  std::nth_element(moved.begin(), moved.begin() + ptrdiff_t(moved.size() / 2), moved.end());
  return 1200 * std::log2(1 - moved[moved.size() / 2]);
}

// How smooth the sound must be (s): how soon after the control is first
// heard it is, the longest of its own cuts and all of them together, how
// far the lag spreads and how late it is at most, how far off its pitch
// (cents).
struct Smooth {
  double first = INFINITY, longest = 0.05, silent = 0.05, spread = INFINITY, most = 0.35, cents = INFINITY;
};

// How far the queue's margin stands above where it starts (s), as the sound
// log last gave it: it grows where the program's thread stalls past it, and
// the lag with it.
double MarginGrown(const Server& server) {
  const std::string log = Text(server.dir / "sound.log");
  const size_t at = log.rfind("the margin ");
  // "the margin 80 ms", or "the margin 80 -> 100 ms" where it moved.
  int was = host::detail::kSoundMarginMs, now = 0;
  if (at != std::string::npos && std::sscanf(log.c_str() + at, "the margin %d -> %d ms", &was, &now) < 2) now = was;
  return std::max(0, now - host::detail::kSoundMarginMs) / 1000.0;
}

// What the sound log says of the queue's margin and the stream's buffer,
// into what was heard.
void ReadSoundLog(const Server& server, Heard& h) {
  h.margin_grown = MarginGrown(server);
  h.buffer_grown_ms = tischton::BufferGrownMs(Text(server.dir / "sound.log"));
}

// Each underrun of the server's grows the stream's buffer a step, up to
// four: the lag moves with it.
constexpr double kBufferStepS = 0.02;
constexpr size_t kBufferSteps = 4;

void Print(const char* whose, const std::vector<Span>& runs) {
  for (const auto& [from, to] : runs)
    std::printf("  the %s: %.1f ms at %.2f s\n", whose, Seconds(to - from) * 1000, Seconds(from));
}

// The figures judged against the control's: cuts it shows too are the
// server's, the rest the program's.
void Judge(const Heard& h, const Smooth& want) {
  const std::vector<Span> own = h.Own();
  const auto [least, most] = LeastAndMost(h);
  std::printf("heard from %.2f s (the control from %.2f s): the server's cuts %zu (%.0f ms in all, the longest "
              "%.0f ms), the program's %zu (%.0f ms in all, the longest %.0f ms); the lag %.0f to %.0f ms, "
              "%.2f cents off; the margin grown %.0f ms\n",
              h.first, h.control_first, h.server.size(), Total(h.server) * 1000, Longest(h.server) * 1000,
              own.size(), Total(own) * 1000, Longest(own) * 1000, least * 1000, most * 1000, CentsOff(h),
              h.margin_grown * 1000);
  Print("server's", h.server);
  Print("program's", own);
  ASSERT_TRUE(std::isfinite(h.control_first)) << "no control tone heard: nothing to set the cuts against";
  const double moved = kBufferStepS * double(std::min(h.server.size(), kBufferSteps)) + h.margin_grown;
  EXPECT_LE(h.first, want.first + h.control_first) << "the sound came late";
  EXPECT_LE(Longest(own), want.longest) << "a cut of the program's";
  EXPECT_LE(Total(own), want.silent) << own.size() << " cuts of the program's";
  EXPECT_LE(most - least, want.spread + moved) << "the lag moved";
  EXPECT_LE(most, want.most + moved) << "late";
  EXPECT_LE(std::abs(CentsOff(h)), want.cents) << "off pitch";
}

size_t Count(const std::string& text, const std::string& words) {
  size_t n = 0;
  for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++n;
  return n;
}

// stderr into a file while it lives; what was written there.
struct Said {
  fs::path file;
  int saved = -1;
  explicit Said(const fs::path& dir) : file(dir / "said.txt") {
    std::fflush(stderr);
    saved = fcntl(2, F_DUPFD_CLOEXEC, 0);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
  }
  ~Said() { Restore(); }
  Said(const Said&) = delete;
  Said& operator=(const Said&) = delete;
  void Restore() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    saved = -1;
  }
  size_t Count(const std::string& words) const { return sound_server::Count(Text(file), words); }
};

// The ramp heard for s seconds from now, and what the machine gave the
// program so far.
Heard Hear(const Server& server, Program& program, double s) {
  Recording r(server.dir);
  Sleep(s);
  Heard h = Listen(r.Stop(), r.from, program.start);
  ReadSoundLog(server, h);
  return h;
}

// Each case with a server of its own, started; the window's stream closed
// after it whatever it found.
class SoundServer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << "the PulseAudio server did not start";
    control = std::make_unique<Control>();
    host::detail::sound_log_to((server.dir / "sound.log").string());
  }
  void TearDown() override {
    host::detail::pulse_close();
    host::detail::sound_log_to("");
    // What the queue saw, to tell a failed case's cuts apart.
    if (HasFailure()) std::printf("the sound log:\n%s", Text(server.dir / "sound.log").c_str());
  }
  Server server;
  std::unique_ptr<Control> control;
};

TEST_F(SoundServer, AServerKilledAndStartedAgainIsTakenUpWithinTwoSeconds) {
  Said said(server.dir);
  ASSERT_TRUE(Open());
  {
    Program program;
    const Heard before = Hear(server, program, 1.5);
    ASSERT_LT(before.first, 1.0) << "no sound before the server went away";
    server.Stop();
    Sleep(1);
    ASSERT_TRUE(server.Start()) << "the PulseAudio server did not start again";
    const Heard after = Hear(server, program, 2.5);
    EXPECT_LT(after.first, 2.0) << "the sound did not come back within 2 s of the server's return";
    Judge(after, {.spread = 0.05});
  }
  host::detail::pulse_close();
  said.Restore();
  EXPECT_EQ(said.Count("the sound server went away"), 1u);
  EXPECT_EQ(said.Count("the sound server answers"), 1u);
}

TEST_F(SoundServer, AServerThatDoesNotAnswerHoldsTheProgramAtMostASecond) {
  Said said(server.dir);
  server.Signal(SIGSTOP);
  const auto asked = Clock::now();
  ASSERT_TRUE(Open());
  EXPECT_LT(Since(asked), 1.5) << "the program waited on a server that does not answer";
  {
    Program program;
    Sleep(1);
    server.Signal(SIGCONT);
    const Heard after = Hear(server, program, 2.5);
    EXPECT_LT(after.first, 2.0) << "the sound did not come within 2 s of the server's answer";
    Judge(after, {});
  }
  host::detail::pulse_close();
  said.Restore();
  EXPECT_EQ(said.Count("the sound server does not answer"), 1u);
  EXPECT_EQ(said.Count("the sound server answers"), 1u);
}

TEST_F(SoundServer, AfterASuspendedSinkTheSoundIsOnTimeAtOnce) {
  ASSERT_TRUE(Open());
  {
    Program program;
    const Heard before = Hear(server, program, 1.5);
    ASSERT_FALSE(before.lag.empty()) << "no sound before the suspend";
    ASSERT_TRUE(Server::Suspend(true));
    Sleep(2);
    ASSERT_TRUE(Server::Suspend(false));
    const Heard after = Hear(server, program, 2);
    ASSERT_FALSE(after.lag.empty()) << "no sound after the suspend";
    EXPECT_LT(after.first, 2.0) << "the sound did not come back within 2 s of the sink's";
    // A resumed sink starts from its whole buffer, about 150 ms however the
    // stream began (72-130 ms before); a sound that waits for the old
    // timing comes 2 s late.
    const double most = std::max(LeastAndMost(before).second, 0.15) + 0.06;
    Judge(after, {.first = 0.5, .spread = 0.03, .most = most});
  }
}

// The server stopped while the sound plays, then continued: one gap as
// long as the stop, and from 2 s after it on, for 20 s, no cut of the
// program's, the lag where it was and the pitch right; the server's buffer
// not grown by the underrun the stop made (the sound would keep that much
// more lag), only by the server's own besides; the player told it does
// not answer, and of its return.
TEST_F(SoundServer, AServerStoppedWhileItPlaysLeavesOneGapThenTheSoundAsBefore) {
  for (const double stop : {3.0, 5.0}) {
    SCOPED_TRACE("stopped " + std::to_string(stop) + " s");
    Said said(server.dir);
    ASSERT_TRUE(Open());
    Heard heard;
    int held_before = 0, held_after = 0;
    double read_before = 0, read_after = 0;  // s after the recording began
    {
      Program program;
      Recording r(server.dir);
      Sleep(2);
      read_before = Since(r.from);
      held_before = host::detail::pulse_buffer_ms();
      server.Hold(stop);
      Sleep(0.5);
      held_after = host::detail::pulse_buffer_ms();
      read_after = Since(r.from);
      // A second and a half to spare for a server slow to return.
      Sleep(23.5);
      heard = Listen(r.Stop(), r.from, program.start);
      ReadSoundLog(server, heard);
    }
    host::detail::pulse_close();
    said.Restore();
    ASSERT_FALSE(heard.silences.empty()) << "no gap";
    const Span gap = *std::max_element(heard.silences.begin(), heard.silences.end(), [](const Span& a, const Span& b) {
      return a.second - a.first < b.second - b.first;
    });
    EXPECT_LT(Seconds(gap.second - gap.first), stop + 2) << "the sound did not come back within 2 s of the server's";
    const double back = Seconds(gap.second);
    const Heard after = heard.Within(back + 2, back + 22);
    ASSERT_GT(after.length, 19.9) << "not 20 s recorded after the gap";
    const auto [least_before, most_before] = LeastAndMost(heard.Within(heard.first + 0.5, Seconds(gap.first)));
    const auto [least_after, most_after] = LeastAndMost(after);
    // The server's own underruns about the stop, apart from it.
    size_t underruns = 0;
    for (const auto& [from, to] : heard.server)
      underruns += Seconds(from) >= read_before && Seconds(from) < read_after && (to <= gap.first || from >= gap.second);
    std::printf("stopped %.0f s: a gap of %.0f ms; the lag %.0f to %.0f ms before, %.0f to %.0f ms after; the "
                "server's buffer %d ms before, %d ms after, the server's own underruns meanwhile %zu; after the gap:\n",
                stop, Seconds(gap.second - gap.first) * 1000, least_before * 1000, most_before * 1000,
                least_after * 1000, most_after * 1000, held_before, held_after, underruns);
    Judge(after, {.longest = 0, .silent = 0, .spread = 0.05, .cents = 2});
    EXPECT_LE(held_after - held_before, int(kBufferStepS * 1000) * int(underruns)) << "the stop grew the server's buffer";
    EXPECT_EQ(said.Count("the sound server does not answer"), 1u);
    EXPECT_EQ(said.Count("the sound server answers"), 1u);
  }
}

// A server without a sink (a desktop's sound server with no card): it
// is kept, the program not held, the player told once; a sink loaded later
// plays the sound within 2 s, and the player hears of it.
TEST_F(SoundServer, AServerWithoutAnOutputIsKeptAndPlaysOnceItHasOne) {
  server.Stop();
  ASSERT_TRUE(server.Start(false)) << "the PulseAudio server did not start";
  Said said(server.dir);
  const auto asked = Clock::now();
  ASSERT_TRUE(Open()) << "the server was given up";
  EXPECT_LT(Since(asked), 1.5) << "the program waited on a server without an output";
  {
    Program program;
    Sleep(1.5);
    ASSERT_TRUE(Server::LoadSink());
    const Heard after = Hear(server, program, 2.5);
    std::printf("the sound came %.2f s after the sink\n", after.first);
    EXPECT_LT(after.first, 2.0) << "the sound did not come within 2 s of the sink";
    Judge(after, {});
  }
  host::detail::pulse_close();
  said.Restore();
  EXPECT_EQ(said.Count("the sound server has no output"), 1u);
  EXPECT_EQ(said.Count("the sound server has an output"), 1u);
  EXPECT_EQ(said.Count("does not answer"), 0u);
}

// What the server holds of the stream once it has been calm a while (or
// after 20 s): a busy machine may have grown it already (its own threads
// kept from their cores), and it shrinks a step each while.
int HeldWhenCalm(double quiet_s) {
  host::detail::pulse_set_quiet_us(uint64_t(quiet_s * 1e6));
  int held = host::detail::pulse_buffer_ms();
  const auto from = Clock::now();
  for (auto since = from; Since(since) < 2 * quiet_s && Since(from) < 20;) {
    Sleep(quiet_s / 4);
    const int now = host::detail::pulse_buffer_ms();
    if (now != held) since = Clock::now();
    held = now;
  }
  return held;
}

// The server's thread kept from its sink past what it holds of the stream
// (the server stopped 0.2 s), six times: what it holds grows at each
// underrun, up to its bound; after a while without one (2 s here, a minute
// in the game) it holds a step less, and so on down to where it started.
TEST_F(SoundServer, TheServersBufferGrowsAtEachUnderrunUpToItsBoundAndShrinksWhenCalm) {
  ASSERT_TRUE(Open());
  Program program;
  Sleep(1);
  const int least = HeldWhenCalm(0.25);
  ASSERT_GT(least, 0) << "no stream";
  constexpr double kQuietS = 2;
  host::detail::pulse_set_quiet_us(uint64_t(kQuietS * 1e6));
  std::vector<int> held = {host::detail::pulse_buffer_ms()};
  for (int i = 0; i < 6; ++i) {
    server.Hold(0.2);
    Sleep(0.3);
    held.push_back(host::detail::pulse_buffer_ms());
  }
  std::printf("%d ms held calm, ", least);
  for (const int ms : held) std::printf("%d ", ms);
  std::printf("ms before and after each of six underruns\n");
  EXPECT_GT(held[1], held[0]) << "an underrun did not grow it";
  EXPECT_EQ(held[6], held[5]) << "it grew past its bound";
  EXPECT_EQ(held[5], held[4]) << "it grew past its bound";
  // Down a step each calm while, never below where it started: on a busy
  // machine its own underruns grow it again meanwhile.
  std::vector<int> calm = {held.back()};
  const auto from = Clock::now();
  double first_step = INFINITY;
  bool grew = false;
  while (calm.back() > least && Since(from) < 30) {
    Sleep(0.25);
    const int ms = host::detail::pulse_buffer_ms();
    if (ms == calm.back()) continue;
    grew = grew || ms > calm.back();
    calm.push_back(ms);
    first_step = std::min(first_step, Since(from));
  }
  for (const int ms : calm) std::printf("%d ", ms);
  std::printf("ms held as it went calm, in %.1f s%s\n", Since(from), grew ? ", grown again by underruns of its own" : "");
  ASSERT_GT(calm.size(), 1u) << "it did not shrink";
  EXPECT_LT(calm[1], calm[0]) << "it grew without an underrun";
  EXPECT_GT(first_step, kQuietS - 0.5) << "it shrank before a calm while";
  EXPECT_GE(*std::min_element(calm.begin(), calm.end()), least) << "it shrank below where it started";
  if (!grew) {
    EXPECT_EQ(calm.back(), least) << "it did not shrink to where it started";
  }
}

constexpr char kPlayInTheWindow[] = "TARQ_TEST_PLAY_IN_THE_WINDOW";

// The window's sound as the game opens it (SDL's device where no server
// takes it), a second and a half of the ramp handed over as the program
// makes it, in a program of its own (it may die): how that ended, its
// error output into said. A program, not a fork: the sound server's client
// library refuses to work in a child forked from a process that used it
// (an earlier case's stream).
int PlayInTheWindow(const fs::path& said) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    setenv(kPlayInTheWindow, "1", 1);
    execl("/proc/self/exe", "host_tests", "--gtest_filter=SoundWindowProgram.PlaysTheRamp", nullptr);
    _exit(4);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// The program PlayInTheWindow starts; passed by in any other run.
TEST(SoundWindowProgram, PlaysTheRamp) {
  if (!std::getenv(kPlayInTheWindow)) GTEST_SKIP() << "the program PlayInTheWindow starts";
  setenv("TARQ_HOST", "window", 1);
  char name[] = "sound_window";
  char* argv[] = {name, nullptr};
  host::start(1, argv);
  if (host::backend() != host::Backend::Window) _exit(3);
  const auto start = Clock::now();
  uint64_t made = 0;
  std::vector<int16_t> chunk;
  while (Since(start) < 1.5) {
    MakeUpTo(start, made, chunk);
    host::detail::window_audio(chunk.data(), chunk.size(), kRate, 2);
    Sleep(0.005);
  }
  host::detail::window_stop();
  _exit(0);
}

std::string Ending(int status) {
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

// In a display of its own (CMakeLists.txt): each case with a server
// directory of its own, a server started where the case wants one.
class SoundWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  Server server;
};

// A server that answers but has no sink: the window keeps it (SDL's own
// client for it crashed), silent, and tells the player once.
TEST_F(SoundWindow, AServerWithoutAnOutputDoesNotEndTheGame) {
  ASSERT_TRUE(server.Start(false)) << "the PulseAudio server did not start";
  const fs::path said = server.dir / "said.txt";
  const int status = PlayInTheWindow(said);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Ending(status) << "\n" << Text(said);
  EXPECT_EQ(Count(Text(said), "the sound server has no output"), 1u) << Text(said);
}

// No server, and SDL finds no device (none it knows of; its own client of
// a server, which finds none): the game plays silent and says so once.
TEST_F(SoundWindow, WithoutServerOrDeviceTheGamePlaysSilentAndSaysSo) {
  for (const char* driver : {"no-such-driver", "pulseaudio"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    const fs::path said = server.dir / "said.txt";
    const int status = PlayInTheWindow(said);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Ending(status) << "\n" << Text(said);
    EXPECT_EQ(Count(Text(said), "the game plays silent"), 1u) << Text(said);
  }
}

}  // namespace sound_server

#endif
