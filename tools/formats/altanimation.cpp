#include "tools/formats/altanimation.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/lzss.h"

namespace {

constexpr size_t kKopf = 48, kKopflosFelder = 32, kBrleKopf = 40;

void Le32(std::vector<uint8_t>& b, size_t stelle, uint32_t wert) {
  for (int i = 0; i < 4; ++i) b[stelle + size_t(i)] = uint8_t(wert >> (8 * i));
}

void Le16(std::vector<uint8_t>& b, size_t stelle, int wert) {
  b[stelle] = uint8_t(wert);
  b[stelle + 1] = uint8_t(wert >> 8);
}

void Haenge(std::vector<uint8_t>& b, const std::vector<uint8_t>& teil) { b.insert(b.end(), teil.begin(), teil.end()); }

std::vector<uint8_t> Kopf(const AltAnimation& a) {
  std::vector<uint8_t> k(kKopf, 0);
  std::memcpy(k.data(), a.art == AltArt::San ? "SAN\x09" : "ANI\x09", 4);
  Le32(k, 4, uint32_t(a.breite));
  Le32(k, 8, uint32_t(a.hoehe));
  Le32(k, 16, uint32_t(a.rate));
  Le32(k, 20, uint32_t(a.proBild));
  Le32(k, 24, uint32_t(a.breite * a.hoehe));
  Le32(k, 28, uint32_t(a.bilder.size()));
  Le32(k, 32, uint32_t(a.paletteZyklus));
  Le32(k, 40, a.art == AltArt::San && a.mitHintergrund ? 1 : 0);
  Le32(k, 44, uint32_t(a.tonart));
  if (a.art == AltArt::Kopflos) k.erase(k.begin(), k.begin() + (kKopf - kKopflosFelder));
  return k;
}

}  // namespace

std::vector<uint8_t> BrleBlock(const std::vector<uint8_t>& bild, const std::vector<uint8_t>& grund, int breite,
                               int hoehe) {
  int links = breite, rechts = -1, oben = hoehe, unten = -1;
  for (int y = 0; y < hoehe; ++y) {
    for (int x = 0; x < breite; ++x) {
      const size_t i = size_t(y) * size_t(breite) + size_t(x);
      if (bild[i] == grund[i]) continue;
      links = std::min(links, x), rechts = std::max(rechts, x);
      oben = std::min(oben, y), unten = std::max(unten, y);
    }
  }
  if (rechts < 0) links = rechts = oben = unten = 0;
  const int w = rechts - links + 1, h = unten - oben + 1;
  std::vector<uint8_t> block(kBrleKopf, 0);
  std::memcpy(block.data(), "BRLEV0.9", 8);
  Le16(block, 8, links);
  Le16(block, 10, oben);
  Le16(block, 12, w);
  Le16(block, 14, h);
  Le16(block, 16, breite);
  Le16(block, 18, hoehe);
  // The rectangle's pixels in a row, in runs of kept and of new pixels.
  std::vector<uint8_t> neu, gleich;
  for (int y = oben; y < oben + h; ++y)
    for (int x = links; x < links + w; ++x) {
      const size_t i = size_t(y) * size_t(breite) + size_t(x);
      neu.push_back(bild[i]);
      gleich.push_back(bild[i] == grund[i]);
    }
  for (size_t i = 0; i < neu.size();) {
    size_t n = 1;
    while (i + n < neu.size() && n < 255 && gleich[i + n] == gleich[i]) ++n;
    if (gleich[i]) {
      block.push_back(0);
      block.push_back(uint8_t(n));
    } else {
      block.push_back(uint8_t(n));
      block.insert(block.end(), neu.begin() + long(i), neu.begin() + long(i + n));
    }
    i += n;
  }
  Le32(block, 20, uint32_t(block.size() - kBrleKopf));
  return block;
}

std::vector<uint8_t> AltAnimationBytes(const AltAnimation& a, bool lzss) {
  std::vector<uint8_t> b = Kopf(a);
  std::vector<uint8_t> grund(size_t(a.breite) * size_t(a.hoehe), 0);
  if (a.art == AltArt::San && a.mitHintergrund) {
    b.insert(b.end(), a.hintergrundPalette.begin(), a.hintergrundPalette.end());
    Haenge(b, a.hintergrund);
    grund = a.hintergrund;
  }
  std::vector<uint32_t> bildStellen, anfaenge;
  for (const AltBild& bild : a.bilder) {
    anfaenge.push_back(uint32_t(b.size()));
    Haenge(b, bild.ton);
    bildStellen.push_back(uint32_t(b.size()));
    Haenge(b, a.art == AltArt::San ? BrleBlock(bild.pixel, grund, a.breite, a.hoehe) : bild.pixel);
    b.push_back(bild.mitPalette ? 1 : 0);
    if (bild.mitPalette) b.insert(b.end(), bild.palette.begin(), bild.palette.end());
  }
  if (a.index && a.art != AltArt::Kopflos) {
    Le32(b, 36, uint32_t(b.size()));
    for (const std::vector<uint32_t>* tafel : {&bildStellen, &anfaenge})
      for (uint32_t stelle : *tafel) {
        b.resize(b.size() + 4);
        Le32(b, b.size() - 4, stelle);
      }
  }
  return lzss ? LzssKodiereDaten(b.data(), b.size()) : b;
}
