#include "engine/graphics/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "basis/bytefolge.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/zeichnen.h"
#include "engine/graphics/zielwechsel.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/pfade.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

namespace {

constexpr int kBmpKopf = 54;
constexpr int kBmpDaten = kBmpKopf + 1024;

std::vector<uint8_t> BmpKopf(int hoehe, uint32_t stride, const uint8_t* palette) {
  std::vector<uint8_t> k(kBmpDaten, 0);
  uint32_t pixelBytes = stride * uint32_t(hoehe);
  k[0] = 'B';
  k[1] = 'M';
  SchreibeLe32(&k[2], pixelBytes + kBmpDaten);
  SchreibeLe32(&k[10], kBmpDaten);
  SchreibeLe32(&k[14], 40);
  SchreibeLe32(&k[18], stride);
  SchreibeLe32(&k[22], uint32_t(hoehe));
  SchreibeLe16(&k[26], 1);
  SchreibeLe16(&k[28], 8);
  SchreibeLe32(&k[34], pixelBytes);
  for (int i = 0; i < 256; ++i) {
    k[kBmpKopf + 4 * i + 0] = uint8_t(palette[3 * i + 2] * 4);
    k[kBmpKopf + 4 * i + 1] = uint8_t(palette[3 * i + 1] * 4);
    k[kBmpKopf + 4 * i + 2] = uint8_t(palette[3 * i + 0] * 4);
  }
  return k;
}

}  // namespace

int SchreibeBmp(const char* name, int breite, int hoehe, const uint8_t* pixel,
                const uint8_t* palette) {
  if (breite < 0 || hoehe < 0) return -11;
  FILE* f = host::dos_fopen(name, "wb");
  if (f == nullptr) return -4;
  // Each row is padded to a multiple of 4, and the header gives that stride as the width.
  const uint32_t stride = (uint32_t(breite) + 3) & ~3u;
  std::vector<uint8_t> kopf = BmpKopf(hoehe, stride, palette);
  bool ok = std::fwrite(kopf.data(), 1, kopf.size(), f) == kopf.size();
  std::vector<uint8_t> zeile(stride, 0);
  for (int y = hoehe - 1; ok && y >= 0; --y) {
    std::copy(pixel + size_t(y) * breite, pixel + size_t(y + 1) * breite, zeile.begin());
    ok = std::fwrite(zeile.data(), 1, stride, f) == stride;
  }
  // Departs: a failed close counts as a short write, as the last bytes may never have reached the file.
  ok = std::fclose(f) == 0 && ok;
  if (ok) return 0;
  host::dos_remove(name);
  return -11;
}

namespace {

struct Fotozustand {
  bool an = false;
  int serie = 0, bild = 0;
  std::vector<uint8_t> puffer;
} foto;

void FotoHook() { SpeichereBildschirmfoto(); }

}  // namespace

int SpeichereBildschirmfoto() {
  if (!foto.an) return 0;
  const BildschirmmasseDaten& m = Bildschirmmasse;
  foto.puffer.resize(size_t(m.sichtBreite) * size_t(m.virtHoehe));
  char name[32];
  std::snprintf(name, sizeof name, "%2s%02d%04d%s", "SB", foto.serie, foto.bild, ".bmp");
  std::string pfad = HolePfad(SchreibPfad, "schreib.cfg") + name;
  ++foto.bild;
  // The visible page as it lies in video memory: the whole virtual width
  // (then from the scroll position) or only the window.
  uint8_t* basis = nullptr;
  uint8_t speicher = 0;
  uint32_t offset = 0;
  HoleSeitenZiel(Seitenzustand.sichtSeite, &basis, &speicher, &offset);
  if (basis != nullptr) {
    ZielWechsel ziel(basis, speicher, offset);
    ClipWechsel clip(m.virtBreite, m.virtHoehe);
    // Departs: with only the window in video memory the copy starts at its column 0, not at the scroll position, which lies outside the window there and would leave the picture empty.
    int x = NurFensterImVideospeicher() ? 0 : Seitenzustand.scrollX;
    KopiereSeiteInPuffer(basis, foto.puffer.data(), x, 0, m.sichtBreite, m.virtHoehe);
  }
  uint8_t palette[768];
  LiesPalette(palette, 0, 256);
  // Departs: the picture has the screen's size, not always 640 x 480, which would read past a smaller screen's buffer.
  return SchreibeBmp(pfad.c_str(), m.sichtBreite, m.virtHoehe, foto.puffer.data(), palette);
}

int MacheBildschirmfoto() {
  foto.an = true;
  int ergebnis = SpeichereBildschirmfoto();
  foto.an = false;
  return ergebnis;
}

void StarteBildschirmfotoSerie() {
  NeuerMausHook(FotoHook);
  foto.bild = 0;
  foto.an = true;
  ++foto.serie;
}

void StoppeBildschirmfotoSerie() {
  foto.an = false;
  LoescheMausHook(FotoHook);
}

void BlendeRasterAus(int stufe) {
  static const uint8_t kSchwelle[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int b = Bildschirmmasse.virtBreite, h = Bildschirmmasse.virtHoehe;
  auto setze = [&](int x, int y) {
    if (kSchwelle[y % 4][x % 4] < stufe) SetzePixel(x, y, 0);
  };
  // Rings from the border inwards.
  for (int r = 0; 2 * r < b && 2 * r < h; ++r) {
    for (int x = r; x <= b - 2 - r; ++x) setze(x, r);
    for (int y = r; y <= h - 2 - r; ++y) setze(b - 1 - r, y);
    for (int x = r; x <= b - 1 - r; ++x) setze(x, h - 1 - r);
    for (int y = r; y <= h - 2 - r; ++y) setze(r, y);
  }
}
