// The input script of headless runs: a text of timed keyboard, mouse,
// snapshot, sound file, heap figure, break and window-close events, turned into steps
// at absolute clock times and fed at host calls once the clock reaches them.
//
// Time runs from the moment the script is loaded; "wait" moves it on. A
// "key" holds its keys 50 ms, a "click" its button 100 ms, and the next line
// starts at the release. "type" presses and releases each character with
// 50 ms between every two events.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/video.h"

namespace host {

namespace {

constexpr uint64_t kMs = 1000;
constexpr uint64_t kKeyHold = 50 * kMs, kClickHold = 100 * kMs;

enum class Op { Move, MoveBy, Point, ButtonDown, ButtonUp, KeyDown, KeyUp, Shot, Sound, Heap, Break, Close };

struct Step {
  uint64_t at = 0;
  Op op = Op::Break;
  int x = 0, y = 0;       // Move: driver units; Point: pixels of the picture
  double dx = 0, dy = 0;  // MoveBy: pixels of the picture
  unsigned button = 0;    // ButtonDown/Up: bit 0 left, bit 1 right
  ScanKey key;            // KeyDown/Up
  std::string file;       // Shot, Sound
};

std::vector<Step> g_steps;
size_t g_next = 0;
unsigned g_buttons = 0;  // what the script holds down

// One script being read: the time of the next step and the mouse scale.
struct Reader {
  uint64_t at = 0;
  int scale = 4;
  std::vector<Step> steps;
  std::string error;

  bool fail(const std::string& why) {
    error = why;
    return false;
  }
  void add(Op op, uint64_t when, Step s = {}) {
    s.op = op;
    s.at = when;
    steps.push_back(s);
  }
  void keys(Op op, uint64_t when, const std::vector<ScanKey>& ks) {
    for (const ScanKey& k : ks) {
      Step s;
      s.key = k;
      add(op, when, s);
    }
  }
  void tap(const std::vector<ScanKey>& down) {
    keys(Op::KeyDown, at, down);
    keys(Op::KeyUp, at + kKeyHold, {down.rbegin(), down.rend()});
  }
};

bool number(const std::string& text, uint64_t max, uint64_t& out) {
  if (text.empty() || text.size() > 10) return false;
  out = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + uint64_t(c - '0');
  }
  return out <= max;
}

// A signed decimal of at most four places ("-1.25"), whole part at most max.
bool signed_decimal(const std::string& text, int max, double& out) {
  const bool minus = !text.empty() && text[0] == '-';
  const std::string digits = minus ? text.substr(1) : text;
  const size_t point = digits.find('.');
  const std::string places = point == std::string::npos ? "" : digits.substr(point + 1);
  uint64_t whole = 0, part = 0;
  if (!number(digits.substr(0, point), uint64_t(max), whole)) return false;
  if (point != std::string::npos && (places.size() > 4 || !number(places, 9999, part))) return false;
  out = double(whole) + double(part) / std::pow(10.0, double(places.size()));
  if (minus) out = -out;
  return true;
}

bool button(const std::string& word, unsigned& out) {
  if (word == "left") out = 1;
  else if (word == "right") out = 2;
  else return false;
  return true;
}

// "Alt+X", "Shift+a", "Ctrl+Break", or one key: pressed in this order.
bool combination(const std::string& text, std::vector<ScanKey>& out, std::string& error) {
  out.clear();
  size_t from = 0;
  while (true) {
    size_t plus = text.find('+', from);
    std::string name = text.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
    ScanKey k;
    if (!key_by_name(name, k)) {
      error = "unknown key '" + name + "'";
      return false;
    }
    out.push_back(k);
    if (plus == std::string::npos) return true;
    from = plus + 1;
  }
}

// The keys that type character c on a US keyboard: the key, with Shift first
// when it needs it.
bool typed(char c, std::vector<ScanKey>& out) {
  static const std::string kShifted = "!@#$%^&*()_+{}:\"|<>?~";
  static const std::string kBase = "1234567890-=[];'\\,./`";
  out.clear();
  ScanKey k;
  std::string name(1, c);
  bool shift = std::isupper(static_cast<unsigned char>(c));
  if (size_t i = kShifted.find(c); i != std::string::npos) {
    name = std::string(1, kBase[i]);
    shift = true;
  }
  if (c == ' ') name = "Space";
  if (!key_by_name(name, k)) return false;
  if (shift) out.push_back({0x2A, false});
  out.push_back(k);
  return true;
}

bool command(Reader& r, const std::string& verb, const std::string& rest) {
  std::istringstream in(rest);
  std::vector<std::string> args;
  for (std::string w; in >> w;) args.push_back(w);
  auto arity = [&](size_t n) { return args.size() == n || r.fail(verb + " takes " + std::to_string(n) + " argument(s)"); };
  uint64_t a = 0, b = 0;
  unsigned bit = 0;
  std::vector<ScanKey> ks;
  std::string error;
  if (verb == "wait") {
    if (!arity(1)) return false;
    if (!number(args[0], 1000000000, a)) return r.fail("bad time '" + args[0] + "'");
    r.at += a * kMs;
  } else if (verb == "move") {
    if (!arity(2)) return false;
    if (!number(args[0], 32767, a) || !number(args[1], 32767, b)) return r.fail("bad position");
    Step s;
    s.x = int(a) * r.scale;
    s.y = int(b) * r.scale;
    r.add(Op::Move, r.at, s);
  } else if (verb == "point") {
    if (!arity(2)) return false;
    if (!number(args[0], 32767, a) || !number(args[1], 32767, b)) return r.fail("bad position");
    Step s;
    s.x = int(a);
    s.y = int(b);
    r.add(Op::Point, r.at, s);
  } else if (verb == "moveby") {
    if (!arity(2)) return false;
    Step s;
    if (!signed_decimal(args[0], 32767, s.dx) || !signed_decimal(args[1], 32767, s.dy)) return r.fail("bad motion");
    r.add(Op::MoveBy, r.at, s);
  } else if (verb == "scale") {
    if (!arity(1)) return false;
    if (!number(args[0], 16, a) || a == 0) return r.fail("scale must be 1 to 16");
    r.scale = int(a);
  } else if (verb == "down" || verb == "up" || verb == "click") {
    if (!arity(1)) return false;
    if (!button(args[0], bit)) return r.fail("no button '" + args[0] + "'");
    Step s;
    s.button = bit;
    if (verb != "up") r.add(Op::ButtonDown, r.at, s);
    if (verb == "click") r.at += kClickHold;
    if (verb != "down") r.add(Op::ButtonUp, r.at, s);
  } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
    if (!arity(1)) return false;
    if (!combination(args[0], ks, error)) return r.fail(error);
    if (verb == "key") {
      r.tap(ks);
      r.at += kKeyHold;
    } else if (verb == "keydown") {
      r.keys(Op::KeyDown, r.at, ks);
    } else {
      r.keys(Op::KeyUp, r.at, {ks.rbegin(), ks.rend()});
    }
  } else if (verb == "type") {
    if (rest.empty()) return r.fail("type needs a text");
    for (size_t i = 0; i < rest.size(); ++i) {
      if (!typed(rest[i], ks)) return r.fail(std::string("cannot type '") + rest[i] + "'");
      if (i) r.at += kKeyHold;
      r.tap(ks);
      r.at += kKeyHold;
    }
  } else if (verb == "shot" || verb == "sound" || verb == "heap") {
    if (rest.empty()) return r.fail(verb + " needs a file name");
    Step s;
    s.file = rest;
    r.add(verb == "shot" ? Op::Shot : verb == "sound" ? Op::Sound : Op::Heap, r.at, s);
  } else if (verb == "break" || verb == "close") {
    if (!arity(0)) return false;
    r.add(verb == "break" ? Op::Break : Op::Close, r.at);
  } else {
    return r.fail("unknown command '" + verb + "'");
  }
  return true;
}

