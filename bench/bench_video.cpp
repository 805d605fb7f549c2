// Decoding and drawing a frame of the demo film (codec 2, 3 and 4, 320 x
// 240 in the 15-bit mode at single size) against a plain memcpy of the same
// payload bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/host.h"
#include "maschine.h"
#include "tools/formats/animation.h"
#include "tools/formats/demofilm.h"
#include "video/animspieler.h"
#include "video/bildcodecs.h"
#include "video/video.h"

namespace {

// Header and payload of the last frame written.
struct Bilddaten {
  std::vector<uint8_t> kopf, nutz;
};

// Walks the chunks, each a 4-byte tag, a 4-byte length and that many bytes, and remembers the last
// BILD. The field at offset 12 is the header's length within the chunk: with length 1000 and
// header 40, kopf gets 40 bytes and nutz the other 960.
Bilddaten LetztesBild(const AnimSchreiber& a) {
  size_t stelle = 0, letztes = 0;
  while (stelle + 8 <= a.bytes.size()) {
    if (std::memcmp(&a.bytes[stelle], "BILD", 4) == 0) letztes = stelle;
    stelle += 8 + Feld32(&a.bytes[stelle], 4);
  }
  const uint32_t laenge = Feld32(&a.bytes[letztes], 4), h = Feld32(&a.bytes[letztes], 12);
  const auto anfang = a.bytes.begin() + long(letztes) + 8;
  return {std::vector<uint8_t>(anfang, anfang + h), std::vector<uint8_t>(anfang + h, anfang + laenge)};
}

Bilddaten Bild(int codec) {
  AnimSchreiber a;
  SchreibeAnimBild(a, Filmbild(11, 0), kFilmBreite, kFilmHoehe, 2);
  // Codecs 3 and 4 are written as a second, different picture after a codec 2 one; LetztesBild
  // then returns this second picture only.
  if (codec != 2) SchreibeAnimBild(a, Filmbild(codec == 3 ? 12 : 13, 0), kFilmBreite, kFilmHoehe, codec, 4, 0);
  return LetztesBild(a);
}

// Keep the order: the mode start and the player's initialisation take no arguments, so the list's
// fields and Anim.liste are filled in before them.
void StarteSpieler() {
  NeueAnimliste(nullptr, nullptr, 0);
  Animliste.Zustand.Modusauswahl = 1;
  Animliste.Zustand.LfbAdresse = -1;
  StarteVideoModus();
  Anim.liste = &Animliste;
  InitAnimSpieler();
}

const Einrichtung kVideo{StarteSpieler};

void BereiteSpielerVor() { Richte(kVideo); }

void BM_BildDekodieren(benchmark::State& state) {
  BereiteSpielerVor();
  const Bilddaten b = Bild(int(state.range(0)));
  std::memcpy(Anim.bild, b.kopf.data(), std::min<size_t>(b.kopf.size(), sizeof Anim.bild));
  std::memcpy(Anim.bildpuffer, b.nutz.data(), b.nutz.size());
  Anim.gelesen = uint32_t(b.nutz.size());
  // Header and payload were put in place once, outside the timing, so each pass decodes the same
  // frame again.
  for (auto _ : state) benchmark::DoNotOptimize(ZeigeAnimBild(0));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.nutz.size()));
}
BENCHMARK(BM_BildDekodieren)->Arg(2)->Arg(3)->Arg(4);

void BM_MemcpyGleicherBytes(benchmark::State& state) {
  const Bilddaten b = Bild(int(state.range(0)));
  std::vector<uint8_t> ziel(b.nutz.size());
  for (auto _ : state) {
    std::memcpy(ziel.data(), b.nutz.data(), b.nutz.size());
    // Makes the copied bytes count as used; otherwise the compiler could drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.nutz.size()));
}
BENCHMARK(BM_MemcpyGleicherBytes)->Arg(2)->Arg(3)->Arg(4);

}  // namespace
