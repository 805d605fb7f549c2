// VESA and VGA hardware layer: the video BIOS and the VBE functions
// 4F00h-4F07h (mode 101h, 640x480 in 256 colours), the 64-KB bank window,
// the logical line width and the display start (through the BIOS or
// directly through the CRTC, as VesaDaten1 and VesaDaten2 say), display on
// and off, the DAC, and the wait for the vertical retrace.
#pragma once

#include <cstdint>

constexpr uint16_t kVesaModus = 0x101;
constexpr uint16_t kKeineBank = 0x7FFF;

namespace host {
struct RealRegs;
}

struct VesaInfoDaten {
  uint8_t kontroller[256] = {};  // VBE 4F00h
  uint8_t modus[256] = {};       // VBE 4F01h of the chosen mode
  char vesaDaten1Text[40] = {};  // at most 39 characters
  char vesaDaten2Text[40] = {};
  int32_t vesaDaten1 = -1;       // -1 BIOS line width; n > 0 direct, in units of n pixels
  int32_t vesaDaten2 = -1;       // -1 BIOS display start; else direct through the CRTC
  int32_t zeilenBreite = 640;
  int32_t startX = 0, startY = 0;  // last display start on the direct path
  uint8_t bankShift = 0;
  uint16_t aktuelleBank = kKeineBank;  // the bank the block transfers selected last
  int32_t videoModus = -1;
  uint16_t dosSelektor = 0, dosSegment = 0;  // transfer block while InitVesa runs
};
extern VesaInfoDaten VesaInfo;

// A value word of vesa.cfg: 'V' or 'v' (or nothing) is the BIOS path, -1;
// else its number (held to 32 bits); every number but -1 is the direct path
// of the display start.
int32_t VesaWert(const char* text);
// The same for the line width, whose direct path takes a unit of 1 to 65535
// pixels: any other number is the BIOS path, -1.
int32_t VesaBreitenWert(const char* text);
// 0, 10 no DOS memory, -11 no VBE BIOS, -3 wrong signature, -1 no mode info.
int InitVesa(uint16_t modus);
// The bits a bank number moves for a window granularity in KB.
uint8_t BankShift(unsigned granularitaet);
// A VBE function through the DPMI real-mode call of INT 10h; the registers
// as the BIOS left them.
host::RealRegs VbeAufruf(uint16_t ax, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0);
// -1 when the BIOS does not answer, else the VBE status (0 = done). Any
// mode set forgets the selected bank.
int SetzeVesaModus(uint16_t modus);
void SetzeVideoModus(int modus);
int HoleVideoModus();
void SetzeBank(uint16_t bank);
// SetzeBank and the bank cache; nothing in 320x200 mode.
void WaehleBank(uint16_t bank);
int HoleBank();
void SetzeZeilenBreite(int pixel);
int HoleZeilenBreite();
void SetzeAnzeigeStart(int x, int y);
void HoleAnzeigeStart(int* x, int* y);
void SetzeCrtcStart(uint16_t adresse);
void BildschirmAn();
void BildschirmAus();
// DAC entries of 6-bit values.
void SetzePalette(const uint8_t* rgb, uint16_t erster, uint16_t anzahl);
void LiesPalette(uint8_t* rgb, uint16_t erster, uint16_t anzahl);
// The buffer holds 8-bit values and is left converted to 6-bit.
void SetzePalette8Bit(uint8_t* rgb, uint16_t erster, uint16_t anzahl);
void LiesPalette8Bit(uint8_t* rgb, uint16_t erster, uint16_t anzahl);
int HoleVesaBitsProPixel();
int HoleVesaZeilenBytes();
// Red, green, blue and reserved position and size; 0, -1 below VBE 1.2,
// -2 without the optional fields.
int HoleVesaFarbFormat(uint8_t format[8]);
uint32_t HoleVesaLfbAdresse();
// Whether the input status register shows the vertical retrace.
bool ImRetrace();
// Waits for the next retrace, then for the frames at 70 Hz, polling the mouse.
void WarteBild(int bilder);
void SetzeSplitZeile(int zeile);
void LautsprecherKlick();
void ZeigeVesaInfo();
int LeerVesaAufruf();
