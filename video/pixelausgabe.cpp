/*
 * Sets the player's video mode and draws frames, rectangles and single pixels in it.
 * StarteVideoModus has to run first, as it fills AnimSchirm with the screen's size, line length
 * and memory access and builds the colour tables in AnimPixel that drawing reads. A frame is
 * placed and clipped by Lege, then a writer chosen by pixel kind and zoom builds each row in a
 * shared buffer and passes it to SchreibeBildschirm, which handles banks and the memory limit.
 * BeendeVideoModus releases the frame buffer and returns to the engine's mode.
 */
#include "video/pixelausgabe.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/platform/dpmi.h"
#include "engine/platform/vesa.h"
#include "host/host.h"
#include "video/animfont.h"
#include "video/animspieler.h"
#include "video/bildcodecs.h"
#include "video/video.h"

AnimBildschirm AnimSchirm;
// Each table is indexed by a component value + 512 and answers with its bits already in place, so
// a luminance plus a chroma offset needs no clamp of its own.
Pixeltabellen AnimPixel;

namespace {

struct Modus {
  uint16_t nummer;
  int32_t breite, hoehe;
  int bits;  // 8, 15, 16, or 24 for the 24- and 32-bit modes
};

constexpr Modus kModi[13] = {
    {0x13, 320, 200, 8},   {0x110, 640, 480, 15}, {0x111, 640, 480, 16},  {0x112, 640, 480, 24},
    {0x101, 640, 480, 8},  {0x113, 800, 600, 15}, {0x114, 800, 600, 16},  {0x115, 800, 600, 24},
    {0x103, 800, 600, 8},  {0x116, 1024, 768, 15}, {0x117, 1024, 768, 16}, {0x118, 1024, 768, 24},
    {0x105, 1024, 768, 8},
};

// The setting is an index into kModi, so the order of that table matters. Any other value falls
// back to entry 1, 640 x 480 with 15 bits.
const Modus& ModusVon(int32_t auswahl) { return auswahl >= 0 && auswahl < 13 ? kModi[auswahl] : kModi[1]; }

// Layouts are named from the lowest bit up: B5G6R5A0 has blue in bits 0 to 4, green in 5 to 10 and
// red in 11 to 15.
const char* StandardLayout(int bits) { return bits == 16 ? "B5G6R5A0" : bits == 24 ? "B8G8R8A0" : "B5G5R5A1"; }

// Set while the bank hook is replaced by KeinBankwechsel, so that BeendeVideoModus knows to put a
// real one back.
bool bankErsetzt = false;

// Skips the hook when the bank is already in place. Whoever switches banks by another way must
// keep AnimSchirm.bank in step, or the next write lands in the wrong bank.
void Wechsle(int32_t bank) {
  if (AnimSchirm.bank == bank) return;
  if (Animrueckrufe.bank != nullptr) Animrueckrufe.bank(bank);
  AnimSchirm.bank = bank;
}

// The end of writable memory: the size of the mapping, the 64 KB window of mode 13h, or the whole
// video memory when banked.
uint32_t Speichergrenze() {
  if (AnimSchirm.linear) return AnimSchirm.abbildGroesse;
  return AnimSchirm.art == PixelVga ? 0x10000u : uint32_t(host::vram_size());
}

// Bytes into video memory at an offset from its start, bank by bank.
void SchreibeBildschirm(uint32_t stelle, const uint8_t* daten, uint32_t n) {
  if (stelle >= Speichergrenze()) return;
  // Bytes beyond the limit are dropped without a report. The start is known to be below the limit
  // here, so the subtraction cannot wrap.
  n = std::min(n, Speichergrenze() - stelle);
  if (AnimSchirm.linear) {
    std::memcpy(AnimSchirm.basis + stelle, daten, n);
    return;
  }
  if (AnimSchirm.art == PixelVga) {
    std::memcpy(host::vga_window() + stelle, daten, n);
    return;
  }
  while (n > 0) {
    Wechsle(int32_t(stelle >> 16));
    // A piece ends at the 64 KB boundary. 0x40 bytes at 0x1FFF0 become 0x10 bytes in bank 1 and
    // 0x30 in bank 2.
    const uint32_t teil = std::min(n, 0x10000u - (stelle & 0xFFFF));
    std::memcpy(host::vga_window() + (stelle & AnimSchirm.maske), daten, teil);
    stelle += teil;
    daten += teil;
    n -= teil;
  }
}

// A layout name into positions and sizes of red, green and blue; false
// when it is not four pairs of R, G, B or A and a size of 0 to 8.
bool LiesLayout(const char* name, int position[3], int groesse[3]) {
  if (std::strlen(name) != 8) return false;
  int stelle = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = char(std::toupper(static_cast<unsigned char>(name[2 * i])));
    const int g = name[2 * i + 1] - '0';
    if (g < 0 || g > 8) return false;
    const char* komponenten = "RGBA";
    const char* k = std::strchr(komponenten, c);
    if (k == nullptr || c == 0) return false;
    // The A bits take up room and move what follows, but have no table. On a false answer the
    // arrays may be partly filled, so callers must not use them as they are.
    if (c != 'A') {
      position[k - komponenten] = stelle;
      groesse[k - komponenten] = g;
    }
    stelle += g;
  }
  return true;
}

