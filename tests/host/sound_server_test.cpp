// The window's sound through a real PulseAudio server the test starts (a
// null sink at 48000 Hz, its monitor recorded), as the window hands it
// over: a ramp that tells each frame's time, put on the real clock, the
// stream playing once the queue's margin is in. The server killed and
// started again, stopped before the program's first sound and continued, its
// sink suspended and resumed: the sound comes back within 2 s, on time, and
// the program's thread never waits long on a server that does not answer.
#include <gtest/gtest.h>

#if TARQ_HAVE_SDL

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/internal.h"
#include "host/sdl/pulse.h"

extern char** environ;

namespace sound_server {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000;
// The ramp's period: a heard value tells the frame made within it.
constexpr double kRampS = 4;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// Starts args with its output to out (or nowhere).
pid_t Spawn(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

int Run(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

  // Started, and answering (false: it did not within 10 s).
  bool Start() {
    // norewinds: the sink renders no further ahead than a small block, as a
    // sound card does; with rewinds it renders up to 2 s ahead, and a
    // stream started meanwhile is first asked again when that has played.
    pid = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--log-target=file:" + (dir / "pulse.log").string(), "-L",
                 "module-null-sink sink_name=probe rate=48000 channels=2 norewinds=1", "-L",
                 "module-native-protocol-unix auth-anonymous=1 socket=" + (dir / "run/native").string()});
    const auto t = Clock::now();
    while (pid > 0 && Since(t) < 10) {
      if (Answers()) return true;
      Sleep(0.05);
    }
    return false;
  }
  static bool Answers() { return Run({"pactl", "info"}) == 0; }
  void Signal(int sig) const {
    if (pid > 0) kill(pid, sig);
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGCONT);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  static bool Suspend(bool on) { return Run({"pactl", "suspend-sink", "probe", on ? "1" : "0"}) == 0; }
};

// The sink's monitor recorded from now on: when its first frame was asked
// for, and its left channel.
struct Recording {
  fs::path file;
  pid_t pid = -1;
  Clock::time_point from;
  explicit Recording(const fs::path& dir) : file(dir / "heard.raw") {
    from = Clock::now();
    pid = Spawn({"parec", "-d", "probe.monitor", "--rate=48000", "--channels=2", "--format=s16le", "--raw"},
                file.string());
  }
  std::vector<int16_t> Stop() {
    kill(pid, SIGINT);
    waitpid(pid, nullptr, 0);
    std::ifstream f(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
      left.push_back(int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8));
    return left;
  }
};

int16_t Ramp(uint64_t frame) {
  const auto period = uint64_t(kRampS * kRate);
  return int16_t(-30000 + 60000 * double(frame % period) / double(period));
}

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
      const auto due = uint64_t(Since(start) * kRate);
      chunk.clear();
      for (; made < due; ++made) chunk.insert(chunk.end(), 2, Ramp(made));
      host::detail::ring_put(chunk.data(), chunk.size());
      if (!playing && host::detail::ring_ready()) {
        host::detail::pulse_play();
        playing = true;
      }
      Sleep(0.005);
    }
  }
};

// What a recording heard: its first sound (s after the recording began);
// from then on the longest run of exact silence (s); and how late the
// ramp was heard, every 10 ms from its first sound on (s after it was made,
// taking a recorded frame as heard when the recording asked for it).
struct Heard {
  double first = INFINITY, longest_silence = 0;
  std::vector<double> lag;
};

Heard Listen(const std::vector<int16_t>& left, Clock::time_point recorded_from, Clock::time_point made_from) {
  Heard h;
  size_t first = 0;
  while (first < left.size() && left[first] == 0) ++first;
  if (first == left.size()) return h;
  h.first = double(first) / kRate;
  size_t run = 0;
  for (size_t i = first; i < left.size(); ++i) {
    run = left[i] == 0 ? run + 1 : 0;
    h.longest_silence = std::max(h.longest_silence, double(run) / kRate);
  }
  const double offset = std::chrono::duration<double>(recorded_from - made_from).count();
  // From the first 10 ms on: the sound fades in over a few.
  for (size_t i = first + kRate / 100; i < left.size(); i += kRate / 100) {
    if (left[i] == 0) continue;
    const double phase = (double(left[i]) + 30000) / 60000 * kRampS;
    const double heard_at = offset + double(i) / kRate;
    // The pass of the ramp nearest a lag of a tenth of a second.
    const double made_at = phase + kRampS * std::round((heard_at - 0.1 - phase) / kRampS);
    h.lag.push_back(heard_at - made_at);
  }
  return h;
}

