#include "launcher/engine/bild.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/lzss.h"
#include "engine/platform/pfade.h"
#include "host/host.h"
#include "launcher/engine/speicher.h"

uint8_t TextfarbenAlt[kTextfarbenAlt][3] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},     {0, 255, 0},
                                            {0, 0, 255},   {255, 255, 0},   {128, 128, 128}, {64, 64, 64}};

namespace {

constexpr int kKopf = 16;
constexpr uint8_t kPitz[4] = {'P', 'I', 'T', 'Z'};
constexpr uint8_t kGepackt[4] = {0xFF, 'P', 'I', 'T'};

// The picture buffer this unit allocated and its size.
uint8_t* eigenerPuffer = nullptr;
size_t eigeneGroesse = 0;

size_t Bildbytes() {
  return kPaletteBytes + static_cast<size_t>(Bildschirmmasse.virtBreite) * Bildschirmmasse.virtHoehe;
}

// The picture buffer on first use, its pixels cleared; false without memory.
bool BildpufferBereit() {
  if (Bildpuffer && Bildpuffer == eigenerPuffer) return true;
  HolePfad(HigruPfad, "Higru.cfg");
  eigeneGroesse = Bildbytes();
  eigenerPuffer = static_cast<uint8_t*>(SpeicherHolenAlt(static_cast<unsigned>(eigeneGroesse)));
  if (!eigenerPuffer) return false;
  std::memcpy(eigenerPuffer, Palette, kPaletteBytes);
  std::memset(eigenerPuffer + kPaletteBytes, 0, eigeneGroesse - kPaletteBytes);
  Bildpuffer = eigenerPuffer;
  return true;
}

int LiesBild(FILE* f) {
  uint8_t kopf[kKopf];
  size_t gelesen = std::fread(kopf, 1, kKopf, f);
  size_t menge = Bildbytes();
  if (gelesen >= 4 && std::memcmp(kopf, kGepackt, 4) == 0) {
    std::rewind(f);
    LzssStart();
    if (LzssLies(kopf, 1, kKopf, f) != kKopf) return -8;
    return LzssLies(Bildpuffer, 1, static_cast<int>(menge), f) == static_cast<int>(menge) ? 0 : -8;
  }
  if (gelesen < 4 || std::memcmp(kopf, kPitz, 4) != 0) return -9;
  if (gelesen < kKopf) return -8;
  return std::fread(Bildpuffer, 1, menge, f) == menge ? 0 : -8;
}

}  // namespace

int LadeBildAlt(const char* name) {
  if (!BildpufferBereit()) return -1;
  // Departs: a virtual screen widened after the first load is refused with the wrong-picture code, as the picture would be read past the buffer.
  if (Bildbytes() > eigeneGroesse) return -9;
  std::string pfad = Pfadtabelle[HigruPfad] + (name ? name : "");
  FILE* f = host::dos_fopen(pfad.c_str(), "rb");
  if (!f) return -4;
  int ergebnis = LiesBild(f);
  std::fclose(f);
  if (ergebnis == 0) LetzterBildname = name ? name : "";
  return ergebnis;
}

void SichereBildAlt() { SichereBild(); }

void NaechsteFarbeAlt() {
  for (int i = 0; i < kTextfarbenAlt; ++i) {
    const uint8_t* rgb = TextfarbenAlt[i];
    Textfarbtabelle.umsetzung[i] = static_cast<uint8_t>(NaechsteFarbe(Palette, rgb[0], rgb[1], rgb[2]));
  }
  Textfarbtabelle.umsetzung[kTextfarbenAlt] = 255;
  SetzeFarbe(HoleFarbe());
}

void SetzeFarbTabelleAlt(const uint8_t rgb[kTextfarbenAlt * 3]) { std::memcpy(TextfarbenAlt, rgb, sizeof TextfarbenAlt); }
