// The window backend (SDL2, the only unit that includes it): shows the
// presented frame scaled by a whole factor, sending the display only what
// changed, Alt+Enter for full screen; turns
// keys into PC scan codes, typed text into the characters of the user's
// layout and mouse motion into mickeys; captures the mouse
// while playing and the window has the keyboard (Ctrl+F10 releases it, a
// click that the program never sees captures it again, and so does the
// keyboard coming back), the program's pointer under the desktop's while it
// cannot; Ctrl+Break and Ctrl+C are Ctrl-Break, closing the window a
// Ctrl-Break told apart as such, its display gone (x11_loss.h) an end from
// outside; an audio device that takes from the sound queue (audio_ring.cpp),
// started once its margin is in.
#include <SDL.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sdl/pulse.h"
#include "host/sdl/x11_loss.h"
#include "host/video.h"

namespace host::detail {

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr uint64_t kQuietPumpUs = 50000;

struct KeyMap {
  SDL_Scancode sdl;
  uint8_t code;
  bool extended;
};

constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false},     {SDL_SCANCODE_1, 0x02, false},
    {SDL_SCANCODE_2, 0x03, false},          {SDL_SCANCODE_3, 0x04, false},
    {SDL_SCANCODE_4, 0x05, false},          {SDL_SCANCODE_5, 0x06, false},
    {SDL_SCANCODE_6, 0x07, false},          {SDL_SCANCODE_7, 0x08, false},
    {SDL_SCANCODE_8, 0x09, false},          {SDL_SCANCODE_9, 0x0A, false},
    {SDL_SCANCODE_0, 0x0B, false},          {SDL_SCANCODE_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0x0D, false},     {SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x0F, false},        {SDL_SCANCODE_Q, 0x10, false},
    {SDL_SCANCODE_W, 0x11, false},          {SDL_SCANCODE_E, 0x12, false},
    {SDL_SCANCODE_R, 0x13, false},          {SDL_SCANCODE_T, 0x14, false},
    {SDL_SCANCODE_Y, 0x15, false},          {SDL_SCANCODE_U, 0x16, false},
    {SDL_SCANCODE_I, 0x17, false},          {SDL_SCANCODE_O, 0x18, false},
    {SDL_SCANCODE_P, 0x19, false},          {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false}, {SDL_SCANCODE_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, 0x1D, false},      {SDL_SCANCODE_A, 0x1E, false},
    {SDL_SCANCODE_S, 0x1F, false},          {SDL_SCANCODE_D, 0x20, false},
    {SDL_SCANCODE_F, 0x21, false},          {SDL_SCANCODE_G, 0x22, false},
    {SDL_SCANCODE_H, 0x23, false},          {SDL_SCANCODE_J, 0x24, false},
    {SDL_SCANCODE_K, 0x25, false},          {SDL_SCANCODE_L, 0x26, false},
    {SDL_SCANCODE_SEMICOLON, 0x27, false},  {SDL_SCANCODE_APOSTROPHE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0x29, false},      {SDL_SCANCODE_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false},  {SDL_SCANCODE_NONUSHASH, 0x2B, false},
    {SDL_SCANCODE_Z, 0x2C, false},          {SDL_SCANCODE_X, 0x2D, false},
    {SDL_SCANCODE_C, 0x2E, false},          {SDL_SCANCODE_V, 0x2F, false},
    {SDL_SCANCODE_B, 0x30, false},          {SDL_SCANCODE_N, 0x31, false},
    {SDL_SCANCODE_M, 0x32, false},          {SDL_SCANCODE_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0x34, false},     {SDL_SCANCODE_SLASH, 0x35, false},
    {SDL_SCANCODE_RSHIFT, 0x36, false},     {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, 0x38, false},       {SDL_SCANCODE_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false},   {SDL_SCANCODE_F1, 0x3B, false},
    {SDL_SCANCODE_F2, 0x3C, false},         {SDL_SCANCODE_F3, 0x3D, false},
    {SDL_SCANCODE_F4, 0x3E, false},         {SDL_SCANCODE_F5, 0x3F, false},
    {SDL_SCANCODE_F6, 0x40, false},         {SDL_SCANCODE_F7, 0x41, false},
    {SDL_SCANCODE_F8, 0x42, false},         {SDL_SCANCODE_F9, 0x43, false},
    {SDL_SCANCODE_F10, 0x44, false},        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false}, {SDL_SCANCODE_KP_7, 0x47, false},
    {SDL_SCANCODE_KP_8, 0x48, false},       {SDL_SCANCODE_KP_9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false},   {SDL_SCANCODE_KP_4, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x4C, false},       {SDL_SCANCODE_KP_6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},    {SDL_SCANCODE_KP_1, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0x50, false},       {SDL_SCANCODE_KP_3, 0x51, false},
    {SDL_SCANCODE_KP_0, 0x52, false},       {SDL_SCANCODE_KP_PERIOD, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false}, {SDL_SCANCODE_F11, 0x57, false},
    {SDL_SCANCODE_F12, 0x58, false},        {SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {SDL_SCANCODE_RCTRL, 0x1D, true},       {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true}, {SDL_SCANCODE_RALT, 0x38, true},
    {SDL_SCANCODE_HOME, 0x47, true},        {SDL_SCANCODE_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, 0x49, true},      {SDL_SCANCODE_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, 0x4D, true},       {SDL_SCANCODE_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, 0x50, true},        {SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {SDL_SCANCODE_INSERT, 0x52, true},      {SDL_SCANCODE_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, 0x5B, true},        {SDL_SCANCODE_RGUI, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, true},
};

// A set of the 256 colours, a bit each.
using Colours = std::array<uint64_t, 4>;

// The colours a line of the picture kept shows, once looked for.
struct LineColours {
  Colours colours{};
  bool known = false;
};

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Surface* scaled = nullptr;  // the frame at the picture's scale, before it goes into the window
  int scale = 1;                  // of the window out of full screen
  int picture_scale = 1;          // of the picture in the window now
  std::string shown_title;
  Frame frame, shown;  // presented now; shown in the window
  std::vector<uint8_t> card_shown;  // see changed_lines
  std::vector<LineColours> line_colours;  // of each kept line
  uint32_t looked_start = 0;              // the display start at the last look
  uint64_t pumped_us = 0;                 // SDL's last pump (steady clock)
  bool redraw = true;  // the window needs the frame again (exposed, resized)
  uint64_t frame_looked = UINT64_MAX;  // the card's frame (display_frame) whose picture the window took
  bool wants_mouse = false;  // the player's: from the start and each click, until Ctrl+F10
  bool captured = false;     // the desktop pointer hidden and held in the window
  unsigned buttons = 0;
  unsigned swallowed_buttons = 0;             // releases the program never sees
  std::vector<SDL_Scancode> lettered;         // keys whose letter comes as text
  SDL_Scancode letter_key = SDL_SCANCODE_UNKNOWN;  // the last, still without its text
  std::vector<SDL_Scancode> held, swallowed;  // keys down; keys taken by the window
  std::string last_words;                     // the box over the picture, while held
  bool answered = false;                      // a key or a click since the box came
  SDL_AudioDeviceID audio = 0;
  bool pulse = false;  // the sound goes to a PulseAudio server instead
  int audio_rate = 0, audio_channels = 0;
  bool audio_playing = false;
};

