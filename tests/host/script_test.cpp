// The input script: its grammar, good and bad lines, and the events it feeds
// at their times under the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace eingabeskript {

// One byte the keyboard port gave and the virtual time it was read, in whole milliseconds. The
// defaulted comparison covers both fields, so comparing vectors checks codes, times and order at
// once.
struct ScanByte {
  uint8_t code;
  uint64_t at_ms;
  bool operator==(const ScanByte&) const = default;
};
std::vector<ScanByte> g_bytes;
host::Isr g_bios9 = nullptr;

// Notes the byte, then chains to the handler it replaced. That call fills the BIOS key buffer, so
// a test can check raw scan bytes and bios_read_key() on the same keys.
void recording_int9() {
  g_bytes.push_back({host::inp(0x60), host::now_us() / 1000});
  g_bios9();
}

int g_signal = 0;
// Keeps only the latest signal; a test sets g_signal back to 0 to prove that a second one came.
void on_break(int sig) { g_signal = sig; }

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    g_bytes.clear();
    g_signal = 0;
    // Must be read before the next line replaces the vector, or recording_int9 would chain to
    // itself without end.
    g_bios9 = host::get_pm_vector(9);
    host::set_pm_vector(9, recording_int9);
    host::set_break_handler(on_break);
  }

  // A failed ASSERT_TRUE returns from this helper only, so the calling test still runs on.
  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(host::load_script(text, error)) << error;
  }
};

// Mouse function 3 gives the buttons in BX (bit 0 left, bit 1 right) and the position in CX and
// DX; the masks drop the upper halves of the 32-bit registers.
std::pair<int, int> mouse_at(unsigned* buttons = nullptr) {
  host::RealRegs r;
  r.eax = 3;
  host::int86(0x33, r);
  if (buttons) *buttons = r.ebx & 0xFFFF;
  return {int(r.ecx & 0xFFFF), int(r.edx & 0xFFFF)};
}

TEST_F(Script, KeysComeAtTheirTimes) {
  load("# keys\r\n\r\nwait 100\r\nkey Esc\r\nkey Alt+X\r\n");
  host::advance_us(400000);
  EXPECT_TRUE(host::script_done());
  // One byte per interrupt, so a pair of bytes given at once takes two polls.
  EXPECT_EQ(g_bytes, (std::vector<ScanByte>{{0x01, 100}, {0x81, 150}, {0x38, 151}, {0x2D, 152}, {0xAD, 200}, {0xB8, 201}}));
  // High byte scan code, low byte character: 0x01 and 0x1B for Esc. Alt+X has no character, so its
  // low byte is 0.
  EXPECT_EQ(host::bios_read_key(), 0x011B);
  EXPECT_EQ(host::bios_read_key(), 0x2D00);
}

TEST_F(Script, TypeUsesShiftForCapitalsAndShiftedMarks) {
  load("type Hi!");
  host::advance_us(1000000);
  EXPECT_EQ(host::bios_read_key(), 0x2348);
  EXPECT_EQ(host::bios_read_key(), 0x1769);
  EXPECT_EQ(host::bios_read_key(), 0x0221);
  EXPECT_FALSE(host::bios_key_waiting());
  // H and ! take four bytes each (Shift down, key down, key up, Shift up) and i takes two.
  // Asserted, since the indexing below relies on it.
  ASSERT_EQ(g_bytes.size(), 10u);
  EXPECT_EQ(g_bytes[0], (ScanByte{0x2A, 1}));   // Shift first
  EXPECT_EQ(g_bytes[3], (ScanByte{0xAA, 51}));  // and up after the letter
  EXPECT_EQ(g_bytes[4], (ScanByte{0x17, 100}));
  EXPECT_EQ(g_bytes[5], (ScanByte{0x97, 150}));
}

TEST_F(Script, TypeKeepsItsBlanks) {
  load("type a b ");
  host::advance_us(1000000);
  // 0x3920 is the space bar; the second one shows that a blank at the line's end is kept too.
  for (uint16_t word : {0x1E61, 0x3920, 0x3062, 0x3920}) EXPECT_EQ(host::bios_read_key(), word);
}

TEST_F(Script, MouseMovesAtTheScaleAndClicks) {
  host::RealRegs r;
  // Functions 7 and 8 set the largest x and y. With 2559 and 1919 a pixel is four units, so 100 50
  // lands on 400 200; after "scale 2" it is two, so 639 479 gives 1278 958.
  r.eax = 7;
  r.edx = 2559;
  host::int86(0x33, r);
  r.eax = 8;
  r.edx = 1919;
  host::int86(0x33, r);
  load("move 100 50\nwait 10\nclick left\ndown right\nscale 2\nmove 639 479\nwait 5\nup right\n");
  unsigned buttons = 0;
  host::advance_us(1000);
  EXPECT_EQ(mouse_at(&buttons), std::make_pair(400, 200));
  host::advance_us(10000);
  mouse_at(&buttons);
  EXPECT_EQ(buttons, 1u);
  host::advance_us(100000);
  EXPECT_EQ(mouse_at(&buttons), std::make_pair(1278, 958));
  EXPECT_EQ(buttons, 2u);
  // At 111 ms the right button is down but its "up" is still due; by 116 ms the script has run
  // out.
  EXPECT_FALSE(host::script_done());
  host::advance_us(5000);
  EXPECT_TRUE(host::script_done());
  // A press of 5 ms stays down as long as the shortest click of a hand.
  mouse_at(&buttons);
  EXPECT_EQ(buttons, 2u);
  host::advance_us(45000);
  mouse_at(&buttons);
  EXPECT_EQ(buttons, 0u);
}

