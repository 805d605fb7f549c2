#include "engine/graphics/bild.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/mauszeiger.h"
#include "engine/graphics/zielwechsel.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/lzss.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/pfade.h"
#include "engine/platform/speichertabelle.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

uint8_t Palette[768];
std::string LetzterBildname;

namespace {

constexpr int kBildKopf = 16;
constexpr uint32_t kPitz = 0x5A544950;        // "PITZ"
constexpr uint32_t kGepacktesPitz = 0x544950FF;  // FFh "PIT": eight literals, "PIT"

// A picture buffer LadeBild had to allocate itself (no engine start yet).
uint8_t* eigenerPuffer = nullptr;
size_t eigeneGroesse = 0;

// The memory manager freed every block, the picture buffer among them.
void VergissEigenenPuffer() {
  eigenerPuffer = nullptr;
  eigeneGroesse = 0;
}

struct Rotation {
  int erster = 0, anzahl = 0, schritt = 0, position = 0;
} rotation;

BildschirmmasseDaten& M() { return Bildschirmmasse; }
size_t Pixelzahl() { return size_t(M().virtBreite) * size_t(M().virtHoehe); }
bool Breit() { return M().virtBreite > M().sichtBreite; }

// Room in the picture buffer for the palette and the current virtual size.
bool BildpufferBereit() {
  size_t noetig = kPaletteBytes + Pixelzahl();
  if (Bildpuffer == nullptr) {
    eigenerPuffer = static_cast<uint8_t*>(SpeicherHolen(unsigned(noetig)));
    if (eigenerPuffer == nullptr) return false;
    eigeneGroesse = noetig;
    BeiAllesFrei(VergissEigenenPuffer);
    std::memcpy(eigenerPuffer, Palette, kPaletteBytes);
    std::memset(eigenerPuffer + kPaletteBytes, 0, Pixelzahl());
    Bildpuffer = eigenerPuffer;
  }
  size_t groesse = Bildpuffer == eigenerPuffer ? eigeneGroesse : size_t(kBildschirmblockBytes);
  // Departs: a buffer LadeBild made for a narrower screen gives -1, as the wider picture would be read past it.
  return groesse >= noetig;
}

// The whole virtual screen as the clip rectangle until the object ends.
struct GanzerClip : ClipWechsel {
  GanzerClip() : ClipWechsel(M().virtBreite, M().virtHoehe) {}
};

size_t LiesDatei(void* kontext, uint8_t* ziel, size_t max) {
  return Dateizugriff.lesen(ziel, 1, max, static_cast<Datei*>(kontext));
}

// Reads the picture behind the header into the picture buffer: plain, or
// decoded from the start of the file.
int LiesBildDaten(Datei* datei, uint32_t magie) {
  size_t menge = kPaletteBytes + Pixelzahl();
  if (magie == kPitz) return Dateizugriff.lesen(Bildpuffer, 1, menge, datei) == menge ? 0 : -8;
  // Departs: the decoder reads through the file callbacks, not the stream inside the handle, as a compressed picture inside an archive or a packed single file would be decoded from its container's packed bytes.
  if (Dateizugriff.position(datei, 0, SEEK_SET) != 0) return -8;
  LzssStart();
  uint8_t kopf[kBildKopf];
  if (LzssLiesAus(LiesDatei, datei, kopf, kBildKopf) != kBildKopf) return -8;
  return LzssLiesAus(LiesDatei, datei, Bildpuffer, int(menge)) == int(menge) ? 0 : -8;
}

void SchreibeDac(const uint8_t* farben, int erster, int anzahl) {
  SetzePalette(farben, uint16_t(erster), uint16_t(anzahl));
}

}  // namespace

int LadeBild(const char* name) {
  std::string pfad = HolePfad(HigruPfad, "Higru.cfg") + (name ? name : "");
  if (!BildpufferBereit()) return -1;
  Datei* datei = Dateizugriff.oeffnen(pfad.c_str(), "rb");
  if (datei == nullptr) return -4;
  uint8_t kopf[kBildKopf];
  size_t gelesen = Dateizugriff.lesen(kopf, 1, kBildKopf, datei);
  uint32_t magie = gelesen >= 4 ? uint32_t(kopf[0]) | kopf[1] << 8 | kopf[2] << 16 | uint32_t(kopf[3]) << 24 : 0;
  int ergebnis = magie != kPitz && magie != kGepacktesPitz ? -9
                 : gelesen < kBildKopf                     ? -8
                                                           : LiesBildDaten(datei, magie);
  Dateizugriff.schliessen(datei);
  if (ergebnis == 0) LetzterBildname = name ? name : "";
  return ergebnis;
}

