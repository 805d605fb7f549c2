// The keyboard: key words as a BIOS gives them, shift flags, the buffer,
// int 9 chained from a program's handler, Ctrl-Break and int 16h.
#include <gtest/gtest.h>

#include <vector>

#include "host/host.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { host::reset(); }
};

// Lets the controller hand over every queued byte, one per interrupt.
void pump() {
  for (int i = 0; i < 32; ++i) host::poll();
}

host::ScanKey key(const char* name) {
  host::ScanKey k;
  EXPECT_TRUE(host::key_by_name(name, k)) << name;
  return k;
}

void down(const char* name) {
  host::key_down(key(name));
  pump();
}

void up(const char* name) {
  host::key_up(key(name));
  pump();
}

void tap(const char* name) {
  down(name);
  up(name);
}

uint16_t int16(uint8_t ah, uint16_t* flags = nullptr) {
  host::RealRegs r;
  r.eax = uint32_t(ah) << 8;
  host::int86(0x16, r);
  if (flags) *flags = r.flags;
  return uint16_t(r.eax);
}

bool buffer_empty() { return host::peek16(0x41A) == host::peek16(0x41C); }

struct WordCase {
  std::vector<const char*> held;
  const char* key;
  uint16_t word;  // as int 16h 10h gives it
};

const WordCase kWords[] = {
    {{}, "a", 0x1E61},
    {{"Shift"}, "a", 0x1E41},
    {{"RShift"}, "a", 0x1E41},
    {{"Ctrl"}, "a", 0x1E01},
    {{"RCtrl"}, "c", 0x2E03},
    {{"Alt"}, "x", 0x2D00},
    {{"RAlt"}, "x", 0x2D00},
    {{"CapsLock"}, "a", 0x1E41},
    {{"CapsLock", "Shift"}, "a", 0x1E61},
    {{"CapsLock"}, "1", 0x0231},
    {{"Shift"}, "1", 0x0221},
    {{"Ctrl"}, "2", 0x0300},
    {{"Alt"}, "1", 0x7800},
    {{"Shift"}, "/", 0x353F},
    {{}, "r", 0x1372},
    {{}, "d", 0x2064},
    {{}, "o", 0x186F},
    {{}, "p", 0x1970},
    {{}, "Esc", 0x011B},
    {{"Alt"}, "Esc", 0x0100},
    {{}, "Enter", 0x1C0D},
    {{"Ctrl"}, "Enter", 0x1C0A},
    {{}, "KpEnter", 0xE00D},
    {{"Alt"}, "KpEnter", 0xA600},
    {{}, "KpSlash", 0xE02F},
    {{}, "Space", 0x3920},
    {{}, "Backspace", 0x0E08},
    {{}, "Tab", 0x0F09},
    {{"Shift"}, "Tab", 0x0F00},
    {{}, "F1", 0x3B00},
    {{}, "F8", 0x4200},
    {{"Shift"}, "F1", 0x5400},
    {{"Alt"}, "F10", 0x7100},
    {{}, "F11", 0x8500},
    {{}, "F12", 0x8600},
    {{"Shift"}, "F12", 0x8800},
    {{"Ctrl"}, "F12", 0x8A00},
    {{"Alt"}, "F12", 0x8C00},
    {{}, "Up", 0x48E0},
    {{}, "Down", 0x50E0},
    {{}, "Left", 0x4BE0},
    {{}, "Right", 0x4DE0},
    {{"Shift"}, "Up", 0x48E0},
    {{"Ctrl"}, "Right", 0x74E0},
    {{"Alt"}, "Up", 0x9800},
    {{}, "Home", 0x47E0},
    {{}, "Del", 0x53E0},
    {{}, "KpUp", 0x4800},
    {{"NumLock"}, "Kp8", 0x4838},
    {{"NumLock", "Shift"}, "Kp8", 0x4800},
    {{"Ctrl"}, "KpHome", 0x7700},
};

