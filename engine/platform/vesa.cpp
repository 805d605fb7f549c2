/*
 * Drives the display over three routes: VBE functions through a DPMI real-mode interrupt, older
 * video BIOS functions through int86, and direct writes to the CRTC, attribute and DAC ports.
 * InitVesa turns the two configuration words into numbers and fills the controller and mode
 * blocks, from which the later getters read without asking the card again. For line width and
 * display start, those two numbers decide between BIOS and CRTC, and the setter and getter of each
 * pair test the same number so that they agree. Bank, mode, width and start are remembered in
 * VesaInfo, the state shared by all of it.
 */
#include "engine/platform/vesa.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basis/zahltext.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

VesaInfoDaten VesaInfo;

namespace {

// The version word holds the major number in the high byte and the minor in the low byte, so
// versions compare as plain integers: 1.2 is 0x0102 and lies below 0x0200.
constexpr uint16_t kVbe10 = 0x0100, kVbe12 = 0x0102, kVbe20 = 0x0200;
constexpr uint16_t kTransfer = 1024;
constexpr uint16_t kCrtcIndex = 0x3D4, kCrtcDaten = 0x3D5, kStatus = 0x3DA, kAttribut = 0x3C0;

// Builds the little-endian word from bytes, so that odd offsets in the BIOS blocks need no
// alignment.
uint16_t Wort(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Until InitVesa has filled the block this is 0, which the callers treat like a card without the
// newer functions.
uint16_t Version() { return Wort(VesaInfo.kontroller + 4); }
uint16_t Attribute() { return Wort(VesaInfo.modus); }

// One comparison checks both halves of AX: AL must be 4Fh (function supported) and AH 0 (call
// succeeded). The upper half of EAX is masked off as it carries no status.
bool VbeOk(const host::RealRegs& r) { return (r.eax & 0xFFFF) == 0x004F; }

void Bios10(uint16_t ax, uint16_t bx = 0) {
  host::RealRegs r;
  r.eax = ax;
  r.ebx = bx;
  host::int86(0x10, r);
}

// The value word of a "label value" line, when the line has one.
void NimmWert(char* zeile, char* text) {
  // strtok writes into the line, so the buffer must be the caller's own. The first word, the
  // label, is skipped without a check; only the order of the lines decides which value is meant.
  char* wort = std::strtok(zeile, " \t");
  wort = wort ? std::strtok(nullptr, " \t") : nullptr;
  if (!wort) return;
  std::snprintf(text, sizeof VesaInfo.vesaDaten1Text, "%s", wort);
}

// A missing file leaves both texts as they are; an empty text then becomes -1 in VesaWert, the
// BIOS path.
void LiesVesaCfg() {
  Datei* d = Dateizugriff.oeffnen("vesa.cfg", "rt");
  if (!d) return;
  char zeile[90];
  if (LiesCfgZeile(zeile, sizeof zeile, d)) NimmWert(zeile, VesaInfo.vesaDaten1Text);
  if (LiesCfgZeile(zeile, sizeof zeile, d)) NimmWert(zeile, VesaInfo.vesaDaten2Text);
  Dateizugriff.schliessen(d);
}

// One VBE information call into the DOS transfer block.
bool Information(uint16_t ax, uint16_t cx, uint8_t* ziel) {
  uint8_t* block = host::selector_ptr(VesaInfo.dosSelektor);
  // Cleared before each call, so bytes the BIOS leaves unwritten arrive as 0 and not as remains of
  // the call before.
  std::memset(block, 0, kTransfer);
  host::RealRegs r;
  r.eax = ax;
  r.ecx = cx;
  r.es = VesaInfo.dosSegment;
  // ES:DI must be a real-mode address, hence the segment with offset 0, while the program itself
  // reaches the same block through the selector.
  r.edi = 0;
  host::dpmi_real_int(0x10, r);
  std::memcpy(ziel, block, 256);
  return VbeOk(r);
}

// The CRTC has one index port and one data port: the index chosen first decides which register the
// data access reaches.
uint8_t Crtc(uint8_t index) {
  host::outp(kCrtcIndex, index);
  return host::inp(kCrtcDaten);
}

void SetzeCrtc(uint8_t index, uint8_t wert) {
  host::outp(kCrtcIndex, index);
  host::outp(kCrtcDaten, wert);
}

}  // namespace

// Bit 3 of the input status register is set during the vertical retrace.
bool ImRetrace() { return (host::inp(kStatus) & 0x08) != 0; }

int32_t VesaWert(const char* text) {
  if (!text[0] || text[0] == 'V' || text[0] == 'v') return -1;
  return Zahl32(text);
}

int32_t VesaBreitenWert(const char* text) {
  int32_t wert = VesaWert(text);
  // Departs: a unit past 65535 takes the BIOS path as 0 and below do (which is left open), as the width in units of it would overflow.
  return wert > 0 && wert <= 0xFFFF ? wert : -1;
}

host::RealRegs VbeAufruf(uint16_t ax, uint32_t bx, uint32_t cx, uint32_t dx) {
  host::RealRegs r;
  r.eax = ax;
  r.ebx = bx;
  r.ecx = cx;
  r.edx = dx;
  host::dpmi_real_int(0x10, r);
  return r;
}

int InitVesa(uint16_t modus) {
  // Texts set beforehand win over the file only when both are present. If either is empty the file
  // is read, and its lines may replace the other one too.
  if (!VesaInfo.vesaDaten1Text[0] || !VesaInfo.vesaDaten2Text[0]) LiesVesaCfg();
  VesaInfo.vesaDaten1 = VesaBreitenWert(VesaInfo.vesaDaten1Text);
  VesaInfo.vesaDaten2 = VesaWert(VesaInfo.vesaDaten2Text);
  // DOS memory is counted in paragraphs of 16 bytes, so 1024 bytes are 64 paragraphs.
  if (host::dpmi_dos_alloc(kTransfer / 16, VesaInfo.dosSegment, VesaInfo.dosSelektor) != 0) return 10;
  int ergebnis = 0;
  // The checks form one chain that only records the result, so every outcome passes the release of
  // the DOS block below. A return from inside the chain would leak it.
  if (!Information(0x4F00, 0, VesaInfo.kontroller)) {
    ergebnis = -11;
  } else if (std::memcmp(VesaInfo.kontroller, "VESA", 4) != 0) {
    ergebnis = -3;
  } else if (!Information(0x4F01, modus, VesaInfo.modus)) {
    ergebnis = -1;
  }
  host::dpmi_dos_free(VesaInfo.dosSelektor);
  VesaInfo.dosSelektor = VesaInfo.dosSegment = 0;
  if (ergebnis != 0) return ergebnis;
  // Offset 4 of the mode block is the window granularity in KB.
  VesaInfo.bankShift = BankShift(Wort(VesaInfo.modus + 4));
  return 0;
}

uint8_t BankShift(unsigned granularitaet) {
  // A granularity of 0 or above 64 KB counts as 64 KB (no division by 0).
  unsigned quotient = granularitaet == 0 || granularitaet > 64 ? 1 : 64 / granularitaet;
  uint8_t shift = 0;
  // Counts the bits of quotient - 1, which is the base-2 logarithm rounded up. Granularity 4 gives
  // quotient 16, and 15 takes four halvings to reach 0, so the shift is 4; granularity 64 gives
  // quotient 1 and shift 0.
  for (unsigned rest = quotient - 1; rest > 0; rest >>= 1) ++shift;
  return shift;
}

int SetzeVesaModus(uint16_t modus) {
  host::RealRegs r = VbeAufruf(0x4F02, modus);
  // Without 4Fh in AL the function does not exist, and the remembered mode and bank stay
  // untouched.
  if ((r.eax & 0xFF) != 0x4F) return -1;
  VesaInfo.videoModus = modus;
  // Departs: a mode change forgets the bank, as the card resets its window and a stale bank would draw elsewhere.
  VesaInfo.aktuelleBank = kKeineBank;
  return (r.eax >> 8) & 0xFF;
}

void SetzeVideoModus(int modus) {
  // With the high byte 0 this is the BIOS function that sets a mode; the mask keeps a larger
  // number from selecting another function.
  Bios10(static_cast<uint16_t>(modus & 0xFF));
  VesaInfo.videoModus = modus;
  // Departs: a BIOS mode change forgets the bank too, as the card resets its window and a stale bank would draw elsewhere.
  VesaInfo.aktuelleBank = kKeineBank;
}

int HoleVideoModus() {
  host::RealRegs r;
  r.eax = 0x0F00;
  host::int86(0x10, r);
  return static_cast<int>(r.eax & 0xFF);
}

void SetzeBank(uint16_t bank) {
  // Callers count banks of 64 KB, the BIOS counts in granularity units: bank 3 with shift 4 is
  // position 48.
  uint32_t lage = static_cast<uint32_t>(bank) << VesaInfo.bankShift;
  // Window B and then window A get the same position, so reading and writing meet the same bank
  // even on cards that use one window for each.
  VbeAufruf(0x4F05, 1, 0, lage & 0xFFFF);
  VbeAufruf(0x4F05, 0, 0, lage & 0xFFFF);
}

void WaehleBank(uint16_t bank) {
  // In 320x200 mode the card is not touched, but the bank is still remembered.
  if (!Modulzustand.modus320) SetzeBank(bank);
  VesaInfo.aktuelleBank = bank;
}

int HoleBank() {
  // BH 1 asks for the position of window A; the shift turns granularity units back into 64-KB
  // banks.
  host::RealRegs r = VbeAufruf(0x4F05, 0x0100);
  return static_cast<int>((r.edx & 0xFFFF) >> VesaInfo.bankShift);
}

void SetzeZeilenBreite(int pixel) {
  if (VesaInfo.vesaDaten1 > 0) {
    int n = VesaInfo.vesaDaten1;
    // Rounds up to whole units, so the line never gets narrower than asked: 641 pixels in units of
    // 8 give 81 units and a width of 648.
    int einheiten = (pixel + n - 1) / n;
    VesaInfo.zeilenBreite = einheiten * n;
    SetzeCrtc(0x13, static_cast<uint8_t>(einheiten));
    return;
  }
  // VBE 1.0 has no function 4F06h, so the remembered width stays as it is.
  if (Version() <= kVbe10) return;
  VbeAufruf(0x4F06, 0, static_cast<uint32_t>(pixel) & 0xFFFF);
  // The width is read back because the BIOS may round the requested one to what the card can do.
  VesaInfo.zeilenBreite = HoleZeilenBreite();
}

int HoleZeilenBreite() {
  if (VesaInfo.vesaDaten1 > 0) return Crtc(0x13) * VesaInfo.vesaDaten1;
  if (Version() <= kVbe10) return VesaInfo.zeilenBreite;
  return static_cast<int>(VbeAufruf(0x4F06, 1).ecx & 0xFFFF);
}

void SetzeAnzeigeStart(int x, int y) {
  // With the correction on, a start within the last 8 columns before a multiple of p moves to the
  // column just before them. At width 640, p is 128 and x from 120 to 127 becomes 119. A width
  // divisible by 256 gives p = 0 and skips this, which also avoids a remainder by 0.
  int p = VesaInfo.zeilenBreite % 256;
  if (Modulzustand.startKorrektur && p > 0) {
    int r = (x + 8) % p;
    if (r < 8) x -= r + 1;
  }
  // Departs: a start with y other than 0 goes through the BIOS, as the direct path moves only x and would show the wrong rows.
  if (VesaInfo.vesaDaten2 == -1 || y != 0) {
    if (Version() > kVbe10) VbeAufruf(0x4F07, 0, static_cast<uint32_t>(x) & 0xFFFF, static_cast<uint32_t>(y) & 0xFFFF);
    // HoleAnzeigeStart answers from these fields whenever vesaDaten2 is not -1, so they must
    // follow a start set on this branch too.
    if (VesaInfo.vesaDaten2 != -1) {
      VesaInfo.startX = x & ~1;
      VesaInfo.startY = y;
    }
    return;
  }
  x &= ~1;
  // The start address counts groups of four pixels and the remainder goes to the attribute
  // controller: x = 118 gives address 29 and remainder 2.
  SetzeCrtcStart(static_cast<uint16_t>(x / 4));
  // Reading the status register resets the attribute port to expect an index, and index and value
  // then go to the same port. An interrupt that touched the port in between would swap their
  // roles, so interrupts are off for the sequence.
  host::cli();
  host::inp(kStatus);
  host::outp(kAttribut, 0x33);
  host::outp(kAttribut, static_cast<uint8_t>(x % 4));
  host::sti();
  VesaInfo.startX = x;
  VesaInfo.startY = y;
}

void HoleAnzeigeStart(int* x, int* y) {
  if (VesaInfo.vesaDaten2 != -1) {
    *x = VesaInfo.startX;
    *y = VesaInfo.startY;
    return;
  }
  // Leaves *x and *y unwritten, so a caller has to preset them.
  if (Version() <= kVbe10) return;
  host::RealRegs r = VbeAufruf(0x4F07, 1);
  *x = static_cast<int>(r.ecx & 0xFFFF);
  *y = static_cast<int>(r.edx & 0xFFFF);
}

void SetzeCrtcStart(uint16_t adresse) {
  SetzeCrtc(0x0C, static_cast<uint8_t>(adresse >> 8));
  SetzeCrtc(0x0D, static_cast<uint8_t>(adresse));
}

void BildschirmAn() { Bios10(0x1200, 0x36); }

void BildschirmAus() { Bios10(0x1201, 0x36); }

void SetzePalette(const uint8_t* rgb, uint16_t erster, uint16_t anzahl) {
  for (int i = 0; i < anzahl; ++i) {
    // The DAC moves on by itself after three components, yet the index is set for each entry; the
    // cast wraps it from 255 to 0.
    host::outp(0x3C8, static_cast<uint8_t>(erster + i));
    for (int k = 0; k < 3; ++k) host::outp(0x3C9, rgb[3 * i + k]);
  }
}

void LiesPalette(uint8_t* rgb, uint16_t erster, uint16_t anzahl) {
  for (int i = 0; i < anzahl; ++i) {
    // Reading has its own index port, 3C7h; the one for writing, 3C8h, would not prepare a read.
    host::outp(0x3C7, static_cast<uint8_t>(erster + i));
    for (int k = 0; k < 3; ++k) rgb[3 * i + k] = host::inp(0x3C9);
  }
}

void SetzePalette8Bit(uint8_t* rgb, uint16_t erster, uint16_t anzahl) {
  for (int i = 0; i < 3 * anzahl; ++i) rgb[i] >>= 2;
  SetzePalette(rgb, erster, anzahl);
}

void LiesPalette8Bit(uint8_t* rgb, uint16_t erster, uint16_t anzahl) {
  LiesPalette(rgb, erster, anzahl);
  // The two low bits come back as 0, so full brightness 63 reads as 252 and not 255.
  for (int i = 0; i < 3 * anzahl; ++i) rgb[i] = static_cast<uint8_t>(rgb[i] << 2);
}

int HoleVesaBitsProPixel() {
  // Bit 1 of the mode attributes says whether the optional fields, this depth among them, were
  // filled in.
  if (!(Attribute() & 2) || VesaInfo.modus[0x19] > 32) return -1;
  return VesaInfo.modus[0x19];
}

int HoleVesaZeilenBytes() { return Wort(VesaInfo.modus + 0x10); }

int HoleVesaFarbFormat(uint8_t format[8]) {
  if (Version() < kVbe12) return -1;
  if (!(Attribute() & 2)) return -2;
  const uint8_t* m = VesaInfo.modus;
  // The mode block stores each size before its position; the caller gets position first, so every
  // pair is swapped here.
  const uint8_t werte[8] = {m[0x20], m[0x1F], m[0x22], m[0x21], m[0x24], m[0x23], m[0x26], m[0x25]};
  std::memcpy(format, werte, 8);
  return 0;
}

uint32_t HoleVesaLfbAdresse() {
  if (Version() < kVbe20) return 0;
  const uint8_t* p = VesaInfo.modus + 0x28;
  return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void WarteBild(int bilder) {
  if (bilder <= 0) return;
  uint32_t t0 = HoleZeit();
  // First lets a running retrace end, then waits for the next to begin, so a call during a retrace
  // does not return at once. The limits of 71 and 142 ms, both from t0, end the wait if the status
  // bit never changes.
  while (ImRetrace() && HoleZeit() - t0 < 71) {
  }
  while (!ImRetrace() && HoleZeit() - t0 < 142) {
  }
  if (bilder == 1) return;
  // The time counts from the entry, not from the retrace found: 3 frames give 42 ms.
  uint32_t dauer = static_cast<uint32_t>(bilder) * 1000 / 70;
  while (HoleZeit() - t0 <= dauer) MausAbfrage();
}

void SetzeSplitZeile(int zeile) {
  // Bit 7 of register 11h write-protects CRTC registers 0 to 7, so it is cleared before register
  // 07h is changed.
  SetzeCrtc(0x11, Crtc(0x11) & 0x7F);
  SetzeCrtc(0x18, static_cast<uint8_t>(zeile));
  SetzeCrtc(0x07, static_cast<uint8_t>((Crtc(0x07) & ~0x10) | ((zeile >> 8) & 1) << 4));
  SetzeCrtc(0x09, Crtc(0x09) & ~0x40);
}

void LautsprecherKlick() {
  for (int i = 0; i < 35000; ++i) {
    uint8_t wert = host::inp(0x61);
    // Bit 1 of i drives the speaker bit, so the level changes every second pass; the upper six
    // bits of the port are written back as read.
    host::outp(0x61, static_cast<uint8_t>((wert & 0xFC) | 1 | (i & 2)));
  }
}

void ZeigeVesaInfo() {
  const uint8_t* k = VesaInfo.kontroller;
  auto lang = [](const uint8_t* p) {
    return static_cast<unsigned>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
  };
  // The precision in %4.4s stops printf after the four signature bytes, which have no terminating
  // zero.
  std::printf("\n Signum:         %4.4s\n version:        %04x\n OEMnameptr:     %08x\n capabilities:   %08x\n"
              " suppmodesptr:   %08x\n\n\n",
              reinterpret_cast<const char*>(k), Wort(k + 4), lang(k + 6), lang(k + 10), lang(k + 14));
  const uint8_t* m = VesaInfo.modus;
  std::printf("\n ModeAttributes:        %04x\n WinAAttributes:          %02x\n WinBAttributes:          %02x\n"
              " WinGranularity:        %04x\n WinSize:               %04x\n WinASegment:           %04x\n"
              " WinBSegment:           %04x\n WinFuncPtr:        %08x\n BytesPerScanLine:      %04x\n"
              " XResolution:           %04x\n YResolution:           %04x\n XCharSize:               %02x\n"
              " YCharSize:               %02x\n NumberOfPlanes:          %02x\n BitsPerPixel:            %02x\n"
              " NumberOfBanks:           %02x\n MemoryModel:             %02x\n BankSize:                %02x\n"
              " NumberOfImagePages:      %02x\n",
              Wort(m), m[2], m[3], Wort(m + 4), Wort(m + 6), Wort(m + 8), Wort(m + 10), lang(m + 12), Wort(m + 16),
              Wort(m + 18), Wort(m + 20), m[22], m[23], m[24], m[25], m[26], m[27], m[28], m[29]);
  std::printf("------VBE v1.2+ --------------------------\n RedMaskSize:             %02x\n"
              " RedFieldPosition:        %02x\n GreenMaskSize:           %02x\n GreenFieldPosition:      %02x\n"
              " BlueMaskSize:            %02x\n BlueFieldPosition:       %02x\n RsvdMaskSize:            %02x\n"
              " RsvdFieldPosition:       %02x\n DirectColorModeInfo:     %02x\n",
              m[0x1F], m[0x20], m[0x21], m[0x22], m[0x23], m[0x24], m[0x25], m[0x26], m[0x27]);
  std::printf("------VBE v2.0+ --------------------------\n PhysBasePtr:       %08x\n OffScreenMemOffset: %08x\n"
              " OffScreenMemSize:      %04x\n",
              lang(m + 0x28), lang(m + 0x2C), Wort(m + 0x30));
  for (int i = 0x32; i <= 0x3F; ++i) std::printf("[0x%02x] = %02x\n", i, m[i]);
}

int LeerVesaAufruf() { return 0; }
