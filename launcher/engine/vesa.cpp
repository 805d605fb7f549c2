/*
 * Drives the display through BIOS calls, or through CRTC registers and remembered values where
 * vesa.cfg supplies numbers. InitVesaAlt has to run first: it loads those numbers and derives the
 * bank shift that BankDirekt needs to turn a bank into a window position. A value of -1 selects
 * the BIOS path in the line-width and display-start functions.
 */
#include "launcher/engine/vesa.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/dpmi.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

uint8_t ModusinfoAlt[kModusinfoAlt];

namespace {

constexpr uint16_t kCrtcIndex = 0x3D4, kCrtcDaten = 0x3D5;

void BankDirekt(uint16_t bank) {
  // With a bankShift of 4, bank 3 becomes window position 48. Window 1 is set before window 0, and
  // aktuelleBank stays as it was.
  uint32_t lage = static_cast<uint32_t>(bank) << VesaInfo.bankShift;
  for (uint32_t fenster : {1u, 0u}) {
    host::RealRegs r;
    r.eax = 0x4F05;
    r.ebx = fenster;
    r.edx = lage & 0xFFFF;
    host::int86(0x10, r);
  }
}

void LiesVesaCfg() {
  // Set first, so a missing file or a cut pair leaves the BIOS path chosen.
  VesaInfo.vesaDaten1 = VesaInfo.vesaDaten2 = -1;
  FILE* f = host::dos_fopen("vesa.cfg", "rt");
  if (!f) return;
  char label[40], wert[40];
  if (std::fscanf(f, "%39s %39s", label, wert) == 2) VesaInfo.vesaDaten1 = VesaBreitenWert(wert);
  if (std::fscanf(f, "%39s %39s", label, wert) == 2) VesaInfo.vesaDaten2 = VesaWert(wert);
  std::fclose(f);
}

uint8_t Crtc13() {
  host::outp(kCrtcIndex, 0x13);
  return host::inp(kCrtcDaten);
}

}  // namespace

int InitVesaAlt() {
  LiesVesaCfg();
  uint16_t selektor = 0, segment = 0;
  if (DosSpeicherHolen(kModusinfoAlt, &selektor, &segment) != 0) return 10;
  host::RealRegs r;
  r.eax = 0x4F01;
  r.ecx = kVesaModus;
  r.es = segment;
  host::dpmi_real_int(0x10, r);
  // Copied before the DOS block goes back; the status is tested only afterwards, so a failed call
  // releases the block too.
  std::memcpy(ModusinfoAlt, host::selector_ptr(selektor), kModusinfoAlt);
  DosSpeicherFrei(selektor);
  if ((r.eax & 0xFFFF) != 0x004F) return -1;
  VesaInfo.bankShift = BankShift(ModusinfoAlt[4] | ModusinfoAlt[5] << 8);
  VesaInfo.aktuelleBank = kKeineBank;
  return 0;
}

int SetzeVesaModusAlt(uint16_t modus) { return SetzeVesaModus(modus); }

void SetzeVideoModusAlt(int modus) {
  host::RealRegs r;
  r.eax = static_cast<uint32_t>(modus & 0xFF);
  host::int86(0x10, r);
  // Departs: a BIOS mode change forgets the bank, as the card resets its window and a stale bank would draw elsewhere.
  VesaInfo.aktuelleBank = kKeineBank;
}

void SetzeBankAlt(uint16_t bank) { SetzeBank(bank); }

void SetzeBankBlit(uint16_t bank) { BankDirekt(bank); }

void SetzeBankBlit2(uint16_t bank) { BankDirekt(bank); }

void SetzeZeilenBreiteAlt(int pixel) {
  int32_t n = VesaInfo.vesaDaten1;
  if (n == -1) {
    VbeAufruf(0x4F06, 0, static_cast<uint32_t>(pixel) & 0xFFFF);
    // Read back because the BIOS may round the requested width.
    VesaInfo.zeilenBreite = HoleZeilenBreiteAlt();
    return;
  }
  // Rounded up to whole units: with n = 8, 641 pixels give 81 units and a width of 648.
  int einheiten = (pixel + n - 1) / n;
  host::outp(kCrtcIndex, 0x13);
  host::outp(kCrtcDaten, static_cast<uint8_t>(einheiten));
  VesaInfo.zeilenBreite = einheiten * n;
}

int HoleZeilenBreiteAlt() {
  if (VesaInfo.vesaDaten1 == -1) return static_cast<int>(VbeAufruf(0x4F06, 1).ecx & 0xFFFF);
  return Crtc13() * VesaInfo.vesaDaten1;
}

int HoleAnzeigestartAlt(int* x, int* y) {
  if (VesaInfo.vesaDaten2 == -1) {
    host::RealRegs r = VbeAufruf(0x4F07, 1);
    *x = static_cast<int>(r.ecx & 0xFFFF);
    *y = static_cast<int>(r.edx & 0xFFFF);
  } else {
    *x = VesaInfo.startX;
    *y = VesaInfo.startY;
  }
  return *y;
}
