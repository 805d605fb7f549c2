#include "engine/graphics/schmuck.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/screenshot.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/pfade.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeichen.h"
#include "engine/platform/zeit.h"
#include "basis/zahltext.h"

SchmuZustand Schmu;

namespace {

constexpr int kBilderMax = 4000;  // frames an object may have (a paragraph holds fewer numbers)
constexpr int kZellenMax = 4000;  // cells of one palette animation
constexpr int kStufenMax = 4096;  // ramp steps between two key colours of a cycle

// Reads words and numbers from a line the way scanf's %s and %d do; after
// the first failure every further item fails and keeps its default.
struct Abtaster {
  const char* p;
  int gelesen = 0;
  bool ok = true;

  void Leer() {
    while (*p && IstLeer(*p)) ++p;
  }
  std::string Wort() {
    if (!ok) return "";
    Leer();
    if (!*p) {
      ok = false;
      return "";
    }
    const char* start = p;
    while (*p && !IstLeer(*p)) ++p;
    ++gelesen;
    return std::string(start, p);
  }
  // A number held to the range of the field it fills.
  int Zahl(int vorgabe = 0, int kleinste = INT_MIN, int groesste = INT_MAX) {
    if (!ok) return vorgabe;
    Leer();
    const char* ende = p;
    int64_t v = ZahlImBereich(p, kleinste, groesste, &ende);
    if (ende == p) {
      ok = false;
      return vorgabe;
    }
    p = ende;
    ++gelesen;
    return int(v);
  }
  int16_t Zahl16(int vorgabe) { return int16_t(Zahl(vorgabe, INT16_MIN, INT16_MAX)); }
};

// A number of the script held to a 16-bit field, or to a byte.
int16_t Kurz(int64_t wert) { return int16_t(std::clamp<int64_t>(wert, INT16_MIN, INT16_MAX)); }
uint8_t Byte(int wert) { return uint8_t(std::clamp(wert, 0, 255)); }

bool BeginntMit(const std::string& text, const char* anfang) {
  return Gross(text).rfind(anfang, 0) == 0;
}

// The numbers of a paragraph, the given characters taken as blanks too.
std::vector<int> Zahlen(std::string text, const char* trenner) {
  for (char& c : text)
    if (std::strchr(trenner, c)) c = ' ';
  std::vector<int> zahlen;
  Abtaster a{text.c_str()};
  while (true) {
    int z = a.Zahl();
    if (!a.ok) break;
    zahlen.push_back(z);
  }
  return zahlen;
}

// The reader of one script file.
struct Skriptleser {
  Datei* datei;
  bool Zeile(std::string& aus, int max) {
    std::vector<char> puffer(size_t(max) + 1, 0);
    if (LiesCfgZeile(puffer.data(), max, datei) == nullptr) return false;
    NormiereTrenner(puffer.data());
    aus = puffer.data();
    return true;
  }
  bool Absatz(std::string& aus) {
    std::vector<char> puffer(4001, 0);
    if (LiesCfgAbsatz(puffer.data(), 4000, datei) == nullptr) return false;
    NormiereTrenner(puffer.data());
    aus = puffer.data();
    return true;
  }
};

Brushsatz* HoleBrushsatz(const std::string& name) {
  for (auto& [n, satz] : Schmu.brushdateien)
    if (n == name) return satz;
  Brushsatz* satz = LoadBrush(name.c_str());
  Schmu.brushdateien.emplace_back(name, satz);
  return satz;
}

void LiesAusloeser(const std::string& zeile, Schmuobjekt& o) {
  Abtaster a{zeile.c_str()};
  a.Wort();
  for (int16_t& kante : o.ausloeser) kante = a.Zahl16(-1);
  o.ausloeserTasten = a.Zahl16(0);
  a.Wort();
  std::string sound = a.Wort();
  a.Wort();
  o.rueckspung = a.Zahl16(-1);
  a.Zahl();
  a.Wort();
  o.soundBild = a.Zahl16(0);
  if (!sound.empty() && Gross(sound) != "NULL") o.sound = LadeSound(sound.c_str());
}

// The frame list: brush numbers from 1 (0 = an empty frame) at the
// description's place; a negative x places the brush at its stored position
// moved by (-x - 1, -y - 1).
void LiesBilder(const std::string& absatz, Schmuobjekt& o, int x, int y) {
  std::vector<int> nummern = Zahlen(absatz, "/");
  size_t n = std::min(nummern.size(), o.bilder.size());
  for (size_t i = 0; i < n; ++i) {
    SchmuBild& b = o.bilder[i];
    b.brush = Kurz(std::max(int64_t(nummern[i]) - 1, int64_t(-1)));
    int32_t lage[4] = {-1, -1, 0, 0};
    if (x < 0 && GetBrushInfo(o.satz, b.brush, lage) != nullptr) {
      b.x = Kurz(int64_t(lage[2]) - x - 1);
      b.y = Kurz(int64_t(lage[3]) - y - 1);
    }
  }
  o.pfadLaenge = int32_t(n);
}

void LiesPfadE(const std::vector<int>& z, Schmuobjekt& o) {
  size_t n = std::min(z.size() / 2, o.bilder.size());
  for (size_t i = 0; i < n; ++i) {
    o.bilder[i].x = Kurz(z[2 * i]);
    o.bilder[i].y = Kurz(z[2 * i + 1]);
  }
  o.pfadLaenge = int32_t(n);
}

// Key points f x y: f2 - f1 entries from (x1, y1) towards (x2, y2) in 16.16
// steps for each pair, then one entry at the end point reached. Pairs whose
// frame numbers do not increase are skipped; the path stops at the list's end.
void LiesPfadM(const std::vector<int>& z, Schmuobjekt& o) {
  // Departs: the 16.16 steps are reckoned in 64 bits and pairs whose frames do not increase are skipped, as a coordinate past 32767 would overflow 32-bit fixed point and an equal frame divide by zero.
  size_t punkte = z.size() / 3;
  if (punkte < 2) return;
  size_t n = 0;
  int64_t px = 0, py = 0;
  for (size_t k = 0; k + 1 < punkte; ++k) {
    int64_t f1 = z[3 * k], x1 = z[3 * k + 1], y1 = z[3 * k + 2];
    int64_t f2 = z[3 * k + 3], x2 = z[3 * k + 4], y2 = z[3 * k + 5];
    if (f2 <= f1) continue;
    int64_t sx = (x2 - x1) * 65536 / (f2 - f1), sy = (y2 - y1) * 65536 / (f2 - f1);
    px = x1 * 65536;
    py = y1 * 65536;
    for (int64_t i = 0; i < f2 - f1 && n < o.bilder.size(); ++i, ++n, px += sx, py += sy) {
      o.bilder[n].x = Kurz(px >> 16);
      o.bilder[n].y = Kurz(py >> 16);
    }
  }
  if (n == 0 || n >= o.bilder.size()) {
    o.pfadLaenge = int32_t(n);
    return;
  }
  o.bilder[n].x = Kurz(px >> 16);
  o.bilder[n].y = Kurz(py >> 16);
  o.pfadLaenge = int32_t(n + 1);
}

bool LiesObjekt(Skriptleser& l, const std::string& zeile) {
  Abtaster a{zeile.c_str()};
  Schmuobjekt o;
  std::string brushdatei = a.Wort(), art = a.Wort();
  o.startVerzoegerung = a.Zahl();
  a.Wort();
  o.bildZeit = a.Zahl();
  a.Wort();
  int x = a.Zahl16(0), y = a.Zahl16(0);
  std::string modus = Gross(a.Wort());
  a.Wort();
  // Departs: a frame count is held to 0..4000, as a negative one or one past what the script can list would ask the allocator for memory it cannot give.
  int bilder = a.Zahl(0, 0, kBilderMax);
  a.Wort();
  o.schleifen = a.Zahl();
  a.Wort();
  o.pauseMin = a.Zahl();
  o.pauseMax = a.Zahl();
  if (a.gelesen < 16) o.pauseMin = o.pauseMax = 0;
  o.modus = modus == "BRBLK" ? SchmuBrblk : modus == "BLOCK" ? SchmuBlock : SchmuBrush;
  o.bilder.assign(size_t(bilder), SchmuBild{-1, int16_t(x), int16_t(y)});
  o.zustand = 1;
  std::string text;
  if (Gross(art).find("START2") != std::string::npos) {
    if (!l.Zeile(text, 200)) return false;
    LiesAusloeser(text, o);
  }
  o.satz = HoleBrushsatz(brushdatei);
  if (!l.Absatz(text)) return false;
  LiesBilder(text, o, x, y);
  if (!l.Zeile(text, 80)) return false;
  bool m = BeginntMit(text, "KOORDSM"), e = BeginntMit(text, "KOORDSE");
  if (m || e) {
    std::string absatz;
    if (!l.Absatz(absatz)) return false;
    std::vector<int> z = Zahlen(absatz, "/");
    if (m)
      LiesPfadM(z, o);
    else
      LiesPfadE(z, o);
  }
  Schmu.objekte.push_back(std::move(o));
  return true;
}

// The header of the colour cycle being read, until its colours come.
Farbzyklus offenerZyklus;
bool zyklusOffen = false;

// False for a cycle the script may not hold.
bool LiesFarbzyklus(Skriptleser& l, const std::string& zeile) {
  LiesFarbzyklusKopf(zeile.c_str(), 0);
  std::string absatz;
  if (l.Absatz(absatz)) return LiesFarbzyklusFarben(absatz.c_str()) == 0;
  zyklusOffen = false;
  return true;
}

// Indices, reference colours, then per frame and colour a triple or -p, the
// reference colour of palette index p. Missing cells keep the reference colour.
void LiesPalettenanimation(Skriptleser& l, const std::string& zeile) {
  Abtaster a{zeile.c_str()};
  a.Wort();
  a.Wort();
  a.Zahl(0);
  a.Wort();
  Palettenanimation p;
  p.verzoegerung = a.Zahl(100);
  a.Wort();
  p.farben = a.Zahl(0);
  a.Wort();
  p.bilder = a.Zahl(0);
  std::string absatz;
  if (!l.Absatz(absatz)) return;
  // Departs: an animation without colours or frames, or of more than 4000 cells, is ignored as an 18th is, as its frame index would leave its cells.
  if (int(Schmu.animationen.size()) >= kPalettenanimationenMax || p.farben <= 0 || p.bilder <= 0 ||
      p.farben > 256 || int64_t(p.farben) * p.bilder > kZellenMax)
    return;
  std::vector<int> z = Zahlen(absatz, "()[]");
  size_t i = 0;
  auto naechste = [&](int vorgabe) { return i < z.size() ? z[i++] : vorgabe; };
  std::vector<Palettenanimation::Zelle> bezug(size_t(p.farben));
  for (auto& b : bezug) b.index = Byte(naechste(0));
  for (auto& b : bezug) {
    b.r = Byte(naechste(0));
    b.g = Byte(naechste(0));
    b.b = Byte(naechste(0));
  }
  for (int bild = 0; bild < p.bilder; ++bild)
    for (int f = 0; f < p.farben; ++f) {
      Palettenanimation::Zelle c = bezug[size_t(f)];
      int wert = naechste(INT_MIN);
      if (wert < 0 && wert != INT_MIN) {
        auto it = std::find_if(bezug.begin(), bezug.end(), [&](auto& b) { return b.index == -wert; });
        if (it != bezug.end()) c = Palettenanimation::Zelle{it->r, it->g, it->b, c.index};
      } else if (wert != INT_MIN) {
        c.r = Byte(wert);
        c.g = Byte(naechste(0));
        c.b = Byte(naechste(0));
      }
      p.zellen.push_back(c);
    }
  Schmu.animationen.push_back(std::move(p));
}

void BaueFarbverlauf(Farbzyklus& z) {
  z.verlauf.assign(size_t(z.k) * size_t(z.d) * 3, 0);
  for (int i = 0; i < z.k; ++i) {
    const uint8_t* von = z.schluessel[i];
    const uint8_t* nach = z.schluessel[(i + 1) % z.k];
    for (int c = 0; c < 3; ++c) {
      int32_t wert = int32_t(von[c]) * 65536;
      int32_t schritt = (int32_t(nach[c]) - von[c]) * 65536 / z.d;
      for (int s = 0; s < z.d; ++s, wert += schritt)
        z.verlauf[(size_t(i) * size_t(z.d) + size_t(s)) * 3 + c] = uint8_t(wert >> 18);
    }
  }
  z.position = int64_t(z.k) * z.d - 1;
}

void SchaltePalettenanimationenWeiter(int32_t jetzt) {
  for (Palettenanimation& p : Schmu.animationen) {
    if (jetzt - p.letzteAenderung <= p.verzoegerung) continue;
    p.letzteAenderung = jetzt;
    for (int f = 0; f < p.farben; ++f) {
      const auto& c = p.zellen[size_t(p.aktuell) * p.farben + f];
      uint8_t rgb[3] = {uint8_t(c.r >> 2), uint8_t(c.g >> 2), uint8_t(c.b >> 2)};
      SetzePalette(rgb, c.index, 1);
    }
    if (--p.aktuell < 0) p.aktuell = p.bilder - 1;
  }
}

void SetzeObjekteZurueck(int32_t jetzt) {
  for (Schmuobjekt& o : Schmu.objekte) {
    o.zustand = 1;
    o.pause = 0;
    o.schleifenRest = o.schleifen;
    o.zeitstempel = jetzt;
  }
}

bool HatAusloeser(const Schmuobjekt& o) { return o.ausloeser[0] != -1; }

void ZeichneEintrag(const Schmuobjekt& o, const SchmuBild& b) {
  if (b.brush == -1) return;
  if (o.modus == SchmuBlock)
    DrawBrushBlock(o.satz, b.brush, b.x, b.y);
  else
    DrawBrush(o.satz, b.brush, b.x, b.y);
}

// Whether the object's next frame is due now (the waiting states advance).
bool IstFaellig(Schmuobjekt& o, int32_t jetzt) {
  bool ausloeser = HatAusloeser(o);
  if (Schmu.ausloeserHalt && ausloeser) return false;
  if (o.zustand == 1 && !ausloeser) {
    if (jetzt - o.zeitstempel < o.startVerzoegerung) return false;
    o.startVerzoegerung = 0;
    o.zustand = 2;
    o.zeitstempel = int64_t(jetzt) - o.bildZeit;
  } else if (o.zustand == 3) {
    if (jetzt - o.zeitstempel < o.pause) return false;
    o.pause = 0;
    o.zustand = 2;
    o.zeitstempel = jetzt;
  } else if (o.zustand == 1 && Mauszustand.knoepfe == o.ausloeserTasten &&
             MausImRechteck(o.ausloeser[0], o.ausloeser[1], o.ausloeser[2] - o.ausloeser[0] + 1,
                            o.ausloeser[3] - o.ausloeser[1] + 1)) {
    o.zustand = 2;
    o.startVerzoegerung = 0;
    o.zeitstempel = int64_t(jetzt) - o.bildZeit;
  }
  return o.zustand == 2 && jetzt - o.zeitstempel >= o.bildZeit;
}

void ZeigeNaechstesBild(Schmuobjekt& o, int32_t jetzt, bool neustart) {
  if (o.modus == SchmuBrush && !neustart) {
    const SchmuBild& vorher = o.bilder[size_t(o.naechstesBild > 0 ? o.naechstesBild : o.pfadLaenge) - 1];
    if (vorher.brush != -1) RestoreBrushBackgroundAt(o.satz, vorher.brush, vorher.x, vorher.y);
    o.gezeichnet = 0;
  }
  if (o.sound != 0 && o.naechstesBild == o.soundBild && !SoundSpieltNoch(o.sound)) SpieleSound(o.sound);
  ZeichneEintrag(o, o.bilder[size_t(o.naechstesBild)]);
  o.letztesBild = o.naechstesBild++;
  if (o.naechstesBild >= o.pfadLaenge) {
    // Departs: a loop-back frame past the path counts as -1 (entry 0), as the next frame would lie past the frame list.
    o.naechstesBild = o.rueckspung >= 0 && o.rueckspung < o.pfadLaenge ? o.rueckspung : 0;
    if (o.schleifen != -1) {
      if (o.schleifenRest <= 0)
        o.zustand = 4;
      else
        --o.schleifenRest;
    }
    o.pause = ZufallImBereich(o.pauseMin, o.pauseMax);
    if (o.zustand != 4) o.zustand = HatAusloeser(o) ? 1 : 3;
  }
  o.gezeichnet = 1;
  o.zeitstempel = jetzt;
}

int SucheTextfeld(const char* text) {
  for (int i = 0; i < Schmu.textfeldAnzahl; ++i)
    if (Schmu.textfelder[i].text == text) return i;
  return -1;
}

// A script with colour cycles beyond what the engine holds loads nothing.
// Departs: such a script answers -1 as one that cannot be opened (what it does is left open), so that the scene starts no ornaments for it.
int VerwirfSkript(Datei* datei, const std::string& pfad) {
  Dateizugriff.schliessen(datei);
  DebugAus(nullptr, "Schmu: ungueltiges Skript %s", pfad.c_str());
  Schmu.geladen = true;
  SchmuFrei();
  return -1;
}

}  // namespace

