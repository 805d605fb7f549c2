// A drawing surface for the drawing tests: a 640x480 screen whose drawing
// target is the off-screen page in main memory (so pixels read back
// directly), the picture buffer filled with a known background, and a test
// font whose glyphs carry their own code in their top row.
#pragma once

#include <cstring>
#include <deque>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/speicher.h"
#include "installation.h"
#include "tools/formats/grafik.h"

class Zeichenflaeche : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    // No start flag of an engine started before (the wide line) stays.
    Modulzustand = ModulDaten{};
    InitBildschirm(640, 480);
    Bildschirmblock.block = static_cast<uint8_t*>(SpeicherHolen(kBildschirmblockBytes));
    Bildschirmblock.offscreen = Bildschirmblock.block + kPaletteBytes + kSeitenBytes;
    Bildschirmblock.dritte = Bildschirmblock.offscreen + kSeitenBytes;
    Bildpuffer = Bildschirmblock.block;
    for (int i = 0; i < kSeitenBytes; ++i) BildpufferPixel()[i] = uint8_t(100 + i % 7);
    std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
    Zeichenziel = ZeichenzielDaten{Bildschirmblock.offscreen, 1, 0, 0};
    Bildschirmmasse.farbUmsetzung = 0;
  }
  void TearDown() override {
    Bildpuffer = nullptr;
    Bildschirmblock = BildschirmblockDaten{};
    Zeichenziel = ZeichenzielDaten{};
    Installation::TearDown();
  }
  uint8_t Px(int x, int y) const { return Bildschirmblock.offscreen[y * 640 + x]; }
  uint8_t& Bg(int x, int y) const { return BildpufferPixel()[y * 640 + x]; }
  int Gezeichnet() const {
    int n = 0;
    for (int i = 0; i < kSeitenBytes; ++i) n += Bildschirmblock.offscreen[i] != 0;
    return n;
  }

  // Glyphs 8 rows high (or `hoehe`); the top row is the code's bits (bit 7
  // at the left), the bottom row full ink. 9 pixels apart; 'j' starts 2 left
  // of the pen. Each call makes a further font and sets it.
  Font* Testfont(bool fest = false, int hoehe = 8) {
    FontQuelle q;
    q.hoehe = hoehe;
    q.erstes = 0x20;
    q.letztes = 0xFF;
    q.festerVorschub = fest;
    q.vorschub = 9;
    for (int c = q.erstes; c <= q.letztes; ++c) {
      Glyphe g;
      g.breite = 8;
      g.vorschub = c == ' ' ? 4 : 9;
      g.versatz = c == 'j' ? -2 : 0;
      g.pixel.assign(size_t(8 * hoehe), 0);
      for (int x = 0; x < 8; ++x) {
        g.pixel[size_t(x)] = (c >> (7 - x)) & 1;
        g.pixel[size_t(8 * (hoehe - 1) + x)] = 1;
      }
      q.glyphen.push_back(g);
    }
    std::vector<uint8_t>& daten = fontdaten_.emplace_back(FontdateiBytes(q));
    daten.erase(daten.begin(), daten.begin() + kFontVorspann);
    size_t laenge = daten.size();
    daten.resize(laenge + 4, 0);
    EXPECT_TRUE(PruefeFontRecord(daten.data(), laenge));
    Font* f = WandleFontRecord(daten.data());
    SetzeFont(f);
    return f;
  }
  // The code a glyph drawn with its box at (x, top) shows in its top row.
  int Code(int x, int oben, uint8_t farbe) const {
    int c = 0;
    for (int i = 0; i < 8; ++i) c = c << 1 | (Px(x + i, oben) == farbe);
    return c;
  }

  std::deque<std::vector<uint8_t>> fontdaten_;
};
