/*
 * Decodes the frame in Anim.bildpuffer and has it drawn. ZeigeAnimBild chooses by the codec byte:
 * codec 2 carries packed planes, codecs 3 and 4 change the luminance and chroma planes that
 * earlier frames left, and codec 16 goes through the external decoder as RGB, past the planes.
 * Zeichne hands the changed rectangle to the pixel output, and the overlays follow in any case.
 * Folge keeps what lasts between frames: the skip counter, the area still to be drawn and the
 * decoder's state. SetzeBildfolgeZurueck clears the first two for a new entry, BeendeFremdDekoder
 * the rest.
 */
#include "video/bildcodecs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "video/animspieler.h"
#include "video/pixelausgabe.h"
#include "video/untertitel.h"

Farbtabellen AnimFarben;
FremdDekoderHaken FremdDekoder;

namespace {

// The rectangle of dropped frames that the next drawn frame draws too.
struct Rechteck {
  // Both corners are inclusive, so the default with x2 and y2 at -1 is the empty rectangle.
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool leer() const { return x2 < x1 || y2 < y1; }
};

struct Bildfolge {
  int auslassZaehler = 0;
  Rechteck offen;
  bool fremdLaeuft = false;
  bool fremdFehler = false;
} Folge;

Rechteck Vereinigt(const Rechteck& a, const Rechteck& b) {
  // Empty ones need their own way out, as the default's corner at 0,0 would pull the union there:
  // with 100,50 to 199,99 it would give 0,0 to 199,99.
  if (a.leer()) return b;
  if (b.leer()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// Luminance delta code with codes of `bits` bits that add `schritt` x c to
// a sample, or set it to that when `setzen`.
void Delta(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n, int bits, int schritt, bool setzen) {
  if (bytes < 4) return;
  // The first four bytes, lowest first, give the length in bits. It includes these 32 bits, as the
  // position starts at 32 and is compared with it directly.
  const uint32_t t = code[0] | code[1] << 8 | code[2] << 16 | uint32_t(code[3]) << 24;
  const uint64_t grenze = std::min<uint64_t>(t, uint64_t(bytes) * 8);
  uint64_t stelle = 32;
  int32_t k = 0;
  while (stelle < grenze && k < n) {
    const uint32_t c = LiesBits(code, bytes, uint32_t(stelle), bits);
    stelle += uint32_t(bits);
    if (c != 0) {
      // The sum wraps at 256, which is how a code lowers a sample: 5-bit code 31 adds 248, so 100
      // becomes 348 - 256 = 92.
      ebene[k] = uint8_t((setzen ? 0 : ebene[k]) + schritt * int(c));
      ++k;
      continue;
    }
    int32_t lauf = int32_t(LiesBits(code, bytes, uint32_t(stelle), 8));
    stelle += 8;
    if (lauf >= 128) {
      // A first byte from 128 on starts a two-byte run of 15 bits: 129 and 2 give 129 * 256 + 2 -
      // 32768 = 258.
      lauf = lauf * 256 + int32_t(LiesBits(code, bytes, uint32_t(stelle), 8)) - 32768;
      stelle += 8;
    }
    // The stored run is one less than the samples it skips, so 0 passes one sample and 258 passes
    // 259. Skipped samples keep their value.
    k += lauf + 1;
  }
}

// Chroma run code over n samples: a byte adds to a sample, or sets it when
// `setzen`. The samples the code covers, or -1 when it runs past n.
int32_t Lauflaenge(const uint8_t* code, uint8_t* ebene, uint32_t bytes, int32_t n, bool setzen) {
  uint32_t i = 0;
  int32_t k = 0;
  while (i < bytes && k < n) {
    const uint8_t d = code[i++];
    if (d != 0) {
      ebene[k] = uint8_t((setzen ? 0 : ebene[k]) + d);
      ++k;
      continue;
    }
    // A run byte missing at the end of the code counts as 0, so the run still moves on by one
    // sample.
    int32_t lauf = i < bytes ? code[i++] : 0;
    if (lauf >= 128) lauf = lauf * 256 + (i < bytes ? code[i++] : 0) - 32768;
    k += lauf + 1;
  }
  // Bytes left over once n samples are reached count as running past the end, just like a final
  // run that goes beyond n.
  return i < bytes || k > n ? -1 : k;
}

// Chroma data: a delta code when its stated size is smaller than the
// plane, else the raw plane; of either only the bytes the payload holds.
void Farbebene(const uint8_t* daten, uint32_t groesse, uint32_t vorhanden, uint8_t* ebene, int32_t proben) {
  // Goes by the stated size, not by the bytes present; otherwise a raw plane cut short would be
  // taken for a delta code.
  if (groesse < uint32_t(proben)) {
    AddiereLauflaenge(daten, ebene, vorhanden, proben);
  } else {
    std::memcpy(ebene, daten, std::min(size_t(vorhanden), size_t(proben)));
  }
}

// The bytes of a payload part that lie inside the payload.
uint32_t Innerhalb(uint32_t start, uint32_t groesse) {
  // The test comes first because the unsigned difference would wrap for a start beyond the
  // payload. With 1000 bytes read, a part of 300 at 900 has 100 inside.
  return start >= Anim.gelesen ? 0 : std::min(groesse, Anim.gelesen - start);
}

void PackeAus(const uint8_t* daten, uint32_t bytes, uint8_t* ebene, int32_t n, int b) {
  // Only samples whose bits are all present are written; the others keep the value of an earlier
  // frame. b must be 1 to 8.
  const int32_t vorhanden = int32_t(std::min<uint64_t>(uint64_t(bytes) * 8 / uint32_t(b), uint64_t(n)));
  for (int32_t k = 0; k < vorhanden; ++k) {
    // Moves the sample to the top of the byte: with 5 bits, 31 becomes 248.
    ebene[k] = uint8_t(LiesBits(daten, bytes, uint32_t(k) * uint32_t(b), b) << (8 - b));
  }
}

bool gezeichnet = false;

void Zeichne(int breite, int hoehe, Rechteck r) {
  r = Vereinigt(r, Folge.offen);
  // Cleared as soon as it is joined in, so an area left by dropped frames is drawn once.
  Folge.offen = Rechteck{};
  // Rounded down to a multiple of 4, as the chroma planes hold one sample for 16 pixels: 13
  // becomes 12. The lower limit comes first, so the result is never negative.
  r.x1 = std::max(r.x1, 0) & ~3;
  r.y1 = std::max(r.y1, 0) & ~3;
  r.x2 = std::min(r.x2, breite - 1);
  r.y2 = std::min(r.y2, hoehe - 1);
  if (r.leer()) return;
  ZeigeYccBild(Anim.palette, Anim.paletteGeaendert, Anim.ebene[Anim.aktuelleEbene], Anim.cb, Anim.cr, breite, hoehe,
               r.x1, r.y1, r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
  // Departs: only a frame drawn clears the palette-changed mark, as a dropped or undecoded frame after a PALT would keep the new palette off the screen.
  Anim.paletteGeaendert = false;
  gezeichnet = true;
}

Rechteck Aenderung(int breite, int hoehe) {
  const uint8_t* k = Anim.bild;
  if (Feld16(k, kBildX1) == kGanzesBild) return {0, 0, breite - 1, hoehe - 1};
  return {Feld16(k, kBildX1), Feld16(k, kBildY1), Feld16(k, kBildX2), Feld16(k, kBildY2)};
}

bool Auslassen(int auslassen) {
  if (!auslassen) return false;
  // Two requests are followed and the third is refused. A frame without a request leaves the
  // counter alone, so the three need not come in a row.
  if (++Folge.auslassZaehler > 2) {
    Folge.auslassZaehler = 0;
    return false;
  }
  return true;
}

void Codec2(int breite, int hoehe, int b) {
  const int32_t n = breite * hoehe;
  const uint32_t ygr = Feld32(Anim.bild, kBildYGroesse);
  PackeAus(Anim.bildpuffer, Innerhalb(0, ygr), Anim.ebene[Anim.aktuelleEbene], n, b);
  const uint32_t cbgr = Feld32(Anim.bild, kBildCbGroesse), crgr = Feld32(Anim.bild, kBildCrGroesse);
  const uint32_t proben = uint32_t(n / 16);
  // Chroma starts right behind the luminance bytes. The length is the smallest of the stated size,
  // the plane's samples and the bytes read, so neither buffer is overrun.
  std::memcpy(Anim.cb, Anim.bildpuffer + std::min(ygr, Anim.gelesen), std::min({cbgr, proben, Innerhalb(ygr, cbgr)}));
  // Added in 64 bits, as two stated sizes could wrap 32 bits and point back into the payload.
  const uint32_t crStart = uint32_t(std::min<uint64_t>(uint64_t(ygr) + cbgr, Anim.gelesen));
  std::memcpy(Anim.cr, Anim.bildpuffer + crStart, std::min({crgr, proben, Innerhalb(crStart, crgr)}));
  Zeichne(breite, hoehe, {0, 0, breite - 1, hoehe - 1});
}

void Codec3Oder4(int codec, int breite, int hoehe, int b, int auslassen) {
  const int32_t n = breite * hoehe;
  uint32_t yStart = 0;
  Rechteck r = Aenderung(breite, hoehe);
  if (codec == 4) {
    yStart = std::min(Feld32(Anim.bild, kBildYStart), Anim.gelesen);
    const int andere = 1 - Anim.aktuelleEbene;
    // The block codes fill the payload up to yStart. They copy from the current plane into the
    // other, since copying within one plane could overwrite blocks that later codes still take as
    // source; the deltas then go onto the new plane.
    KopiereBloecke(Anim.bildpuffer, yStart, Anim.ebene[Anim.aktuelleEbene], Anim.ebene[andere], breite, hoehe);
    Anim.aktuelleEbene = andere;
    r = {0, 0, breite - 1, hoehe - 1};
  }
  const uint32_t ygr = Feld32(Anim.bild, kBildYGroesse);
  uint8_t* ebene = Anim.ebene[Anim.aktuelleEbene];
  const uint8_t* daten = Anim.bildpuffer;
  // Any bit count other than 6 is read as 5-bit code.
  if (b == 6) {
    AddiereDelta6(daten + yStart, Innerhalb(yStart, ygr), ebene, n);
  } else {
    AddiereDelta5(daten + yStart, Innerhalb(yStart, ygr), ebene, n);
  }
  const uint32_t cbStart = uint32_t(std::min<uint64_t>(uint64_t(yStart) + ygr, Anim.gelesen));
  const uint32_t cbgr = Feld32(Anim.bild, kBildCbGroesse), crgr = Feld32(Anim.bild, kBildCrGroesse);
  const uint32_t crStart = uint32_t(std::min<uint64_t>(uint64_t(cbStart) + cbgr, Anim.gelesen));
  const int32_t proben = n / 16;
  // A raw plane that the payload does not hold whole is taken as far as it goes.
  Farbebene(daten + cbStart, cbgr, Innerhalb(cbStart, cbgr), Anim.cb, proben);
  Farbebene(daten + crStart, crgr, Innerhalb(crStart, crgr), Anim.cr, proben);
  // Asked only after decoding: the next frame adds to these planes, so a dropped frame saves its
  // drawing and nothing else.
  if (Auslassen(auslassen)) {
    // Departs: a dropped frame's rectangle is drawn with the next frame drawn, as its changes would otherwise never reach the screen.
    Folge.offen = Vereinigt(Folge.offen, r);
    return;
  }
  Zeichne(breite, hoehe, r);
}

void Codec16(int breite, int hoehe) {
  // Runs for each codec-16 frame but starts the decoder only while it is not running. A failed
  // start sets the flag on which Bild ends the play; a frame that decodes to nothing leaves the
  // play going.
  if (StarteFremdDekoder() != 0) return;
  const uint8_t* rgb = DekodiereFremdBild(Anim.bildpuffer, Innerhalb(0, Feld32(Anim.bild, kBildYGroesse)), 0);
  if (rgb == nullptr) {
    if (FremdDekoder.fehler != nullptr) FremdDekoder.fehler();
    return;
  }
  ZeigeRgbBild(Anim.palette, Anim.paletteGeaendert, rgb, breite, hoehe, 0, 0, 0, 0, breite, hoehe);
  Anim.paletteGeaendert = false;
  gezeichnet = true;
}

}  // namespace

// Built once; a call restores them.
void BaueFarbTabellen() {
  static const Farbtabellen vorlage = [] {
    Farbtabellen t{};
    for (int32_t i = 0; i < 256; ++i) {
      // 91881 is 1.402 in 16.16 and 11760768 is 128 times that, so chroma 128 gives 0 and 255
      // about 178. The next three tables are centred in the same way.
      t.crRot[i] = 91881 * i - 11760768;
      t.cbGruen[i] = 22554 * i - 2886912;
      t.crGruen[i] = 46802 * i - 5990656;
      t.cbBlau[i] = 116130 * i - 14864640;
      // The three luminance weights add up to 65536, exactly 1.0, so a grey keeps its value.
      t.rotY[i] = 19595 * i;
      t.gruenY[i] = 38470 * i;
      t.blauY[i] = 7471 * i;
      // Magnitudes without signs: red's 11059 and green's 21709 add up to blue's 32768, so they
      // cancel for a grey once subtracted. The Cr weights do the same with 27439 and 5329 against
      // red.
      t.rotCb[i] = 11059 * i;
      t.gruenCb[i] = 21709 * i;
      t.blauCb[i] = 32768 * i;
      t.rotCr[i] = 32768 * i;
      t.gruenCr[i] = 27439 * i;
      t.blauCr[i] = 5329 * i;
    }
    for (int v = -512; v < 512; ++v) t.klemme[v + 512] = uint8_t(std::clamp(v, 0, 255));
    return t;
  }();
  AnimFarben = vorlage;
}

uint32_t LiesBits(const uint8_t* daten, uint32_t bytes, uint32_t bitStelle, int anzahl) {
  uint32_t wert = 0;
  for (int i = 0; i < anzahl; ++i, ++bitStelle) {
    const uint32_t byte = bitStelle >> 3;
    // Bit 0 is the top bit of the first byte: from 0xB4 (10110100), three bits at position 2 give
    // 110, which is 6.
    const uint32_t bit = byte < bytes ? (daten[byte] >> (7 - (bitStelle & 7))) & 1u : 0u;
    wert = wert << 1 | bit;
  }
  return wert;
}

void AddiereDelta5(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n) {
  Delta(code, bytes, ebene, n, 5, 8, false);
}

void AddiereDelta6(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n) {
  Delta(code, bytes, ebene, n, 6, 4, false);
}

void LiesDelta5(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n) { Delta(code, bytes, ebene, n, 5, 8, true); }

void LiesDelta6(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n) { Delta(code, bytes, ebene, n, 6, 4, true); }

void AddiereLauflaenge(const uint8_t* code, uint8_t* ebene, uint32_t bytes, int32_t n) {
  Lauflaenge(code, ebene, bytes, n, false);
}

int32_t LiesLauflaenge(const uint8_t* code, uint8_t* ziel, uint32_t bytes, int32_t grenze) {
  return Lauflaenge(code, ziel, bytes, grenze, true);
}

void KopiereBloecke(const uint8_t* codes, uint32_t bytes, const uint8_t* quelle, uint8_t* ziel, int breite,
                    int hoehe) {
  // Smaller planes hold no whole block, and the limits below would turn negative.
  if (breite < 8 || hoehe < 8) return;
  uint32_t stelle = 0;
  for (int by = 0; by + 8 <= hoehe; by += 8) {
    for (int bx = 0; bx + 8 <= breite; bx += 8, stelle += 19) {
      const uint32_t code = LiesBits(codes, bytes, stelle, 19);
      // The upper 9 bits are the source row, the lower 10 the column: code 8200 is row 8, column
      // 8. In a plane 640 wide a column above 632 is drawn back to 632.
      const int qy = std::min(int(code >> 10), hoehe - 8);
      const int qx = std::min(int(code & 1023), breite - 8);
      for (int r = 0; r < 8; ++r) {
        std::memcpy(ziel + (by + r) * breite + bx, quelle + (qy + r) * breite + qx, 8);
      }
    }
  }
}

int StarteFremdDekoder() {
  if (Folge.fremdLaeuft) return 0;
  Folge.fremdFehler = false;
  // No start hook counts as a successful start. After a failure the decoder is not marked as
  // running, so the next call tries again.
  if (FremdDekoder.starte != nullptr && FremdDekoder.starte(Animrueckrufe.holen, Animrueckrufe.frei) != 0) {
    Folge.fremdFehler = true;
    if (Einstellung().DebugStufe >= 1) std::printf("UlvosStatus\n");
    return -1;
  }
  Folge.fremdLaeuft = true;
  return 0;
}

void BeendeFremdDekoder() {
  if (Folge.fremdLaeuft && FremdDekoder.beende != nullptr) FremdDekoder.beende();
  // Clears the failure flag too, so that a new play does not end on an old failure.
  Folge.fremdLaeuft = Folge.fremdFehler = false;
}

const uint8_t* DekodiereFremdBild(const uint8_t* daten, uint32_t groesse, int art) {
  return FremdDekoder.dekodiere != nullptr ? FremdDekoder.dekodiere(daten, groesse, art) : nullptr;
}

bool FremdDekoderFehlgeschlagen() { return Folge.fremdFehler; }

void SetzeBildfolgeZurueck() {
  Folge.auslassZaehler = 0;
  Folge.offen = Rechteck{};
}

int ZeigeAnimBild(int auslassen) {
  const uint8_t* k = Anim.bild;
  const int breite = Feld16(k, kBildBreite), hoehe = Feld16(k, kBildHoehe);
  const int codec = k[kBildCodec];
  // A bit count of 0 stands for 5, and larger ones are cut to the 8 bits a sample can hold.
  const int b = k[kBildBits] == 0 ? 5 : std::min<int>(k[kBildBits], 8);
  // Bild has already limited the area to 307200, so the product fits; another caller must make
  // sure of that as well.
  const int32_t n = breite * hoehe;
  gezeichnet = false;
  if (Anim.liste->AktuellesBild == 0 && Folge.fremdLaeuft && FremdDekoder.zuruecksetzen != nullptr) {
    FremdDekoder.zuruecksetzen();
  }
  // Frames the planes cannot hold (or that hold nothing) are not decoded.
  if (n > 0 && n <= kEbenenBytes && Anim.gelesen > 0) {
    if (codec == 2) Codec2(breite, hoehe, b);
    if (codec == 3 || codec == 4) Codec3Oder4(codec, breite, hoehe, b, auslassen);
    if (codec == 16) Codec16(breite, hoehe);
  }
  // Runs for dropped and undecoded frames too; gezeichnet tells it whether the picture underneath
  // was drawn anew.
  ZeichneUeberlagerungen(gezeichnet);
  return 0;
}