int LadeSchmu(const char* name) {
  // Departs: a script still loaded is freed first, as its brushes, sounds and tables would stay held to the end.
  if (Schmu.geladen) SchmuFrei();
  ScrollNeuZeichnen = ZeichneSchmu;  // a scroll repaints the window: the ornaments go on top
  std::string pfad = HolePfad(SchmuPfad, "Schmu.cfg") + (name ? name : "");
  Datei* datei = Dateizugriff.oeffnen(pfad.c_str(), "rt");
  if (datei == nullptr) return -1;
  Skriptleser l{datei};
  std::string zeile;
  int eintraege = 0;
  if (l.Zeile(zeile, 80) && l.Zeile(zeile, 80)) {
    Abtaster a{zeile.c_str()};
    a.Wort();
    eintraege = a.Zahl();
    char art = 0;  // 'P' colour cycles, 'R' palette animations once they began
    for (int i = 0; i < eintraege && l.Zeile(zeile, 200); ++i) {
      if (BeginntMit(zeile, "RGBPAL"))
        art = 'R';
      else if (BeginntMit(zeile, "PAL"))
        art = 'P';
      if (art == 'R') {
        LiesPalettenanimation(l, zeile);
      } else if (art == 'P') {
        if (!LiesFarbzyklus(l, zeile)) return VerwirfSkript(datei, pfad);
      // Departs: an object cut off by the end of the file is left out, as its frame list or path would be half read.
      } else if (!LiesObjekt(l, zeile)) {
        break;
      }
    }
    BereiteFarbzyklenVor();
    Schmu.gestoppt = Schmu.pausiert = Schmu.ausloeserHalt = false;
    Schmu.geladen = true;
  }
  Dateizugriff.schliessen(datei);
  return 0;
}

