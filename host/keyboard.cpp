// The keyboard: the controller at ports 60h/64h with IRQ 1, the host BIOS
// keyboard interrupt (int 9) that turns scan codes into BIOS key words in the
// buffer at 41Eh, the shift flags at 417h/418h/496h, and int 16h.
#include <cctype>
#include <deque>
#include <utility>

#include "host/internal.h"

namespace host {

namespace {

// BIOS data area.
constexpr uint32_t kFlags = 0x417;      // shifts held, locks on
constexpr uint32_t kFlags2 = 0x418;     // left Ctrl/Alt, SysReq, locks held, Ins held
constexpr uint32_t kAltInput = 0x419;   // Alt + keypad digits so far
constexpr uint32_t kHead = 0x41A;
constexpr uint32_t kTail = 0x41C;
constexpr uint32_t kBreakFlag = 0x471;
constexpr uint32_t kBufStart = 0x480;
constexpr uint32_t kBufEnd = 0x482;
constexpr uint32_t kMode = 0x496;       // E0h seen, right Ctrl/Alt, enhanced keyboard

constexpr uint8_t kModeE0 = 0x02, kModeRCtrl = 0x04, kModeRAlt = 0x08, kModeEnhanced = 0x10;

constexpr uint16_t kZeroFlag = 0x40;

// --------------------------------------------------------------- controller

// One scan byte at a time sits in the output buffer; the next follows once
// it has been read and the interrupt it raised is over, as the 8042 paces a
// keyboard that sends faster than the program takes.
class Controller : public Device {
 public:
  uint8_t read8(uint16_t port) override {
    if (port == 0x64) return full_ ? 0x15 : 0x14;  // keyboard unlocked, self test passed
    full_ = false;
    lower_irq(1);
    return data_;
  }
  void write8(uint16_t, uint8_t) override {}
  void advance(uint64_t) override { load_next(); }
  // The next byte waiting comes a step after the program read the last.
  uint64_t next_due(uint64_t now) override { return queue_.empty() ? UINT64_MAX : now + 1000; }
  void reset() override {
    queue_.clear();
    data_ = 0;
    full_ = false;
  }
  void send(uint8_t byte) {
    if (queue_.size() < kQueueMax) queue_.push_back(byte);  // beyond: overrun, lost
    load_next();
  }

 private:
  static constexpr size_t kQueueMax = 64;

  void load_next() {
    if (full_ || queue_.empty() || in_interrupt()) return;
    data_ = queue_.front();
    queue_.pop_front();
    full_ = true;
    raise_irq(1);
  }