WindowState sdl;  // the window, its picture, input and sound

bool scan_key(SDL_Scancode sc, ScanKey& out) {
  for (const KeyMap& k : kKeys) {
    if (k.sdl == sc) {
      out = {k.code, k.extended};
      return true;
    }
  }
  return false;
}

bool take(std::vector<SDL_Scancode>& keys, SDL_Scancode sc) {
  auto it = std::find(keys.begin(), keys.end(), sc);
  if (it == keys.end()) return false;
  keys.erase(it);
  return true;
}

int choose_scale() {
  if (settings().scale > 0) return settings().scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kWidth, usable.h / kHeight));
}

bool has_keyboard() { return (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool relative_mode_granted() { return !faults().no_relative_mouse && SDL_SetRelativeMouseMode(SDL_TRUE) == 0; }

// The mouse counts as captured, its motion relative, only where SDL hides
// the desktop pointer and holds it in the window: relative mode granted and
// the keyboard here. Without the keyboard SDL holds nothing, and on an X
// server without a window manager the desktop pointer roamed the screen
// while its motion still moved the program's, the two apart. Elsewhere the
// program's pointer follows the desktop's (follow), hidden under it, unless
// the player released the mouse.
void update_capture() {
  // Departs: captured only while the window has the keyboard, and again when it comes back without a click, as SDL holds no pointer for a window without it.
  const bool on = sdl.wants_mouse && has_keyboard() && relative_mode_granted();
  if (!on) SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_ShowCursor(sdl.wants_mouse ? SDL_DISABLE : SDL_ENABLE);
  sdl.captured = on;
  if (!on && sdl.buttons) {
    sdl.buttons = 0;
    mouse_hand(0);
  }
}

void capture(bool on) {
  sdl.wants_mouse = on;
  update_capture();
}

// A click in the window takes the mouse, and the keyboard with it, which
// an X server without a window manager does not give for a click.
void take_mouse() {
  if (!has_keyboard()) SDL_SetWindowInputFocus(sdl.window);
  capture(true);
}

void release_keys() {
  for (SDL_Scancode sc : sdl.held) {
    ScanKey k;
    if (scan_key(sc, k)) key_up(k);
  }
  sdl.held.clear();
}

// Keys the window takes for itself: their press and release never reach
// the program.
bool window_key(SDL_Scancode sc, SDL_Keymod mod) {
  if (sc == SDL_SCANCODE_RETURN && (mod & KMOD_ALT)) {
    bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Without a window manager SDL keeps the full screen's size, and the
    // picture would be centred in rows the window no longer has.
    if (full) SDL_SetWindowSize(sdl.window, kWidth * sdl.scale, kHeight * sdl.scale);
    sdl.redraw = true;
  } else if (sc == SDL_SCANCODE_F10 && (mod & KMOD_CTRL)) {
    capture(false);
  } else if ((sc == SDL_SCANCODE_PAUSE || sc == SDL_SCANCODE_C) && (mod & KMOD_CTRL)) {
    signal_break();
  } else {
    return false;
  }
  sdl.swallowed.push_back(sc);
  return true;
}

// A key that types a character in the user's layout (z on the German key
// where the US one has y, ü): the text event that follows gives the
// character, shifted or not, and the program gets that one.
bool letter_key_down(const SDL_KeyboardEvent& e) {
  SDL_Keycode sym = e.keysym.sym;
  bool typing = (sym > ' ' && sym < 0x7F) || (sym >= 0xA0 && sym <= 0xFF);
  if (!typing || (e.keysym.mod & (KMOD_CTRL | KMOD_ALT))) return false;
  if (!e.repeat) sdl.lettered.push_back(e.keysym.scancode);
  sdl.letter_key = e.keysym.scancode;
  return true;
}

// Its release; a key that gave no text goes to the program as a plain key.
bool letter_key_up(SDL_Scancode sc, const ScanKey& k) {
  if (!take(sdl.lettered, sc)) return false;
  if (sdl.letter_key == sc) {
    sdl.letter_key = SDL_SCANCODE_UNKNOWN;
    key_down(k);
  }
  key_up(k);
  return true;
}

// The next character of UTF-8 text, or U+FFFD for one beyond Latin-1 or
// broken; t moves past it.
char32_t next_char(const unsigned char*& t) {
  unsigned char c = *t++;
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0 && (*t & 0xC0) == 0x80) return char32_t((c & 0x1F) << 6 | (*t++ & 0x3F));
  while ((*t & 0xC0) == 0x80) ++t;
  return U'\uFFFD';
}

// Ctrl or the left Alt held: a command key, whose text (some desktops send
// the letter of Alt+X) is no typing. Ctrl with the right Alt is AltGr.
bool command_held() {
  const auto held = [](SDL_Scancode sc) { return std::find(sdl.held.begin(), sdl.held.end(), sc) != sdl.held.end(); };
  const bool ctrl = held(SDL_SCANCODE_LCTRL) || held(SDL_SCANCODE_RCTRL);
  return held(SDL_SCANCODE_LALT) || (ctrl && !held(SDL_SCANCODE_RALT));
}

// The first character goes with the key that typed it; the others, and
// text no key announced (an input method, a key the PC lacks), come on
// keys of their own.
void on_text(const SDL_TextInputEvent& e) {
  if (command_held()) return;
  const auto* t = reinterpret_cast<const unsigned char*>(e.text);
  while (*t) {
    char32_t c = next_char(t);
    ScanKey k;
    if (sdl.letter_key != SDL_SCANCODE_UNKNOWN && scan_key(sdl.letter_key, k)) key_typed(k, c);
    else char_typed(c);
    sdl.letter_key = SDL_SCANCODE_UNKNOWN;
  }
}

void on_key(const SDL_KeyboardEvent& e) {
  SDL_Scancode sc = e.keysym.scancode;
  bool down = e.type == SDL_KEYDOWN;
  bool taken = std::find(sdl.swallowed.begin(), sdl.swallowed.end(), sc) != sdl.swallowed.end();
  if (taken) {
    if (!down) take(sdl.swallowed, sc);
    return;
  }
  if (down && !e.repeat && window_key(sc, SDL_Keymod(e.keysym.mod))) return;
  ScanKey k;
  if (!scan_key(sc, k)) return;
  if (down ? letter_key_down(e) : letter_key_up(sc, k)) return;
  if (down) {
    if (!e.repeat) sdl.held.push_back(sc);
    key_down(k);
  } else {
    take(sdl.held, sc);
    key_up(k);
  }
}

// The program's pointer to the pixel under the desktop's at x, y of the
// window, in the picture centred at its scale.
void follow(uint32_t window_id, int x, int y) {
  const int w = sdl.frame.width, h = sdl.frame.height, s = sdl.picture_scale;
  if (window_id != SDL_GetWindowID(sdl.window) || w <= 0 || h <= 0) return;
  int window_w = 0, window_h = 0;
  SDL_GetWindowSize(sdl.window, &window_w, &window_h);
  const int column = std::clamp((x - (window_w - w * s) / 2) / s, 0, w - 1);
  const int row = std::clamp((y - (window_h - h * s) / 2) / s, 0, h - 1);
  point_at_shown(column, row, w, h);
}

// Captured, the motion comes in window pixels, of which the picture's scale
// make one of the frame: the pointer follows the desktop's one to one.
void on_motion(const SDL_MouseMotionEvent& e) {
  if (sdl.captured) {
    const double scale = sdl.picture_scale;
    mouse_motion(e.xrel / scale, e.yrel / scale, sdl.frame.width, sdl.frame.height);
  } else if (sdl.wants_mouse) {
    // Departs: uncaptured, the pointer is placed under the desktop's rather than moved by mickeys, as the desktop's is then the one the player moves.
    follow(e.windowID, e.x, e.y);
  }
}

unsigned button_bit(uint8_t sdl_button) {
  return sdl_button == SDL_BUTTON_LEFT ? 1u : sdl_button == SDL_BUTTON_RIGHT ? 2u : 0u;
}

void on_button(const SDL_MouseButtonEvent& e) {
  unsigned bit = button_bit(e.button);
  if (!bit) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    // Only the click that takes the mouse or the keyboard is the window's:
    // where SDL refuses relative motion the mouse stays uncaptured, and the
    // program gets every click.
    if (!(sdl.wants_mouse && has_keyboard())) {
      // The pointers start together however far the desktop's went.
      follow(e.windowID, e.x, e.y);
      take_mouse();
      sdl.swallowed_buttons |= bit;
      return;
    }
    sdl.buttons |= bit;
  } else {
    if (sdl.swallowed_buttons & bit) {
      sdl.swallowed_buttons &= ~bit;
      return;
    }
    sdl.buttons &= ~bit;
  }
  mouse_hand(sdl.buttons);
}