// Keeps the top bits of a value and moves them to their position: with size 5 at position 11, 200
// gives 25 << 11 = 51200. Values below 0 count as 0 and those above 255 as 255. The doubled form
// repeats a 16-bit pixel in both halves of the entry.
void BaueTabelle(int32_t* tabelle, int position, int groesse, bool doppelt) {
  const int verschiebung = 8 - groesse;
  for (int v = -512; v < 512; ++v) {
    const int w = std::clamp(v, 0, 255);
    int32_t wert = groesse == 0 ? 0 : int32_t(uint32_t(w >> verschiebung) << position);
    if (v < 0) wert = 0;
    if (doppelt) wert = int32_t(uint32_t(wert) << 16 | uint32_t(wert));
    tabelle[v + 512] = wert;
  }
}

void BaueTabellenAus(const int position[3], const int groesse[3], bool doppelt) {
  int32_t* tabellen[3] = {AnimPixel.rot, AnimPixel.gruen, AnimPixel.blau};
  for (int i = 0; i < 3; ++i) BaueTabelle(tabellen[i], position[i], groesse[i], doppelt);
}

bool Achtbit(const Modus& m) { return m.bits == 8; }

// The frame buffer of the mode, when one is wanted and can be mapped;
// chosen before the mode is set, which then asks for it.
void WaehleFramebuffer(const Modus& m) {
  // 0 keeps the banked window, -1 asks VESA for the address, and any other value is the physical
  // address itself. This runs after InitVesa because it reads the mode's address and line length.
  const int32_t wahl = Einstellung().LfbAdresse;
  if (wahl == 0 || m.nummer == 0x13) return;
  const uint32_t adresse = wahl == -1 ? HoleVesaLfbAdresse() : uint32_t(wahl);
  if (adresse == 0) return;
  // Departs: the mapping covers the mode's whole screen when that is more than 2 MB (the choice is left open), as the rows beyond would not be drawn.
  const uint32_t groesse = std::max(AnimSchirm.abbildGroesse, uint32_t(HoleVesaZeilenBytes()) * uint32_t(m.hoehe));
  uintptr_t linear = 0;
  // Departs: an address that cannot be mapped leaves the banked window in use (the choice is left open), as the unmapped address cannot be written.
  if (BildePhysAdresse(adresse, groesse, &linear) != 0) return;
  AnimSchirm.abgebildet = linear;
  AnimSchirm.abbildGroesse = groesse;
  AnimSchirm.basis = reinterpret_cast<uint8_t*>(linear);
  AnimSchirm.maske = 0xFFFFFFFF;
  AnimSchirm.linear = 1;
  // A linear buffer has no banks, so the hook must do nothing until the mode ends.
  Animrueckrufe.bank = KeinBankwechsel;
  bankErsetzt = true;
}

int SetzeModus(const Modus& m) {
  const AnimZustand& z = Einstellung();
  // The mode is kept only when the settings ask for it and it is already the current one. The
  // frame buffer and the line length are still set up then.
  const bool behalten = z.ModusBehalten != 0 && VesaInfo.videoModus == m.nummer;
  if (m.nummer == 0x13) {
    if (!behalten) SetzeVideoModus(0x13);
    return 0;
  }
  if (!behalten && InitVesa(m.nummer) != 0) return -1;
  WaehleFramebuffer(m);
  // Bit 14 of a VESA mode number asks for the linear frame buffer: 0x112 becomes 0x4112. That is
  // why the buffer has to be chosen before this call. -1 means the mode's information failed, -2
  // that setting it did.
  if (!behalten && SetzeVesaModus(uint16_t(m.nummer | AnimSchirm.linear << 14)) != 0) return -2;
  AnimSchirm.zeilenBytes = HoleVesaZeilenBytes();
  return 0;
}

