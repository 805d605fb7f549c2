#include "video/tonstrom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/audio.h"
#include "audio/core/voices.h"
#include "engine/sound/sound.h"
#include "host/host.h"
#include "video/animspieler.h"
#include "video/bildzeit.h"

Tonstrom AnimTon;

namespace {

constexpr int32_t kErsteFuellung = 131072;
constexpr int32_t kStilleBytes = 10000;
constexpr uint32_t kUnendlich = 1000000000;
// Wait passes without room in the sound ring before the rest of a chunk's
// sound is dropped (a voice that does not drain the ring).
// Departs: a transfer stalled that long drops the rest of the chunk's sound (the choice is left open), as such a voice would hold the play for ever.
constexpr int kGeduld = 2000;
// The sound placed in the voice buffer ends, and starts again after the
// mixing ran past its end, with a fade of this long (at most kKanteMax
// frames of up to 4 bytes).
constexpr uint32_t kKanteMs = 8, kKanteMax = 512;
// The fade-out laid into the sound as it is placed, by its place in the
// track: from full at `von` to silence at `bis` (positions in the voice's
// bytes, counted over its passes), as the voice's volume falls from 127 to
// 0 over that time, at the gain the card gives each volume.
struct Blende {
  bool an = false;
  uint64_t von = 0, bis = 0;
};
struct Strom {
  Ringpuffer ring;
  uint32_t eingabeBlock = 0;  // I: raw bytes per block
  uint32_t ausgabeBlock = 0;  // B: converted bytes per block
  uint32_t umwandlung = 0;    // N: the conversion's buffer size
  int ausKanaele = 0, ausBits = 0;
  uint8_t* wandelPuffer = nullptr;
  uint8_t* stimmPuffer = nullptr;
  uint32_t schritt = 1;       // the probe: a piece is a whole number of them
  uint16_t stimme = kNoHandle;
  uint32_t stelle = 0;
  // The block being filled, counted on over the passes through the voice
  // buffer, with the raw bytes taken into it and the converted bytes they
  // gave; the voice's bytes mixed, counted the same way, and its last
  // status.
  uint64_t block = 0;
  uint32_t blockEin = 0, blockAus = 0;
  uint64_t gemischt = 0;
  int32_t vorigerStatus = 0;
  int32_t vorigeStelle = 0;
  int32_t runden = 0;
  // A pass through the voice buffer in ms of the track, and the clock at
  // the last status.
  uint32_t umlaufMs = 0, statusUhr = 0;
  uint32_t stille = 0;
  // The last bytes placed, as converted, and where they end; an edge's
  // bytes; where the sound starts again after the mixing ran past its end.
  uint8_t schwanz[kKanteMax * 4] = {};
  uint32_t schwanzBytes = 0, kante = 0;
  uint64_t schwanzEnde = 0, wiederAb = UINT64_MAX;
  Blende blende;
} Stimmstrom;

void Frei(uint8_t*& block) {
  if (block != nullptr) Animrueckrufe.frei(block);
  block = nullptr;
}

uint8_t* Hole(uint32_t bytes) { return static_cast<uint8_t*>(Animrueckrufe.holen(bytes)); }

void Pumpe(int mal) {
  for (int i = 0; i < mal; ++i) PumpeTonstrom();
}

// Moves up to `menge` bytes of the file from the read-ahead ring into the
// sound ring, pumping the voice meanwhile; returns the bytes moved or -1
// when the idle hook asked to stop.
int64_t Uebertrage(uint32_t menge, bool pumpen) {
  uint32_t bewegt = 0;
  int stau = 0;
  while (bewegt < menge && stau < kGeduld) {
    FuelleVorlesering(Anim.datei, kVorleseSchritt);
    if (RingBelegt(&Vorlesering) == 0) break;  // the file ends here
    const int32_t n =
        VerschiebeRing(&Stimmstrom.ring, &Vorlesering, int32_t(std::min<uint32_t>(menge - bewegt, INT32_MAX)));
    bewegt += uint32_t(n);
    if (pumpen) PumpeTonstrom();
    if (n > 0) {
      stau = 0;
      continue;
    }
    ++stau;
    if (Warteschritt() != 0) return -1;
  }
  return bewegt;
}

uint32_t Pufferlaenge() { return kTonBloecke * Stimmstrom.ausgabeBlock; }

// Where the block being filled lies in the voice buffer.
uint8_t* Blockanfang() {
  return Stimmstrom.stimmPuffer + size_t(Stimmstrom.block % kTonBloecke) * Stimmstrom.ausgabeBlock;
}

// The converted length of a block's first `roh` raw bytes, as the block's
// conversion as a whole gives it.
uint32_t Umgewandelt(uint32_t roh) {
  uint32_t laenge = 0;
  GetConvertedSize(roh, AnimTon.rate, AnimTon.kanaele, AnimTon.bits, AnimTon.formatTag, AnimTon.blockAlign, &laenge,
                   nullptr, nullptr);
  return std::min(laenge, Stimmstrom.ausgabeBlock);
}

uint32_t Rahmen() { return uint32_t(Stimmstrom.ausKanaele * Stimmstrom.ausBits / 8); }
uint32_t Breite() { return uint32_t(std::max(Stimmstrom.ausBits / 8, 1)); }

// The voice's bytes in a millisecond of the track.
double BytesJeMs() { return Stimmstrom.umlaufMs ? double(Pufferlaenge()) / Stimmstrom.umlaufMs : 0.0; }

// A half cosine from 0 up to 1 over an edge: the gain of its frame i from
// the quiet side (0 the quietest).
double Kantenstufe(uint64_t i) {
  const double n = double(Stimmstrom.kante / Rahmen());
  return i >= uint64_t(n) ? 1.0 : (1.0 - std::cos(std::numbers::pi * double(i + 1) / (n + 1))) / 2;
}

// The fade-out's gain at position p of the voice's bytes, ending in an
// edge's fade.
double Blendwert(uint64_t p) {
  const Blende& b = Stimmstrom.blende;
  if (!b.an || p < b.von) return 1.0;
  if (p >= b.bis) return 0.0;
  // In doubles: a fade as long as the counters take would overflow 127 times it.
  const int volumen = 127 - int(127.0 * double(p - b.von) / double(b.bis - b.von));
  return VoiceVolumeGain(volumen) * Kantenstufe((b.bis - p) / Rahmen() - 1);
}

// The gain of the frame at position p of the voice's bytes where the sound
// placed ends at `ende`: the fade-out's, and the edges' fades.
double Verstaerkung(uint64_t p, uint64_t ende) {
  const Strom& s = Stimmstrom;
  const uint32_t r = Rahmen();
  double g = Blendwert(p) * Kantenstufe((ende - p) / r - 1);
  if (p >= s.wiederAb) g *= Kantenstufe((p - s.wiederAb) / r);
  return g;
}

// A frame of `bytes` bytes of signed samples `breite` bytes wide, at gain g.
void Skaliere(uint8_t* ziel, const uint8_t* roh, uint32_t bytes, uint32_t breite, double g) {
  if (g >= 1.0) {
    std::memmove(ziel, roh, bytes);
    return;
  }
  for (uint32_t k = 0; k < bytes; k += breite) {
    if (breite == 1) {
      ziel[k] = uint8_t(int8_t(std::lround(int8_t(roh[k]) * g)));
      continue;
    }
    int16_t v;
    std::memcpy(&v, roh + k, 2);
    v = int16_t(std::lround(v * g));
    std::memcpy(ziel + k, &v, 2);
  }
}

// Frames of converted sound into their place from position `ab` on, each at
// its gain; what the voice has mixed already stays silent.
void Setze(const uint8_t* roh, uint32_t bytes, uint64_t ab, uint64_t ende) {
  Strom& s = Stimmstrom;
  const uint32_t r = Rahmen(), laenge = Pufferlaenge();
  for (uint32_t i = 0; i + r <= bytes; i += r) {
    const uint64_t p = ab + i;
    if (p < s.gemischt) continue;
    uint8_t* ziel = s.stimmPuffer + p % laenge;
    Skaliere(ziel, roh + i, r, Breite(), Verstaerkung(p, ende));
  }
}

// Puts the converted piece (`fertig` bytes in the conversion buffer) into
// the block being filled, from where the block's bytes so far end up to
// `bis`: a piece converted on its own may come out a few bytes shorter than
// its place. What the voice has mixed already stays silent.
// Departs: a piece short of its place holds its last frame and the part of it the mixing passed is dropped, as zeros between pieces ticked at rates converted by a fraction and the passed part sounded a pass late.
// Departs: the sound placed so far ends in a fade of a few milliseconds until the next piece comes, and where the mixing ran past its end it starts again with such a fade, as a held program let the card run from the track into silence and back with a click.
void Lege(uint32_t fertig, uint32_t bis) {
  Strom& s = Stimmstrom;
  const uint32_t platz = bis - s.blockAus, rahmen = Rahmen();
  fertig = std::min(fertig, platz);
  static constexpr uint8_t kStill[4] = {};
  const uint8_t* halt = fertig >= rahmen ? s.wandelPuffer + fertig - rahmen : kStill;
  for (uint32_t i = fertig; i + rahmen <= platz; i += rahmen) std::memcpy(s.wandelPuffer + i, halt, rahmen);
  const uint64_t anfang = s.block * s.ausgabeBlock + s.blockAus, ende = anfang + platz;
  if (s.gemischt > anfang) s.wiederAb = s.gemischt;
  if (s.schwanzEnde != anfang) s.schwanzBytes = 0;
  // The end of what was placed before comes back to full, but for an edge
  // at the new end.
  Setze(s.schwanz, s.schwanzBytes, anfang - s.schwanzBytes, ende);
  Setze(s.wandelPuffer, platz, anfang, ende);
  const uint32_t neu = std::min(platz, s.kante), alt = std::min(s.schwanzBytes, s.kante - neu);
  std::memmove(s.schwanz, s.schwanz + s.schwanzBytes - alt, alt);
  std::memcpy(s.schwanz + alt, s.wandelPuffer + platz - neu, neu);
  s.schwanzBytes = alt + neu;
  s.schwanzEnde = ende;
  s.blockAus = bis;
}

// The next piece of the block being filled, as much of its rest as the
// sound ring holds (in whole probes but for the block's last piece),
// converted into its place in the voice buffer; false when none came.
// Departs: a block is filled in pieces as its sound comes, not whole, as the mixing runs a card's ring ahead of the card and on a busy machine reached a block before its last piece had come.
bool FuelleStueck() {
  Strom& s = Stimmstrom;
  if (s.stelle >= AnimTon.gesamtLaenge) return false;
  const uint32_t rest = std::min(AnimTon.gesamtLaenge - s.stelle, s.eingabeBlock - s.blockEin);
  uint32_t n = std::min(rest, uint32_t(RingBelegt(&s.ring)));
  if (n < rest) n -= n % s.schritt;
  if (n == 0) return false;
  NimmAusRing(&s.ring, s.wandelPuffer, int32_t(n));
  const uint32_t fertig = ConvertSampleData(s.wandelPuffer, n, AnimTon.rate, AnimTon.kanaele, AnimTon.bits,
                                            AnimTon.formatTag, AnimTon.blockAlign, s.umwandlung);
  s.blockEin += n;
  s.stelle += n;
  Lege(fertig, std::max(Umgewandelt(s.blockEin), s.blockAus));
  if (s.blockEin == s.eingabeBlock || s.stelle >= AnimTon.gesamtLaenge) {
    std::memset(Blockanfang() + s.blockAus, 0, s.ausgabeBlock - s.blockAus);
    ++s.block;
    s.blockEin = s.blockAus = 0;
  }
  return true;
}

// The whole passes through the voice buffer besides the `bewegt` bytes its
// position moved, since the clock read `seit`: what the clock tells and the
// position, read modulo the buffer, cannot.
uint32_t Umlaeufe(uint32_t bewegt, uint32_t& seit) {
  const uint32_t jetzt = Filmuhr(), ms = jetzt - seit;
  seit = jetzt;
  const uint64_t umlauf = Stimmstrom.umlaufMs, gesehen = uint64_t(bewegt) * umlauf / Pufferlaenge();
  return umlauf > 0 && ms > gesehen ? uint32_t((ms - gesehen + umlauf / 2) / umlauf) : 0;
}

// Counts the bytes the voice has mixed since the last status, and silences
// them in the voice buffer.
// Departs: what the voice has mixed is silenced, as a part of the buffer that its sound did not reach in time would play the sound of the pass before.
void ZaehleGemischt(int status) {
  Strom& s = Stimmstrom;
  const uint32_t laenge = Pufferlaenge();
  const uint32_t von = uint32_t(s.vorigerStatus) % laenge;
  uint32_t neu = (uint32_t(status) + laenge - von) % laenge;
  s.vorigerStatus = status;
  // Departs: the mixing's passes are counted by the clock too, as a stall of the program longer than the voice buffer lost a pass and the track came a pass late for the rest of the film.
  const uint32_t umlaeufe = Umlaeufe(neu, s.statusUhr);
  s.gemischt += neu + uint64_t(umlaeufe) * laenge;
  if (umlaeufe > 0) neu = laenge;
  const uint32_t bisEnde = std::min(neu, laenge - von);
  std::memset(s.stimmPuffer + von, 0, bisEnde);
  std::memset(s.stimmPuffer, 0, neu - bisEnde);
}

// Fills the voice buffer as far as the sound ring and the room behind the
// voice's mixing allow: up to the block it is being mixed in.
// Departs: the block being mixed takes its pieces too, ahead of the mixing, as a block the mixing reached early would otherwise play old sound and the track would run a whole buffer late.
void Fuelle() {
  while (Stimmstrom.block < Stimmstrom.gemischt / Stimmstrom.ausgabeBlock + kTonBloecke && FuelleStueck()) {
  }
}

bool Abmessungen() {
  const uint32_t probe = AnimTon.blockAlign >= 16 ? AnimTon.blockAlign : 8u * AnimTon.blockAlign;
  uint32_t c = 0;
  if (GetConvertedSize(probe, AnimTon.rate, AnimTon.kanaele, AnimTon.bits, AnimTon.formatTag, AnimTon.blockAlign, &c,
                       nullptr, nullptr) == 0 ||
      c == 0) {
    return false;
  }
  Stimmstrom.schritt = probe;
  Stimmstrom.eingabeBlock = c < 8192 ? ((c + 8191) / c) * probe : probe;
  uint32_t b = 0;
  Stimmstrom.umwandlung =
      GetConvertedSize(Stimmstrom.eingabeBlock, AnimTon.rate, AnimTon.kanaele, AnimTon.bits, AnimTon.formatTag,
                       AnimTon.blockAlign, &b, &Stimmstrom.ausKanaele, &Stimmstrom.ausBits);
  Stimmstrom.ausgabeBlock = b;
  const uint64_t bytesJeSekunde = uint64_t(AnimTon.rate) * AnimTon.kanaele * std::max<uint8_t>(AnimTon.bits / 8, 1);
  Stimmstrom.umlaufMs =
      bytesJeSekunde ? uint32_t(uint64_t(kTonBloecke) * Stimmstrom.eingabeBlock * 1000 / bytesJeSekunde) : 0;
  const uint32_t rahmen = Rahmen();
  const uint64_t kante =
      Stimmstrom.umlaufMs && rahmen ? uint64_t(Pufferlaenge()) * kKanteMs / Stimmstrom.umlaufMs / rahmen : 0;
  Stimmstrom.kante = uint32_t(std::min<uint64_t>(kante, kKanteMax)) * rahmen;
  return Stimmstrom.umwandlung != 0 && b != 0 && Stimmstrom.ausKanaele > 0 && Stimmstrom.ausBits > 0;
}

}  // namespace

