/*
 * Turns an AltAnimation into file bytes. Each frame becomes a sound part and a picture part, which
 * are laid end to end behind the header, and an optional table of offsets closes the file. San and
 * Ani files are packed part by part, so that an offset can point at the start of a packed part,
 * while a Kopflos file is built plain and then packed whole. The header is packed too and yet
 * holds the table's offset, so its room is settled before the body is appended.
 */
#include "tools/formats/altanimation.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/lzss.h"

namespace {

constexpr size_t kKopf = 48, kKopflosFelder = 32, kBrleKopf = 40;

// Overwrites four bytes in place, low byte first; the vector must already reach stelle + 4.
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
  // Cuts the first 16 bytes, so the remaining fields all move down by 16: the rate goes from 16 to
  // 0, the sound format from 44 to 28.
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
  // Without a differing pixel the rectangle becomes the single pixel at 0, 0, which is then coded
  // as one kept pixel (bytes 0, 1), so w and h are at least 1.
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
  // Runs pass over row ends within the rectangle and stop at 255, the most a count byte holds. A
  // count is at least 1, so a leading 0 can mark a kept run: 300 kept pixels give 0 255 0 45,
  // three new ones give 3 and their values.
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
  // The length counts only the runs after the 40-byte header and is known only now.
  Le32(block, 20, uint32_t(block.size() - kBrleKopf));
  return block;
}

namespace {

// A frame record's two parts: its sound, then its picture with the palette.
struct Bildteile {
  std::vector<uint8_t> ton, bild;
};

std::vector<Bildteile> Teile(const AltAnimation& a) {
  // The ground stays the same for all frames, so a San frame holds its differences from the
  // background, or from colour 0 without one, and does not depend on the frame before.
  std::vector<uint8_t> grund(size_t(a.breite) * size_t(a.hoehe), 0);
  if (a.art == AltArt::San && a.mitHintergrund) grund = a.hintergrund;
  std::vector<Bildteile> teile;
  for (const AltBild& bild : a.bilder) {
    Bildteile t{bild.ton, a.art == AltArt::San ? BrleBlock(bild.pixel, grund, a.breite, a.hoehe) : bild.pixel};
    // The flag byte follows the pixels in either case; the 768 palette bytes come only after a 1.
    t.bild.push_back(bild.mitPalette ? 1 : 0);
    if (bild.mitPalette) t.bild.insert(t.bild.end(), bild.palette.begin(), bild.palette.end());
    teile.push_back(std::move(t));
  }
  return teile;
}

// The header, with a SAN background after it.
std::vector<uint8_t> Vorspann(const AltAnimation& a, uint32_t indexStelle) {
  std::vector<uint8_t> b = Kopf(a);
  // Must return before the index offset is set: a Kopflos header has 32 bytes, and position 36
  // would lie outside it.
  if (a.art == AltArt::Kopflos) return b;
  if (a.index) Le32(b, 36, indexStelle);
  if (a.art == AltArt::San && a.mitHintergrund) {
    b.insert(b.end(), a.hintergrundPalette.begin(), a.hintergrundPalette.end());
    Haenge(b, a.hintergrund);
  }
  return b;
}

// The index table: each frame's picture offset, then each frame's start.
std::vector<uint8_t> Indextafel(const std::vector<uint32_t>& bildStellen, const std::vector<uint32_t>& anfaenge) {
  std::vector<uint8_t> t;
  for (const std::vector<uint32_t>* tafel : {&bildStellen, &anfaenge})
    for (uint32_t stelle : *tafel) {
      t.resize(t.size() + 4);
      Le32(t, t.size() - 4, stelle);
    }
  return t;
}

// The file from its parts, each packed on its own or all plain; the
// frames' offsets count from the header's end, which the header gives.
std::vector<uint8_t> Zusammen(const AltAnimation& a, const std::vector<Bildteile>& teile, bool packen) {
  auto form = [&](const std::vector<uint8_t>& teil) { return packen ? LzssKodiereDaten(teil.data(), teil.size()) : teil; };
  std::vector<uint8_t> rumpf;
  std::vector<uint32_t> bildStellen, anfaenge;
  for (const Bildteile& t : teile) {
    anfaenge.push_back(uint32_t(rumpf.size()));
    Haenge(rumpf, form(t.ton));
    bildStellen.push_back(uint32_t(rumpf.size()));
    Haenge(rumpf, form(t.bild));
  }
  // The packed header's length depends on the table's offset it holds:
  // the offset grows until the header fits before it (the reader comes to
  // the frames through the table, past the filling).
  uint32_t vorne = uint32_t(form(Vorspann(a, 0)).size());
  std::vector<uint8_t> b = form(Vorspann(a, vorne + uint32_t(rumpf.size())));
  // If 40 bytes were reserved and the header comes out at 42, the offset rises by 2 and the header
  // is packed again; a result of 41 then fits and gets one zero byte of filling. A plain header
  // has a fixed length and skips the loop.
  while (b.size() > vorne) {
    vorne = uint32_t(b.size());
    b = form(Vorspann(a, vorne + uint32_t(rumpf.size())));
  }
  b.resize(vorne);
  Haenge(b, rumpf);
  if (a.index && a.art != AltArt::Kopflos) {
    // Offsets were counted from the body's start; with the header's room added they count from the
    // start of the file.
    for (uint32_t& s : bildStellen) s += vorne;
    for (uint32_t& s : anfaenge) s += vorne;
    // The table lands at vorne plus the body's length, exactly the offset written into the header,
    // so nothing may be inserted between the body and this line.
    Haenge(b, form(Indextafel(bildStellen, anfaenge)));
  }
  return b;
}

}  // namespace

std::vector<uint8_t> AltAnimationBytes(const AltAnimation& a, bool lzss) {
  const std::vector<Bildteile> teile = Teile(a);
  if (a.art != AltArt::Kopflos) return Zusammen(a, teile, lzss);
  std::vector<uint8_t> b = Zusammen(a, teile, false);
  return lzss ? LzssKodiereDaten(b.data(), b.size()) : b;
}
