#include "engine/graphics/brush.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/bytefolge.h"
#include "engine/graphics/pfade.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/speicher.h"

namespace {

constexpr int kPlainKopf = 9;
constexpr int kRlesKopf = 24;
constexpr int kRlesSatzKopf = 10;
constexpr int kPlainMax = 9999;

bool HatRlesMagie(const uint8_t* p, size_t laenge) {
  return laenge >= 8 && std::memcmp(p, "RLES", 4) == 0 && std::memcmp(p + 4, "V0.9", 4) == 0;
}

const uint8_t* Bytes(const Brushsatz* satz) { return reinterpret_cast<const uint8_t*>(satz); }

// Offset of brush n's head from the start of the set; the offset table is
// already known to lie inside the set.
size_t KopfOffset(const uint8_t* p, bool rles, int anzahl, int n) {
  size_t tabelle = rles ? kRlesSatzKopf : 4;
  size_t ende = tabelle + 4 * size_t(anzahl);
  return n == 0 ? ende : ende + LiesLe32(p + tabelle + 4 * (n - 1));
}

int AnzahlAusBytes(const uint8_t* p, bool rles) {
  return rles ? int16_t(LiesLe16(p + 8)) : int(LiesLe32(p));
}

bool PruefeRlesZeilen(const uint8_t* daten, size_t laenge, int breite, int hoehe) {
  size_t i = 0;
  for (int zeile = 0; zeile < hoehe; ++zeile) {
    for (int x = 0; x < breite;) {
      if (i >= laenge) return false;
      uint8_t c = daten[i++];
      int n = (c & 0x7F) + 1;
      size_t folgt = (c & 0x80) ? size_t(n) : 1;
      if (x + n > breite || i + folgt > laenge) return false;
      i += folgt;
      x += n;
    }
  }
  return true;
}

bool PruefeBrush(const uint8_t* p, size_t laenge, size_t kopf, bool rles) {
  if (rles) {
    if (kopf > laenge || laenge - kopf < kRlesKopf) return false;
    int breite = int16_t(LiesLe16(p + kopf + 4));
    int hoehe = int16_t(LiesLe16(p + kopf + 6));
    uint32_t datenLaenge = LiesLe32(p + kopf + 12);
    if (breite < 0 || breite > kRlesZeilenMax || hoehe < 0) return false;
    if (datenLaenge > laenge - kopf - kRlesKopf) return false;
    return PruefeRlesZeilen(p + kopf + kRlesKopf, datenLaenge, breite, hoehe);
  }
  if (kopf > laenge || laenge - kopf < kPlainKopf) return false;
  size_t breite = LiesLe16(p + kopf + 4) & 0x7FFF;
  size_t hoehe = LiesLe16(p + kopf + 6);
  return breite * hoehe <= laenge - kopf - kPlainKopf;
}

}  // namespace

bool PruefeBrushsatz(const uint8_t* p, size_t laenge) {
  if (p == nullptr || laenge < 4) return false;
  bool rles = HatRlesMagie(p, laenge);
  if (rles && laenge < kRlesSatzKopf) return false;
  int64_t anzahl = rles ? int16_t(LiesLe16(p + 8)) : int64_t(LiesLe32(p));
  if (anzahl < 1 || (!rles && anzahl > kPlainMax)) return false;
  size_t tabelle = rles ? kRlesSatzKopf : 4;
  if (tabelle + 4 * size_t(anzahl) > laenge) return false;
  for (int n = 0; n < anzahl; ++n) {
    if (!PruefeBrush(p, laenge, KopfOffset(p, rles, int(anzahl), n), rles)) return false;
  }
  return true;
}

bool IstRles(const Brushsatz* satz) { return satz && HatRlesMagie(Bytes(satz), 8); }

int BrushAnzahl(const Brushsatz* satz) {
  return satz ? AnzahlAusBytes(Bytes(satz), IstRles(satz)) : 0;
}

const uint8_t* BrushKopf(const Brushsatz* satz, int n) {
  if (satz == nullptr || n < 0 || n >= BrushAnzahl(satz)) return nullptr;
  const uint8_t* p = Bytes(satz);
  return p + KopfOffset(p, IstRles(satz), BrushAnzahl(satz), n);
}

uint8_t* BrushKopf(Brushsatz* satz, int n) {
  return const_cast<uint8_t*>(BrushKopf(static_cast<const Brushsatz*>(satz), n));
}

