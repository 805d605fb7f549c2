#include "engine/graphics/brush.h"

#include <algorithm>
#include <cstring>

#include "basis/bytefolge.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/zielwechsel.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/pfade.h"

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

}  // namespace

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

namespace {

// The bytes brush n takes (head and pixels or rows), 0 when it does not fit.
size_t BrushGroesse(const uint8_t* p, size_t laenge, size_t kopf, bool rles) {
  size_t kopfGroesse = rles ? kRlesKopf : kPlainKopf;
  if (kopf > laenge || laenge - kopf < kopfGroesse) return 0;
  size_t rest = laenge - kopf - kopfGroesse;
  if (rles) {
    uint32_t datenLaenge = LiesLe32(p + kopf + 12);
    return datenLaenge <= rest ? kRlesKopf + datenLaenge : 0;
  }
  size_t breite = LiesLe16(p + kopf + 4) & 0x7FFF;
  size_t hoehe = LiesLe16(p + kopf + 6);
  return breite * hoehe <= rest ? kPlainKopf + breite * hoehe : 0;
}

}  // namespace

bool PruefeBrushsatz(const uint8_t* p, size_t laenge) {
  if (p == nullptr || laenge < 4) return false;
  bool rles = HatRlesMagie(p, laenge);
  if (rles && laenge < kRlesSatzKopf) return false;
  // As the drawing routines count: a count below 1 leaves nothing to draw.
  int anzahl = AnzahlAusBytes(p, rles);
  if (anzahl < 1) return true;
  size_t tabelle = rles ? kRlesSatzKopf : 4;
  if (tabelle + 4 * size_t(anzahl) > laenge) return false;
  // Drawing writes the place (and an RLES brush its size) into a head: two
  // heads must not share bytes, or one would rewrite the other's size.
  const size_t kopfGroesse = rles ? kRlesKopf : kPlainKopf;
  std::vector<size_t> koepfe;
  for (int n = 0; n < anzahl; ++n) {
    size_t kopf = KopfOffset(p, rles, anzahl, n);
    if (BrushGroesse(p, laenge, kopf, rles) == 0) return false;
    koepfe.push_back(kopf);
  }
  std::sort(koepfe.begin(), koepfe.end());
  koepfe.erase(std::unique(koepfe.begin(), koepfe.end()), koepfe.end());
  for (size_t i = 1; i < koepfe.size(); ++i)
    if (koepfe[i] - koepfe[i - 1] < kopfGroesse) return false;
  return true;
}

bool PruefeBrushdatei(const uint8_t* p, size_t laenge) {
  if (p == nullptr || laenge < 4) return false;
  int anzahl16 = LiesLe16(p);
  // Departs: a set whose table entries, heads or rows do not lie inside it, or whose heads share bytes, is refused, as drawing reads and writes it in place: past its end, or through one brush's head into another's size.
  return (HatRlesMagie(p, laenge) || (anzahl16 >= 1 && anzahl16 <= kPlainMax)) && PruefeBrushsatz(p, laenge);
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
  // Departs: a file of 16 MB or more is refused, as its length would reach the allocator cut to 32 bits (the read then overrunning the block) or exhaust it, which ends the program.
  bool passt = laenge > 0 && laenge < kLadeblockMax;
  uint8_t* block = passt ? static_cast<uint8_t*>(SpeicherHolen(unsigned(laenge))) : nullptr;
  bool ok = block && Dateizugriff.lesen(block, 1, size_t(laenge), datei) == size_t(laenge) &&
            PruefeBrushdatei(block, size_t(laenge));
  Dateizugriff.schliessen(datei);
  if (ok) return reinterpret_cast<Brushsatz*>(block);
  SpeicherFrei(block);
  return nullptr;
}

void FreeBrush(Brushsatz* satz) { SpeicherFrei(satz); }

