// Block transfers: the pixel loops under every drawing service. They write
// to the current drawing target of the screen model (Zeichenziel): a buffer
// in main memory, or video memory through the 64-KB window with a bank
// switch only where an access enters another bank. They know nothing of
// page numbers or the mouse cursor; callers scale, scroll and hide the
// cursor. A buffer is rows of w bytes; a virtual-width buffer has rows of
// the virtual width (the picture buffer's layout).
//
// Members marked "clipped" clip to the clip rectangle; every other member
// still stays inside the page (line width x virtual height), so no
// transfer writes or reads outside it.
#pragma once

#include <cstddef>
#include <cstdint>

// Rectangle members take x, y, w and h as signed 16-bit values.

// Clipped copies between a buffer and the target.
void KopierePufferInSeite(const uint8_t* puffer, uint8_t* ziel, int x, int y, int w, int h);
void KopiereSeiteInPuffer(const uint8_t* ziel, uint8_t* puffer, int x, int y, int w, int h);
// Clipped, skipping the key colour; the second reads rows right to left.
void KopiereMaskiert(const uint8_t* puffer, uint8_t* ziel, int x, int y, int w, int h, uint8_t schluessel);
void KopiereMaskiertGespiegelt(const uint8_t* puffer, uint8_t* ziel, int x, int y, int w, int h,
                               uint8_t schluessel);
// From the same page offset of a source laid out with the line width.
void KopiereHintergrund(const uint8_t* quelle, uint8_t* ziel, int x, int y, int w, int h);
void KopiereHintergrundMaskiert(const uint8_t* quelle, uint8_t* ziel, int x, int y, int w, int h,
                                uint8_t schluessel);
// Columns c .. c + visible width - 1 of every row of a virtual-width buffer
// into rows of the visible width (c is kept inside the buffer).
void KopiereAusschnitt(const uint8_t* quelle, uint8_t* ziel, int spalte);
void FuelleRechteckRoh(uint8_t* ziel, int x, int y, int w, int h, uint8_t farbe);
// The column walk of a line (16.16 slope); XorLinie changes each pixel of
// the path once.
void ZeichneLinieRoh(uint8_t* ziel, int x1, int y1, int x2, int y2, uint8_t farbe);
void XorLinie(uint8_t* ziel, int x1, int y1, int x2, int y2, uint8_t farbe);

// Scaled copies from a virtual-width buffer's rectangle.
void KopiereSkaliertAusPuffer(const uint8_t* quelle, uint8_t* ziel, int sx, int sy, int sw, int sh, int x,
                              int y, int w, int h);
void KopiereSkaliertMaskiertAusPuffer(const uint8_t* quelle, uint8_t* ziel, int sx, int sy, int sw, int sh,
                                      int x, int y, int w, int h, uint8_t schluessel);
// Clipped scaled copies of a buffer of sw x sh, skipping the key colour;
// mirrored, and with the colour range low..high shifted by add.
void ZeichneSkaliert(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w, int h,
                     uint8_t schluessel);
void ZeichneSkaliertGespiegelt(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w,
                               int h, uint8_t schluessel);
void ZeichneSkaliertUmgefaerbt(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w,
                               int h, uint8_t schluessel, uint8_t tief, uint8_t hoch, uint8_t plus);
void ZeichneSkaliertGespiegeltUmgefaerbt(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y,
                                         int w, int h, uint8_t schluessel, uint8_t tief, uint8_t hoch,
                                         uint8_t plus);
// The same for run-length rows (at most 2048 pixels wide); the row data
// ends at daten + laenge.
void DrawRlesBrushScaled(const uint8_t* daten, size_t laenge, uint8_t* ziel, int sw, int sh, int x, int y,
                         int w, int h, uint8_t schluessel, int spiegeln);
void DrawRlesBrushRecolored(const uint8_t* daten, size_t laenge, uint8_t* ziel, int sw, int sh, int x, int y,
                            int w, int h, uint8_t schluessel, int spiegeln, uint8_t tief, uint8_t hoch,
                            uint8_t plus);

// From the picture buffer to the drawing target.
void KopiereSkaliert(int sx, int sy, int sw, int sh, int x, int y, int w, int h);
void KopiereBildSkaliertMaskiert(int sx, int sy, int sw, int sh, int x, int y, int w, int h, uint8_t schluessel);
void KopiereBildRechteck(int sx, int sy, int w, int h, int x, int y);
void KopiereBildRechteckMaskiert(int sx, int sy, int w, int h, int x, int y, uint8_t schluessel);
// Buffer to buffer of the same size, skipping the key colour.
void KopiereMaskiertLinear(const uint8_t* quelle, uint8_t* ziel, int w, int h, uint8_t schluessel);
// Do nothing: two drawing primitives call the first, nothing the three
// like it.
void LeerBlit(uint8_t* ziel, int x, int y, int w, int h, int farbe);
void LeerBlit2(uint8_t* ziel, int x, int y, int w, int h, int farbe);
void LeerBlit3(uint8_t* ziel, int x, int y, int w, int h, int farbe, int wert);
void LeerBlit4(uint8_t* ziel, int x, int y, int w, int h, int farbe, int wert1, int wert2);