void WaehleArt(const Modus& m) {
  const AnimZustand& z = Einstellung();
  int bpp = m.bits == 8 ? 1 : m.bits == 24 ? 3 : 2;
  int glyphe = m.bits == 8 ? 1 : m.bits == 15 ? 2 : 3;
  AnimSchirm.art = m.nummer == 0x13 ? PixelVga : m.bits == 8 ? PixelLut : PixelWord;
  if (m.bits == 24) {
    // A 24-bit entry may really use 24 or 32 bits per pixel, so the count comes from VESA unless a
    // setting overrides it; -1 means no answer or no override. Each count other than 3 is treated
    // as the four-byte kind.
    const int bits = HoleVesaBitsProPixel();
    if (bits != -1) bpp = bits / 8;
    if (z.BytesProPixelVorgabe != -1) bpp = z.BytesProPixelVorgabe;
    glyphe = bpp == 3 ? 4 : 5;
    AnimSchirm.art = bpp == 3 ? PixelDrei : PixelVier;
  }
  AnimSchirm.bytesProPixel = bpp;
  WaehleGlyphSchreiber(glyphe);
}

void WaehleLayout(const Modus& m) {
  AnimZustand& z = Einstellung();
  // Noted before the setting is filled in on the next line, as the card's own format is asked for
  // only when the caller named none.
  const bool leer = z.Pixelformat[0] == 0;
  if (leer) std::snprintf(z.Pixelformat, sizeof z.Pixelformat, "%s", StandardLayout(m.bits));
  int position[3] = {}, groesse[3] = {};
  // An unreadable layout may have left some values behind; the standard one overwrites all three
  // components.
  if (!LiesLayout(z.Pixelformat, position, groesse)) LiesLayout(StandardLayout(m.bits), position, groesse);
  uint8_t format[8];
  // Sizes above 8 are refused because the tables shift by 8 - size. 8-bit modes keep the layout
  // above, as their value is an index into the lookup and not a pixel.
  if (leer && !Achtbit(m) && HoleVesaFarbFormat(format) == 0 && format[1] <= 8 && format[3] <= 8 &&
      format[5] <= 8) {
    for (int i = 0; i < 3; ++i) {
      position[i] = format[2 * i];
      groesse[i] = format[2 * i + 1];
    }
  }
  BaueTabellenAus(position, groesse, AnimSchirm.bytesProPixel == 2);
}

// What one frame drawing needs: the pixel source and the placement.
struct Auftrag {
  // A YCbCr frame sets y, cb and cr, an RGB frame sets rgb, and the others stay null. Zeichne sets
  // the lookup.
  const uint8_t* y;
  const uint8_t* cb;
  const uint8_t* cr;
  const uint8_t* rgb;
  const uint8_t* lookup;
  // The row length of the source planes, while breite below is only the part to draw.
  int bildBreite;
  int quelleX, quelleY, breite, hoehe;
  int schirmX, schirmY;  // screen position of the rectangle's first pixel
};

template <Pixelart A>
constexpr int Bytes() {
  return A == PixelVga || A == PixelLut ? 1 : A == PixelWord ? 2 : A == PixelDrei ? 3 : 4;
}

// Writes one pixel, or two side by side when doubled, and returns the place after it. The one-byte
// kinds turn a 15-bit colour into a palette index through the lookup; the others copy the low
// bytes of the value.
template <Pixelart A>
inline uint8_t* Setze(uint8_t* aus, uint32_t v, const uint8_t* lookup, bool doppelt) {
  constexpr int b = Bytes<A>();
  uint8_t p[4];
  if constexpr (b == 1) {
    p[0] = lookup[v & 0x7FFF];
  } else {
    std::memcpy(p, &v, 4);
  }
  for (int n = doppelt ? 2 : 1; n > 0; --n, aus += b) std::memcpy(aus, p, b);
  return aus;
}

// Shared by the frame writers and FuelleAnimRechteck, so a row has to be written out before the
// next one is built. Clipping to the screen's width before filling keeps rows inside it.
uint8_t Zeilenpuffer[1024 * 2 * 4];

