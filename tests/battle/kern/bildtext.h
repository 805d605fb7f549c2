// Texts on the battle's screens: whether a page or a shown frame holds a
// line exactly where and as SchreibeZeile writes it in the current font.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/font.h"
#include "host/host.h"

// The ink of the line, 640 pixels a row: where the font draws, 1, 0
// elsewhere; `farbe` gets the value it draws in.
inline std::vector<uint8_t> Textbild(int y, int x, int breite, const std::string& text, int ausrichtung,
                                     uint8_t& farbe) {
  std::vector<uint8_t> leer(640 * 480, 0), voll(640 * 480, 255);
  SchreibeZeileInPuffer(y, x, breite, text.c_str(), ausrichtung, leer.data());
  SchreibeZeileInPuffer(y, x, breite, text.c_str(), ausrichtung, voll.data());
  std::vector<uint8_t> tinte(640 * 480, 0);
  for (size_t i = 0; i < tinte.size(); ++i) {
    if (leer[i] != voll[i]) continue;
    tinte[i] = 1;
    farbe = leer[i];
  }
  return tinte;
}

// Every ink pixel of the line holds one value, and inside the line's box
// hardly another pixel holds it: the text stands there, not beside it.
inline ::testing::AssertionResult ZeigtTinte(const std::vector<uint8_t>& tinte,
                                             const std::function<uint32_t(size_t)>& pixel,
                                             const std::string& text) {
  size_t erstes = tinte.size();
  int x0 = 640, x1 = -1, y0 = 480, y1 = -1, anzahl = 0, daneben = 0, fremd = 0;
  for (size_t i = 0; i < tinte.size(); ++i) {
    if (tinte[i] == 0) continue;
    if (erstes == tinte.size()) erstes = i;
    const int x = int(i % 640), y = int(i / 640);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ++anzahl;
    daneben += pixel(i) != pixel(erstes);
  }
  if (anzahl == 0) return ::testing::AssertionFailure() << "\"" << text << "\" has no ink";
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t i = size_t(y) * 640 + size_t(x);
      fremd += tinte[i] == 0 && pixel(i) == pixel(erstes);
    }
  }
  if (daneben == 0 && fremd * 5 < anzahl) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\": " << daneben << " of " << anzahl
                                       << " ink pixels in another colour, " << fremd << " of its colour beside them";
}

// A page of palette indexes: the ink in exactly the current colour.
inline ::testing::AssertionResult SeiteZeigt(const uint8_t* seite, int y, int x, int breite, const std::string& text,
                                             int ausrichtung = 0) {
  uint8_t farbe = 0;
  const std::vector<uint8_t> tinte = Textbild(y, x, breite, text, ausrichtung, farbe);
  for (size_t i = 0; i < tinte.size(); ++i) {
    if (tinte[i] != 0 && seite[i] != farbe) {
      return ::testing::AssertionFailure() << "\"" << text << "\" not in its colour at " << i % 640 << " " << i / 640;
    }
  }
  return ZeigtTinte(tinte, [seite](size_t i) { return uint32_t(seite[i]); }, text);
}

// A frame as the monitor shows it: the ink in one colour, whichever.
inline ::testing::AssertionResult BildZeigt(const host::Frame& bild, int y, int x, int breite,
                                            const std::string& text, int ausrichtung = 0) {
  if (bild.width != 640 || bild.height != 480) return ::testing::AssertionFailure() << "not a 640 x 480 frame";
  uint8_t farbe = 0;
  return ZeigtTinte(Textbild(y, x, breite, text, ausrichtung, farbe), [&bild](size_t i) { return bild.pixels[i]; },
                    text);
}