void on_event(const SDL_Event& e) {
  if (!sdl.last_words.empty() && (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN)) sdl.answered = true;
  switch (e.type) {
    case SDL_QUIT: signal_close(); break;
    case SDL_SYSWMEVENT: x11_event(e.syswm.msg); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: on_key(e.key); break;
    case SDL_TEXTINPUT: on_text(e.text); break;
    case SDL_MOUSEMOTION: on_motion(e.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: on_button(e.button); break;
    case SDL_WINDOWEVENT:
      sdl.redraw = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_keys();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) update_capture();
      break;
    default: break;
  }
}

// The lines of the picture that changed since the window took it: none
// (first == last), some, or all. In the 8-bit modes the picture follows
// from the mode, line width, DAC and the bytes on screen, which are kept: a
// line changed when its bytes did or one of its colours was given new
// values (a page flip to a page with the same picture changes nothing, a
// colour cycle only the lines that show the colours). In the others, and
// with the display off, the picture is taken anew each time.
struct Lines {
  int first = 0, last = 0;
  bool all = true;
};

void add_colour(Colours& set, uint8_t colour) { set[colour >> 6] |= uint64_t(1) << (colour & 63); }

// The colours whose DAC values differ from those kept; the new ones kept.
bool recolour(uint8_t* kept_dac, Colours& recoloured) {
  const VgaState& s = vga();
  recoloured = {};
  bool any = false;
  for (int i = 0; i < 256; ++i) {
    const int entry = i & s.pel_mask;
    if (std::memcmp(kept_dac + entry * 3, s.dac[entry], 3) == 0) continue;
    add_colour(recoloured, uint8_t(i));
    any = true;
  }
  std::memcpy(kept_dac, s.dac, sizeof s.dac);
  return any;
}