  std::deque<uint8_t> queue_;
  uint8_t data_ = 0;
  bool full_ = false;
};

Controller g_controller;

// ------------------------------------------------------------- key tables

enum class Kind : uint8_t { Plain, Letter, Keypad };

// Key words by scan code. F0h as the character marks keys only an enhanced
// keyboard has: int 16h 10h gives them with character 0, 00h drops them.
struct KeyRow {
  uint16_t normal, shift, ctrl, alt;
  Kind kind;
};

constexpr KeyRow P(uint16_t n, uint16_t s, uint16_t c, uint16_t a) { return {n, s, c, a, Kind::Plain}; }
constexpr KeyRow L(uint16_t n, uint16_t s, uint16_t c, uint16_t a) { return {n, s, c, a, Kind::Letter}; }
constexpr KeyRow K(uint16_t n, uint16_t s, uint16_t c) { return {n, s, c, 0, Kind::Keypad}; }
constexpr KeyRow kNone = P(0, 0, 0, 0);

constexpr KeyRow kKeys[0x59] = {
    kNone,
    P(0x011B, 0x011B, 0x011B, 0x01F0),  // 01 Esc
    P(0x0231, 0x0221, 0, 0x7800),       // 02 1
    P(0x0332, 0x0340, 0x0300, 0x7900),  // 03 2
    P(0x0433, 0x0423, 0, 0x7A00),       // 04 3
    P(0x0534, 0x0524, 0, 0x7B00),       // 05 4
    P(0x0635, 0x0625, 0, 0x7C00),       // 06 5
    P(0x0736, 0x075E, 0x071E, 0x7D00),  // 07 6
    P(0x0837, 0x0826, 0, 0x7E00),       // 08 7
    P(0x0938, 0x092A, 0, 0x7F00),       // 09 8
    P(0x0A39, 0x0A28, 0, 0x8000),       // 0A 9
    P(0x0B30, 0x0B29, 0, 0x8100),       // 0B 0
    P(0x0C2D, 0x0C5F, 0x0C1F, 0x8200),  // 0C -
    P(0x0D3D, 0x0D2B, 0, 0x8300),       // 0D =
    P(0x0E08, 0x0E08, 0x0E7F, 0x0EF0),  // 0E Backspace
    P(0x0F09, 0x0F00, 0x9400, 0xA500),  // 0F Tab
    L(0x1071, 0x1051, 0x1011, 0x1000),  // 10 q
    L(0x1177, 0x1157, 0x1117, 0x1100),  // 11 w
    L(0x1265, 0x1245, 0x1205, 0x1200),  // 12 e
    L(0x1372, 0x1352, 0x1312, 0x1300),  // 13 r
    L(0x1474, 0x1454, 0x1414, 0x1400),  // 14 t
    L(0x1579, 0x1559, 0x1519, 0x1500),  // 15 y
    L(0x1675, 0x1655, 0x1615, 0x1600),  // 16 u
    L(0x1769, 0x1749, 0x1709, 0x1700),  // 17 i
    L(0x186F, 0x184F, 0x180F, 0x1800),  // 18 o
    L(0x1970, 0x1950, 0x1910, 0x1900),  // 19 p
    P(0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0),  // 1A [
    P(0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0),  // 1B ]
    P(0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0),  // 1C Enter
    kNone,                              // 1D Ctrl
    L(0x1E61, 0x1E41, 0x1E01, 0x1E00),  // 1E a
    L(0x1F73, 0x1F53, 0x1F13, 0x1F00),  // 1F s
    L(0x2064, 0x2044, 0x2004, 0x2000),  // 20 d
    L(0x2166, 0x2146, 0x2106, 0x2100),  // 21 f
    L(0x2267, 0x2247, 0x2207, 0x2200),  // 22 g
    L(0x2368, 0x2348, 0x2308, 0x2300),  // 23 h
    L(0x246A, 0x244A, 0x240A, 0x2400),  // 24 j
    L(0x256B, 0x254B, 0x250B, 0x2500),  // 25 k
    L(0x266C, 0x264C, 0x260C, 0x2600),  // 26 l
    P(0x273B, 0x273A, 0, 0x27F0),       // 27 ;
    P(0x2827, 0x2822, 0, 0x28F0),       // 28 '
    P(0x2960, 0x297E, 0, 0x29F0),       // 29 `
    kNone,                              // 2A left Shift
    P(0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0),  // 2B backslash
    L(0x2C7A, 0x2C5A, 0x2C1A, 0x2C00),  // 2C z
    L(0x2D78, 0x2D58, 0x2D18, 0x2D00),  // 2D x
    L(0x2E63, 0x2E43, 0x2E03, 0x2E00),  // 2E c
    L(0x2F76, 0x2F56, 0x2F16, 0x2F00),  // 2F v
    L(0x3062, 0x3042, 0x3002, 0x3000),  // 30 b
    L(0x316E, 0x314E, 0x310E, 0x3100),  // 31 n
    L(0x326D, 0x324D, 0x320D, 0x3200),  // 32 m
    P(0x332C, 0x333C, 0, 0x33F0),       // 33 ,
    P(0x342E, 0x343E, 0, 0x34F0),       // 34 .
    P(0x352F, 0x353F, 0, 0x35F0),       // 35 /
    kNone,                              // 36 right Shift
    P(0x372A, 0x372A, 0x9600, 0x37F0),  // 37 keypad *
    kNone,                              // 38 Alt
    P(0x3920, 0x3920, 0x3920, 0x3920),  // 39 Space
    kNone,                              // 3A Caps Lock
    P(0x3B00, 0x5400, 0x5E00, 0x6800),  // 3B F1
    P(0x3C00, 0x5500, 0x5F00, 0x6900),  // 3C F2
    P(0x3D00, 0x5600, 0x6000, 0x6A00),  // 3D F3
    P(0x3E00, 0x5700, 0x6100, 0x6B00),  // 3E F4
    P(0x3F00, 0x5800, 0x6200, 0x6C00),  // 3F F5
    P(0x4000, 0x5900, 0x6300, 0x6D00),  // 40 F6
    P(0x4100, 0x5A00, 0x6400, 0x6E00),  // 41 F7
    P(0x4200, 0x5B00, 0x6500, 0x6F00),  // 42 F8
    P(0x4300, 0x5C00, 0x6600, 0x7000),  // 43 F9
    P(0x4400, 0x5D00, 0x6700, 0x7100),  // 44 F10
    kNone,                              // 45 Num Lock
    kNone,                              // 46 Scroll Lock
    K(0x4700, 0x4737, 0x7700),          // 47 keypad 7 Home
    K(0x4800, 0x4838, 0x8D00),          // 48 keypad 8 Up
    K(0x4900, 0x4939, 0x8400),          // 49 keypad 9 PgUp
    P(0x4A2D, 0x4A2D, 0x8E00, 0x4AF0),  // 4A keypad -
    K(0x4B00, 0x4B34, 0x7300),          // 4B keypad 4 Left
    K(0x4CF0, 0x4C35, 0x8F00),          // 4C keypad 5
    K(0x4D00, 0x4D36, 0x7400),          // 4D keypad 6 Right
    P(0x4E2B, 0x4E2B, 0x9000, 0x4EF0),  // 4E keypad +
    K(0x4F00, 0x4F31, 0x7500),          // 4F keypad 1 End
    K(0x5000, 0x5032, 0x9100),          // 50 keypad 2 Down
    K(0x5100, 0x5133, 0x7600),          // 51 keypad 3 PgDn
    K(0x5200, 0x5230, 0x9200),          // 52 keypad 0 Ins
    K(0x5300, 0x532E, 0x9300),          // 53 keypad . Del
    kNone, kNone, kNone,                // 54 SysReq, 55, 56
    P(0x8500, 0x8700, 0x8900, 0x8B00),  // 57 F11
    P(0x8600, 0x8800, 0x8A00, 0x8C00),  // 58 F12
};

// The grey keys after E0h: the same word with or without Shift.
struct GreyRow {
  uint8_t scan;
  uint16_t normal, ctrl, alt;
};

constexpr GreyRow kGrey[] = {
    {0x1C, 0xE00D, 0xE00A, 0xA600},  // keypad Enter
    {0x35, 0xE02F, 0x9500, 0xA400},  // keypad /
    {0x47, 0x47E0, 0x77E0, 0x9700},  // Home
    {0x48, 0x48E0, 0x8DE0, 0x9800},  // Up
    {0x49, 0x49E0, 0x84E0, 0x9900},  // PgUp
    {0x4B, 0x4BE0, 0x73E0, 0x9B00},  // Left
    {0x4D, 0x4DE0, 0x74E0, 0x9D00},  // Right
    {0x4F, 0x4FE0, 0x75E0, 0x9F00},  // End
    {0x50, 0x50E0, 0x91E0, 0xA000},  // Down
    {0x51, 0x51E0, 0x76E0, 0xA100},  // PgDn
    {0x52, 0x52E0, 0x92E0, 0xA200},  // Ins
    {0x53, 0x53E0, 0x93E0, 0xA300},  // Del
};

// Keypad digit of a scan code for Alt + number entry, or -1.
int keypad_digit(uint8_t scan) {
  constexpr uint8_t kDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  for (int d = 0; d < 10; ++d)
    if (kDigitScan[d] == scan) return d;
  return -1;
}

// ------------------------------------------------------ national letters

// Make codes waiting for the int 9 handler with the character the German
// keyboard driver gives for them.
struct TypedKey {
  uint8_t scan, character;
};
std::deque<TypedKey> g_typed;

// The German letters in code page 437, which the programs' texts use; the
// fonts draw the rest of Latin-1 at their own codes.
constexpr std::pair<char32_t, uint8_t> kGermanLetters[] = {
    {U'\u00E4', 0x84}, {U'\u00F6', 0x94}, {U'\u00FC', 0x81}, {U'\u00C4', 0x8E},
    {U'\u00D6', 0x99}, {U'\u00DC', 0x9A}, {U'\u00DF', 0xE1},
};

// The character byte a typed letter reaches the program as, or 0.
uint8_t character_of(char32_t letter) {
  for (const auto& [u, cp] : kGermanLetters)
    if (u == letter) return cp;
  if (letter >= 0x20 && letter < 0x7F) return uint8_t(letter);
  return letter >= 0xA0 && letter <= 0xFF ? uint8_t(letter) : 0;
}

// ----------------------------------------------------------- BIOS buffer

uint16_t next_slot(uint16_t offset) {
  offset = uint16_t(offset + 2);
  return offset >= peek16(kBufEnd) ? peek16(kBufStart) : offset;
}

void store_key(uint16_t word) {
  uint16_t tail = peek16(kTail);
  uint16_t next = next_slot(tail);
  if (next == peek16(kHead)) return;  // full: the key is lost
  poke16(0x400u + tail, word);
  poke16(kTail, next);
}

bool key_in_buffer(uint16_t& word) {
  uint16_t head = peek16(kHead);
  if (head == peek16(kTail)) return false;
  word = peek16(0x400u + head);
  return true;
}

void drop_head() { poke16(kHead, next_slot(peek16(kHead))); }

// int 16h 00h/01h see only what an 83-key keyboard can give.
bool standard_word(uint16_t& word) {
  uint8_t scan = uint8_t(word >> 8), ch = uint8_t(word);
  if (scan == 0xE0) scan = ch == 0x0D || ch == 0x0A ? 0x1C : 0x35;
  else if (scan > 0x84 || (ch == 0xF0 && scan != 0)) return false;
  else if (ch == 0xE0 && scan != 0) ch = 0;
  word = uint16_t(scan << 8 | ch);
  return true;
}

// int 16h 10h/11h: everything, the enhanced-only mark cleared.
uint16_t extended_word(uint16_t word) {
  return (word & 0xFF) == 0xF0 && (word >> 8) ? uint16_t(word & 0xFF00) : word;
}

// The next key word as the function sees it, dropping what it cannot see.
bool peek_key(bool extended, uint16_t& word) {
  while (key_in_buffer(word)) {
    if (extended) {
      word = extended_word(word);
      return true;
    }
    if (standard_word(word)) return true;
    drop_head();
  }
  return false;
}

// The BIOS waits with interrupts on (its STI); the caller's interrupt flag
// comes back with the IRET.
uint16_t read_key(bool extended) {
  int masked = 0;
  for (; !interrupts_enabled() && !in_interrupt(); ++masked) sti();
  uint16_t word;
  while (!peek_key(extended, word)) idle();
  drop_head();
  for (; masked > 0; --masked) cli();
  return word;
}

// ------------------------------------------------------------- int 9 work

void set_bit(uint32_t addr, uint8_t bit, bool on) {
  uint8_t v = peek8(addr);
  poke8(addr, on ? uint8_t(v | bit) : uint8_t(v & ~bit));
}

// 417h keeps "either Ctrl" and "either Alt" held.
void sync_either(uint8_t left_bit, uint8_t right_bit, uint8_t either_bit) {
  bool held = (peek8(kFlags2) & left_bit) || (peek8(kMode) & right_bit);
  set_bit(kFlags, either_bit, held);
}

void ctrl_break() {
  poke16(kHead, peek16(kBufStart));
  poke16(kTail, peek16(kBufStart));
  set_bit(kBreakFlag, 0x80, true);
  call_int(0x1B);
  store_key(0x0000);
  signal_break();
}

// Caps, Num and Scroll Lock toggle once per press, not on repeats.
void lock_key(uint8_t bit, bool release) {
  if (release) {
    set_bit(kFlags2, bit, false);
  } else if (!(peek8(kFlags2) & bit)) {
    set_bit(kFlags2, bit, true);
    poke8(kFlags, uint8_t(peek8(kFlags) ^ bit));
  }
}

void alt_released() {
  uint8_t code = peek8(kAltInput);
  poke8(kAltInput, 0);
  if (code) store_key(code);
}

// Shift, Ctrl, Alt, the locks and SysReq; true when the code was one of them.
bool shift_key(uint8_t scan, bool ext, bool release) {
  bool ctrl = peek8(kFlags) & 0x04;
  switch (scan) {
    case 0x2A:
    case 0x36:
      if (!ext) set_bit(kFlags, scan == 0x2A ? 0x02 : 0x01, !release);
      return true;  // E0 2A / E0 36: the keyboard's own shift games
    case 0x1D:
      set_bit(ext ? kMode : kFlags2, ext ? kModeRCtrl : 0x01, !release);
      sync_either(0x01, kModeRCtrl, 0x04);
      return true;
    case 0x38:
      set_bit(ext ? kMode : kFlags2, ext ? kModeRAlt : 0x02, !release);
      sync_either(0x02, kModeRAlt, 0x08);
      if (release) alt_released();
      return true;
    case 0x3A:
      lock_key(0x40, release);
      return true;
    case 0x45:
      lock_key(0x20, release);
      return true;
    case 0x46:
      if (ext || ctrl) return false;  // Ctrl-Break
      lock_key(0x10, release);
      return true;
    case 0x54:
      set_bit(kFlags2, 0x04, !release);
      return true;
    default:
      return false;
  }
}

uint16_t grey_word(uint8_t scan, uint8_t flags) {
  for (const GreyRow& g : kGrey)
    if (g.scan == scan) return flags & 0x08 ? g.alt : flags & 0x04 ? g.ctrl : g.normal;
  return 0;
}

uint16_t plain_word(uint8_t scan, uint8_t flags) {
  if (scan >= std::size(kKeys)) return 0;
  const KeyRow& k = kKeys[scan];
  if (flags & 0x08) return k.alt;
  if (flags & 0x04) return k.ctrl;
  bool up = flags & 0x03;
  if (k.kind == Kind::Letter) up ^= bool(flags & 0x40);
  if (k.kind == Kind::Keypad) up ^= bool(flags & 0x20);
  return up ? k.shift : k.normal;
}

// Ins toggles insert mode once per press, unless the keypad gives a digit.
void insert_key(bool ext, uint8_t flags) {
  bool digit = !ext && (bool(flags & 0x03) != bool(flags & 0x20));
  if (digit || (flags & 0x0C) || (peek8(kFlags2) & 0x80)) return;
  set_bit(kFlags2, 0x80, true);
  poke8(kFlags, uint8_t(peek8(kFlags) ^ 0x80));
}

// A make code whose character the national keyboard driver gives (see
// key_typed) stores that character with the scan code.
bool typed_key(uint8_t scan, bool ext) {
  if (ext || g_typed.empty() || g_typed.front().scan != scan) return false;
  store_key(uint16_t(scan << 8 | g_typed.front().character));
  g_typed.pop_front();
  return true;
}

void key_pressed(uint8_t scan, bool ext) {
  if (typed_key(scan, ext)) return;
  uint8_t flags = peek8(kFlags);
  if (scan == 0x46) {
    ctrl_break();
    return;
  }
  if (flags & 0x08) {
    int digit = ext ? -1 : keypad_digit(scan);
    if (digit >= 0) {
      poke8(kAltInput, uint8_t(peek8(kAltInput) * 10 + digit));
      return;
    }
    poke8(kAltInput, 0);
  }
  if (scan == 0x52) insert_key(ext, flags);
  uint16_t word = ext ? grey_word(scan, flags) : plain_word(scan, flags);
  if (word) store_key(word);
}

void scan_code(uint8_t code) {
  uint8_t mode = peek8(kMode);
  if (code == 0xE0) {
    poke8(kMode, mode | kModeE0);
    return;
  }
  poke8(kMode, uint8_t(mode & ~kModeE0));
  if (code == 0x00 || code == 0xFF) return;  // overrun
  bool ext = mode & kModeE0, release = code & 0x80;
  uint8_t scan = code & 0x7F;
  if (shift_key(scan, ext, release)) return;
  if (!release) key_pressed(scan, ext);
  else if (scan == 0x52) set_bit(kFlags2, 0x80, false);
}

void set_ax(RealRegs& r, uint16_t v) { r.eax = (r.eax & 0xFFFF0000u) | v; }

// ----------------------------------------------------------- key names

struct NamedKey {
  const char* name;
  uint8_t code;
  bool extended;
};

constexpr NamedKey kNamed[] = {
    {"Esc", 0x01, false},     {"Enter", 0x1C, false},    {"KpEnter", 0x1C, true},
    {"Space", 0x39, false},   {"Tab", 0x0F, false},      {"Backspace", 0x0E, false},
    {"Up", 0x48, true},       {"Down", 0x50, true},      {"Left", 0x4B, true},
    {"Right", 0x4D, true},    {"Home", 0x47, true},      {"End", 0x4F, true},
    {"PgUp", 0x49, true},     {"PgDn", 0x51, true},      {"Ins", 0x52, true},
    {"Del", 0x53, true},      {"KpUp", 0x48, false},     {"KpDown", 0x50, false},
    {"KpLeft", 0x4B, false},  {"KpRight", 0x4D, false},  {"KpHome", 0x47, false},
    {"KpEnd", 0x4F, false},   {"KpPgUp", 0x49, false},   {"KpPgDn", 0x51, false},
    {"KpIns", 0x52, false},   {"KpDel", 0x53, false},    {"Kp0", 0x52, false},
    {"Kp1", 0x4F, false},     {"Kp2", 0x50, false},      {"Kp3", 0x51, false},
    {"Kp4", 0x4B, false},     {"Kp5", 0x4C, false},      {"Kp6", 0x4D, false},
    {"Kp7", 0x47, false},     {"Kp8", 0x48, false},      {"Kp9", 0x49, false},
    {"KpDot", 0x53, false},   {"KpPlus", 0x4E, false},   {"KpMinus", 0x4A, false},
    {"KpStar", 0x37, false},  {"KpSlash", 0x35, true},   {"LShift", 0x2A, false},
    {"RShift", 0x36, false},  {"Shift", 0x2A, false},    {"LCtrl", 0x1D, false},
    {"RCtrl", 0x1D, true},    {"Ctrl", 0x1D, false},     {"LAlt", 0x38, false},
    {"RAlt", 0x38, true},     {"Alt", 0x38, false},      {"CapsLock", 0x3A, false},
    {"NumLock", 0x45, false}, {"ScrollLock", 0x46, false}, {"SysReq", 0x54, false},
    {"Break", 0x46, true},    {"F1", 0x3B, false},       {"F2", 0x3C, false},
    {"F3", 0x3D, false},      {"F4", 0x3E, false},       {"F5", 0x3F, false},
    {"F6", 0x40, false},      {"F7", 0x41, false},       {"F8", 0x42, false},
    {"F9", 0x43, false},      {"F10", 0x44, false},      {"F11", 0x57, false},
    {"F12", 0x58, false},
};

bool same_name(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

// A key that gives character c unshifted (letters either case), or 0.
uint8_t scan_of_char(char c) {
  c = char(std::tolower(static_cast<unsigned char>(c)));
  for (uint8_t scan = 1; scan < std::size(kKeys); ++scan) {
    const KeyRow& k = kKeys[scan];
    if (k.kind != Kind::Keypad && char(k.normal & 0xFF) == c && c > ' ') return scan;
  }
  return 0;
}

}  // namespace

bool key_by_name(const std::string& name, ScanKey& out) {
  for (const NamedKey& k : kNamed) {
    if (same_name(name, k.name)) {
      out = {k.code, k.extended};
      return true;
    }
  }
  if (name.size() == 1) {
    uint8_t scan = scan_of_char(name[0]);
    if (!scan) return false;
    out = {scan, false};
    return true;
  }
  return false;
}

void key_down(ScanKey k) {
  if (k.extended) g_controller.send(0xE0);
  g_controller.send(k.code & 0x7F);
}

void key_up(ScanKey k) {
  if (k.extended) g_controller.send(0xE0);
  g_controller.send(k.code | 0x80);
}

bool key_typed(ScanKey k, char32_t letter) {
  uint8_t character = character_of(letter);
  if (!character) return false;
  g_typed.push_back({uint8_t(k.code & 0x7F), character});
  key_down(k);
  return true;
}

bool char_typed(char32_t letter) {
  constexpr std::pair<char32_t, uint8_t> kGermanKeys[] = {
      {U'\u00FC', 0x1A}, {U'\u00DC', 0x1A}, {U'\u00F6', 0x27}, {U'\u00D6', 0x27},
      {U'\u00E4', 0x28}, {U'\u00C4', 0x28}, {U'\u00DF', 0x0C},
  };
  // The 102nd key, which the US table gives no meaning, for the rest.
  uint8_t scan = 0x56;
  for (const auto& [u, key] : kGermanKeys)
    if (u == letter) scan = key;
  if (letter < 0x7F) {
    for (uint8_t s = 1; s < std::size(kKeys); ++s) {
      const KeyRow& k = kKeys[s];
      if (k.kind != Kind::Keypad && (char32_t(k.normal & 0xFF) == letter || char32_t(k.shift & 0xFF) == letter)) {
        scan = s;
        break;
      }
    }
  }
  if (!key_typed({scan, false}, letter)) return false;
  key_up({scan, false});
  return true;
}

bool bios_key_waiting() {
  uint16_t word;
  return peek_key(true, word);
}

uint16_t bios_read_key() { return read_key(true); }

namespace detail {

void keyboard_power_on() {
  g_controller.reset();
  g_typed.clear();
  map_ports(0x60, 0x60, &g_controller);
  map_ports(0x64, 0x64, &g_controller);
  poke8(kMode, kModeEnhanced);
}

void bios_int9() {
  scan_code(inp(0x60));
  outp(0x20, 0x20);
}

int keyboard_bios(RealRegs& r) {
  uint8_t ah = uint8_t(r.eax >> 8);
  bool extended = ah >= 0x10;
  uint16_t word;
  switch (ah) {
    case 0x00:
    case 0x10:
      set_ax(r, read_key(extended));
      break;
    case 0x01:
    case 0x11:
      if (peek_key(extended, word)) {
        set_ax(r, word);
        r.flags &= uint16_t(~kZeroFlag);
      } else {
        r.flags |= kZeroFlag;
      }
      break;
    case 0x02:
      r.eax = (r.eax & 0xFFFFFF00u) | peek8(kFlags);
      break;
    case 0x12: {
      uint8_t f2 = peek8(kFlags2);
      uint8_t high = uint8_t((f2 & 0x73) | (peek8(kMode) & (kModeRCtrl | kModeRAlt)) | (f2 & 0x04) << 5);
      set_ax(r, uint16_t(high << 8 | peek8(kFlags)));
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace detail

}  // namespace host