void SchmuFrei() {
  if (!Schmu.geladen) return;
  for (Schmuobjekt& o : Schmu.objekte) SoundFrei(o.sound);
  for (auto& datei : Schmu.brushdateien) FreeBrush(datei.second);
  Schmu.objekte.clear();
  Schmu.brushdateien.clear();
  Schmu.animationen.clear();
  Schmu.zyklen.clear();
  // Departs: the loaded flag is cleared, as a step or a redraw before the next load would use what was freed.
  Schmu.geladen = false;
}

void SchmuStart() {
  SetzeObjekteZurueck(HoleZeit());
  LoescheMausHook(ZeichneTextfelder);
  NeuerMausHook(SchmuAbfrage);
  Schmu.gestoppt = Schmu.pausiert = false;
}

void SchmuStop() {
  if (SucheMausHook(SchmuAbfrage) >= 0) {
    LoescheMausHook(SchmuAbfrage);
    NeuerMausHook(ZeichneTextfelder);
  }
  Schmu.gestoppt = Schmu.ausloeserHalt = true;
}

void SchmuAnhalten() { Schmu.gestoppt = Schmu.ausloeserHalt = true; }

void SchmuPause() { Schmu.pausiert = Schmu.ausloeserHalt = true; }

void SchmuAbfrage() {
  SchmuSchritt(0);
  SpeichereBildschirmfoto();
}