// Whether a kept line shows any of the colours: its own found once and
// known until its bytes change (a colour cycle asks every line at each step).
bool shows_any(LineColours& own, const uint8_t* line, size_t width, const Colours& colours) {
  if (!own.known) {
    own.colours = {};
    for (size_t x = 0; x < width; ++x) add_colour(own.colours, line[x]);
    own.known = true;
  }
  for (size_t i = 0; i < colours.size(); ++i)
    if (own.colours[i] & colours[i]) return true;
  return false;
}

Lines changed_lines() {
  const VgaState& s = vga();
  const VideoMode* m = s.mode;
  std::vector<uint8_t>& key = sdl.card_shown;
  const bool kept = m && m->bits == 8 && display_enabled() &&
                    s.start + size_t(s.pitch) * (m->height - 1) + m->width <= vram_size();
  if (!kept) {
    key.clear();  // what the frame holds now is no such picture
    return {};
  }
  const uint32_t head[] = {s.mode_number, s.pitch, s.pel_mask, s.seq[1]};
  const size_t fixed = sizeof head + sizeof s.dac, width = m->width;
  const bool same = key.size() == fixed + width * m->height && std::memcmp(key.data(), head, sizeof head) == 0;
  if (!same) {
    key.resize(fixed + width * m->height);
    std::memcpy(key.data(), head, sizeof head);
  }
  if (!same) sdl.line_colours.assign(size_t(m->height), LineColours{});
  Colours recoloured;
  const bool any = recolour(key.data() + sizeof head, recoloured);
  // A line at the same place nothing may have written to since the last
  // look holds the bytes kept: it is not compared.
  const bool still = same && s.start == sdl.looked_start;
  Lines l{-1, -1, !same};
  for (int y = 0; y < m->height; ++y) {
    uint8_t* kept = key.data() + fixed + size_t(y) * width;
    const uint32_t at = s.start + uint32_t(y) * s.pitch;
    const uint8_t* now = vram_bytes() + at;
    LineColours& own = sdl.line_colours[size_t(y)];
    const bool unchanged = (still && !vram_written(at, uint32_t(width))) || (same && std::memcmp(kept, now, width) == 0);
    if (unchanged && !(any && shows_any(own, now, width, recoloured))) continue;
    std::memcpy(kept, now, width);
    own.known = false;
    if (l.first < 0) l.first = y;
    l.last = y + 1;
  }
  vram_looked();
  sdl.looked_start = s.start;
  return l;
}