TEST_F(Keyboard, KeyWordsForEachShiftState) {
  for (const WordCase& c : kWords) {
    host::reset();
    for (const char* h : c.held) down(h);
    tap(c.key);
    for (auto it = c.held.rbegin(); it != c.held.rend(); ++it) up(*it);
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(host::bios_key_waiting());
    EXPECT_EQ(host::bios_read_key(), c.word);
    EXPECT_TRUE(buffer_empty());
  }
}

struct StandardCase {
  std::vector<const char*> held;
  const char* key;
  uint16_t word;  // as int 16h 00h gives it; 0: dropped
};

const StandardCase kStandard[] = {
    {{}, "Up", 0x4800},       {{}, "KpEnter", 0x1C0D}, {{}, "KpSlash", 0x352F},
    {{}, "Esc", 0x011B},      {{}, "F12", 0},          {{"Alt"}, "Esc", 0},
    {{"Ctrl"}, "Up", 0},      {{"Ctrl"}, "PgUp", 0x8400},
};

// Function 00h gives only what an 83-key keyboard could: the grey keys as
// their keypad twins, and it drops the keys that did not exist.
TEST_F(Keyboard, StandardReadConvertsOrDropsEnhancedKeys) {
  for (const StandardCase& c : kStandard) {
    host::reset();
    for (const char* h : c.held) down(h);
    tap(c.key);
    for (const char* h : c.held) up(h);
    tap("a");
    SCOPED_TRACE(c.key);
    uint16_t flags = 0;
    EXPECT_EQ(int16(0x01, &flags), c.word ? c.word : 0x1E61);
    EXPECT_FALSE(flags & 0x40);
    EXPECT_EQ(int16(0x00), c.word ? c.word : 0x1E61);
    if (c.word) {
      EXPECT_EQ(int16(0x00), 0x1E61);
    }
    int16(0x01, &flags);
    EXPECT_TRUE(flags & 0x40);
  }
}

TEST_F(Keyboard, ShiftFlagsFollowPressesAndReleases) {
  down("LShift");
  down("RShift");
  EXPECT_EQ(host::peek8(0x417), 0x03);
  up("LShift");
  EXPECT_EQ(host::peek8(0x417), 0x01);
  up("RShift");
  EXPECT_EQ(host::peek8(0x417), 0x00);

  down("RCtrl");
  EXPECT_EQ(host::peek8(0x417), 0x04);
  EXPECT_EQ(host::peek8(0x418), 0x00);  // the left one is not held
  down("LCtrl");
  EXPECT_EQ(host::peek8(0x418), 0x01);
  up("RCtrl");
  EXPECT_EQ(host::peek8(0x417), 0x04);  // left still held
  up("LCtrl");
  EXPECT_EQ(host::peek8(0x417), 0x00);

  down("RAlt");
  EXPECT_EQ(host::peek8(0x417), 0x08);
  EXPECT_EQ(host::peek8(0x418) & 0x02, 0);
  EXPECT_EQ(int16(0x12) >> 8, 0x08);  // right Alt in the extended flags
  down("LAlt");
  EXPECT_EQ(int16(0x12) >> 8, 0x0A);
  up("RAlt");
  up("LAlt");
  EXPECT_EQ(int16(0x12), 0x0000);
  EXPECT_TRUE(buffer_empty());  // modifiers alone give no key
}

TEST_F(Keyboard, LocksToggleOncePerPress) {
  down("CapsLock");
  EXPECT_EQ(host::peek8(0x417), 0x40);
  EXPECT_EQ(host::peek8(0x418), 0x40);  // held
  down("CapsLock");                      // typematic repeat
  EXPECT_EQ(host::peek8(0x417), 0x40);
  up("CapsLock");
  EXPECT_EQ(host::peek8(0x418), 0x00);
  tap("CapsLock");
  EXPECT_EQ(host::peek8(0x417), 0x00);

  down("Ins");
  down("Ins");
  EXPECT_EQ(host::peek8(0x417), 0x80);
  up("Ins");
  EXPECT_EQ(host::bios_read_key(), 0x52E0);  // the repeat is a key too
  EXPECT_EQ(host::bios_read_key(), 0x52E0);

  down("SysReq");
  EXPECT_EQ(int16(0x12) >> 8, 0x80);
  up("SysReq");
  EXPECT_EQ(int16(0x12) >> 8, 0x00);
}