void SchmuSchritt(int neustart) {
  if (Schmu.geladen && !Schmu.gestoppt) {
    int32_t jetzt = HoleZeit();
    if (neustart) {
      SetzeObjekteZurueck(jetzt);
      SchaltePalettenanimationenWeiter(jetzt);
    }
    SchaltePalettenanimationenWeiter(jetzt);
    for (Schmuobjekt& o : Schmu.objekte) {
      if (Schmu.pausiert) break;
      if (o.pfadLaenge > 0 && IstFaellig(o, jetzt)) ZeigeNaechstesBild(o, jetzt, neustart != 0);
    }
  }
  ZeichneTextfelder();
}

void ZeichneSchmu() {
  if (!Schmu.geladen || Schmu.gestoppt) return;
  for (const Schmuobjekt& o : Schmu.objekte)
    if (o.letztesBild >= 0 && o.letztesBild < o.pfadLaenge) ZeichneEintrag(o, o.bilder[size_t(o.letztesBild)]);
}

void SchmuTreffer(int* objekt, int* bild) {
  *objekt = *bild = -1;
  for (size_t i = 0; i < Schmu.objekte.size(); ++i) {
    const Schmuobjekt& o = Schmu.objekte[i];
    if (!o.gezeichnet || o.naechstesBild >= o.pfadLaenge) continue;
    const SchmuBild& b = o.bilder[size_t(o.naechstesBild)];
    int32_t groesse[4] = {0, 0, 0, 0};
    if (GetBrushInfo(o.satz, b.brush, groesse) == nullptr) continue;
    int mx = MausX(), my = MausY();
    if (b.x <= mx && mx < b.x + groesse[0] && b.y <= my && my < b.y + groesse[1]) {
      *objekt = int(i);
      *bild = o.naechstesBild;
    }
  }
}