int OeffneTonstrom() {
  if (!AnimTon.offen) return 0;
  uint8_t* speicher = Hole(kTonringGroesse);
  if (speicher == nullptr) {
    AnimTon.offen = 0;
    return -1;
  }
  InitRing(&Stimmstrom.ring, speicher, kTonringGroesse, 0, false);
  // Departs: a sample form the library cannot convert leaves the file silent, as its converted size 0 would divide the block size by zero; so does no memory for the buffers (the choice is left open).
  bool ok = Abmessungen();
  // Departs: the conversion buffer is always taken, as a block is filled in pieces, and a piece converted in place could run past its block.
  if (ok) ok = (Stimmstrom.wandelPuffer = Hole(std::max(Stimmstrom.umwandlung, Stimmstrom.eingabeBlock))) != nullptr;
  if (ok) ok = (Stimmstrom.stimmPuffer = Hole(kTonBloecke * Stimmstrom.ausgabeBlock)) != nullptr;
  if (!ok) {
    AnimTon.offen = 1;
    SchliesseTonstrom();
    return -1;
  }
  std::memset(Stimmstrom.stimmPuffer, 0, kTonBloecke * Stimmstrom.ausgabeBlock);
  return 0;
}

void StarteTonstrom() {
  if (!AnimTon.offen) return;
  Strom& s = Stimmstrom;
  s.stelle = 0;
  s.block = s.gemischt = 0;
  s.blockEin = s.blockAus = 0;
  s.vorigerStatus = 0;
  s.schwanzBytes = 0;
  s.schwanzEnde = 0;
  s.wiederAb = UINT64_MAX;
  s.blende = Blende{};
  // Departs: filling goes on right after the last block filled, as the block after it would be passed over and stay silent.
  Fuelle();
  host::cli();
  Stimmstrom.vorigeStelle = 0;
  Stimmstrom.runden = 0;
  host::sti();
  s.statusUhr = Filmuhr();
  Stimmstrom.stimme = StartVoice(Stimmstrom.stimmPuffer, int32_t(kTonBloecke * Stimmstrom.ausgabeBlock), 0, 64,
                                 AnimTon.pan, uint8_t(Stimmstrom.ausKanaele), uint8_t(Stimmstrom.ausBits), 1);
  StarteLautRampe(-2, Stimmstrom.stimme, 0, 127, 0, 0, Einstellung().EinblendMs, -1);
}