TEST_F(Keyboard, AltAndKeypadDigitsTypeACharacterCode) {
  down("Alt");
  tap("Kp6");
  tap("Kp5");
  EXPECT_TRUE(buffer_empty());
  up("Alt");
  EXPECT_EQ(host::bios_read_key(), 0x0041);
}

TEST_F(Keyboard, BufferHoldsFifteenAndDropsTheRest) {
  const char* keys = "qwertyuiopasdfgh";  // 16 keys
  for (const char* k = keys; *k; ++k) tap(std::string(1, *k).c_str());
  for (int i = 0; i < 15; ++i) EXPECT_EQ(host::bios_read_key() & 0xFF, uint16_t(keys[i])) << i;
  EXPECT_FALSE(host::bios_key_waiting());
}

TEST_F(Keyboard, BufferWrapsAround) {
  const char* keys = "abcdefghij";
  for (int round = 0; round < 2; ++round) {
    for (const char* k = keys; *k; ++k) tap(std::string(1, *k).c_str());
    for (const char* k = keys; *k; ++k) EXPECT_EQ(host::bios_read_key() & 0xFF, uint16_t(*k));
  }
  // 20 words through 16 places: both pointers went round once.
  EXPECT_EQ(host::peek16(0x41A), 0x1E + 4 * 2);
  EXPECT_EQ(host::peek16(0x41C), 0x1E + 4 * 2);
}

std::vector<uint8_t> g_bytes;
host::Isr g_bios9 = nullptr;

// A program's handler in the way the engine's is: reads the byte, then lets
// the BIOS have it.
void program_int9() {
  uint8_t code = host::inp(0x60);
  g_bytes.push_back(code);
  EXPECT_EQ(host::inp(0x60), code);  // stays for the BIOS
  g_bios9();
}

TEST_F(Keyboard, ProgramHandlerChainsToTheBios) {
  g_bytes.clear();
  g_bios9 = host::get_pm_vector(9);
  host::set_pm_vector(9, program_int9);
  down("Shift");
  tap("a");
  up("Shift");
  tap("Up");
  EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA, 0xE0, 0x48, 0xE0, 0xC8}));
  EXPECT_EQ(host::bios_read_key(), 0x1E41);
  EXPECT_EQ(host::bios_read_key(), 0x48E0);
}

TEST_F(Keyboard, ControllerHandsOverOneByteAtATime) {
  host::cli();
  host::key_down(key("a"));
  host::key_up(key("a"));
  EXPECT_EQ(host::inp(0x64) & 1, 1);
  EXPECT_EQ(host::inp(0x60), 0x1E);
  EXPECT_EQ(host::inp(0x60), 0x9E);  // the next once the first was taken
  EXPECT_EQ(host::inp(0x64) & 1, 0);
  host::sti();  // both were taken: no interrupt is left for the BIOS
  EXPECT_TRUE(buffer_empty());
}

int g_int1b = 0;
void count_int1b() { ++g_int1b; }
int g_signal = 0;
void on_break(int sig) { g_signal = sig; }

TEST_F(Keyboard, CtrlBreakEmptiesTheBufferAndSignals) {
  g_int1b = 0;
  g_signal = 0;
  host::set_pm_vector(0x1B, count_int1b);
  host::set_break_handler(on_break);
  tap("a");
  tap("b");
  down("Ctrl");
  tap("Break");
  up("Ctrl");
  EXPECT_EQ(g_int1b, 1);
  EXPECT_EQ(g_signal, host::kSigBreak);
  EXPECT_EQ(host::peek8(0x471) & 0x80, 0x80);
  EXPECT_EQ(host::peek8(0x417) & 0x10, 0);  // not Scroll Lock
  EXPECT_EQ(host::bios_read_key(), 0x0000);
  EXPECT_FALSE(host::bios_key_waiting());
}

