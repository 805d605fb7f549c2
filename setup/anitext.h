// Text for the setup's older animation player: one font in the engine's
// font format, character and text widths, cutting a text after the last
// blank that fits, and writing characters and texts into a linear picture
// of any line width, into a 320-wide picture, or into planar VGA memory.
// Codes go through the code page 437 umlaut table first; a code outside
// the font takes its last character.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the font file as the current one; false (and no font) when it is
// missing or its record is broken.
bool LoadAniFont(const char* path);
int AniFontHeight();  // 0 without a font
int AniCharWidth(uint8_t code);
int AniTextWidth(const char* text);
// Cuts the text after the last blank whose part fits the width; what
// follows the blank goes to rest (restSize bytes). Returns the characters
// kept; a first word wider than the width is kept whole.
size_t WrapAniText(char* text, int width, char* rest, size_t restSize);
// Moves the text from position `from` on to its start; a position past the
// end leaves it empty.
void MoveSubstring(char* text, size_t from);

// A linear picture to write into.
struct AniPicture {
  uint8_t* pixels;
  int lineWidth, height;
};
// Writes a character with its top row at `top` and its pen at x (centred
// on x when asked), clipped to the picture; returns the next pen x.
int DrawAniChar(const AniPicture& picture, uint8_t code, int x, int top, uint8_t colour, bool centred);
int DrawAniChar320(uint8_t* picture, uint8_t code, int x, int top, uint8_t colour, bool centred);
// Into planar VGA memory (80 bytes a line) in the planes of the colour,
// chosen through the sequencer's map mask.
int DrawAniCharPlanar(uint8_t code, int x, int top, uint8_t colour, bool centred);
// A text from the pen at x (or centred on x); returns the next pen x.
int DrawAniText(const AniPicture& picture, const char* text, int x, int top, uint8_t colour, bool centred);