void LiesFarbzyklusKopf(const char* zeile, int neu) {
  if (neu) Schmu.zyklen.clear();
  Abtaster a{zeile};
  a.Wort();
  a.Wort();
  a.Zahl();
  a.Wort();
  a.Zahl();
  a.Wort();
  offenerZyklus = Farbzyklus{};
  offenerZyklus.erster = a.Zahl();
  offenerZyklus.k = a.Zahl();
  a.Wort();
  offenerZyklus.d = a.Zahl();
  zyklusOffen = true;
}

int LiesFarbzyklusFarben(const char* zeile) {
  if (!zyklusOffen) return 0;
  zyklusOffen = false;
  Farbzyklus z = offenerZyklus;
  // A 17th cycle, more than 16 key colours, no steps, too many or a window
  // outside the palette: the cycle is refused.
  // Departs: a cycle without steps, with more than 4096 or with its window past the palette refuses the script as a 17th does, as its ramp would divide by 0 or take any memory and its window write past the palette.
  if (int(Schmu.zyklen.size()) >= kFarbzyklenMax || z.k < 1 || z.k > 16 || z.d < 1 || z.d > kStufenMax ||
      z.erster < 0 || z.erster > 256 - z.k)
    return -1;
  std::vector<int> farben = Zahlen(zeile, "");
  for (size_t i = 0; i < size_t(z.k) * 3 && i < farben.size(); ++i)
    z.schluessel[i / 3][i % 3] = Byte(farben[i]);
  Schmu.zyklen.push_back(z);
  return 0;
}

