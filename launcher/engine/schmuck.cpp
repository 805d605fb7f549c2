#include "launcher/engine/schmuck.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "basis/zahltext.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/maus.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/bildschirmfoto.h"
#include "launcher/engine/brush.h"
#include "launcher/engine/cfgzeile.h"

SchmuAltZustand SchmuAlt;

namespace {

constexpr int kZeile = 80, kEintragZeile = 200, kListe = 4000;
constexpr int kBilderMax = 4000;
constexpr int32_t kFarbSchritt = 50;  // ms between colour-cycle steps

struct Skript {
  FILE* datei;
  // The next configuration line with its separators blanked; false at the end.
  bool Zeile(std::vector<char>& puffer, int groesse) {
    puffer.assign(size_t(groesse), 0);
    if (!LiesCfgZeileAlt(puffer.data(), groesse, datei)) return false;
    NormiereTrenner(puffer.data());
    return true;
  }
  bool Liste(std::vector<char>& puffer) {
    puffer.assign(kListe + 1, 0);
    if (!LiesCfgZeile80(puffer.data(), kListe, datei)) return false;
    NormiereTrenner(puffer.data());
    return true;
  }
};

// The numbers of a list, each held to the 16 bits of a path's fields; '/'
// separates too.
std::vector<int> Zahlen(std::vector<char>& liste) {
  std::replace(liste.begin(), liste.end(), '/', ' ');
  std::vector<int> zahlen;
  const char* p = liste.data();
  for (;;) {
    const char* ende = p;
    int z = int(ZahlImBereich(p, INT16_MIN, INT16_MAX, &ende));
    if (ende == p) return zahlen;
    zahlen.push_back(z);
    p = ende;
  }
}

// The words and numbers of a line as scanf's %s and %d take them; after the
// first that fails every further one fails and keeps its value.
struct Zeilenleser {
  const char* p;
  bool ok = true;

  bool Wort(std::string* wort = nullptr) {
    while (ok && *p && std::isspace(uint8_t(*p))) ++p;
    const char* anfang = p;
    while (ok && *p && !std::isspace(uint8_t(*p))) ++p;
    ok = ok && p > anfang;
    if (ok && wort) wort->assign(anfang, p);
    return ok;
  }
  // A number held to [kleinste, groesste].
  void Zahl(int32_t& wert, int64_t kleinste = INT32_MIN, int64_t groesste = INT32_MAX) {
    if (!ok) return;
    const char* ende = p;
    int64_t z = ZahlImBereich(p, kleinste, groesste, &ende);
    ok = ende != p;
    if (!ok) return;
    wert = int32_t(z);
    p = ende;
  }
};

bool BeginntMitPal(const char* zeile) {
  return (zeile[0] == 'P' || zeile[0] == 'p') && (zeile[1] == 'A' || zeile[1] == 'a') &&
         (zeile[2] == 'L' || zeile[2] == 'l');
}

bool GleicherName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::toupper(uint8_t(x)) == std::toupper(uint8_t(y)); });
}

// The set of a brush file (DOS names: without regard to case), loaded once
// per script; null for a name too long or beyond the table (the object then
// draws nothing).
Brushsatz* Brushdatei(const std::string& name) {
  for (auto& [n, satz] : SchmuAlt.brushdateien)
    if (GleicherName(n, name)) return satz;
  // Departs: a name of more than 14 characters or past the 100th loads no set, as it would not fit the table of names.
  if (name.size() > size_t(kSchmuNameAlt) || SchmuAlt.brushdateien.size() >= size_t(kSchmuBrushdateienAlt))
    return nullptr;
  Brushsatz* satz = LoadBrushAlt(name.c_str());
  SchmuAlt.brushdateien.emplace_back(name, satz);
  return satz;
}

uint8_t Modus(const char* wort) {
  std::string w(wort);
  for (char& c : w) c = char(std::toupper(uint8_t(c)));
  return w == "BRBLK" ? SchmuAltBrblk : w == "BLOCK" ? SchmuAltBlock : SchmuAltBrush;
}

// Line a of an object: the fields it holds, up to the first that fails.
void LiesObjekt(const char* zeile, SchmuobjektAlt& o, std::string& brush, int32_t& x, int32_t& y) {
  Zeilenleser l{zeile};
  std::string modus;
  int32_t bilder = 0, schleife = 0;
  l.Wort(&brush);
  l.Wort();
  l.Zahl(o.startVerzoegerung);
  l.Wort();
  l.Zahl(o.bildZeit);
  l.Wort();
  l.Zahl(x, INT16_MIN, INT16_MAX);
  l.Zahl(y, INT16_MIN, INT16_MAX);
  l.Wort(&modus);
  l.Wort();
  // Departs: a frame count is held to 0..4000, as a negative one or one past what the script can list would ask the allocator for memory it cannot give.
  l.Zahl(bilder, 0, kBilderMax);
  l.Wort();
  l.Zahl(schleife);
  o.bilder = bilder;
  o.modus = Modus(modus.c_str());
  o.schleife = schleife != 0;
}