// The rectangle of lines first..last-1 of the frame that differs from what the
// window shows (empty when none does).
SDL_Rect changed_rect(int first, int last) {
  const int w = sdl.frame.width;
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = first; y < last; ++y) {
    const uint32_t* a = &sdl.frame.pixels[size_t(y) * w];
    const uint32_t* b = &sdl.shown.pixels[size_t(y) * w];
    if (std::memcmp(a, b, size_t(w) * 4) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    for (int x = 0; x < left; ++x)
      if (a[x] != b[x]) left = x;
    for (int x = w - 1; x > right; --x)
      if (a[x] != b[x]) right = x;
  }
  return top < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right + 1 - left, bottom + 1 - top};
}

// The rectangle of the frame at the picture's scale into the staging
// surface: each pixel a square, each row written once and copied.
void scale_rect(const SDL_Rect& r) {
  const int s = sdl.picture_scale;
  auto* base = static_cast<uint8_t*>(sdl.scaled->pixels);
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* from = &sdl.frame.pixels[size_t(y) * sdl.frame.width + size_t(r.x)];
    auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * s * sdl.scaled->pitch) + size_t(r.x) * s;
    for (int x = 0; x < r.w; ++x) std::fill_n(row + size_t(x) * s, s, from[x]);
    for (int k = 1; k < s; ++k)
      std::memcpy(reinterpret_cast<uint8_t*>(row) + size_t(k) * sdl.scaled->pitch, row, size_t(r.w) * s * 4);
  }
}