// The lag's range, but for a twentieth at either end (a frame heard at the
// edge of a server's underrun on a busy machine).
std::pair<double, double> LeastAndMost(std::vector<double> v) {
  if (v.empty()) return {NAN, NAN};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 20], v[v.size() - 1 - v.size() / 20]};
}

// stderr into a file while it lives; what was written there.
struct Said {
  fs::path file;
  int saved = -1;
  explicit Said(const fs::path& dir) : file(dir / "said.txt") {
    std::fflush(stderr);
    saved = dup(2);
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
  size_t Count(const std::string& words) const {
    std::ifstream f(file);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++n;
    return n;
  }
};

// The ramp heard for s seconds from now.
Heard Hear(const Server& server, const Program& program, double s) {
  Recording r(server.dir);
  Sleep(s);
  return Listen(r.Stop(), r.from, program.start);
}

// Each case with a server of its own, started; the window's stream closed
// after it whatever it found.
class SoundServer : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()) << "the PulseAudio server did not start"; }
  void TearDown() override { host::detail::pulse_close(); }
  Server server;
};

TEST_F(SoundServer, AServerKilledAndStartedAgainIsTakenUpWithinTwoSeconds) {
  Said said(server.dir);
  ASSERT_TRUE(host::detail::pulse_open(kRate, 2, nullptr));
  {
    Program program;
    const Heard before = Hear(server, program, 1.5);
    ASSERT_LT(before.first, 1.0) << "no sound before the server went away";
    server.Stop();
    Sleep(1);
    ASSERT_TRUE(server.Start()) << "the PulseAudio server did not start again";
    const Heard after = Hear(server, program, 2.5);
    EXPECT_LT(after.first, 2.0) << "the sound did not come back within 2 s of the server's return";
    EXPECT_LT(after.longest_silence, 0.05);
    const auto [least, most] = LeastAndMost(after.lag);
    EXPECT_LT(most - least, 0.05) << "the lag moved";
    EXPECT_LT(most, 0.35);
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
  ASSERT_TRUE(host::detail::pulse_open(kRate, 2, nullptr));
  EXPECT_LT(Since(asked), 1.5) << "the program waited on a server that does not answer";
  {
    Program program;
    Sleep(1);
    server.Signal(SIGCONT);
    const Heard after = Hear(server, program, 2.5);
    EXPECT_LT(after.first, 2.0) << "the sound did not come within 2 s of the server's answer";
    EXPECT_LT(after.longest_silence, 0.05);
    EXPECT_LT(LeastAndMost(after.lag).second, 0.35);
  }
  host::detail::pulse_close();
  said.Restore();
  EXPECT_EQ(said.Count("the sound server does not answer"), 1u);
  EXPECT_EQ(said.Count("the sound server answers"), 1u);
}

TEST_F(SoundServer, AfterASuspendedSinkTheSoundIsOnTimeAtOnce) {
  ASSERT_TRUE(host::detail::pulse_open(kRate, 2, nullptr));
  {
    Program program;
    const Heard before = Hear(server, program, 1.5);
    ASSERT_FALSE(before.lag.empty()) << "no sound before the suspend";
    ASSERT_TRUE(Server::Suspend(true));
    Sleep(2);
    ASSERT_TRUE(Server::Suspend(false));
    const Heard after = Hear(server, program, 2);
    ASSERT_FALSE(after.lag.empty()) << "no sound after the suspend";
    EXPECT_LT(after.first, 0.5);
    EXPECT_LT(after.longest_silence, 0.05) << "a cut";
    const auto [least, most] = LeastAndMost(after.lag);
    EXPECT_LT(most, LeastAndMost(before.lag).second + 0.06) << "late after the suspend";
    EXPECT_LT(most - least, 0.03) << "a jump";
  }
}

}  // namespace sound_server

#endif