// Columns of the rectangle that land on the screen: first and end index.
void SichtbareSpalten(const Auftrag& a, int faktor, int& von, int& bis) {
  // Rounded up, so a doubled column that is half off the left edge is left out: from x = -5 with
  // factor 2 the first column is 3, landing at 1. The division below drops a half column at the
  // right in the same way.
  von = std::max(0, (-a.schirmX + faktor - 1) / faktor);
  bis = std::min(a.breite, (AnimSchirm.breite - a.schirmX) / faktor);
}

// Z is the zoom: 0 draws pixels as they are, 1 doubles them but writes only every other screen
// line, and 2 writes both lines. Rows above or below the screen are skipped here, as Lege clips
// only to the frame.
template <Pixelart A, int Z>
void SchreibeZeile(const Auftrag& a, int j, int von, int bis) {
  constexpr int faktor = Z == 0 ? 1 : 2;
  const int zeilen = Z == 2 ? 2 : 1;
  const uint32_t laenge = uint32_t(bis - von) * faktor * Bytes<A>();
  for (int k = 0; k < zeilen; ++k) {
    const int y = a.schirmY + j * faktor + k;
    if (y < 0 || y >= AnimSchirm.hoehe) continue;
    const uint32_t stelle = uint32_t(y) * uint32_t(AnimZeilenabstand()) +
                            uint32_t(a.schirmX + von * faktor) * Bytes<A>();
    SchreibeBildschirm(stelle, Zeilenpuffer, laenge);
  }
}

template <Pixelart A, int Z>
void SchreibeYcc(const Auftrag& a) {
  constexpr bool doppelt = Z != 0;
  int von = 0, bis = 0;
  SichtbareSpalten(a, doppelt ? 2 : 1, von, bis);
  if (bis <= von) return;
  const int chromaZeile = a.bildBreite / 4;
  for (int j = 0; j < a.hoehe; ++j) {
    const int sy = a.quelleY + j;
    const uint8_t* yz = a.y + sy * a.bildBreite + a.quelleX;
    // The source column must be a multiple of 4 for the chroma to line up: from column 8, pixel 5
    // reads chroma column 2 + 1 = 3, the one that covers luminance column 13.
    const int c0 = (sy / 4) * chromaZeile + a.quelleX / 4;
    uint8_t* aus = Zeilenpuffer;
    for (int i = von; i < bis; ++i) {
      const int cb = a.cb[c0 + i / 4], cr = a.cr[c0 + i / 4];
      // The chroma offsets use the same rounding as YccZuTripeln, so both give the same colours.
      const int rot = (AnimFarben.crRot[cr] + 65536) >> 16;
      const int gruen = (-AnimFarben.cbGruen[cb] - AnimFarben.crGruen[cr] + 65536) >> 16;
      const int blau = (AnimFarben.cbBlau[cb] + 65536) >> 16;
      // The tables do the clamping: luminance 250 with a red offset of 40 reads entry 802, which
      // holds the bits for 255.
      const int l = yz[i] + 512;
      const uint32_t v = uint32_t(AnimPixel.blau[l + blau] | AnimPixel.gruen[l + gruen] | AnimPixel.rot[l + rot]);
      aus = Setze<A>(aus, v, a.lookup, doppelt);
    }
    SchreibeZeile<A, Z>(a, j, von, bis);
  }
}

template <Pixelart A, int Z>
void SchreibeRgb(const Auftrag& a) {
  constexpr bool doppelt = Z != 0;
  int von = 0, bis = 0;
  SichtbareSpalten(a, doppelt ? 2 : 1, von, bis);
  if (bis <= von) return;
  for (int j = 0; j < a.hoehe; ++j) {
    // Triples lie red first and without padding, so a source row takes three times the frame's
    // width.
    const uint8_t* q = a.rgb + (size_t(a.quelleY + j) * a.bildBreite + a.quelleX) * 3;
    uint8_t* aus = Zeilenpuffer;
    for (int i = von; i < bis; ++i) {
      const uint8_t* p = q + 3 * i;
      const uint32_t v =
          uint32_t(AnimPixel.rot[p[0] + 512] | AnimPixel.gruen[p[1] + 512] | AnimPixel.blau[p[2] + 512]);
      aus = Setze<A>(aus, v, a.lookup, doppelt);
    }
    SchreibeZeile<A, Z>(a, j, von, bis);
  }
}

using Schreiber = void (*)(const Auftrag&);