void KopiereHintergrundVersetzt(const uint8_t* quelle, uint8_t* ziel, int x, int y, int breite, int hoehe) {
  const BildschirmmasseDaten& m = Bildschirmmasse;
  const int x0 = std::max(x, m.clipLinks), x1 = std::min(x + breite, m.clipRechts);
  // Departs: the source columns are held inside the picture's rows, as a place past its edge would read the next row or past the buffer.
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
  const size_t platz = std::min(groesse, kapazitaet);
  std::memset(aus, 0, platz);
  const uint8_t* daten = kopf + kRlesKopf;
  const uint8_t* ende = daten + LiesLe32(kopf + 12);
  std::vector<uint8_t> zeile(size_t(std::max(breite, 0)));
  for (int r = 0; r < hoehe && daten < ende; ++r) {
    daten = DekodiereRlesZeile(daten, ende, zeile.data(), breite);
    if (y + r < 0 || y + r >= bildH) continue;
    for (int c = 0; c < breite; ++c) {
      const size_t stelle = size_t(y + r) * size_t(bildB) + size_t(x + c);
      if (zeile[c] != 0 && x + c >= 0 && x + c < bildB && stelle < platz) aus[stelle] = zeile[c];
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

// ---------------------------------------------------------------- drawing

namespace {

constexpr int kOpak = 0x8000;
constexpr int kGespeichert = 32767;

// The parts of a brush that drawing needs.
struct BrushDaten {
  uint8_t* kopf = nullptr;
  bool rles = false;
  int breite = 0, hoehe = 0;
  bool opak = false;
  uint8_t schluessel = 0;
  const uint8_t* pixel = nullptr;  // plain pixels or RLES rows
  size_t datenLaenge = 0;
};

bool Hole(Brushsatz* satz, int n, BrushDaten& b) {
  b.kopf = BrushKopf(satz, n);
  if (b.kopf == nullptr) return false;
  b.rles = IstRles(satz);
  int w = LiesLe16(b.kopf + 4);
  b.breite = w & 0x7FFF;
  b.hoehe = LiesLe16(b.kopf + 6);
  b.opak = !b.rles && (w & kOpak);
  b.schluessel = b.rles ? 0 : b.kopf[8];
  b.pixel = b.kopf + (b.rles ? kRlesKopf : kPlainKopf);
  b.datenLaenge = b.rles ? LiesLe32(b.kopf + 12) : size_t(b.breite) * b.hoehe;
  return true;
}

void Speichere(BrushDaten& b, int x, int y) {
  SchreibeLe16(b.kopf, uint16_t(x));
  SchreibeLe16(b.kopf + 2, uint16_t(y));
}

// A key colour for drawing an opaque brush through a masked copy: one its
// pixels do not use (its own key byte when every value occurs).
uint8_t FreierSchluessel(const BrushDaten& b) {
  bool benutzt[256] = {};
  for (size_t i = 0; i < b.datenLaenge; ++i) benutzt[b.pixel[i]] = true;
  for (int c = 0; c < 256; ++c)
    if (!benutzt[c]) return uint8_t(c);
  return b.schluessel;
}

// Unscaled drawing at (x, y) of the target: opaque, run-length or masked.
void ZeichneUngestreckt(const BrushDaten& b, int x, int y) {
  if (b.opak)
    KopierePufferInSeite(b.pixel, Zeichenziel.basis, x, y, b.breite, b.hoehe);
  else if (b.rles)
    DrawRlesBrushScaled(b.pixel, b.datenLaenge, Zeichenziel.basis, b.breite, b.hoehe, x, y, b.breite, b.hoehe, 0, 0);
  else
    KopiereMaskiert(b.pixel, Zeichenziel.basis, x, y, b.breite, b.hoehe, b.schluessel);
}

struct Umfaerben {
  bool an = false;
  uint8_t tief = 1, hoch = 0, plus = 0;
};

void ZeichneGestreckt(const BrushDaten& b, int x, int y, int w, int h, int spiegeln, const Umfaerben& u) {
  uint8_t* ziel = Zeichenziel.basis;
  if (b.rles) {
    if (u.an)
      DrawRlesBrushRecolored(b.pixel, b.datenLaenge, ziel, b.breite, b.hoehe, x, y, w, h, 0, spiegeln, u.tief,
                             u.hoch, u.plus);
    else
      DrawRlesBrushScaled(b.pixel, b.datenLaenge, ziel, b.breite, b.hoehe, x, y, w, h, 0, spiegeln);
    return;
  }
  // Departs: an opaque brush is drawn with a key colour none of its pixels has, as its key byte is no key (a grab leaves it 0) and its pixels of that colour would be left out.
  uint8_t k = b.opak ? FreierSchluessel(b) : b.schluessel;
  if (u.an && spiegeln)
    ZeichneSkaliertGespiegeltUmgefaerbt(b.pixel, ziel, b.breite, b.hoehe, x, y, w, h, k, u.tief, u.hoch, u.plus);
  else if (u.an)
    ZeichneSkaliertUmgefaerbt(b.pixel, ziel, b.breite, b.hoehe, x, y, w, h, k, u.tief, u.hoch, u.plus);
  else if (spiegeln)
    ZeichneSkaliertGespiegelt(b.pixel, ziel, b.breite, b.hoehe, x, y, w, h, k);
  else
    ZeichneSkaliert(b.pixel, ziel, b.breite, b.hoehe, x, y, w, h, k);
}

// The window place DrawBrush draws at: scaled, less the scroll offset, or
// an opaque brush's stored place for (32767, 32767) (not for a block).
void Platz(const BrushDaten& b, int& x, int& y, bool block) {
  // Departs: (32767, 32767) is tested as given, before scaling and the scroll offset, as on a scrolled screen the offset would keep it from matching and a grabbed area would not come back.
  if (b.opak && !block && x == kGespeichert && y == kGespeichert) {
    x = int16_t(LiesLe16(b.kopf));
    y = int16_t(LiesLe16(b.kopf + 2));
    return;
  }
  x = FensterX(SkaliereX(x));
  y = SkaliereY(y);
}

void ZeichneAnPlatz(BrushDaten& b, int x, int y, bool block) {
  // A run-length brush's source size becomes its own on every draw.
  if (b.rles) {
    SchreibeLe16(b.kopf + 8, uint16_t(b.breite));
    SchreibeLe16(b.kopf + 10, uint16_t(b.hoehe));
  }
  if (!b.opak || block) Speichere(b, x, y);
  if (block && !b.rles)
    KopierePufferInSeite(b.pixel, Zeichenziel.basis, x, y, b.breite, b.hoehe);
  else
    ZeichneUngestreckt(b, x, y);
}

void ZeichneBrush(Brushsatz* satz, int n, int x, int y, bool block) {
  BrushDaten b;
  if (!Hole(satz, n, b) || (block && b.rles)) return;
  Platz(b, x, y, block);
  int virtX = x + (NurFensterImVideospeicher() ? Seitenzustand.scrollX : 0);
  bool versteckt = VersteckeMaus(virtX, y, b.breite, b.hoehe);
  ZeichneAnPlatz(b, x, y, block);
  ZeigeMausWieder(versteckt);
}

// Drawing onto page 0, 1 or 2 (no scaling, scroll or stored place).
template <class F>
void AufSeite(int seite, int x, int y, int w, int h, F&& zeichne) {
  uint8_t* basis = nullptr;
  uint8_t speicher = 0;
  uint32_t offset = 0;
  HoleSeitenZiel(seite, &basis, &speicher, &offset);
  if (basis == nullptr) return;
  bool versteckt = Seitenzustand.zeichenSeite == Seitenzustand.sichtSeite && VersteckeMaus(x, y, w, h);
  {
    ZielWechsel ziel(basis, speicher, offset);
    zeichne();
  }
  ZeigeMausWieder(versteckt);
}

void Gestreckt(Brushsatz* satz, int n, int x, int y, int seite, int w, int h, int spiegeln, const Umfaerben& u) {
  BrushDaten b;
  if (!Hole(satz, n, b)) return;
  AufSeite(seite, x, y, w, h, [&] { ZeichneGestreckt(b, x, y, w, h, spiegeln, u); });
}

// The window rectangle of a brush copied back from the picture buffer.
void StelleHer(int x, int y, int w, int h) {
  if (BildpufferPixel() == nullptr) return;
  bool versteckt = VersteckeMaus(x + (NurFensterImVideospeicher() ? Seitenzustand.scrollX : 0), y, w, h);
  StelleFensterHer(x, y, w, h);
  ZeigeMausWieder(versteckt);
}

}  // namespace

void DrawBrush(Brushsatz* satz, int n, int x, int y) { ZeichneBrush(satz, n, x, y, false); }

void DrawBrushBlock(Brushsatz* satz, int n, int x, int y) { ZeichneBrush(satz, n, x, y, true); }

void DrawBrushToBackground(Brushsatz* satz, int n, int x, int y) {
  BrushDaten b;
  uint8_t* pixel = BildpufferPixel();
  if (pixel == nullptr || !Hole(satz, n, b)) return;
  BildschirmmasseDaten& m = Bildschirmmasse;
  const BildschirmmasseDaten alt = m;
  m.clipRechts = m.sichtBreite = m.zeilenBreite = m.virtBreite;
  {
    ZielWechsel ziel(pixel, 1, 0);
    Platz(b, x, y, false);
    ZeichneAnPlatz(b, x, y, false);
  }
  m.clipRechts = alt.clipRechts;
  m.sichtBreite = alt.sichtBreite;
  m.zeilenBreite = alt.zeilenBreite;
}

void DrawBrushToPage(Brushsatz* satz, int n, int x, int y, int seite) {
  BrushDaten b;
  if (!Hole(satz, n, b)) return;
  AufSeite(seite, x, y, b.breite, b.hoehe, [&] { ZeichneUngestreckt(b, x, y); });
}

void DrawBrushRect(Brushsatz* satz, int n, int x, int y, int seite, int breite, int hoehe, int spiegeln) {
  Gestreckt(satz, n, x, y, seite, breite, hoehe, spiegeln, Umfaerben{});
}

void DrawBrushClip(Brushsatz* satz, int n, int x, int y, int seite, int breite, int hoehe, int spiegeln,
                   int erste, int ziel, int anzahl) {
  Umfaerben u;
  if (anzahl > 0 && erste >= 0 && erste <= 255) {
    u = Umfaerben{true, uint8_t(erste), uint8_t(std::min(erste + anzahl - 1, 255)), uint8_t(ziel - erste)};
  }
  Gestreckt(satz, n, x, y, seite, breite, hoehe, spiegeln, u);
}

void DrawBrushScaled(Brushsatz* satz, int n, int x, int y, int breite, int hoehe, int spiegeln) {
  BrushDaten b;
  if (!Hole(satz, n, b)) return;
  bool versteckt = VersteckeMaus(x, y, breite, hoehe);
  ZeichneGestreckt(b, x, y, breite, hoehe, spiegeln, Umfaerben{});
  ZeigeMausWieder(versteckt);
}

void DrawBrushToBuffer(uint8_t* puffer, Brushsatz* satz, int n, int x, int y, int breite, int hoehe,
                       int spiegeln) {
  BrushDaten b;
  if (puffer == nullptr || !Hole(satz, n, b)) return;
  ZielWechsel ziel(puffer, 1, 0);
  ZeichneGestreckt(b, x, y, breite, hoehe, spiegeln, Umfaerben{});
}

Brushsatz* GrabBrush(int x, int y, int breite, int hoehe) {
  x = SkaliereX(FensterX(x));
  breite = SkaliereX(breite);
  y = SkaliereY(y);
  hoehe = SkaliereY(hoehe);
  // Departs: a rectangle without area or 32768 or more wide gives no set, as its size would not fit the width field or the allocator.
  if (breite <= 0 || hoehe <= 0 || breite >= kOpak) return nullptr;
  size_t pixel = size_t(breite) * size_t(hoehe);
  auto* block = static_cast<uint8_t*>(SpeicherHolen(unsigned(17 + pixel)));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, 17 + pixel);
  SchreibeLe32(block, 1);
  SchreibeLe32(block + 4, uint32_t(9 + pixel));
  uint8_t* kopf = block + 8;
  SchreibeLe16(kopf, uint16_t(x));
  SchreibeLe16(kopf + 2, uint16_t(y));
  SchreibeLe16(kopf + 4, uint16_t(breite | kOpak));
  SchreibeLe16(kopf + 6, uint16_t(hoehe));
  bool versteckt = VersteckeMaus(x + (NurFensterImVideospeicher() ? Seitenzustand.scrollX : 0), y, breite, hoehe);
  KopiereSeiteInPuffer(Zeichenziel.basis, kopf + kPlainKopf, x, y, breite, hoehe);
  ZeigeMausWieder(versteckt);
  return reinterpret_cast<Brushsatz*>(block);
}

void RestoreBrushBackground(Brushsatz* satz, int n) {
  BrushDaten b;
  if (Hole(satz, n, b)) StelleHer(int16_t(LiesLe16(b.kopf)), int16_t(LiesLe16(b.kopf + 2)), b.breite, b.hoehe);
}

void RestoreBrushBackgroundAt(Brushsatz* satz, int n, int x, int y) {
  BrushDaten b;
  if (Hole(satz, n, b)) StelleHer(FensterX(x), y, b.breite, b.hoehe);
}

int TestBrushCollision(Brushsatz* satzA, int a, Brushsatz* satzB, int b, int xA, int yA, int xB, int yB,
                       int breiteA, int hoeheA, int breiteB, int hoeheB) {
  if (satzA == nullptr || satzB == nullptr) return -1;
  BrushDaten ba, bb;
  if (!Hole(satzA, a, ba) || !Hole(satzB, b, bb) || ba.rles || bb.rles) return 0;
  // Departs: sizes are cut to the brushes' own, as a larger one would read pixels past the brush.
  breiteA = breiteA == -1 ? ba.breite : std::min(breiteA, ba.breite);
  hoeheA = hoeheA == -1 ? ba.hoehe : std::min(hoeheA, ba.hoehe);
  breiteB = breiteB == -1 ? bb.breite : std::min(breiteB, bb.breite);
  hoeheB = hoeheB == -1 ? bb.hoehe : std::min(hoeheB, bb.hoehe);
  int x0 = std::max(xA, xB), x1 = std::min(xA + breiteA, xB + breiteB);
  int y0 = std::max(yA, yB), y1 = std::min(yA + hoeheA, yB + hoeheB);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t pa = ba.pixel[size_t(y - yA) * ba.breite + (x - xA)];
      uint8_t pb = bb.pixel[size_t(y - yB) * bb.breite + (x - xB)];
      if (pa != ba.schluessel && pb != bb.schluessel) return 1;
    }
  return 0;
}
