#include "video/bildzeit.h"

#include <algorithm>
#include <cstdio>

#include "engine/sound/sound.h"
#include "host/host.h"
#include "video/animspieler.h"
#include "video/tonstrom.h"

namespace {

constexpr uint32_t kBiosTicks = 0x46C;
// The sound clock may fall behind the frames by this much (hundredths of a
// millisecond) before the clock takes over.
constexpr int64_t kTonGeduld = 100000;
// The longest frame time in ms that single precision holds below 2^31.
constexpr float kLaengsteBildzeit = 2147483520.0f;
// Later than any frame's due time (hundredths of a millisecond), with room
// to add a fade's length.
constexpr int64_t kSpaetestens = int64_t(1) << 62;

struct Takt {
  int64_t t = 0;  // frame time in hundredths of a millisecond
  uint32_t t0 = 0;
  int64_t summe = 0;
  int32_t tonVersatz = 0;
} Zeit;

struct BiosUhr {
  bool erste = true;
  float vorige = 0;
  double basis = 0;
} Bios;

int64_t Verstrichen() { return int64_t(int32_t(Filmuhr() - Zeit.t0)) * 100; }

int32_t ProBild() { return int32_t(Feld32(Anim.an15, kAn15ProBild)); }

// Frame n's due time by the clock, held where later frames never come.
int64_t Faellig(int64_t n) {
  int64_t t = 0;
  if (__builtin_mul_overflow(n, Zeit.t, &t)) t = (n < 0) == (Zeit.t < 0) ? kSpaetestens : -kSpaetestens;
  return std::clamp(t, -kSpaetestens, kSpaetestens);
}

// Timed by the sound, frame n shows where the sound reaches the film's own
// frame n + the offset, whatever the settings' frame time: that place in
// hundredths of a millisecond of the track; -1 without samples per frame.
int64_t TonPlatz(int64_t n) { return ProBild() > 0 ? TonstromZeit(n + Zeit.tonVersatz, ProBild()) : -1; }

// The wait for frame n gives up a second after the sound's place for it, or
// the clock's due time where the sound has none.
int64_t Frist(int64_t n) {
  const int64_t platz = TonPlatz(n);
  return (platz >= 0 ? platz : Faellig(n)) + kTonGeduld;
}

// Where frame n shows in the track when the sound times the frames.
int64_t SpurzeitImTon(int64_t n) {
  const int64_t platz = TonPlatz(n);
  return platz >= 0 || n == 0 ? std::max<int64_t>(platz, 0) : Frist(n);
}

int WarteAufTon(int32_t n) {
  if (n <= 0) return 0;
  // Departs: the wait gives up a second after the frame's due time, as a sound clock that stops or falls back would hold the frame for ever.
  while (TonstromUhr(ProBild()) - int64_t(Zeit.tonVersatz) * 256 < int64_t(n) * 256 && Verstrichen() < Frist(n)) {
    if (Warteschritt() != 0) return AnimAbbruch;
  }
  return 0;
}

int WarteAufUhr(int32_t n, bool* spaet) {
  if (Verstrichen() > Faellig(n)) {
    *spaet = true;
    if (Einstellung().DebugStufe == 3) std::printf("Bild:%6d wird evtl. ausgelassen\n", int(n));
  }
  while (Verstrichen() < Faellig(n)) {
    if (Warteschritt() != 0) return AnimAbbruch;
  }
  return 0;
}

// The fade-out in the sound, from where the volume's ramp would start: the
// frame after which the frames left take no longer than its time, where
// that frame shows in the track.
void PlaneAusblendung() {
  // A fade-out that came before the first frame ramped no voice.
  if (!Anim.kopfGelesen || Anim.ausblendung) return;
  const AnimZustand& z = Einstellung();
  // Fewer than one frame of fade (or less than none) is never due.
  // Departs: a frame time of 0 ms divides as 1 ms, as the division by 0 would end the program.
  const int64_t bilder = z.AusblendMs / std::max(z.MsProBild, 1);
  if (bilder <= 0) return;
  const int64_t ab = std::max<int64_t>(int64_t(Anim.bildzahl) - bilder, 0);
  const int64_t von = z.TonTakt ? SpurzeitImTon(ab) : Faellig(ab);
  LegeAusblendungFest(von, von + int64_t(z.AusblendMs) * 100);
}

}  // namespace