constexpr Schreiber SchreibeYccVga0 = SchreibeYcc<PixelVga, 0>, SchreibeYccVga1 = SchreibeYcc<PixelVga, 1>,
                    SchreibeYccVga2 = SchreibeYcc<PixelVga, 2>, SchreibeYccLut0 = SchreibeYcc<PixelLut, 0>,
                    SchreibeYccLut1 = SchreibeYcc<PixelLut, 1>, SchreibeYccLut2 = SchreibeYcc<PixelLut, 2>,
                    SchreibeYccWord0 = SchreibeYcc<PixelWord, 0>, SchreibeYccWord1 = SchreibeYcc<PixelWord, 1>,
                    SchreibeYccWord2 = SchreibeYcc<PixelWord, 2>, SchreibeYccDrei0 = SchreibeYcc<PixelDrei, 0>,
                    SchreibeYccDrei1 = SchreibeYcc<PixelDrei, 1>, SchreibeYccDrei2 = SchreibeYcc<PixelDrei, 2>,
                    SchreibeYccVier0 = SchreibeYcc<PixelVier, 0>, SchreibeYccVier1 = SchreibeYcc<PixelVier, 1>,
                    SchreibeYccVier2 = SchreibeYcc<PixelVier, 2>;
constexpr Schreiber SchreibeRgbVga0 = SchreibeRgb<PixelVga, 0>, SchreibeRgbVga1 = SchreibeRgb<PixelVga, 1>,
                    SchreibeRgbVga2 = SchreibeRgb<PixelVga, 2>, SchreibeRgbLut0 = SchreibeRgb<PixelLut, 0>,
                    SchreibeRgbLut1 = SchreibeRgb<PixelLut, 1>, SchreibeRgbLut2 = SchreibeRgb<PixelLut, 2>,
                    SchreibeRgbWord0 = SchreibeRgb<PixelWord, 0>, SchreibeRgbWord1 = SchreibeRgb<PixelWord, 1>,
                    SchreibeRgbWord2 = SchreibeRgb<PixelWord, 2>, SchreibeRgbDrei0 = SchreibeRgb<PixelDrei, 0>,
                    SchreibeRgbDrei1 = SchreibeRgb<PixelDrei, 1>, SchreibeRgbDrei2 = SchreibeRgb<PixelDrei, 2>,
                    SchreibeRgbVier0 = SchreibeRgb<PixelVier, 0>, SchreibeRgbVier1 = SchreibeRgb<PixelVier, 1>,
                    SchreibeRgbVier2 = SchreibeRgb<PixelVier, 2>;

// Indexed by AnimSchirm.art and then by zoom, so the rows must stay in the order of the Pixelart
// values; the same holds for the RGB table.
constexpr Schreiber kYccSchreiber[5][3] = {{SchreibeYccVga0, SchreibeYccVga1, SchreibeYccVga2},
                                           {SchreibeYccLut0, SchreibeYccLut1, SchreibeYccLut2},
                                           {SchreibeYccWord0, SchreibeYccWord1, SchreibeYccWord2},
                                           {SchreibeYccDrei0, SchreibeYccDrei1, SchreibeYccDrei2},
                                           {SchreibeYccVier0, SchreibeYccVier1, SchreibeYccVier2}};
constexpr Schreiber kRgbSchreiber[5][3] = {{SchreibeRgbVga0, SchreibeRgbVga1, SchreibeRgbVga2},
                                           {SchreibeRgbLut0, SchreibeRgbLut1, SchreibeRgbLut2},
                                           {SchreibeRgbWord0, SchreibeRgbWord1, SchreibeRgbWord2},
                                           {SchreibeRgbDrei0, SchreibeRgbDrei1, SchreibeRgbDrei2},
                                           {SchreibeRgbVier0, SchreibeRgbVier1, SchreibeRgbVier2}};

bool Einbyte() { return AnimSchirm.art == PixelVga || AnimSchirm.art == PixelLut; }