// "moveby" moves as the window's relative motion does: pixels of the picture
// at the rate of the program's ranges and mickey ratio, the fractions of a
// mickey carried to the next step, so that many small steps add up to the
// same way as one long one.
TEST_F(Script, MoveByTakesTheWindowsRelativeMotion) {
  struct Case {
    const char* what;
    // The ratio is in mickeys per 8 driver units. At range 639 and ratio 4 a pixel is one unit,
    // half a mickey: three steps make 1.5 mickeys, of which one whole mickey moves the pointer 2
    // units.
    uint16_t max_x, max_y, ratio;
    const char* steps;
    std::pair<int, int> moved;  // driver units
  } cases[] = {
      {"the game's ranges: a pixel is two mickeys, four units", 2559, 1919, 4, "moveby 24 -12\n", {96, -48}},
      {"half a mickey a pixel, carried", 639, 479, 4, "moveby 1 1\nmoveby 1 1\nmoveby 1 1\n", {2, 2}},
      {"back and forth by odd steps", 639, 479, 4, "moveby 3 0\nmoveby -1 0\nmoveby -1 0\nmoveby -1 0\n", {0, 0}},
      {"eight steps of three eighths of a mickey as one of three", 639, 479, 3,
       "moveby 1 1\nmoveby 1 1\nmoveby 1 1\nmoveby 1 1\nmoveby 1 1\nmoveby 1 1\nmoveby 1 1\nmoveby 1 1\n", {8, 8}},
      {"the game's ranges in quarter pixels, as a window at scale 4 passes them", 2559, 1919, 4,
       "moveby 0.25 -0.75\nmoveby 0.25 -0.75\nmoveby 0.25 0.5\nmoveby 0.75 0\n", {6, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The half mickey left over by one case must not reach the next.
    host::reset();
    // AX, CX and DX of each call: both ranges from 0, the ratio, then the position. 400 300 lies
    // far enough inside the smallest range that no case is clipped at an edge.
    const uint16_t calls[][3] = {{7, 0, c.max_x}, {8, 0, c.max_y}, {0x0F, c.ratio, c.ratio}, {4, 400, 300}};
    for (const auto& call : calls) {
      host::RealRegs r;
      r.eax = call[0];
      r.ecx = call[1];
      r.edx = call[2];
      host::int86(0x33, r);
    }
    load(c.steps);
    host::advance_us(1000);
    EXPECT_TRUE(host::script_done());
    EXPECT_EQ(mouse_at(), std::make_pair(400 + c.moved.first, 300 + c.moved.second));
  }
}

TEST_F(Script, BreakLineAndCtrlBreakSignal) {
  load("break\nwait 100\nkey Ctrl+Break");
  host::advance_us(1000);
  EXPECT_EQ(g_signal, host::kSigBreak);
  // Cleared so that the second check can only pass on the signal from Ctrl+Break.
  g_signal = 0;
  host::advance_us(200000);
  EXPECT_EQ(g_signal, host::kSigBreak);
  EXPECT_EQ(host::bios_read_key(), 0x0000);
}

TEST_F(Script, TimesCountFromTheLoad) {
  host::advance_us(500000);
  load("wait 250\nkey Enter");
  uint16_t word = host::bios_read_key();  // idles until the script's key
  EXPECT_EQ(word, 0x1C0D);
  // 500 ms before the load plus the wait of 250. Counted from the reset, the key would have been
  // overdue at the load and come too early.
  EXPECT_GE(host::now_us(), 750000u);
}

// Checks the load alone; the clock is not advanced.
TEST_F(Script, EveryCommandParses) {
  load(
      "wait 0\nmove 0 0\nmoveby -3 7\npoint 5 9\nscale 16\ndown left\nup left\nclick right\n"
      "key F12\nkeydown LShift\nkeyup LShift\nkeydown Ctrl+Alt\nkeyup Ctrl+Alt\n"
      "type ~`{}\nshot frame.png\nsound out.wav\nbreak\n   # indented comment\n");
}

struct BadCase {
  const char* text;
  const char* error;
};

TEST_F(Script, BadLinesAreRefusedWithTheirNumber) {
  const BadCase cases[] = {
      {"jump 3", "line 1: unknown command 'jump'"},
      {"# c\n\nwait 1\nwait x", "line 4: bad time 'x'"},
      {"wait -1", "line 1: bad time '-1'"},
      {"wait", "line 1: wait takes 1 argument(s)"},
      {"move 1", "line 1: move takes 2 argument(s)"},
      {"move 1 y", "line 1: bad position"},
      {"moveby 1", "line 1: moveby takes 2 argument(s)"},
      {"moveby --1 0", "line 1: bad motion"},
      {"moveby 1 -", "line 1: bad motion"},
      {"moveby 32768 0", "line 1: bad motion"},
      {"moveby 0.12345 0", "line 1: bad motion"},
      {"moveby 1. 0", "line 1: bad motion"},
      {"moveby .5 0", "line 1: bad motion"},
      {"scale 0", "line 1: scale must be 1 to 16"},
      {"scale 17", "line 1: scale must be 1 to 16"},
      {"click middle", "line 1: no button 'middle'"},
      {"down", "line 1: down takes 1 argument(s)"},
      {"key Foo", "line 1: unknown key 'Foo'"},
      {"key Alt+", "line 1: unknown key ''"},
      {"keydown Shift+Bar", "line 1: unknown key 'Bar'"},
      {"type", "line 1: type needs a text"},
      {"type a\tb", "line 1: cannot type '\t'"},
      {"type \xC3\xA9", "line 1: cannot type '\xC3'"},
      {"shot", "line 1: shot needs a file name"},
      {"sound", "line 1: sound needs a file name"},
      {"break now", "line 1: break takes 0 argument(s)"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(host::load_script(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(Script, SoundWritesWhatWasCapturedByThenAsWav) {
  // A stream at the output's own rate, in frames of four kinds.
  host::audio_open(host::output_rate(), 2);
  std::vector<int16_t> before;
  for (int i = 0; i < 200; ++i) before.insert(before.end(), {1, -2, 300, -32000});
  host::audio_write(before.data(), before.size());
  // The process id keeps test processes running side by side off each other's file.
  const std::string path = ::testing::TempDir() + "script_sound_" + std::to_string(getpid()) + ".wav";
  load("wait 10\nsound " + path + "\n");
  host::advance_us(20000);
  // Copied before two more samples are written, so the size check below also shows that the file
  // holds nothing later than this.
  const std::vector<int16_t> then = host::audio_captured();
  const int16_t after[] = {5, 5};
  host::audio_write(after, 2);
  std::ifstream f(path, std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(then.size(), before.size());
  // A 44-byte header and two bytes a sample: 800 samples make 1644 bytes.
  ASSERT_EQ(wav.size(), 44u + 2 * then.size());
  // Reads a little-endian number from its highest byte down. Without the uint8_t cast a signed
  // char of 0x80 or more would set all the bits above it.
  const auto le = [&wav](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(wav[at + size_t(i)]);
    return v;
  };
  const uint32_t data = uint32_t(2 * then.size()), rate = uint32_t(host::output_rate());
  EXPECT_EQ(wav.substr(0, 4) + wav.substr(8, 8) + wav.substr(36, 4), "RIFFWAVEfmt data");
  EXPECT_EQ(le(4, 4), 36u + data);
  EXPECT_EQ(le(20, 2), 1u);  // PCM
  EXPECT_EQ(le(22, 2), 2u);
  EXPECT_EQ(le(24, 4), rate);
  // Bytes a second: two channels of two bytes each, hence also the 4 bytes a frame below.
  EXPECT_EQ(le(28, 4), rate * 4);
  EXPECT_EQ(le(32, 2), 4u);
  EXPECT_EQ(le(34, 2), 16u);
  EXPECT_EQ(le(40, 4), data);
  // The cast brings the sign back: -32000 is stored as 0x8300, which le() returns as 33536.
  for (size_t i = 0; i < then.size(); ++i) ASSERT_EQ(int16_t(le(44 + 2 * i, 2)), then[i]) << i;
  // The stream alone below full scale, at its own level.
  EXPECT_EQ(*std::max_element(then.begin(), then.end()), 300);
  EXPECT_EQ(*std::min_element(then.begin(), then.end()), -32000);
  std::remove(path.c_str());
}

TEST_F(Script, BadScriptLeavesTheRunningOneAlone) {
  load("wait 10\nkey a");
  std::string error;
  // The first line is good and only the second fails, so a loader that took lines over one by one
  // would leave an extra "a" behind.
  EXPECT_FALSE(host::load_script("key a\nbogus", error));
  EXPECT_TRUE(g_bytes.empty());
  host::advance_us(100000);
  EXPECT_TRUE(host::script_done());
  EXPECT_EQ(host::bios_read_key(), 0x1E61);
  // Just one "a" came, the running script's own.
  EXPECT_FALSE(host::bios_key_waiting());
}

}  // namespace eingabeskript