uint8_t* GetBrushInfo(Brushsatz* satz, int n, int32_t out[4]) {
  bool mitLage = out[0] == -1 && out[1] == -1;
  out[0] = out[1] = -1;
  uint8_t* kopf = BrushKopf(satz, n);
  if (kopf == nullptr) return nullptr;
  out[0] = int16_t(LiesLe16(kopf + 4));
  out[1] = int16_t(LiesLe16(kopf + 6));
  if (mitLage) {
    out[2] = int16_t(LiesLe16(kopf));
    out[3] = int16_t(LiesLe16(kopf + 2));
  }
  return IstRles(satz) ? kopf : kopf + kPlainKopf;
}

bool GetBrushData(Brushsatz* satz, int n, uint8_t** pixel, int* breite, int* hoehe,
                  uint8_t* schluessel) {
  uint8_t* kopf = IstRles(satz) ? nullptr : BrushKopf(satz, n);
  if (kopf == nullptr) return false;
  *pixel = kopf + kPlainKopf;
  *breite = LiesLe16(kopf + 4) & 0x7FFF;
  *hoehe = LiesLe16(kopf + 6);
  *schluessel = kopf[8];
  return true;
}

Brushsatz* LoadBrush(const char* name) {
  std::string pfad = HolePfad(BrushPfad, "Brush.cfg") + (name ? name : "");
  Datei* datei = Dateizugriff.oeffnen(pfad.c_str(), "rb");
  if (datei == nullptr) return nullptr;
  long laenge = Dateizugriff.laenge(datei);
  uint8_t* block = laenge > 0 ? static_cast<uint8_t*>(SpeicherHolen(unsigned(laenge))) : nullptr;
  bool ok = block && Dateizugriff.lesen(block, 1, size_t(laenge), datei) == size_t(laenge) &&
            PruefeBrushsatz(block, size_t(laenge));
  Dateizugriff.schliessen(datei);
  if (ok) return reinterpret_cast<Brushsatz*>(block);
  SpeicherFrei(block);
  return nullptr;
}

void FreeBrush(Brushsatz* satz) { SpeicherFrei(satz); }

void KopiereHintergrundVersetzt(const uint8_t* quelle, uint8_t* ziel, int x, int y, int breite, int hoehe) {
  const BildschirmmasseDaten& m = Bildschirmmasse;
  const int x0 = std::max(x, m.clipLinks), x1 = std::min(x + breite, m.clipRechts);
  // The source columns must lie inside the picture's rows.
  const int s0 = std::max(x0 + Seitenzustand.scrollX, 0), s1 = std::min(x1 + Seitenzustand.scrollX, m.virtBreite);
  if (s1 <= s0) return;
  for (int zeile = std::max(y, m.clipOben); zeile < std::min(y + hoehe, m.clipUnten); ++zeile)
    KopierePufferInSeite(quelle + size_t(zeile) * m.virtBreite + s0, ziel, s0 - Seitenzustand.scrollX, zeile,
                         s1 - s0, 1);
}

// ---------------------------------------------------------------- RLES codec

const uint8_t* DekodiereRlesZeile(const uint8_t* daten, const uint8_t* ende, uint8_t* ziel,
                                  int breite) {
  for (int x = 0; x < breite && daten < ende;) {
    uint8_t c = *daten++;
    int n = std::min((c & 0x7F) + 1, breite - x);
    if (c & 0x80) {
      n = int(std::min<ptrdiff_t>(n, ende - daten));
      std::memcpy(ziel + x, daten, size_t(n));
      daten += std::min<ptrdiff_t>((c & 0x7F) + 1, ende - daten);
    } else {
      if (daten >= ende) break;
      std::memset(ziel + x, *daten++, size_t(n));
    }
    x += n;
  }
  return daten;
}

const uint8_t* UeberspringeRlesZeile(const uint8_t* daten, const uint8_t* ende, int breite) {
  for (int x = 0; x < breite && daten < ende;) {
    uint8_t c = *daten++;
    daten += std::min<ptrdiff_t>((c & 0x80) ? (c & 0x7F) + 1 : 1, ende - daten);
    x += (c & 0x7F) + 1;
  }
  return daten;
}