// Zoom, centring and clipping to the frame; false when nothing is drawn.
bool Lege(Auftrag& a, int bildHoehe, int zielX, int zielY, int& zoom) {
  zoom = Einstellung().Zoom;
  const int sb = AnimSchirm.breite, sh = AnimSchirm.hoehe;
  // -1 picks the zoom: doubled with line gaps if twice the frame fits both ways, else single. 320
  // x 200 on 640 x 480 is doubled.
  if (zoom == -1) zoom = 2 * a.bildBreite <= sb && 2 * bildHoehe <= sh ? 1 : 0;
  if (zoom < 0 || zoom > 2) return false;
  if (zoom == 0) {
    zielX += (sb - a.bildBreite) / 2;
    zielY += (sh - bildHoehe) / 2;
  } else {
    // When doubled, the target counts in source pixels, so half the margin is halved again and
    // multiplied back below. A frame 300 wide on 640 starts at (640 - 600) / 4 = 10, which is
    // screen column 20.
    zielX += (sb - 2 * a.bildBreite) / 4;
    zielY += (sh - 2 * bildHoehe) / 4;
  }
  const int faktor = zoom == 0 ? 1 : 2;
  a.quelleX = std::max(a.quelleX, 0);
  a.quelleY = std::max(a.quelleY, 0);
  // Width and height are cut to the frame and then down to a multiple of 4, the size of a chroma
  // block: 30 columns become 28.
  a.breite = std::min(a.breite, a.bildBreite - a.quelleX) & ~3;
  a.hoehe = std::min(a.hoehe, bildHoehe - a.quelleY) & ~3;
  a.schirmX = zielX * faktor;
  a.schirmY = zielY * faktor;
  return a.breite > 0 && a.hoehe > 0;
}

void Zeichne(const Schreiber (&schreiber)[5][3], Auftrag a, const uint8_t* palette, bool geaendert, int bildHoehe,
             int zielX, int zielY) {
  int zoom = 0;
  // The writers of these kinds store exactly 3 or 4 bytes, so another count from the settings
  // draws nothing.
  if ((AnimSchirm.art == PixelDrei || AnimSchirm.art == PixelVier) && AnimSchirm.bytesProPixel != 3 &&
      AnimSchirm.bytesProPixel != 4) {
    return;
  }
  if (!Lege(a, bildHoehe, zielX, zielY, zoom)) return;
  // In one-byte modes the caller's 768 palette bytes must be followed by the lookup, one index for
  // each of the 32768 15-bit colours.
  a.lookup = palette + 768;
  // With a new palette the display stays off until pixels and colours match again, as the new
  // indices would show in the old colours.
  const bool dac = Einbyte() && geaendert;
  if (dac) BildschirmAus();
  schreiber[AnimSchirm.art][zoom](a);
  if (dac) {
    SetzePalette(palette, 0, 256);
    BildschirmAn();
  }
}

}  // namespace

void AnimSetzeBank(int bank) { SetzeBank(uint16_t(bank)); }

void KeinBankwechsel(int) {}

// The length from VESA or the settings wins, as rows in video memory can be longer than the
// visible ones.
int32_t AnimZeilenabstand() {
  return AnimSchirm.zeilenBytes > 0 ? AnimSchirm.zeilenBytes : AnimSchirm.breite * AnimSchirm.bytesProPixel;
}

// A layout that cannot be read leaves the existing tables untouched.
bool BauePixeltabellen(const char* layout, bool doppelt) {
  int position[3] = {}, groesse[3] = {};
  if (!LiesLayout(layout, position, groesse)) return false;
  BaueTabellenAus(position, groesse, doppelt);
  return true;
}

int StarteVideoModus() {
  const AnimZustand& z = Einstellung();
  const Modus& m = ModusVon(z.Modusauswahl);
  // The reset also forgets an earlier mapping, so BeendeVideoModus has to run before a new start.
  // After a failure with -2 a mapping may exist, which that call releases too.
  AnimSchirm = AnimBildschirm{};
  AnimSchirm.modus = m.nummer;
  AnimSchirm.breite = m.breite;
  AnimSchirm.hoehe = m.hoehe;
  const int ergebnis = SetzeModus(m);
  if (ergebnis != 0) return ergebnis;
  if (Achtbit(m)) {
    uint8_t grau[768];
    // A grey ramp in the 0 to 63 range of the VGA palette: entry 200 gets 50 in each component.
    for (int i = 0; i < 768; ++i) grau[i] = uint8_t((i / 3) >> 2);
    SetzePalette(grau, 0, 256);
  }
  // Placed after SetzeModus so that it overrides the length from VESA. WaehleArt has to come
  // before WaehleLayout, which doubles the tables for two-byte pixels, and the clearing needs
  // both.
  if (z.ZeilenBytesVorgabe != -1) AnimSchirm.zeilenBytes = z.ZeilenBytesVorgabe;
  WaehleArt(m);
  WaehleLayout(m);
  FuelleAnimRechteck(0, 0, AnimSchirm.breite, AnimSchirm.hoehe, 0, 0, 0, 0);
  return 0;
}