int LadePalette(const char* name, int dac, int erster, int letzter) {
  // Departs: entries outside 0..255 give -1 as last < first does, as they would be read into memory past the palette.
  if (erster < 0 || letzter > 255 || letzter < erster) return -1;
  std::string pfad = HolePfad(PalPfad, "Pal.cfg") + (name ? name : "");
  Datei* datei = Dateizugriff.oeffnen(pfad.c_str(), "rb");
  if (datei == nullptr) return -4;
  size_t anzahl = size_t(letzter - erster + 1);
  size_t gelesen = 0;
  if (Dateizugriff.position(datei, long(3 * erster), SEEK_SET) == 0)
    gelesen = Dateizugriff.lesen(Palette + 3 * erster, 3, anzahl, datei);
  Dateizugriff.schliessen(datei);
  if (gelesen < anzahl) return -8;
  if (Bildpuffer) std::memcpy(Bildpuffer + 3 * erster, Palette + 3 * erster, 3 * anzahl);
  if (dac) SchreibeDac(Palette + 3 * erster, erster, int(anzahl));
  return 0;
}

void ZeigeBild(int seite) {
  if (seite < 0 || seite > 1 || Bildpuffer == nullptr) return;
  GanzerClip clip;
  bool versteckt = Mauszustand.sichtbar && !Seitenzustand.cursorInSeite;
  if (versteckt) MausAus();
  SetzeZeichenSeite(seite);
  const uint8_t* pixel = BildpufferPixel();
  if (!Breit() || Modulzustand.breitzeile)
    KopierePufferInSeite(pixel, Zeichenziel.basis, 0, 0, M().virtBreite, M().virtHoehe);
  else
    KopiereAusschnitt(pixel, Zeichenziel.basis, Seitenzustand.scrollX);
  if (versteckt) MausAn();
  std::memcpy(Palette, Bildpuffer, kPaletteBytes);
  FarbenAnpassen();
}

namespace {

// The end of a page flip: the page is shown with the current palette and
// the arrow cursor is rebuilt in the remapped colours 0 and 1.
void ZeigeMitPalette(int seite) {
  Seitenzustand.sichtSeite = seite;
  SchreibeDac(Palette, 0, 256);
  BaueStandardMaus(Textfarbtabelle.umsetzung[0], Textfarbtabelle.umsetzung[1]);
}

bool ErsteAnzeige() {
  bool erste = Seitenzustand.ersteAnzeige;
  Seitenzustand.ersteAnzeige = 0;
  if (erste) MausAus();
  return erste;
}

}  // namespace

void ZeigeSeite(int seite) {
  bool erste = ErsteAnzeige();
  if (seite < 0 || seite > 1) return;
  GanzerClip clip;
  if (Breit()) {
    if (Seitenzustand.cursorInSeite) ZeichneMausInSeite();
  } else {
    WechsleSeite(seite);
  }
  ZeigeMitPalette(seite);
  if (erste) MausAn();
}

void ZeigeSeiteGepuffert(int seite) {
  bool erste = ErsteAnzeige();
  if (seite < 0 || seite > 1) return;
  GanzerClip clip;
  if (Seitenzustand.cursorInSeite) ZeichneMausInSeite();
  uint8_t* kopien[2] = {Bildschirmblock.offscreen, Bildschirmblock.dritte};
  int breite = Breit() && !Modulzustand.breitzeile ? M().sichtBreite : M().virtBreite;
  int sicht = Seitenzustand.sichtSeite;
  ZeichenzielDaten ziel = Zeichenziel;
  Zeichenziel.basis = host::lin(0xA0000);
  Zeichenziel.speicher = 0;
  Zeichenziel.videoOffset = 0;
  if (Seitenzustand.zeichenSeite == sicht && seite != sicht && kopien[sicht])
    KopiereSeiteInPuffer(Zeichenziel.basis, kopien[sicht], 0, 0, breite, M().virtHoehe);
  if (seite != sicht && kopien[seite])
    KopierePufferInSeite(kopien[seite], Zeichenziel.basis, 0, 0, breite, M().virtHoehe);
  if (seite != Seitenzustand.zeichenSeite) Zeichenziel = ziel;
  ZeigeMitPalette(seite);
  if (erste) MausAn();
}

void SichereBild() {
  if (Bildpuffer == nullptr) return;
  bool versteckt = Mauszustand.sichtbar;
  if (versteckt) MausAus();
  int alt[4] = {M().clipLinks, M().clipOben, M().clipRechts, M().clipUnten};
  SetzeClipRechteck(0, 0, Modulzustand.breitzeile ? M().virtBreite : M().sichtBreite, M().virtHoehe);
  int versatz = Modulzustand.breitzeile ? 0 : Seitenzustand.scrollX;
  KopiereSeiteInPuffer(Zeichenziel.basis, BildpufferPixel() + versatz, 0, 0, M().virtBreite, M().virtHoehe);
  SetzeClipRechteck(alt[0], alt[1], alt[2], alt[3]);
  if (versteckt) MausAn();
}