// Presents what changed on the card and puts into the window what changed
// in the picture, scaled by the largest whole factor that fits, centred:
// only that rectangle goes to the display.
void show_frame(const Lines& lines) {
  const bool all = lines.all || sdl.redraw || !sdl.last_words.empty();
  if (all) present(sdl.frame);
  else present_lines(lines.first, lines.last, sdl.frame);
  if (!sdl.last_words.empty()) draw_note(sdl.frame, sdl.last_words);
  SDL_Surface* window = SDL_GetWindowSurface(sdl.window);
  if (!window || sdl.frame.width <= 0 || sdl.frame.height <= 0) return;
  const int s = std::max(1, std::min(window->w / sdl.frame.width, window->h / sdl.frame.height));
  bool full = sdl.redraw || s != sdl.picture_scale || sdl.frame.width != sdl.shown.width || sdl.frame.height != sdl.shown.height;
  const SDL_Rect r = full ? SDL_Rect{0, 0, sdl.frame.width, sdl.frame.height}
                          : changed_rect(all ? 0 : lines.first, all ? sdl.frame.height : lines.last);
  if (r.w <= 0) return;
  if (full) {
    sdl.picture_scale = s;
    if (sdl.scaled) SDL_FreeSurface(sdl.scaled);
    sdl.scaled = SDL_CreateRGBSurfaceWithFormat(0, sdl.frame.width * s, sdl.frame.height * s, 32, SDL_PIXELFORMAT_RGB888);
    if (!sdl.scaled) return;
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
  }
  scale_rect(r);
  SDL_Rect from{r.x * s, r.y * s, r.w * s, r.h * s};
  SDL_Rect to{(window->w - sdl.scaled->w) / 2 + from.x, (window->h - sdl.scaled->h) / 2 + from.y, from.w, from.h};
  SDL_BlitSurface(sdl.scaled, &from, window, &to);
  if (full) SDL_UpdateWindowSurface(sdl.window);
  else SDL_UpdateWindowSurfaceRects(sdl.window, &to, 1);
  sdl.redraw = false;
  if (full) {
    sdl.shown = sdl.frame;
    return;
  }
  const size_t from_pixel = size_t(r.y) * sdl.frame.width, pixels = size_t(r.h) * sdl.frame.width;
  std::copy_n(sdl.frame.pixels.begin() + ptrdiff_t(from_pixel), pixels, sdl.shown.pixels.begin() + ptrdiff_t(from_pixel));
}