int BeendeVideoModus() {
  int ergebnis = 0;
  if (AnimSchirm.abgebildet != 0) ergebnis = GibPhysAdresseFrei(AnimSchirm.abgebildet);
  // Cleared so that a second call does not release the mapping again.
  AnimSchirm.abgebildet = 0;
  AnimSchirm.basis = nullptr;
  AnimSchirm.linear = 0;
  // Departs: the bank hook is given back after a linear frame buffer, as a later play in banked memory would draw every bank over the first.
  if (bankErsetzt) Animrueckrufe.bank = AnimSetzeBank;
  bankErsetzt = false;
  // Nothing to switch when the engine's mode is already current. Only on this path does the result
  // of releasing the mapping reach the caller.
  if (VesaInfo.videoModus == kVesaModus) return ergebnis;
  // Departs: the engine's mode information is read again for 101h (its failure is the answer), as the video mode's line length and banks would stay and draw the program's screen wrong.
  ergebnis = InitVesa(kVesaModus);
  return ergebnis != 0 ? ergebnis : SetzeVesaModus(kVesaModus);
}

void ZeigeYccBild(const uint8_t* palette, bool geaendert, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                  int bildBreite, int bildHoehe, int quelleX, int quelleY, int zielX, int zielY, int breite,
                  int hoehe) {
  const Auftrag a{y, cb, cr, nullptr, nullptr, bildBreite, quelleX, quelleY, breite, hoehe, 0, 0};
  Zeichne(kYccSchreiber, a, palette, geaendert, bildHoehe, zielX, zielY);
}

void ZeigeRgbBild(const uint8_t* palette, bool geaendert, const uint8_t* rgb, int bildBreite, int bildHoehe,
                  int quelleX, int quelleY, int zielX, int zielY, int breite, int hoehe) {
  const Auftrag a{nullptr, nullptr, nullptr, rgb, nullptr, bildBreite, quelleX, quelleY, breite, hoehe, 0, 0};
  Zeichne(kRgbSchreiber, a, palette, geaendert, bildHoehe, zielX, zielY);
}

// The value is ready for SetzeAnimPixel in the direct colour modes. With B5G6R5A0 and two-byte
// pixels, full red gives 0xF800F800, of which one pixel uses the low half.
uint32_t AnimFarbwert(int rot, int gruen, int blau) {
  auto i = [](int v) { return std::clamp(v, 0, 255) + 512; };
  return uint32_t(AnimPixel.rot[i(rot)] | AnimPixel.gruen[i(gruen)] | AnimPixel.blau[i(blau)]);
}

void FuelleAnimRechteck(int x, int y, int breite, int hoehe, int rot, int gruen, int blau, int index) {
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + breite, int(AnimSchirm.breite)), y2 = std::min(y + hoehe, int(AnimSchirm.hoehe));
  if (x2 <= x1 || y2 <= y1) return;
  // One-byte modes take the palette index and ignore the colour; the others do the reverse.
  const uint32_t wert = Einbyte() ? uint32_t(index) : AnimFarbwert(rot, gruen, blau);
  const int bpp = AnimSchirm.bytesProPixel;
  uint8_t* aus = Zeilenpuffer;
  for (int i = x1; i < x2; ++i, aus += bpp) std::memcpy(aus, &wert, size_t(bpp));
  for (int j = y1; j < y2; ++j) {
    SchreibeBildschirm(uint32_t(j) * uint32_t(AnimZeilenabstand()) + uint32_t(x1 * bpp), Zeilenpuffer,
                       uint32_t((x2 - x1) * bpp));
  }
}

// The value is written as it stands, without the lookup, so one-byte modes need a palette index
// here. Points off the screen are ignored.
void SetzeAnimPixel(int x, int y, uint32_t wert) {
  if (x < 0 || y < 0 || x >= AnimSchirm.breite || y >= AnimSchirm.hoehe) return;
  const int bpp = AnimSchirm.bytesProPixel;
  uint8_t p[4];
  std::memcpy(p, &wert, 4);
  SchreibeBildschirm(uint32_t(y) * uint32_t(AnimZeilenabstand()) + uint32_t(x * bpp), p, uint32_t(bpp));
}
