/*
 * Gives each audio test a fresh virtual PC whose DOS root is a new temporary folder, and builds
 * the inputs and measurements the tests share. SetUp resets the host before the library's state;
 * Start writes the configuration and records success in started, which Stop uses to shut down at
 * most once. TearDown can therefore call Stop even after a test has stopped the library itself.
 */
#include "audiotest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "audio/audio.h"
#include "audio/core/soundnotice.h"
#include "audio_einschalten.h"
#include "host/host.h"

void Audio::SetUp() {
  host::reset();
  char pattern[] = "/tmp/tarq-audio-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root = pattern;
  host::set_root(root.string());
  AudioPowerOn();
}

std::vector<std::string> Notices;

EmptyVariable::EmptyVariable(const char* name) : name_(name) {
  const char* own = ::getenv(name);
  had_ = own != nullptr;
  if (own) kept_ = own;
  ::setenv(name, "", 1);
}

EmptyVariable::~EmptyVariable() {
  // had_ tells a variable that was set but empty from one that did not exist, which must be unset
  // again.
  if (had_) ::setenv(name_.c_str(), kept_.c_str(), 1);
  else ::unsetenv(name_.c_str());
}

void CollectNotices() {
  Notices.clear();
  SoundNoticeHook = [](const char* line) { Notices.push_back(line); };
}

void Audio::TearDown() {
  // Unhooked before Stop, so lines given during shutdown are not collected. The lock count is
  // checked after Stop, when the drivers have ended.
  SoundNoticeHook = nullptr;
  Stop();
  EXPECT_EQ(host::open_locks(), 0);
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code e;
  std::filesystem::remove_all(root, e);
}

void Audio::Write(const std::string& name, const std::string& text) const {
  Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void Audio::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::filesystem::create_directories((root / name).parent_path());
  std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      std::streamsize(bytes.size()));
}

int Audio::Start(const std::string& cfg) {
  Write("qxsound.cfg", cfg);
  int r = StartSoundFromConfig("qxsound.cfg", "C:\\GAME.EXE");
  started = r == 1;
  return r;
}

void Audio::Stop() {
  if (!started) return;
  StopAudioDrivers("C:\\GAME.EXE");
  FreeSoundMemory();
  started = false;
}

std::vector<int16_t> Audio::HalfSecondOfSquareWave() {
  // The capture keeps growing through a test; this mark cuts off what was played before.
  size_t before = host::stream_captured().size();
  static uint8_t square[4096];
  // 25 low samples, then 25 high ones: a period of 50 bytes around the middle value 0x80.
  for (size_t i = 0; i < sizeof square; ++i) square[i] = (i / 25) % 2 ? 0xE0 : 0x20;
  EXPECT_NE(StartVoice(square, sizeof square, 127, 0, 64, 1, 8, 1), kNoHandle);
  host::advance_us(500000);
  const std::vector<int16_t>& out = host::stream_captured();
  return std::vector<int16_t>(out.begin() + std::ptrdiff_t(before), out.end());
}

std::string TextRow(int row, int n) {
  std::string s;
  // A text cell is two bytes, character then attribute, so row 1 starts at 0xB8000 + 160.
  for (int c = 0; c < n; ++c) s += char(host::peek8(0xB8000 + uint32_t(row * 80 + c) * 2));
  return s;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

std::vector<uint8_t> MidiFile(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks) {
  // Appends the low bytes of x, highest first, as MIDI files need: 6 in 4 bytes gives 00 00 00 06.
  auto be = [](std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) v.push_back(uint8_t(x >> (8 * i)));
  };
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd'};
  be(f, 6, 4);
  be(f, format, 2);
  be(f, uint32_t(tracks.size()), 2);
  be(f, division, 2);
  for (const auto& t : tracks) {
    f.insert(f.end(), {'M', 'T', 'r', 'k'});
    be(f, uint32_t(t.size()), 4);
    f.insert(f.end(), t.begin(), t.end());
  }
  return f;
}
