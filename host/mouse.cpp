// The mouse driver (int 33h) over a PS/2 mouse on IRQ 12: position in driver
// units inside the ranges, relative motion through the mickey ratio, buttons,
// and the event handler called at interrupt time with queued events; the
// user's buttons handed to it so that a quick click is not lost.
#include <algorithm>
#include <deque>

#include "host/internal.h"

namespace host {

namespace {

constexpr uint16_t kMoved = 1, kLeftDown = 2, kLeftUp = 4, kRightDown = 8, kRightUp = 16;

// The resident part of the driver sits below the program's DOS memory; the
// host answers int 33h itself, so only its first byte is ever looked at.
constexpr uint16_t kDriverSegment = 0x0900;
constexpr uint32_t kDriverPhys = uint32_t(kDriverSegment) << 4;

struct Event {
  uint16_t events, buttons;
  int16_t x, y;
};

struct Driver {
  bool loaded = false;  // int 33h answers
  bool attached = false;  // a mouse sends motion and buttons
  int x = 0, y = 0;
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  unsigned buttons = 0;
  int ratio_x = 8, ratio_y = 16;   // mickeys per 8 units
  int64_t rest_x = 0, rest_y = 0;  // motion not yet a whole unit, in mickeys x 8
  int16_t count_x = 0, count_y = 0;  // mickeys since function 0Bh
  // Presses and releases per button since functions 5 and 6 last asked,
  // with the position of the last one.
  struct Count {
    uint16_t n = 0;
    int16_t x = 0, y = 0;
  } presses[2], releases[2];
  int shown = -1;
  uint16_t mask = 0;
  MouseHandler handler = nullptr;
};

Driver g_drv;
std::deque<Event> g_events;
// Motion of the device not yet a whole mickey.
double g_rest_x = 0, g_rest_y = 0;
constexpr size_t kEventsMax = 256;

// The user's buttons on their way to the driver (window, input script). A
// program that reads the buttons once a frame misses a click shorter than
// that, as a tool gives it or a window passes it on from one batch of its
// events: each change of a button waits until the program has read the one
// before, and a press stays down for at least the shortest click a hand
// makes (for a loop that reads more than once a pass).
struct Hand {
  unsigned given = 0;           // the buttons handed to the driver
  unsigned unread = 0;          // buttons whose last change the program has not read
  uint64_t pressed_at[2] = {};  // clock time of each button's last press
  std::deque<unsigned> later;   // states not yet handed on, oldest first
};

Hand g_hand;
constexpr uint64_t kShortestClickUs = 50000;
constexpr size_t kLaterMax = 16;

uint16_t lo16(uint32_t reg) { return uint16_t(reg); }
int16_t signed16(uint32_t reg) { return int16_t(uint16_t(reg)); }
void set16(uint32_t& reg, uint16_t v) { reg = (reg & 0xFFFF0000u) | v; }

// Function 0: what the driver has after a reset, the buttons excepted.
void reset_driver() {
  unsigned buttons = g_drv.buttons;
  bool loaded = g_drv.loaded, attached = g_drv.attached;
  g_drv = Driver{};
  g_drv.loaded = loaded;
  g_drv.attached = attached;
  g_drv.buttons = buttons;
  g_drv.max_x = 639;
  g_drv.max_y = 199;
  g_drv.x = 320;
  g_drv.y = 100;
  g_events.clear();
}

// A move-only event replaces a move-only one still waiting; nothing is lost
// but intermediate positions.
void post(uint16_t events) {
  Event e{events, uint16_t(g_drv.buttons), int16_t(g_drv.x), int16_t(g_drv.y)};
  if (events == kMoved && !g_events.empty() && g_events.back().events == kMoved) g_events.back() = e;
  else if (g_events.size() < kEventsMax) g_events.push_back(e);
  raise_irq(12);
}

void place(int64_t x, int64_t y) {
  int nx = int(std::clamp<int64_t>(x, g_drv.min_x, g_drv.max_x));
  int ny = int(std::clamp<int64_t>(y, g_drv.min_y, g_drv.max_y));
  if (nx == g_drv.x && ny == g_drv.y) return;
  g_drv.x = nx;
  g_drv.y = ny;
  post(kMoved);
}

void set_range(int& lo, int& hi, int& pos, uint32_t a, uint32_t b) {
  lo = std::min(signed16(a), signed16(b));
  hi = std::max(signed16(a), signed16(b));
  pos = std::clamp(pos, lo, hi);
}

bool may_hand_on(unsigned buttons) {
  const unsigned changed = g_hand.given ^ buttons;
  for (int b = 0; b < 2; ++b) {
    if (!(changed >> b & 1)) continue;
    const bool release = !(buttons >> b & 1);
    if ((g_hand.unread >> b & 1) || (release && now_us() - g_hand.pressed_at[b] < kShortestClickUs)) return false;
  }
  return true;
}

void hand_on(unsigned buttons) {
  const unsigned changed = g_hand.given ^ buttons;
  for (int b = 0; b < 2; ++b)
    if ((changed & buttons) >> b & 1) g_hand.pressed_at[b] = now_us();
  g_hand.unread |= changed;
  g_hand.given = buttons;
  mouse_buttons(buttons);
}

// The states whose turn has come, as the program begins to read.
void hand_on_waiting() {
  while (!g_hand.later.empty() && may_hand_on(g_hand.later.front())) {
    hand_on(g_hand.later.front());
    g_hand.later.pop_front();
  }
}

void install_vector(int fault) {
  constexpr uint8_t kStub[] = {0xEB, 0x00, 0xCF};  // jmp short $+2; iret
  constexpr uint8_t kIret[] = {0xCF};
  const uint8_t* code = fault == 2 ? kIret : kStub;
  size_t size = fault == 2 ? sizeof kIret : sizeof kStub;
  for (size_t i = 0; i < size; ++i) poke8(kDriverPhys + uint32_t(i), code[i]);
  set_rm_vector(0x33, fault == 1 ? 0 : uint32_t(kDriverSegment) << 16);
}

}  // namespace

void mouse_set_handler(uint16_t mask, MouseHandler handler) {
  g_drv.mask = handler ? mask : 0;
  g_drv.handler = mask ? handler : nullptr;
}

void mouse_move_by(int dx_mickeys, int dy_mickeys) {
  if (!g_drv.attached) return;
  g_drv.count_x = int16_t(uint16_t(uint32_t(g_drv.count_x) + uint32_t(dx_mickeys)));
  g_drv.count_y = int16_t(uint16_t(uint32_t(g_drv.count_y) + uint32_t(dy_mickeys)));
  g_drv.rest_x += int64_t(dx_mickeys) * 8;
  g_drv.rest_y += int64_t(dy_mickeys) * 8;
  int64_t ux = g_drv.rest_x / g_drv.ratio_x, uy = g_drv.rest_y / g_drv.ratio_y;
  g_drv.rest_x -= ux * g_drv.ratio_x;
  g_drv.rest_y -= uy * g_drv.ratio_y;
  place(g_drv.x + ux, g_drv.y + uy);
}

void mouse_move_to(int x_units, int y_units) {
  if (g_drv.attached) place(x_units, y_units);
}

void mouse_buttons(unsigned buttons) {
  if (!g_drv.attached) return;
  buttons &= 3;
  unsigned changed = buttons ^ g_drv.buttons;
  uint16_t events = 0;
  if (changed & 1) events |= buttons & 1 ? kLeftDown : kLeftUp;
  if (changed & 2) events |= buttons & 2 ? kRightDown : kRightUp;
  for (int b = 0; b < 2; ++b) {
    if (!(changed >> b & 1)) continue;
    Driver::Count& c = (buttons >> b & 1) ? g_drv.presses[b] : g_drv.releases[b];
    c = {uint16_t(c.n + 1), int16_t(g_drv.x), int16_t(g_drv.y)};
  }
  g_drv.buttons = buttons;
  if (events) post(events);
}

namespace detail {

void mouse_power_on() {
  int fault = faults().mouse;
  g_drv = Driver{};
  g_rest_x = g_rest_y = 0;
  g_hand = Hand{};
  g_drv.loaded = fault == 0 || fault == 3;
  g_drv.attached = fault == 0;
  reset_driver();
  install_vector(fault);
}

int mouse_driver(RealRegs& r) {
  if (!g_drv.loaded) return 0;  // the vector leads nowhere: registers stay
  switch (lo16(r.eax)) {
    case 0x00:
      if (!g_drv.attached) {
        set16(r.eax, 0);
        break;
      }
      reset_driver();
      set16(r.eax, 0xFFFF);
      set16(r.ebx, 2);
      break;
    case 0x01:
      if (g_drv.shown < 0) ++g_drv.shown;
      break;
    case 0x02:
      --g_drv.shown;
      break;
    case 0x03:
      hand_on_waiting();
      set16(r.ebx, uint16_t(g_drv.buttons));
      set16(r.ecx, uint16_t(g_drv.x));
      set16(r.edx, uint16_t(g_drv.y));
      g_hand.unread = 0;
      break;
    case 0x04:
      g_drv.x = std::clamp<int>(signed16(r.ecx), g_drv.min_x, g_drv.max_x);
      g_drv.y = std::clamp<int>(signed16(r.edx), g_drv.min_y, g_drv.max_y);
      break;
    case 0x05:
    case 0x06: {
      hand_on_waiting();
      uint16_t b = lo16(r.ebx);
      bool press = lo16(r.eax) == 0x05;
      set16(r.eax, uint16_t(g_drv.buttons));
      g_hand.unread = 0;
      if (b > 1) break;
      Driver::Count& c = press ? g_drv.presses[b] : g_drv.releases[b];
      set16(r.ebx, c.n);
      set16(r.ecx, uint16_t(c.x));
      set16(r.edx, uint16_t(c.y));
      c.n = 0;
      break;
    }
    case 0x07:
      set_range(g_drv.min_x, g_drv.max_x, g_drv.x, r.ecx, r.edx);
      break;
    case 0x08:
      set_range(g_drv.min_y, g_drv.max_y, g_drv.y, r.ecx, r.edx);
      break;
    case 0x0B:
      set16(r.ecx, uint16_t(g_drv.count_x));
      set16(r.edx, uint16_t(g_drv.count_y));
      g_drv.count_x = g_drv.count_y = 0;
      break;
    case 0x0C:
      // A real-mode handler cannot be called from here; mask 0 still
      // switches events off. Handlers come through mouse_set_handler.
      if (lo16(r.ecx) == 0) mouse_set_handler(0, nullptr);
      break;
    case 0x0F:
      if (signed16(r.ecx) > 0) g_drv.ratio_x = signed16(r.ecx);
      if (signed16(r.edx) > 0) g_drv.ratio_y = signed16(r.edx);
      break;
    case 0x24:
      set16(r.ebx, 0x0805);  // version 8.05
      set16(r.ecx, 0x0400);  // PS/2 mouse, interrupt 0 for PS/2
      break;
    default:
      break;
  }
  return 0;
}

// A program may spread its horizontal range over a picture wider than the
// screen that it scrolls, never over a taller one: a pixel across is never
// taken for more units than a pixel down.
void mouse_mickeys_per_pixel(int width, int height, double& x, double& y) {
  // Departs: the device's mickeys per pixel follow the ranges, so equal mouse multipliers do not slow the pointer, as a window has no mouse resolution of its own.
  double down = double(g_drv.max_y - g_drv.min_y + 1) / std::max(height, 1);
  double across = std::min(double(g_drv.max_x - g_drv.min_x + 1) / std::max(width, 1), down);
  x = across * g_drv.ratio_x / 8;
  y = down * g_drv.ratio_y / 8;
}

// The ranges spread over the whole screen, whatever the mouse multipliers
// make of a pixel across and down; the last unit of the pixel, which a
// program that divides by the range's last unit rather than its count
// (0..2560 read as x * 639 / 2559) takes for the same pixel.
void mouse_point_at(int column, int row, int width, int height) {
  const auto last_unit = [](int pixel, int lo, int hi, int size) {
    const int64_t units = int64_t(hi) - lo + 1, n = std::max(size, 1);
    return int(lo + ((int64_t(pixel) + 1) * units + n - 1) / n - 1);
  };
  mouse_move_to(last_unit(column, g_drv.min_x, g_drv.max_x, width), last_unit(row, g_drv.min_y, g_drv.max_y, height));
}

void mouse_motion(double dx, double dy, int width, int height) {
  double mx, my;
  mouse_mickeys_per_pixel(width, height, mx, my);
  g_rest_x += dx * mx;
  g_rest_y += dy * my;
  int mickeys_x = int(g_rest_x), mickeys_y = int(g_rest_y);
  g_rest_x -= mickeys_x;
  g_rest_y -= mickeys_y;
  if (mickeys_x || mickeys_y) mouse_move_by(mickeys_x, mickeys_y);
}

void mouse_hand(unsigned buttons) {
  // Departs: a change waits until the program has read the one before and a press lasts 50 ms, so a read may lag the buttons now down, as a click shorter than a poll was lost.
  buttons &= 3;
  if (g_hand.later.empty() && may_hand_on(buttons)) hand_on(buttons);
  else if (g_hand.later.size() < kLaterMax) g_hand.later.push_back(buttons);
  else g_hand.later.back() = buttons;
}

void mouse_poll_starts() { hand_on_waiting(); }

void mouse_poll_returns() {
  unsigned waiting = 0;
  for (const Event& e : g_events)
    waiting |= (e.events & (kLeftDown | kLeftUp) ? 1u : 0u) | (e.events & (kRightDown | kRightUp) ? 2u : 0u);
  g_hand.unread &= waiting;
}

void mouse_deliver() {
  while (!g_events.empty()) {
    Event e = g_events.front();
    g_events.pop_front();
    uint16_t events = e.events & g_drv.mask;
    if (events && g_drv.handler) g_drv.handler(events, e.buttons, e.x, e.y);
  }
  outp(0xA0, 0x20);
  outp(0x20, 0x20);
}

}  // namespace detail

}  // namespace host