// Key points (frame, x, y; frames from 1) with the places between them
// interpolated in 16.16; points beyond the frame count are ignored. The
// entries filled: up to the last key point's.
int KoordsM(const std::vector<int>& z, SchmuobjektAlt& o) {
  int vorher = -1, gefuellt = 0;
  for (size_t i = 0; i + 2 < z.size(); i += 3) {
    int bild = z[i] - 1;
    if (bild < 0 || bild >= o.bilder) continue;
    o.pfad[size_t(bild)].x = int16_t(z[i + 1]);
    o.pfad[size_t(bild)].y = int16_t(z[i + 2]);
    if (vorher >= 0 && bild > vorher) {
      const SchmupunktAlt &a = o.pfad[size_t(vorher)], &b = o.pfad[size_t(bild)];
      // Departs: the steps are worked in 64 bits, as key points more than 32767 apart overflow the 16.16 values in 32.
      const int64_t dx = (int64_t(b.x - a.x) << 16) / (bild - vorher), dy = (int64_t(b.y - a.y) << 16) / (bild - vorher);
      for (int k = 1; k < bild - vorher; ++k) {
        o.pfad[size_t(vorher + k)].x = int16_t(a.x + ((dx * k) >> 16));
        o.pfad[size_t(vorher + k)].y = int16_t(a.y + ((dy * k) >> 16));
      }
    }
    vorher = bild;
    gefuellt = std::max(gefuellt, bild + 1);
  }
  return gefuellt;
}

// x y pairs from entry 0; the pairs taken.
int KoordsE(const std::vector<int>& z, SchmuobjektAlt& o) {
  size_t i = 0;
  for (; i + 1 < z.size() && i / 2 < size_t(o.bilder); i += 2) {
    o.pfad[i / 2].x = int16_t(z[i]);
    o.pfad[i / 2].y = int16_t(z[i + 1]);
  }
  return int(i / 2);
}

// The frame list, then the places the path line gives; the path has as
// many points as were filled.
void LiesPfad(Skript& s, SchmuobjektAlt& o, int x, int y) {
  std::vector<char> liste;
  o.pfad.assign(size_t(o.bilder), SchmupunktAlt{-1, int16_t(x), int16_t(y)});
  o.punkte = 0;
  if (s.Liste(liste)) {
    for (int n : Zahlen(liste)) {
      if (o.punkte >= o.bilder) break;
      o.pfad[size_t(o.punkte++)].brush = int16_t(std::max(n - 1, int(INT16_MIN)));
    }
  }
  std::vector<char> art;
  if (!s.Zeile(art, kZeile)) return;
  bool m = std::strncmp(art.data(), "KOORDSM", 7) == 0, e = std::strncmp(art.data(), "KOORDSE", 7) == 0;
  if (!m && !e) return;
  std::vector<int> z;
  if (s.Liste(liste)) z = Zahlen(liste);
  o.punkte = m ? KoordsM(z, o) : KoordsE(z, o);
}

// The script's palette: the name with ".pal" for its extension.
std::string Palettenname(const char* name) {
  std::string p(name);
  size_t punkt = p.rfind('.');
  return (punkt == std::string::npos ? p : p.substr(0, punkt)) + ".pal";
}

void LiesEintraege(Skript& s, int eintraege) {
  bool farbzyklen = false;
  std::vector<char> zeile, liste;
  for (int i = 0; i < eintraege && s.Zeile(zeile, kEintragZeile); ++i) {
    if (farbzyklen || BeginntMitPal(zeile.data())) {
      // Once a colour cycle came, every later entry is one.
      LiesFarbzyklusKopf(zeile.data(), !farbzyklen);
      farbzyklen = true;
      if (s.Liste(liste)) LiesFarbzyklusFarben(liste.data());
      continue;
    }
    SchmuobjektAlt o;
    std::string brush;
    int32_t x = 0, y = 0;
    LiesObjekt(zeile.data(), o, brush, x, y);
    o.satz = Brushdatei(brush);
    LiesPfad(s, o, x, y);
    SchmuAlt.objekte.push_back(std::move(o));
  }
}

