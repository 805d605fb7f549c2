// Input through the window's event path (run by CTest in a virtual display,
// see CMakeLists.txt): a name with umlauts typed on a German keyboard
// arrives as the German driver's key words, a click shorter than the
// window's pump or given while the program works is still seen down by a
// read and counted, and the mouse is captured only while the window has the
// keyboard.
#if TARQ_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/png_read.h"

#if TARQ_TEST_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace {

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Until done, at most five seconds: the X server answers in real time (SDL
// holds a change of the keyboard back 200 ms), the host's clock along.
template <class Done>
bool Await(Done done) {
  for (int i = 0; i < 250 && !done(); ++i) {
    SDL_Delay(20);
    host::advance_us(20000);
  }
  host::advance_us(20000);
  return done();
}

bool HasKeyboard() { return SDL_GetKeyboardFocus() == TheWindow(); }

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* want = std::getenv("TARQ_HOST");
    if (!want || std::string(want) != "window") GTEST_SKIP() << "runs with TARQ_HOST=window";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    static bool started = false;
    if (!started) {
      char name[] = "window_input";
      char* argv[] = {name, nullptr};
      host::start(1, argv);
      started = true;
    }
    if (host::backend() != host::Backend::Window) GTEST_SKIP() << "no display";
    ASSERT_TRUE(Await(HasKeyboard)) << "the window never got the keyboard";
    while (host::bios_key_waiting()) host::bios_read_key();
  }
};

void Key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

// A key press as SDL reports it on a German layout: the key (its US
// position), the layout's key code, and the text it types.
void Press(SDL_Scancode sc, SDL_Keycode sym, const char* text, Uint16 mod = KMOD_NONE) {
  Key(SDL_KEYDOWN, sc, sym, mod);
  if (text) Text(text);
  Key(SDL_KEYUP, sc, sym, mod);
}

void Button(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

host::RealRegs Int33(uint16_t ax, uint16_t bx = 0) {
  host::RealRegs r;
  r.eax = ax;
  r.ebx = bx;
  host::int86(0x33, r);
  return r;
}

TEST_F(WindowInput, ANameWithUmlautsArrivesAsGermanKeyWords) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  Press(SDL_SCANCODE_M, SDLK_m, "M", KMOD_LSHIFT);
  Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE);
  Press(SDL_SCANCODE_LEFTBRACKET, 0xFC, "\xC3\xBC");  // ü
  Press(SDL_SCANCODE_L, SDLK_l, "l");
  Press(SDL_SCANCODE_L, SDLK_l, "l");
  Press(SDL_SCANCODE_E, SDLK_e, "e");
  Press(SDL_SCANCODE_R, SDLK_r, "r");
  Press(SDL_SCANCODE_APOSTROPHE, 0xE4, "\xC3\x84", KMOD_LSHIFT);  // Ä
  Press(SDL_SCANCODE_MINUS, 0xDF, "\xC3\x9F");                     // ß
  host::advance_us(50000);
  std::vector<uint16_t> words;
  while (host::bios_key_waiting()) words.push_back(host::bios_read_key());
  EXPECT_EQ(words, (std::vector<uint16_t>{0x324D, 0x1A81, 0x266C, 0x266C, 0x1265, 0x1372, 0x288E, 0x0CE1}));
}

// The program reads the buttons through a wait every 10 ms for a tenth of
// a second: the clicks before are over.
void ReadOff() {
  for (int i = 0; i < 10; ++i) {
    host::advance_us(10000);
    host::idle();
  }
}