int PumpeTonstrom() {
  if (!AnimTon.offen || Stimmstrom.stimmPuffer == nullptr) return 0;
  const int status = GetVoiceStatus(Stimmstrom.stimme);
  if (status == -1) return -1;
  ZaehleGemischt(status);
  Fuelle();
  return status;
}

// Departs: while the sound plays, its fade-out is laid into it by its place in the track as it is placed, not the voice's volume ramped once its frame comes, as the ramp moves only while the program runs: held near the end, the card played the sound placed ahead at full volume and the fade was cut.
void BlendeTonstromAus() {
  // Laid into the sound, the fade leaves the ramp only to replace a fade-in
  // still running, as the fade-out's ramp would.
  const int bis = Stimmstrom.blende.an ? 127 : 0;
  StarteLautRampe(-2, Stimmstrom.stimme, 127, bis, 0, 0, Einstellung().AusblendMs, -1);
}

void LegeAusblendungFest(int64_t von, int64_t bis) {
  Strom& s = Stimmstrom;
  if (!AnimTon.offen || s.stimmPuffer == nullptr) return;
  // In whole frames of the voice's bytes, the far side of the film's and
  // the setting's range held at what the counters take.
  const uint32_t r = Rahmen();
  const double bytesJeHundertstel = BytesJeMs() / 100;
  auto stelle = [&](int64_t zeit) {
    const double b = std::clamp(double(std::max<int64_t>(zeit, 0)) * bytesJeHundertstel, 0.0, 0x1p62);
    return uint64_t(b) - uint64_t(b) % r;
  };
  s.blende = Blende{true, stelle(von), std::max(stelle(bis), stelle(von))};
  // What lies placed already takes its share in place.
  const uint32_t laenge = Pufferlaenge();
  for (uint64_t p = std::max(s.gemischt, s.blende.von); p + r <= s.schwanzEnde; p += r) {
    uint8_t* ziel = s.stimmPuffer + p % laenge;
    Skaliere(ziel, ziel, r, Breite(), Blendwert(p));
  }
}