// The steady clock, as the sound queue reads the device's takes against it.
uint64_t steady_us() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

void close_audio() {
  if (sdl.pulse) pulse_close();
  if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
  sdl.audio = 0;
  sdl.pulse = sdl.audio_playing = false;
}

// The device's thread.
void SDLCALL feed_device(void*, Uint8* stream, int bytes) {
  ring_take(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t) / size_t(sdl.audio_channels),
            steady_us());
}

// A device block of 43 to 46 ms whatever the rate (a power of two, as
// some drivers want): the device's thread must come back within about a
// block even on a busy machine; half as long underran there.
uint16_t device_block(int rate) {
  uint16_t frames = 64;
  while (frames < 4096 && frames * 2 <= rate / 20) frames = uint16_t(frames * 2);
  return frames;
}

// The device's thread runs before the program's and everything else of
// the desktop's but the sound server's own (which takes 5): at real-time
// priority where the system lets the process set it, else as SDL offers it
// (it asks the desktop's RealtimeKit).
constexpr int kDevicePriority = 4;
void raise_device_thread() {
  sched_param p{};
  p.sched_priority = kDevicePriority;
  if (pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &p) == 0) return;
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
}

// SDL's device, paused; none where SDL finds none.
SDL_AudioDeviceID open_device(int rate, int channels) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = uint8_t(channels);
  want.samples = device_block(rate);
  want.callback = feed_device;
  ring_open(rate, channels, want.samples);
  return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

// Opened paused: the device starts once the queue holds its margin. A
// PulseAudio server takes the sound straight (pulse.cpp), and is kept once
// it answered; else SDL's device, whose thread SDL itself raises.
void open_audio(int rate, int channels) {
  close_audio();
  sdl.audio_rate = rate;
  sdl.audio_channels = channels;
  SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
  ring_open(rate, channels, kPulsePieceFrames);
  if (pulse_open(rate, channels, raise_device_thread)) {
    sdl.pulse = true;
    return;
  }
  sdl.audio = open_device(rate, channels);
  if (!sdl.audio)
    std::fprintf(stderr, "host: no sound server answers and no sound device opens; the game plays silent\n");
}

// SDL falls back to these when no display answers; a window there shows
// nobody anything.
bool driver_shows_nothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    std::fprintf(stderr, "host: the video driver %s shows nothing\n", driver ? driver : "(none)");
    return true;
  }
  return false;
}

// The display gone: the program is ended as from outside, and the window
// asks nothing more of it.
bool display_gone() {
  if (!x11_lost()) return false;
  if (!ended_from_outside()) signal_end();
  return true;
}

}  // namespace