void KopiereHintergrundImClip(int x, int y, int breite, int hoehe) {
  uint8_t* pixel = BildpufferPixel();
  int x0 = std::max(x, M().clipLinks), y0 = std::max(y, M().clipOben);
  int x1 = std::min(x + breite, M().clipRechts), y1 = std::min(y + hoehe, M().clipUnten);
  if (pixel && x1 > x0 && y1 > y0) KopiereHintergrund(pixel, Zeichenziel.basis, x0, y0, x1 - x0, y1 - y0);
}

void StelleFensterHer(int x, int y, int breite, int hoehe) {
  if (BildpufferPixel() == nullptr) return;
  if (NurFensterImVideospeicher())
    KopiereHintergrundVersetzt(BildpufferPixel(), Zeichenziel.basis, x, y, breite, hoehe);
  else
    KopiereHintergrundImClip(x, y, breite, hoehe);
}

void StelleHintergrundHer(int x, int y, int breite, int hoehe) {
  if (Bildpuffer == nullptr || NurFensterImVideospeicher()) return;
  bool versteckt = VersteckeMaus(x, y, breite, hoehe);
  KopiereHintergrundImClip(x, y, breite, hoehe);
  ZeigeMausWieder(versteckt);
}

void SetzeCursorInSeite(uint8_t an) { Seitenzustand.cursorInSeite = an; }

void HoleBildPalette(uint8_t* palette) {
  if (Bildpuffer) std::memcpy(palette, Bildpuffer, kPaletteBytes);
}
void SetzeBildPalette(const uint8_t* palette) {
  if (Bildpuffer) std::memcpy(Bildpuffer, palette, kPaletteBytes);
}
void HoleBildPixel(uint8_t* pixel) {
  if (Bildpuffer) std::memcpy(pixel, BildpufferPixel(), Pixelzahl());
}
void SetzeBildPixel(const uint8_t* pixel) {
  if (Bildpuffer) std::memcpy(BildpufferPixel(), pixel, Pixelzahl());
}

int NaechsteFarbe(const uint8_t* palette, uint8_t rot, uint8_t gruen, uint8_t blau) {
  int r = rot >> 2, g = gruen >> 2, b = blau >> 2;
  int beste = 1000, index = 0;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* p = palette + 3 * i;
    int abstand = std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b);
    if (abstand < beste) {
      beste = abstand;
      index = i;
    }
  }
  return index;
}

void FarbenAnpassen() {
  for (int i = 0; i < kTextfarben; ++i) {
    const uint8_t* rgb = Textfarbtabelle.rgb[i];
    Textfarbtabelle.umsetzung[i] = uint8_t(NaechsteFarbe(Palette, rgb[0], rgb[1], rgb[2]));
  }
  Textfarbtabelle.umsetzung[kTextfarben] = 255;
  SetzeFarbe(HoleFarbe());
}

void DimmePalette(int schritt) { ToenePalettenbereich(0, 256, schritt, schritt, schritt); }

void BlendePalette(int von, int bis, bool warten) {
  // The last step stops at the end: a range that is no multiple of 8
  // stepped past it and never ended.
  for (int s = von;; s = von < bis ? std::min(s + 8, bis) : std::max(s - 8, bis)) {
    DimmePalette(s);
    if (warten) WarteBild(1);
    if (s == bis) break;
  }
}

void ToenePalettenbereich(int erster, int anzahl, int rot, int gruen, int blau) {
  if (erster < 0 || erster > 255 || anzahl < 1 || erster + anzahl > 256) return;
  const int schritt[3] = {rot >> 2, gruen >> 2, blau >> 2};
  uint8_t getoent[768];
  for (int i = 0; i < 3 * anzahl; ++i)
    getoent[i] = uint8_t(std::clamp(Palette[3 * erster + i] + schritt[i % 3], 0, 63));
  SchreibeDac(getoent, erster, anzahl);
}

void RotierePalette(int erster, int anzahl, int schritt, uint8_t init) {
  if (init) {
    rotation = Rotation{erster, anzahl, schritt, 0};
    return;
  }
  Rotation& r = rotation;
  // Departs: a range outside the palette writes nothing and a step below -count still lands inside the range, as either would reach entries past it.
  if (r.anzahl < 1 || r.erster < 0 || r.erster + r.anzahl > 256) return;
  uint8_t gedreht[768];
  for (int i = 0; i < r.anzahl; ++i)
    std::memcpy(gedreht + 3 * i, Palette + 3 * (r.erster + (r.position + i) % r.anzahl), 3);
  SchreibeDac(gedreht, r.erster, r.anzahl);
  r.position = ((r.position + r.schritt) % r.anzahl + r.anzahl) % r.anzahl;
}