namespace {

// Length of the run of equal pixels from i, at most 128.
int GleicheLaenge(const uint8_t* zeile, int i, int ende) {
  int n = 1;
  while (i + n < ende && n < 128 && zeile[i + n] == zeile[i]) ++n;
  return n;
}

void KodiereRlesZeile(const uint8_t* zeile, int breite, std::vector<uint8_t>& aus) {
  for (int i = 0; i < breite;) {
    if (i + 1 == breite || zeile[i] == zeile[i + 1]) {
      int n = GleicheLaenge(zeile, i, breite);
      aus.push_back(uint8_t(n - 1));
      aus.push_back(zeile[i]);
      i += n;
      continue;
    }
    int n = 1;
    while (i + n < breite && n < 128 &&
           (i + n + 1 == breite || zeile[i + n] != zeile[i + n + 1]))
      ++n;
    aus.push_back(uint8_t(0x80 + n - 1));
    aus.insert(aus.end(), zeile + i, zeile + i + n);
    i += n;
  }
}

}  // namespace

int EncodeRles(const uint8_t* bild, std::vector<uint8_t>& aus, int bildB, int bildH, int links,
               int oben, int rechts, int unten) {
  aus.clear();
  if (bildB > 0x7FFF || bildH > 0x7FFF) return -5;
  bildB = std::max(bildB, 0);
  bildH = std::max(bildH, 0);
  links = std::max(links, 0);
  oben = std::max(oben, 0);
  rechts = std::min(rechts, bildB - 1);
  unten = std::min(unten, bildH - 1);
  int breite = std::max(rechts - links + 1, 0);
  int hoehe = std::max(unten - oben + 1, 0);
  if (breite == 0 || hoehe == 0) breite = hoehe = 0;
  aus.resize(kRlesSatzKopf + 4 + kRlesKopf, 0);
  std::memcpy(aus.data(), "RLESV0.9", 8);
  SchreibeLe16(aus.data() + 8, 1);
  uint8_t* kopf = aus.data() + kRlesSatzKopf + 4;
  SchreibeLe16(kopf + 0, uint16_t(links));
  SchreibeLe16(kopf + 2, uint16_t(oben));
  SchreibeLe16(kopf + 4, uint16_t(breite));
  SchreibeLe16(kopf + 6, uint16_t(hoehe));
  SchreibeLe16(kopf + 8, uint16_t(bildB));
  SchreibeLe16(kopf + 10, uint16_t(bildH));
  for (int y = 0; y < hoehe; ++y)
    KodiereRlesZeile(bild + size_t(oben + y) * size_t(bildB) + size_t(links), breite, aus);
  uint32_t laenge = uint32_t(aus.size() - (kRlesSatzKopf + 4 + kRlesKopf));
  SchreibeLe32(aus.data() + kRlesSatzKopf, laenge);
  SchreibeLe32(aus.data() + kRlesSatzKopf + 4 + 12, laenge);
  return int(laenge);
}

int DecodeRles(const Brushsatz* satz, uint8_t* aus, size_t kapazitaet) {
  if (!IstRles(satz)) return -1;
  const uint8_t* kopf = BrushKopf(satz, 0);
  int x = int16_t(LiesLe16(kopf)), y = int16_t(LiesLe16(kopf + 2));
  int breite = int16_t(LiesLe16(kopf + 4)), hoehe = int16_t(LiesLe16(kopf + 6));
  int bildB = std::max<int>(int16_t(LiesLe16(kopf + 8)), 0);
  int bildH = std::max<int>(int16_t(LiesLe16(kopf + 10)), 0);
  size_t groesse = size_t(bildB) * size_t(bildH);
  if (kapazitaet < groesse) return -2;
  std::memset(aus, 0, groesse);
  const uint8_t* daten = kopf + kRlesKopf;
  const uint8_t* ende = daten + LiesLe32(kopf + 12);
  uint8_t zeile[kRlesZeilenMax];
  for (int r = 0; r < hoehe && daten < ende; ++r) {
    daten = DekodiereRlesZeile(daten, ende, zeile, breite);
    if (y + r < 0 || y + r >= bildH) continue;
    for (int c = 0; c < breite; ++c) {
      if (zeile[c] != 0 && x + c >= 0 && x + c < bildB)
        aus[size_t(y + r) * size_t(bildB) + size_t(x + c)] = zeile[c];
    }
  }
  return int(groesse);
}

void FindBrushBounds(int* links, int* oben, int* rechts, int* unten, const uint8_t* bild,
                     int breite, int hoehe) {
  *links = breite;
  *rechts = -1;
  *oben = -1;
  *unten = -1;
  for (int y = 0; y < hoehe; ++y) {
    const uint8_t* zeile = bild + size_t(y) * size_t(breite);
    for (int x = 0; x < breite; ++x) {
      if (zeile[x] == 0) continue;
      if (*oben < 0) *oben = y;
      *unten = y;
      *links = std::min(*links, x);
      *rechts = std::max(*rechts, x);
    }
  }
  if (*oben < 0) *oben = 0;
}