bool window_start() {
  if (sdl.window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (driver_shows_nothing()) {
    SDL_Quit();
    return false;
  }
  // X11's own shared-memory image takes the changed rectangles alone; the
  // texture SDL would put in its place redraws the whole window through the
  // 3D driver (on the processor where there is no graphics card) each time.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl.scale = choose_scale();
  sdl.shown_title = title();
  sdl.window = SDL_CreateWindow(sdl.shown_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kWidth * sdl.scale, kHeight * sdl.scale, 0);
  if (!sdl.window || !SDL_GetWindowSurface(sdl.window)) {
    window_stop();
    return false;
  }
  x11_watch(sdl.window);
  capture(true);
  window_pump();
  return true;
}

void window_pump() {
  if (!sdl.window || display_gone()) return;
  // SDL reads and flushes the display's connection at each pump: only when
  // the display sent something, or kQuietPumpUs after the last (SDL's own
  // timed work: a focus change it holds back, the screen saver kept off).
  // Events pushed within the process wait in SDL's queue meanwhile.
  const uint64_t now = steady_us();
  if (!x11_quiet() || now - sdl.pumped_us >= kQuietPumpUs) {
    SDL_PumpEvents();
    sdl.pumped_us = now;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) on_event(e);
  if (display_gone()) return;
  if (sdl.shown_title != title()) {
    sdl.shown_title = title();
    SDL_SetWindowTitle(sdl.window, sdl.shown_title.c_str());
  }
  // The picture is looked at once a frame of the card's, as a monitor
  // shows one picture a refresh: the pumps between only take input.
  const uint64_t frame = display_frame(clock_us());
  if (frame == sdl.frame_looked && !sdl.redraw) return;
  sdl.frame_looked = frame;
  const Lines lines = changed_lines();
  if (sdl.redraw || lines.all || lines.first < lines.last) show_frame(lines);
}

bool window_read(Frame& out) {
  if (!sdl.window || display_gone()) return false;
  show_frame(changed_lines());
  SDL_Surface* window = SDL_GetWindowSurface(sdl.window);
  if (!window) return false;
  out.width = window->w;
  out.height = window->h;
  out.pixels.resize(size_t(out.width) * out.height);
  bool ok = SDL_ConvertPixels(window->w, window->h, window->format->format, window->pixels, window->pitch,
                              SDL_PIXELFORMAT_RGB888, out.pixels.data(), window->w * 4) == 0;
  for (uint32_t& p : out.pixels) p &= 0xFFFFFF;
  return ok;
}

void window_last_words(const std::string& text) {
  if (!sdl.window || window_closed() || script_over() || display_gone()) return;
  sdl.last_words = text;
  sdl.answered = false;
  sdl.redraw = true;
  capture(false);
  while (bios_key_waiting()) bios_read_key();
  set_break_handler([](int) { sdl.answered = true; });
  while (!sdl.answered && !window_closed() && !script_over() && !bios_key_waiting()) advance_us(20000);
  sdl.last_words.clear();
}

void window_stop() {
  close_audio();
  // On a display gone SDL's teardown would ask it, and Xlib end the process
  // on SDL's other connection to it.
  const bool gone = x11_lost();
  x11_forget();
  if (sdl.scaled) SDL_FreeSurface(sdl.scaled);
  if (sdl.window && !gone) SDL_DestroyWindow(sdl.window);
  sdl = WindowState{};
  if (!gone) SDL_Quit();
}

void window_audio(const int16_t* samples, size_t count, int rate, int channels) {
  if (!sdl.window) return;
  if (rate != sdl.audio_rate || channels != sdl.audio_channels) open_audio(rate, channels);
  if (!sdl.audio && !sdl.pulse) return;
  ring_put(samples, count);
  if (!sdl.audio_playing && ring_ready()) {
    if (sdl.pulse) pulse_play();
    else SDL_PauseAudioDevice(sdl.audio, 0);
    sdl.audio_playing = true;
  }
}

double window_audio_ratio() {
  if (!sdl.window || (!sdl.audio && !sdl.pulse)) return 0;
  ring_made_at_ratio();
  return ring_ratio();
}

}  // namespace host::detail