void BereiteFarbzyklenVor() {
  for (Farbzyklus& z : Schmu.zyklen) BaueFarbverlauf(z);
}

void LoescheFarbzyklen() { Schmu.zyklen.clear(); }

void SchalteFarbzyklenWeiter() {
  for (Farbzyklus& z : Schmu.zyklen) {
    int64_t n = int64_t(z.k) * z.d;
    for (int i = 0; i < z.k; ++i)
      std::memcpy(z.fenster[i], &z.verlauf[size_t((z.position + int64_t(i) * z.d) % n) * 3], 3);
    SetzePalette(&z.fenster[0][0], z.erster, z.k);
    if (--z.position <= 0) z.position = n - 1;
  }
}

// ---------------------------------------------------------------- text fields

const char* SetzeTextfeld(int y, int x, int breite, const char* text, int entfernen, int umrandung) {
  if (Schmu.textfeldAnzahl == 0 && SucheMausHook(SchmuAbfrage) < 0) NeuerMausHook(ZeichneTextfelder);
  // Departs: a full table still removes and reuses freed entries, or its fields could never be taken down.
  int vorhanden = SucheTextfeld(text);
  if (entfernen == -1) {
    if (vorhanden >= 0) Schmu.textfelder[vorhanden].text = nullptr;
    return nullptr;
  }
  if (vorhanden >= 0) return text;
  int frei = 0;
  while (frei < Schmu.textfeldAnzahl &&
         (Schmu.textfelder[frei].text != nullptr || Schmu.textfelder[frei].aktiv))
    ++frei;
  if (frei == kTextfelderMax) return text;
  if (frei == Schmu.textfeldAnzahl) ++Schmu.textfeldAnzahl;
  Schmu.textfelder[frei] = Textfeld{breite, x, y, text, HoleFont(), int16_t(HoleFarbe()), int16_t(umrandung), 1};
  return text;
}