void SchliesseTonstrom() {
  if (!AnimTon.offen) return;
  if (Stimmstrom.stimmPuffer != nullptr) std::memset(Stimmstrom.stimmPuffer, 0, kTonBloecke * Stimmstrom.ausgabeBlock);
  if (Stimmstrom.stimme != kNoHandle) StopVoice(Stimmstrom.stimme);
  Frei(Stimmstrom.stimmPuffer);
  Frei(Stimmstrom.wandelPuffer);
  Frei(Stimmstrom.ring.puffer);
  Stimmstrom = Strom{};
  AnimTon.offen = 0;
}

void StoppeTonstrom() {
  if (Stimmstrom.stimme != kNoHandle) StopVoice(Stimmstrom.stimme);
  Stimmstrom.stimme = kNoHandle;
  StopAllVoices();
  LeereRing(&Stimmstrom.ring);
}

int64_t TonstromUhr(int32_t samplesProBild) {
  if (!AnimTon.offen || samplesProBild <= 0 || Stimmstrom.stimmPuffer == nullptr) return 0;
  const int32_t stelle = GetVoicePosition(Stimmstrom.stimme);
  if (stelle < 0) return 0;
  // Departs: the sampler's loop count runs at each reading of the clock (where it runs is open), as the clock would fall back at each pass through the voice buffer.
  // Departs: only a fall of more than a block counts a pass, as a card whose position reading steps back a few bytes counted a whole pass and the frames ran a buffer ahead.
  host::cli();
  if (stelle + int64_t(Stimmstrom.ausgabeBlock) < Stimmstrom.vorigeStelle) ++Stimmstrom.runden;
  Stimmstrom.vorigeStelle = stelle;
  const int64_t bytes = stelle + int64_t(Stimmstrom.runden) * kTonBloecke * Stimmstrom.ausgabeBlock;
  host::sti();
  return ((bytes * 16 / samplesProBild) * 16 / Stimmstrom.ausKanaele) * 8 / Stimmstrom.ausBits;
}