TEST_F(WindowInput, AClickWithinOnePumpIsSeenDownAndCounted) {
  Button(SDL_MOUSEBUTTONDOWN);  // captures the mouse if the window lost it
  Button(SDL_MOUSEBUTTONUP);
  ReadOff();
  Int33(0x05);  // counts from here
  Int33(0x06);
  Button(SDL_MOUSEBUTTONDOWN);
  Button(SDL_MOUSEBUTTONUP);
  host::advance_us(10000);  // one pump takes both
  EXPECT_EQ(Int33(0x03).ebx & 1, 1u);
  host::advance_us(50000);  // the shortest click of a hand
  EXPECT_EQ(Int33(0x03).ebx & 1, 0u);
  EXPECT_EQ(uint16_t(Int33(0x05).ebx), 1);
  EXPECT_EQ(uint16_t(Int33(0x06).ebx), 1);
}

unsigned g_handler_buttons = 0;
void KeepButtons(uint16_t, uint16_t buttons, int16_t, int16_t) { g_handler_buttons = buttons; }

// A click the window takes while the program works (no wait for a tenth of
// a second, its handler called meanwhile) is read down by the program's
// next wait, and up by a later one.
TEST_F(WindowInput, AClickDuringTheProgramsWorkIsReadDownThenUp) {
  Button(SDL_MOUSEBUTTONDOWN);  // captures the mouse if the window lost it
  Button(SDL_MOUSEBUTTONUP);
  ReadOff();
  host::mouse_set_handler(0x1F, KeepButtons);
  g_handler_buttons = 0;
  Button(SDL_MOUSEBUTTONDOWN);
  Button(SDL_MOUSEBUTTONUP);
  host::advance_us(100000);
  host::idle();
  EXPECT_EQ(g_handler_buttons, 1u);
  host::advance_us(50000);
  host::idle();
  EXPECT_EQ(g_handler_buttons, 0u);
  host::mouse_set_handler(0, nullptr);
}

#if TARQ_TEST_X11
// What another client of the display sends the window (the window manager's
// close, WM_DELETE_WINDOW) is taken at the next pump, however short a while
// after the last: SDL is asked whenever the display has sent something.
class WindowDisplay : public WindowInput {};

TEST_F(WindowDisplay, WhatItSendsIsTakenAtTheNextPump) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(TheWindow(), &info));
  if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not on X11";
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  host::advance_us(20000);  // a pump
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = info.info.x11.window;
  close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(other, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(other, info.info.x11.window, False, NoEventMask, &close);
  XSync(other, False);
  XCloseDisplay(other);
  // The event in the queue of the window's connection, SDL not yet asked.
  Display* own = info.info.x11.display;
  for (int i = 0; i < 500 && XEventsQueued(own, QueuedAfterReading) == 0; ++i) SDL_Delay(10);
  ASSERT_FALSE(host::window_closed());
  host::advance_us(10000);  // the next pump
  EXPECT_TRUE(host::window_closed());
  host::refuse_close();
}
#endif

// The player's second round: what is typed arrives as the character the
// desktop's layout gave, and the pointer follows the desktop's.
class WindowTyping : public WindowInput {};

TEST_F(WindowTyping, LettersArriveAsTheLayoutTypedThem) {
  // "Zy-" on a German desktop: Z and Y swapped, - where the US key is /.
  Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  Press(SDL_SCANCODE_Y, SDLK_z, "Z", KMOD_LSHIFT);
  Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE);
  Press(SDL_SCANCODE_Z, SDLK_y, "y");
  Press(SDL_SCANCODE_SLASH, SDLK_MINUS, "-");
  // "J\u00fcrgen" on a US desktop, the umlaut from an input method with no key
  // of the PC keyboard.
  Press(SDL_SCANCODE_J, SDLK_j, "J", KMOD_LSHIFT);
  Press(SDL_SCANCODE_INTERNATIONAL1, 0xFC, "\xC3\xBC");
  Text("rg");
  Press(SDL_SCANCODE_E, SDLK_e, "e");
  Press(SDL_SCANCODE_N, SDLK_n, "n");
  // Keys that type nothing still come as keys.
  Press(SDL_SCANCODE_F1, SDLK_F1, nullptr);
  // Alt+X, whose letter some desktops send as text too, is no typing.
  Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  Press(SDL_SCANCODE_X, SDLK_x, "x", KMOD_LALT);
  Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE);
  host::advance_us(50000);
  std::vector<uint16_t> words;
  while (host::bios_key_waiting()) words.push_back(host::bios_read_key());
  EXPECT_EQ(words, (std::vector<uint16_t>{0x155A, 0x2C79, 0x352D, 0x244A, 0x1A81, 0x1372, 0x2267, 0x1265,
                                          0x316E, 0x3B00, 0x2D00}));
}