void Zeichne(SchmuobjektAlt& o, bool neustart) {
  if (o.aktiv) {
    if (o.modus == SchmuAltBrush && !neustart) {
      int vorher = o.bild > 0 ? o.bild - 1 : o.punkte - 1;
      RestoreBrushBackground(o.satz, o.pfad[size_t(vorher)].brush);
      o.gezeichnet = 0;
    }
    const SchmupunktAlt& p = o.pfad[size_t(o.bild)];
    if (p.brush >= 0) (o.modus == SchmuAltBlock ? DrawBrushAlt2 : DrawBrushAlt)(o.satz, p.brush, p.x, p.y);
    if (++o.bild >= o.punkte) {
      o.bild = 0;
      if (!o.schleife) o.aktiv = 0;
    }
    o.gezeichnet = 1;
  }
}

void Schritt(SchmuobjektAlt& o, int32_t jetzt, bool neustart) {
  if (o.punkte <= 0) return;
  if (o.startVerzoegerung > 0) {
    o.startVerzoegerung -= jetzt - o.zeit;
    if (o.startVerzoegerung > 0) {
      o.zeit = jetzt;
      return;
    }
  }
  if (uint16_t(jetzt - o.zeit) < o.bildZeit) return;
  Zeichne(o, neustart);
  o.zeit = jetzt;
}

void SchmuAbfrageAlt() {
  SchmuSchrittAlt(0);
  SpeichereBildschirmfotoAlt();
}

}  // namespace

int LadeSchmuAlt(const char* name) {
  // Departs: a script still loaded is freed first, as its brushes and tables would stay held to the end.
  SchmuFreiAlt();
  FILE* f = host::dos_fopen(name ? name : "", "rt");
  if (!f) return -1;
  Skript s{f};
  std::vector<char> zeile;
  if (s.Zeile(zeile, kZeile) && s.Zeile(zeile, kZeile)) {
    Zeilenleser l{zeile.data()};
    int32_t eintraege = 0;
    l.Wort();
    // Departs: a count below 0 reads no entry, as no table could be had for it.
    l.Zahl(eintraege, 0, INT32_MAX);
    LiesEintraege(s, eintraege);
    std::fclose(f);
    LadePalette(Palettenname(name).c_str(), 0, 0, 255);
    BereiteFarbzyklenVor();
    SchmuAlt.geladen = true;
    return 0;
  }
  std::fclose(f);
  return 0;
}

void SchmuFreiAlt() {
  if (!SchmuAlt.geladen) return;
  for (auto& datei : SchmuAlt.brushdateien) FreeBrush(datei.second);
  SchmuAlt.objekte.clear();
  SchmuAlt.brushdateien.clear();
  LoescheFarbzyklen();
  // Departs: the loaded flag is cleared, as a step before the next load would use what was freed.
  SchmuAlt.geladen = false;
}

void SchmuSchrittAlt(int neustart) {
  if (SchmuAlt.geladen && !SchmuAlt.pausiert) {
    int32_t jetzt = int32_t(HoleZeit());
    if (neustart) {
      SchmuAlt.farbzeit = jetzt;
      for (SchmuobjektAlt& o : SchmuAlt.objekte) o.zeit = jetzt;
      SchalteFarbzyklenWeiter();
    }
    if (uint16_t(jetzt - SchmuAlt.farbzeit) > kFarbSchritt) {
      SchalteFarbzyklenWeiter();
      SchmuAlt.farbzeit = jetzt;
    }
    for (SchmuobjektAlt& o : SchmuAlt.objekte) Schritt(o, jetzt, neustart != 0);
  }
  ZeichneTextfelder();
}

MausHookAlt SchmuStartAlt() {
  SchmuSchrittAlt(1);
  SchmuAlt.pausiert = false;
  return TauscheMausHook(SchmuAbfrageAlt);
}

MausHookAlt SchmuStopAlt() {
  SchmuAlt.pausiert = true;
  return TauscheMausHook(SpeichereBildschirmfotoAlt);
}

void FindeSchmuUnterMaus(int* objekt, int* bild) {
  *objekt = *bild = -1;
  for (size_t i = 0; i < SchmuAlt.objekte.size(); ++i) {
    SchmuobjektAlt& o = SchmuAlt.objekte[i];
    if (!o.gezeichnet || o.bild >= o.punkte) continue;
    const SchmupunktAlt& p = o.pfad[size_t(o.bild)];
    int32_t groesse[4] = {0, 0, 0, 0};
    if (!GetBrushInfo(o.satz, p.brush, groesse)) continue;
    int mx = MausX(), my = MausY();
    if (p.x <= mx && mx < p.x + groesse[0] && p.y <= my && my < p.y + groesse[1]) {
      *objekt = int(i);
      *bild = o.bild;
    }
  }
}