std::string trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A line without its line end and leading blanks; "type" keeps the rest as
// it stands, the others ignore surrounding blanks.
bool line(Reader& r, std::string text) {
  while (!text.empty() && text.back() == '\r') text.pop_back();
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos || text[start] == '#') return true;
  size_t end = text.find_first_of(" \t", start);
  std::string verb = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
  return command(r, verb, verb == "type" ? rest : trimmed(rest));
}

// Relative motion as the window passes it on, over the picture shown.
void move_by_pixels(double dx, double dy) {
  const detail::VideoMode* m = detail::vga().mode;
  detail::mouse_motion(dx, dy, m ? m->width : 640, m ? m->height : 480);
}

// The window's pointer over a pixel of the picture shown, the mouse not
// captured.
void point_at_pixel(int x, int y) {
  const detail::VideoMode* m = detail::vga().mode;
  detail::point_at_shown(x, y, m ? m->width : 640, m ? m->height : 480);
}

void run(const Step& s) {
  switch (s.op) {
    case Op::Move: mouse_move_to(s.x, s.y); break;
    case Op::MoveBy: move_by_pixels(s.dx, s.dy); break;
    case Op::Point: point_at_pixel(s.x, s.y); break;
    case Op::ButtonDown: detail::mouse_hand(g_buttons |= s.button); break;
    case Op::ButtonUp: detail::mouse_hand(g_buttons &= ~s.button); break;
    case Op::KeyDown: key_down(s.key); break;
    case Op::KeyUp: key_up(s.key); break;
    case Op::Shot:
      if (!write_snapshot(s.file)) std::fprintf(stderr, "host: cannot write snapshot %s\n", s.file.c_str());
      break;
    case Op::Sound:
      if (!write_captured_wav(s.file)) std::fprintf(stderr, "host: cannot write sound %s\n", s.file.c_str());
      break;
    case Op::Heap:
      if (!(std::ofstream(s.file, std::ios::app) << heap_in_use() << '\n'))
        std::fprintf(stderr, "host: cannot write heap figure %s\n", s.file.c_str());
      break;
    case Op::Break: signal_break(); break;
    case Op::Close: signal_close(); break;
  }
}

}  // namespace

bool load_script(const std::string& text, std::string& error) {
  Reader r;
  r.at = now_us();
  std::istringstream in(text);
  int line_no = 0;
  for (std::string l; std::getline(in, l);) {
    ++line_no;
    if (!line(r, l)) {
      error = "line " + std::to_string(line_no) + ": " + r.error;
      return false;
    }
  }
  g_steps = std::move(r.steps);
  g_next = 0;
  return true;
}

bool script_done() { return g_next >= g_steps.size(); }

bool input_ended() { return backend() == Backend::Headless && script_done(); }

namespace detail {

void script_power_on() {
  g_steps.clear();
  g_next = 0;
  g_buttons = 0;
}

void script_feed(uint64_t now) {
  while (g_next < g_steps.size() && g_steps[g_next].at <= now) run(g_steps[g_next++]);
}

uint64_t script_next_us() { return g_next < g_steps.size() ? g_steps[g_next].at : UINT64_MAX; }

bool script_over() { return !g_steps.empty() && script_done(); }

bool script_keeps_sound() {
  return std::any_of(g_steps.begin(), g_steps.end(), [](const Step& s) { return s.op == Op::Sound; });
}

}  // namespace detail

}  // namespace host