class WindowPointer : public WindowInput {};

host::RealRegs Driver(uint16_t ax, uint16_t cx, uint16_t dx) {
  host::RealRegs r;
  r.eax = ax;
  r.ecx = cx;
  r.edx = dx;
  host::int86(0x33, r);
  return r;
}

// The pointer a program draws moves as far in its pixels as the desktop's
// moved in window pixels, whatever the mode, the window's scale and the
// program's ranges.
TEST_F(WindowPointer, FollowsTheDesktopPointerOneToOne) {
  struct Case {
    const char* what;
    uint16_t mode, max_x, max_y;
    int width, height;  // the program's pixels over its ranges
  } cases[] = {
      {"setup in 320x200", 0x13, 2560, 2048, 320, 200},
      {"game in 640x480", 0x4F02, 2559, 1919, 640, 480},
      {"town wider than the screen", 0x4F02, 7679, 1919, 1920, 480},
  };
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::RealRegs r;
    r.eax = c.mode;
    r.ebx = 0x101;
    host::int86(0x10, r);
    Button(SDL_MOUSEBUTTONDOWN);  // captures the mouse if the window lost it
    Button(SDL_MOUSEBUTTONUP);
    host::advance_us(30000);
    Driver(0x07, 0, c.max_x);
    Driver(0x08, 0, c.max_y);
    Driver(0x0F, 4, 4);
    Driver(0x04, 100, 100);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    int frame_w = c.mode == 0x13 ? 320 : 640, frame_h = c.mode == 0x13 ? 200 : 480;
    int scale = std::min(w / frame_w, h / frame_h);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.xrel = 24 * scale;  // 24 pixels of the screen
    e.motion.yrel = 12 * scale;
    SDL_PushEvent(&e);
    host::advance_us(30000);
    host::RealRegs at = Driver(0x03, 0, 0);
    double units_x = double(c.max_x + 1) / c.width, units_y = double(c.max_y + 1) / c.height;
    EXPECT_NEAR(uint16_t(at.ecx) - 100, 24 * units_x, units_x);
    EXPECT_NEAR(uint16_t(at.edx) - 100, 12 * units_y, units_y);
  }
}

// Full screen and back twice: the window shows the picture where it was,
// at the size it had (under an X server without a window manager SDL kept
// the full screen's size, and the picture stood 32 pixels too high).
class WindowFullScreen : public WindowInput {};

void AltEnter() {
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  for (int i = 0; i < 25; ++i) {
    SDL_Delay(20);  // the X server's answers come in real time
    host::advance_us(20000);
  }
}

