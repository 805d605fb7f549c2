// Writers of the engine's graphics formats for the demo installation and the
// tests: pictures ("PITZ", plain or LZSS), palettes, plain and RLES brush
// sets, bitmap fonts, and a reader of 8-bit BMP files to check screenshots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A picture of the virtual screen's size with its 6-bit palette.
struct Bild {
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> pixel;       // breite x hoehe, top row first
  std::array<uint8_t, 768> palette{};  // 256 x red, green, blue (0..63)
};
std::vector<uint8_t> BilddateiBytes(const Bild& bild);
// The whole plain file as one LZSS stream; its header keeps the first eight
// items literals so the loader recognises the stream by FFh "PIT".
std::vector<uint8_t> KomprimierteBilddateiBytes(const Bild& bild);

// A plain brush: position (or pointer hot spot), size, key colour, pixels;
// an opaque brush is drawn without its key colour.
struct PlainBrush {
  int16_t x = 0, y = 0;
  int breite = 0, hoehe = 0;
  uint8_t schluessel = 0;
  bool deckend = false;
  std::vector<uint8_t> pixel;
};
std::vector<uint8_t> PlainBrushsatzBytes(const std::vector<PlainBrush>& brushes);

// An RLES brush cut from a source image: the box left..right x top..bottom
// (inclusive); the brush keeps its place in the source as its position.
struct RlesQuelle {
  const uint8_t* bild = nullptr;
  int bildBreite = 0, bildHoehe = 0;
  int links = 0, oben = 0, rechts = -1, unten = -1;
};
std::vector<uint8_t> RlesBrushsatzBytes(const std::vector<RlesQuelle>& quellen);

// A bitmap font: one glyph per code from `erstes` to `letztes`.
struct Glyphe {
  int breite = 0;      // ink columns
  int versatz = 0;     // pen to the first ink column
  int vorschub = 0;    // pen advance
  std::vector<uint8_t> pixel;  // breite x font height, 1 = ink
};
struct FontQuelle {
  int hoehe = 0;
  uint8_t erstes = 0x20, letztes = 0xFF;
  bool festerVorschub = false;  // no advance table: every glyph advances `vorschub`
  int vorschub = 0;
  std::vector<Glyphe> glyphen;
};
std::vector<uint8_t> FontdateiBytes(const FontQuelle& font);
// Reads an X11 bitmap font (.pcf, or gzip-compressed .pcf.gz) in Latin-1
// order into codes 20h..FFh; the box is the font's ascent plus descent.
// With `fest`, each glyph is laid into a cell of the font's widest advance.
bool LiesPcfFont(const std::string& pfad, bool fest, FontQuelle& font, std::string& fehler);

// An 8-bit BMP as the screenshot writer makes it.
struct BmpBild {
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> pixel;                  // top row first
  std::array<uint8_t, 1024> farben{};          // blue, green, red, 0
};
bool LiesBmp(const std::string& pfad, BmpBild& bild, std::string& fehler);

bool SchreibeDateiBytes(const std::string& pfad, const std::vector<uint8_t>& bytes);