TEST_F(Keyboard, CtrlScrollLockIsBreakToo) {
  g_signal = 0;
  host::set_break_handler(on_break);
  down("Ctrl");
  tap("ScrollLock");
  up("Ctrl");
  EXPECT_EQ(g_signal, host::kSigBreak);
  EXPECT_EQ(host::peek8(0x417) & 0x10, 0);
}

TEST_F(Keyboard, ReadKeyWaitsWithInterruptsOn) {
  host::cli();
  host::cli();
  host::key_down(key("Esc"));  // delivered only once the reader idles
  EXPECT_EQ(host::bios_read_key(), 0x011B);
  EXPECT_FALSE(host::interrupts_enabled());
  host::sti();
  EXPECT_FALSE(host::interrupts_enabled());
  host::sti();
  EXPECT_TRUE(host::interrupts_enabled());
}

// The letters of a German keyboard come as its driver gives them: the
// scan code of their key, the German ones in code page 437, the others of
// Latin-1 at their own code; the key's release is an ordinary break code.
TEST_F(Keyboard, TypedLettersBecomeTheGermanDriversKeyWords) {
  const std::pair<char32_t, uint16_t> cases[] = {
      {U'\u00FC', 0x1A81}, {U'\u00DC', 0x1A9A}, {U'\u00E4', 0x2884}, {U'\u00C4', 0x288E},
      {U'\u00F6', 0x2794}, {U'\u00D6', 0x2799}, {U'\u00DF', 0x0CE1}, {U'\u00E9', 0x1AE9},
  };
  for (auto [letter, word] : cases) {
    host::ScanKey k{uint8_t(word >> 8), false};
    ASSERT_TRUE(host::key_typed(k, letter));
    pump();
    host::key_up(k);
    pump();
    EXPECT_EQ(int16(0x10), word) << std::hex << uint32_t(letter);
    EXPECT_TRUE(buffer_empty());
  }
  // A character of the user's layout on another key: z where the US one has y.
  ASSERT_TRUE(host::key_typed(key("y"), U'z'));
  pump();
  host::key_up(key("y"));
  pump();
  EXPECT_EQ(int16(0x10), 0x157A);
  EXPECT_FALSE(host::key_typed(key("a"), U'\u20AC'));
  tap("a");
  EXPECT_EQ(int16(0x10), 0x1E61);  // the key's own word again
}

struct NameCase {
  const char* name;
  uint8_t code;
  bool extended;
};

TEST_F(Keyboard, KeyNames) {
  const NameCase good[] = {
      {"a", 0x1E, false},      {"Z", 0x2C, false},     {"0", 0x0B, false},   {"F1", 0x3B, false},
      {"F10", 0x44, false},    {"F12", 0x58, false},   {"esc", 0x01, false}, {"KpEnter", 0x1C, true},
      {"Up", 0x48, true},      {"KpUp", 0x48, false},  {"RCtrl", 0x1D, true}, {"RAlt", 0x38, true},
      {"/", 0x35, false},      {"'", 0x28, false},     {"\\", 0x2B, false},  {"Break", 0x46, true},
  };
  for (const NameCase& c : good) {
    host::ScanKey k;
    ASSERT_TRUE(host::key_by_name(c.name, k)) << c.name;
    EXPECT_EQ(k.code, c.code) << c.name;
    EXPECT_EQ(k.extended, c.extended) << c.name;
  }
  for (const char* bad : {"", "Foo", "F13", "F0", "ab", "!", " "}) {
    host::ScanKey k;
    EXPECT_FALSE(host::key_by_name(bad, k)) << bad;
  }
}

}  // namespace
