// Input through the window's event path (run by CTest in a virtual display,
// see CMakeLists.txt): a name with umlauts typed on a German keyboard
// arrives as the German driver's key words, and a click shorter than the
// window's pump is still seen down for a poll and counted.
#if TARQ_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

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
    host::advance_us(20000);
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

TEST_F(WindowInput, AClickWithinOnePumpIsSeenDownAndCounted) {
  Button(SDL_MOUSEBUTTONDOWN);  // captures the mouse if the window lost it
  Button(SDL_MOUSEBUTTONUP);
  host::advance_us(30000);
  Int33(0x05);  // counts from here
  Int33(0x06);
  Button(SDL_MOUSEBUTTONDOWN);
  Button(SDL_MOUSEBUTTONUP);
  host::advance_us(10000);  // one pump takes both
  EXPECT_EQ(Int33(0x03).ebx & 1, 1u);
  host::advance_us(20000);
  EXPECT_EQ(Int33(0x03).ebx & 1, 0u);
  EXPECT_EQ(uint16_t(Int33(0x05).ebx), 1);
  EXPECT_EQ(uint16_t(Int33(0x06).ebx), 1);
}

}  // namespace

#endif