void ZeichneTextfelder() {
  Font* font = HoleFont();
  int farbe = HoleFarbe();
  for (int i = 0; i < Schmu.textfeldAnzahl; ++i) {
    Textfeld& f = Schmu.textfelder[i];
    if (!f.aktiv) continue;
    // Departs: the field's font is set before it is erased too, as a box erased in another font leaves part of the text.
    SetzeFont(f.font);
    if (f.text == nullptr) {
      f.aktiv = 0;
      SchreibeZeileUmrandet(f.y, f.x, f.breite, "", 0, 1, f.umrandung);
      continue;
    }
    SetzeFarbe(f.farbe);
    if (f.umrandung == -1)
      SchreibeZeile(f.y, f.x, f.breite, f.text, 0, 0);
    else
      SchreibeZeileUmrandet(f.y, f.x, f.breite, f.text, 0, 0, f.umrandung);
  }
  SetzeFont(font);
  SetzeFarbe(farbe);
}

void LoescheTextfelder() {
  for (int i = 0; i < Schmu.textfeldAnzahl; ++i) Schmu.textfelder[i].text = nullptr;
  ZeichneTextfelder();
  for (Textfeld& f : Schmu.textfelder) f = Textfeld{};
  LoescheMausHook(ZeichneTextfelder);
  Schmu.textfeldAnzahl = 0;
}

void SetzeTextfeldDirekt(int index, int, int, int breite, int, int x, int y, const char* text,
                         Font* font, int farbe, int umrandung) {
  if (index < 0 || index >= kTextfelderMax) return;
  Schmu.textfelder[index] = Textfeld{breite, x, y, text, font, int16_t(farbe), int16_t(umrandung), 0};
}

void HoleTextfeldZustaende(uint8_t* puffer, int laenge) {
  if (puffer == nullptr || laenge <= 0) return;
  std::memset(puffer, 0, size_t(laenge));
  for (int i = 0; i < std::min(laenge, kTextfelderMax); ++i) puffer[i] = Schmu.textfelder[i].aktiv;
}