host::Frame Shown(const std::string& name) {
  const std::string path = (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
  host::Frame f;
  EXPECT_TRUE(host::write_snapshot(path));
  EXPECT_EQ(test_png::read_png(path, f), "");
  std::filesystem::remove(path);
  return f;
}

TEST_F(WindowFullScreen, TwiceAltEnterShowsThePictureAsBefore) {
  host::RealRegs r;
  r.eax = 0x13;
  host::int86(0x10, r);
  // Colour 1 red, 2 white: a red band over the top ten rows, then stripes.
  host::outp(0x3C8, 1);
  for (uint8_t v : {63, 0, 0, 63, 63, 63}) host::outp(0x3C9, v);
  for (int y = 0; y < 200; ++y)
    std::memset(host::vram() + y * 320, y < 10 ? 1 : (y / 8) % 2 + 1, 320);
  host::advance_us(50000);
  const host::Frame before = Shown("vorher.png");
  AltEnter();
  AltEnter();
  const host::Frame after = Shown("nachher.png");
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  EXPECT_TRUE(after.pixels == before.pixels);
}

// The window sends the display only what changed on the card: after a small
// change, a page flip to a page with other bytes, a new colour, and a new
// colour that lines drawn since show, the window shows what the card does,
// scaled.
class WindowPicture : public WindowInput {};

void ExpectWindowShowsTheCard(const char* what) {
  SCOPED_TRACE(what);
  host::advance_us(30000);
  const host::Frame card = host::snapshot(), window = Shown("fenster.png");
  const int s = std::min(window.width / card.width, window.height / card.height);
  ASSERT_GE(s, 1);
  const int x0 = (window.width - card.width * s) / 2, y0 = (window.height - card.height * s) / 2;
  int wrong = 0;
  for (int y = 0; y < card.height; ++y)
    for (int x = 0; x < card.width; ++x)
      wrong += window.pixels[size_t(y0 + y * s) * window.width + size_t(x0 + x * s)] != card.pixels[size_t(y) * card.width + x];
  EXPECT_EQ(wrong, 0);
}

// Bank 0..4 of the 640 x 480 mode's picture in window A.
uint8_t* Bank(uint16_t bank) {
  host::RealRegs r;
  r.eax = 0x4F05;
  r.edx = bank;
  host::int86(0x10, r);
  return host::vga_window();
}

// Written only through the bank window (as the game draws; first in its
// suite, before a test is given video memory whole): a window's pointer the
// program still holds after the window looked, and banks written in turn
// before a look, show.
TEST_F(WindowPicture, FollowsWritesThroughTheBankWindow) {
  host::RealRegs r;
  r.eax = 0x4F02;
  r.ebx = 0x101;
  host::int86(0x10, r);
  host::outp(0x3C8, 1);
  for (uint8_t v : {63, 0, 0, 0, 63, 0, 0, 0, 63}) host::outp(0x3C9, v);
  for (uint16_t bank = 0; bank < 5; ++bank) std::memset(Bank(bank), bank % 3 + 1, 0x10000);
  ExpectWindowShowsTheCard("every bank");
  uint8_t* held = Bank(2);
  std::memset(held + 20 * 640, 3, 640);
  ExpectWindowShowsTheCard("a line in the bank held");
  std::memset(held + 60 * 640, 1, 640);
  ExpectWindowShowsTheCard("the bank still held after the look");
  std::memset(Bank(0) + 50 * 640, 2, 640);
  std::memset(Bank(4) + 50 * 640, 3, 640);
  ExpectWindowShowsTheCard("two banks in turn");
}

TEST_F(WindowPicture, FollowsTheCardThroughChangesAndFlips) {
  host::RealRegs r;
  r.eax = 0x4F02;
  r.ebx = 0x101;  // 640 x 480, two pages in video memory
  host::int86(0x10, r);
  host::outp(0x3C8, 1);
  for (uint8_t v : {63, 0, 0, 0, 63, 0, 0, 0, 63}) host::outp(0x3C9, v);
  uint8_t* vram = host::vram();
  for (int y = 0; y < 960; ++y) std::memset(vram + y * 640, y / 16 % 3 + 1, 640);
  ExpectWindowShowsTheCard("first picture");
  for (int y = 200; y < 210; ++y) std::memset(vram + y * 640 + 300, 3, 12);
  ExpectWindowShowsTheCard("a small change");
  r = {};
  r.eax = 0x4F07;
  r.edx = 7;  // the second page, its stripes a line lower
  host::int86(0x10, r);
  ExpectWindowShowsTheCard("a page flip");
  host::outp(0x3C8, 2);
  for (uint8_t v : {63, 63, 0}) host::outp(0x3C9, v);
  ExpectWindowShowsTheCard("a new colour");
  // Lines that took colour 4, which no other line shows, after their
  // colours were looked at (at the new colour), then colour 4 new: they
  // show it.
  for (int y = 300; y < 304; ++y) std::memset(vram + (y + 7) * 640 + 100, 4, 40);
  ExpectWindowShowsTheCard("colour 4 drawn into lines");
  host::outp(0x3C8, 4);
  for (uint8_t v : {63, 0, 63}) host::outp(0x3C9, v);
  ExpectWindowShowsTheCard("colour 4 new");
}

// Another window takes the keyboard, as an X server without a window
// manager gives it to each window shown. Meanwhile the mouse is not captured
// and the program's pointer stands under the desktop's; a click in the
// window takes the keyboard and the mouse back with the two pointers
// together, and so does the keyboard coming back by itself. (A click used to
// capture the mouse without the keyboard: SDL then held the desktop pointer
// nowhere, and it went its own way while its motion still moved the
// program's.)
class WindowCapture : public WindowInput {
 protected:
  void SetUp() override {
    WindowInput::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    rival_ = SDL_CreateWindow("rival", 0, 0, 64, 64, 0);
    ASSERT_NE(rival_, nullptr);
    ASSERT_TRUE(Await([this] { return SDL_GetKeyboardFocus() == rival_; }));
  }
  void TearDown() override {
    if (rival_) SDL_DestroyWindow(rival_);
    if (SDL_Window* w = TheWindow()) {
      SDL_SetWindowInputFocus(w);
      Await(HasKeyboard);
    }
  }
  SDL_Window* rival_ = nullptr;
};

struct Screen {
  uint16_t mode;
  int width, height;            // of the picture
  uint16_t max_x, max_y;        // the program's ranges
  int line = 0, first = 0;      // pixels a line, first column shown (0: as the mode has them)
  int copied_first = 0, copied_width = 0;  // the part of a wider picture the program copies in
};

constexpr Screen kGame{0x4F02, 640, 480, 2559, 1919};

void Show(const Screen& s) {
  host::RealRegs r;
  r.eax = s.mode;
  r.ebx = 0x101;
  host::int86(0x10, r);
  if (s.line) {
    r = {};
    r.eax = 0x4F06;
    r.ecx = uint32_t(s.line);
    host::int86(0x10, r);
    r = {};
    r.eax = 0x4F07;
    r.ecx = uint32_t(s.first);
    host::int86(0x10, r);
  }
  host::scrolled_by_copy(s.copied_first, s.copied_width);
  Driver(0x07, 0, s.max_x);
  Driver(0x08, 0, s.max_y);
  Driver(0x0F, 4, 4);
  host::advance_us(30000);  // the window shows it
}

// The program's pixel under its pointer, column of its whole screen.
std::pair<int, int> ProgramPixel(const Screen& s) {
  const host::RealRegs at = Driver(0x03, 0, 0);
  const int wide = s.copied_width ? s.copied_width : s.line ? s.line : s.width;
  return {uint16_t(at.ecx) * wide / (s.max_x + 1), uint16_t(at.edx) * s.height / (s.max_y + 1)};
}

// Where pixel column, row of the picture stands in the window (centred at
// its scale).
struct Spot {
  int x, y, scale;
};

Spot InWindow(const Screen& s, int column, int row) {
  int w = 0, h = 0;
  SDL_GetWindowSize(TheWindow(), &w, &h);
  const int scale = std::min(w / s.width, h / s.height);
  return {(w - s.width * scale) / 2 + column * scale, (h - s.height * scale) / 2 + row * scale, scale};
}

// SDL's report of the desktop pointer over pixel column, row of the picture,
// having moved by dx, dy pixels (relative mode reports the motion alone).
void DesktopPointer(const Screen& s, int column, int row, int dx = 0, int dy = 0) {
  const Spot at = InWindow(s, column, row);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(TheWindow());
  e.motion.x = at.x;
  e.motion.y = at.y;
  e.motion.xrel = dx * at.scale;
  e.motion.yrel = dy * at.scale;
  SDL_PushEvent(&e);
}

void ClickAt(const Screen& s, int column, int row) {
  const Spot at = InWindow(s, column, row);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(TheWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
  }
}

TEST_F(WindowCapture, WithoutTheKeyboardTheProgramsPointerStandsUnderTheDesktops) {
  struct Case {
    const char* what;
    Screen screen;
    int column, row;
    std::pair<int, int> pixel;  // of the program's screen
  } cases[] = {
      {"game, top left", kGame, 0, 0, {0, 0}},
      {"game, an entry", kGame, 321, 229, {321, 229}},
      {"game, bottom right", kGame, 639, 479, {639, 479}},
      {"town scrolled by the display start", {0x4F02, 640, 480, 4351, 1919, 1088, 300}, 100, 50, {400, 50}},
      {"town without the wide line, scrolled", {0x4F02, 640, 480, 7679, 1919, 0, 0, 500, 1920}, 100, 50, {600, 50}},
      {"setup in 320x200", {0x13, 320, 200, 2560, 2048}, 123, 77, {123, 77}},
      {"game, mouse multipliers 8 and 4", {0x4F02, 640, 480, 5119, 1919}, 600, 400, {600, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.screen);
    DesktopPointer(c.screen, c.column, c.row, 5, 5);
    host::advance_us(20000);
    EXPECT_EQ(ProgramPixel(c.screen), c.pixel);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);  // one pointer over the window, the program's
  }
}

TEST_F(WindowCapture, AClickTakesTheKeyboardAndTheMouseWithThePointersTogether) {
  Show(kGame);
  DesktopPointer(kGame, 200, 100);
  ClickAt(kGame, 300, 150);
  host::advance_us(20000);
  EXPECT_EQ(ProgramPixel(kGame), std::make_pair(300, 150));
  ASSERT_TRUE(Await(HasKeyboard));
  EXPECT_TRUE(SDL_GetRelativeMouseMode());
  DesktopPointer(kGame, 0, 0, 24, 12);
  host::advance_us(20000);
  EXPECT_EQ(ProgramPixel(kGame), std::make_pair(324, 162));
}

TEST_F(WindowCapture, TheKeyboardComingBackCapturesTheMouseAgain) {
  Show(kGame);
  DesktopPointer(kGame, 100, 100);
  SDL_SetWindowInputFocus(TheWindow());
  ASSERT_TRUE(Await(HasKeyboard));
  EXPECT_TRUE(SDL_GetRelativeMouseMode());
  DesktopPointer(kGame, 0, 0, 24, 12);
  host::advance_us(20000);
  EXPECT_EQ(ProgramPixel(kGame), std::make_pair(124, 112));
}

// Where SDL refuses relative motion, the window with the keyboard leaves the
// mouse uncaptured, its pointer under the desktop's, and every click is the
// program's (each used to be swallowed as the click that captures).
class WindowWithoutRelativeMotion : public WindowInput {
 protected:
  void SetUp() override {
    WindowInput::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    host::faults().no_relative_mouse = true;
    FocusGained();
  }
  void TearDown() override {
    host::faults().no_relative_mouse = false;
    FocusGained();
  }
  static void FocusGained() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    e.window.windowID = SDL_GetWindowID(TheWindow());
    SDL_PushEvent(&e);
    host::advance_us(20000);
  }
};

TEST_F(WindowWithoutRelativeMotion, EveryClickReachesTheProgram) {
  Show(kGame);
  ASSERT_FALSE(SDL_GetRelativeMouseMode());
  DesktopPointer(kGame, 300, 150);
  Int33(0x05);  // counts from here
  for (int i = 0; i < 3; ++i) {
    ClickAt(kGame, 300, 150);
    ReadOff();
  }
  EXPECT_EQ(uint16_t(Int33(0x05).ebx), 3);
  EXPECT_EQ(ProgramPixel(kGame), std::make_pair(300, 150));
}

}  // namespace

#endif