void BerechneBildzeit(uint32_t kopfLaenge, int32_t rate) {
  AnimZustand& z = Einstellung();
  // Departs: a rate of 0 or below leaves the frame time to the settings, as 100000 / R would make it infinite or negative.
  if (kopfLaenge > 56 && z.MsProBild == -1 && rate > 0) {
    const int32_t l = z.Beschleuniger;
    double x = 100000.0 / rate;
    // Departs: an accelerator of 47 or more counts as none, as 47 - L would divide by zero or make the frame time negative.
    if (l != 0 && l < 47) {
      // Departs: t1 is at least 1 (an accelerator below -999953 counts as that one) and 47 - L is taken in double, as t1 = 0 would make the frame time infinite and 47 - L overflows 32 bits below -2147483600.
      const int32_t t1 = std::max(int32_t(1000000.0 / (47.0 - l)), 1);
      x = 22050.0 / t1 * 100000.0 / rate;
    }
    // Departs: a frame time of 2^31 ms or more (t1 of 1 at a rate of 1) is held just below it, as its integer part would overflow the 32-bit setting.
    const float xf = std::min(float(x), kLaengsteBildzeit);
    z.MsProBild = int32_t(xf);
    z.HundertstelProBild = int32_t((xf - float(z.MsProBild)) * 100.0f);
  }
  // Departs: without a frame time from the file or the settings, 15 frames a second (the choice is left open), as -1 would make every frame late.
  if (z.MsProBild < 0) {
    z.MsProBild = 66;
    z.HundertstelProBild = 66;
  }
  Zeit.t = int64_t(z.MsProBild) * 100 + z.HundertstelProBild;
  Zeit.summe = 0;
}

void StarteBildzeit() {
  Zeit.t0 = Filmuhr();
}

int WarteAufBild(int32_t n, bool* spaet) {
  *spaet = false;
  if (n == 0) {
    StarteTonstrom();
    Zeit.tonVersatz = int32_t(TonstromUhr(ProBild()) >> 8) + 5;
    PlaneAusblendung();
  }
  const int ergebnis = AnimTon.offen && Einstellung().TonTakt ? WarteAufTon(n) : WarteAufUhr(n, spaet);
  if (ergebnis != 0) return ergebnis;
  if (n == 0) Zeit.t0 = Filmuhr();
  if (Einstellung().NieAuslassen) *spaet = false;
  return 0;
}

int64_t BildzeitSumme() { return Zeit.summe; }

void ZaehleBild() {
  ++Anim.liste->AktuellesBild;
  Zeit.summe = std::clamp(Zeit.summe + Zeit.t, -kSpaetestens, kSpaetestens);
}

void PruefeAusblendung() {
  if (!Anim.kopfGelesen || Anim.ausblendung) return;
  const AnimZustand& z = Einstellung();
  // Departs: a frame time of 0 ms (set so, or from a rate above 100000) divides as 1 ms, as the division by 0 would end the program.
  if (int64_t(Anim.bildzahl) - z.AusblendMs / std::max(z.MsProBild, 1) < Anim.liste->AktuellesBild) {
    BlendeTonstromAus();
    Anim.ausblendung = true;
  }
}

int Warteschritt() {
  host::idle();
  if (Animrueckrufe.leerlauf != nullptr && Animrueckrufe.leerlauf() != 0) return AnimAbbruch;
  FuelleVorlesering(Anim.datei, kVorleseSchritt);
  return 0;
}

uint32_t Filmuhr() { return Animrueckrufe.uhr != nullptr ? Animrueckrufe.uhr() : AnimUhr(); }

uint32_t AnimUhr() {
  const uint32_t ticks = uint32_t(host::peek16(kBiosTicks)) | uint32_t(host::peek16(kBiosTicks + 2)) << 16;
  const float jetzt = float(int64_t(ticks * 65536000.0 / 1193180.0));
  if (Bios.erste) {
    Bios.erste = false;
    Bios.vorige = jetzt;
  }
  if (jetzt < Bios.vorige) Bios.basis += Bios.vorige;
  Bios.vorige = jetzt;
  return uint32_t(int64_t(Bios.basis + jetzt));
}
