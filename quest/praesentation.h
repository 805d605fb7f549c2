// Presentation scripts (.scr): the intro and the end of the game, plain
// lists of commands that show pictures with fades and pans, play
// animations with subtitles, start and stop music and sounds, wait, and
// write lines of text. A key ends the whole presentation at any wait; a
// click ends only the wait of a picture, a delay or a text.
//
// `SpieleSzenenSkript` is declared in quest.h, the animation player's abort
// test `PruefeAbbruchTaste` in video/abbruchtaste.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one-byte XOR with which presentation scripts are stored.
inline constexpr uint8_t PraesentationXor = 0x2D;

// A picture on the screen of its width, faded out and in or switched; the
// wide ones pan from their start column to column 4.
void ZeigeBild640(const char* bild, int ausblenden, int einblenden);
void ZeigeBild1088(const char* bild, int ausblenden, int einblenden);
void ZeigeBild1920(const char* bild, int ausblenden, int einblenden);
// An animation full screen with a subtitle through the animation player.
void SpieleSzenenAnimation(const char* datei, const char* untertitel);

// A command as the reader found it: its name, its fields (upper case) and
// its quoted text.
struct Szenenbefehl {
  std::string Name;
  std::vector<std::string> Felder;
  std::string Text;
};
// The commands of a script's bytes that have arguments to act on; names
// that are no command are passed over.
std::vector<Szenenbefehl> LiesPraesentation(const char* text, int laenge);
// Plays a presentation from its bytes (as the file holds them after the
// reader undid the scrambling).
void SpielePraesentation(const char* text, int laenge);