int64_t TonstromZeit(int64_t bilder, int32_t samplesProBild) {
  const double jeMs = BytesJeMs();
  if (!AnimTon.offen || samplesProBild <= 0 || jeMs <= 0) return -1;
  const double zeit = double(bilder) * samplesProBild * Rahmen() / jeMs * 100;
  return int64_t(std::clamp(zeit, 0.0, 0x1p62));
}

int BearbeiteSamp(uint32_t nutzLaenge) {
  AnimZustand& z = Einstellung();
  const bool erster = Anim.sampZahl++ == 0;
  // Departs: only the entry's first chunk marks the stream open, as a later one would reopen a stream that could not open and wait for ever to fill its missing ring.
  if (erster && Anim.liste->AktuellesBild == 0 && z.TonAn) {
    AnimTon.offen = WaveDevice != 0 ? 1 : 0;
    if (!AnimTon.offen) z.TonAn = 0;
  }
  if (!AnimTon.offen) {
    UeberspringeAnimDaten(Anim.datei, nutzLaenge);
    return 0;
  }
  int64_t bewegt = 0;
  if (erster) {
    const uint8_t* k = Anim.samp;
    AnimTon = Tonstrom{kUnendlich, Feld16(k, kSampRate), 1, 1, k[kSampKanaele], k[kSampBits], 64, 1};
    Stimmstrom.stille = AnimTon.bits == 8 ? 0x80808080u : 0;
    if (OeffneTonstrom() != 0) {
      UeberspringeAnimDaten(Anim.datei, nutzLaenge);
      return 0;
    }
    LeereRing(&Stimmstrom.ring);
    bewegt = Uebertrage(nutzLaenge == uint32_t(kTonringGroesse) ? nutzLaenge : std::min<uint32_t>(nutzLaenge, kErsteFuellung), false);
  } else if (nutzLaenge == 0) {
    FuelleRingMitWert(&Stimmstrom.ring, Stimmstrom.stille, kStilleBytes);
    Pumpe(3);
  } else {
    bewegt = Uebertrage(nutzLaenge, true);
    Pumpe(1);
  }
  if (bewegt < 0) return AnimAbbruch;
  // What did not fit the sound ring is passed over.
  UeberspringeAnimDaten(Anim.datei, nutzLaenge - uint32_t(bewegt));
  return 0;
}
