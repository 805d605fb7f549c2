#include "launcher/engine/brush.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "basis/bytefolge.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/brush.h"
#include "engine/platform/archivdatei.h"
#include "engine/platform/pfade.h"
#include "host/host.h"
#include "launcher/engine/speicher.h"

namespace {

constexpr int kKopf = 38;

bool LiesBei(FILE* f, long offset, uint8_t* ziel, size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(ziel, 1, n, f) == n;
}

// The set's size from its count and the last entry of its offset table;
// 0 when the file does not hold one.
uint64_t Satzgroesse(FILE* f, const uint8_t* kopf) {
  uint8_t eintrag[4];
  if (std::memcmp(kopf, "RLES", 4) == 0 && std::memcmp(kopf + 4, "V0.9", 4) == 0) {
    uint64_t anzahl = LiesLe16(kopf + 8);
    if (!LiesBei(f, long(4 * anzahl + 6), eintrag, 4)) return 0;
    return 10 + 4 * anzahl + LiesLe32(eintrag);
  }
  uint64_t anzahl = LiesLe16(kopf);
  if (anzahl == 0 || !LiesBei(f, long(4 * anzahl), eintrag, 4)) return 0;
  return 4 + 4 * anzahl + LiesLe32(eintrag);
}

Brushsatz* LiesSatz(FILE* f) {
  // A set of one small brush is shorter than the head read here: what the
  // file lacks reads as zero, and the size found from it is checked below.
  uint8_t kopf[kKopf] = {};
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(kopf, 1, kKopf, f) == 0) return nullptr;
  uint64_t groesse = Satzgroesse(f, kopf);
  // A set larger than its file is a short read, found before allocating.
  long laenge = StromLaenge(f);
  if (groesse == 0 || laenge < 0 || groesse > uint64_t(laenge)) return nullptr;
  // Departs: a set of 16 MB or more is refused, as its size would reach the allocator cut to 32 bits (the read then overrunning the block) or exhaust it, which ends the program.
  if (groesse >= uint64_t(kLadeblockMax)) return nullptr;
  auto* block = static_cast<uint8_t*>(SpeicherHolenAlt(static_cast<unsigned>(groesse)));
  // Departs: a set whose table entries, heads or rows do not lie inside it, or whose heads share bytes, is refused, as drawing reads and writes it in place: past its end, or through one brush's head into another's size.
  if (!LiesBei(f, 0, block, groesse) || !PruefeBrushsatz(block, groesse)) {
    SpeicherFreiAlt(block);
    return nullptr;
  }
  return reinterpret_cast<Brushsatz*>(block);
}

void SpeichereLage(Brushsatz* satz, int n, int x, int y) {
  if (uint8_t* kopf = BrushKopf(satz, n)) {
    SchreibeLe16(kopf, uint16_t(x));
    SchreibeLe16(kopf + 2, uint16_t(y));
  }
}

}  // namespace

Brushsatz* LoadBrushAlt(const char* name) {
  std::string pfad = HolePfad(BrushPfad, "Brush.cfg") + (name ? name : "");
  FILE* f = host::dos_fopen(pfad.c_str(), "rb");
  if (!f) return nullptr;
  Brushsatz* satz = LiesSatz(f);
  std::fclose(f);
  return satz;
}

Brushsatz* GrabBrushAlt(int x, int y, int breite, int hoehe) { return GrabBrush(x, y, breite, hoehe); }

void DrawBrushAlt(Brushsatz* satz, int n, int x, int y) {
  // Departs: a plain set's brush n is found at table entry n - 1, as everywhere: entry n holds the start of brush n + 1, and for the last brush the set's end, past which it would read.
  DrawBrush(satz, n, x, y);
  if (IstRles(satz)) SpeichereLage(satz, n, 0, 0);
}

void DrawBrushAlt2(Brushsatz* satz, int n, int x, int y) {
  if (!satz || IstRles(satz)) return;
  x = SkaliereX(x);
  y = SkaliereY(y);
  SpeichereLage(satz, n, x, y);
  uint8_t* pixel = nullptr;
  int breite = 0, hoehe = 0;
  uint8_t schluessel = 0;
  if (!GetBrushData(satz, n, &pixel, &breite, &hoehe, &schluessel)) return;
  bool versteckt = VersteckeMaus(x, y, breite, hoehe);
  KopierePufferInSeite(pixel, Zeichenziel.basis, FensterX(x), y, breite, hoehe);
  ZeigeMausWieder(versteckt);
}
