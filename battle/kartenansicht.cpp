/*
 * Loads a battle map set, keeps the scroll position and draws the background, all on the state
 * held in a Kartenansicht. LadeKarte reads and checks the sea map, keeps a copy of the texture and
 * shows the first frame. SetzeScrollPosition and ScrollKarte then move the view and set
 * NeuZeichnen when the decoded window no longer fits. DrawHintergrund acts on that flag: it
 * decodes the window into the picture buffer, clears the flag and stretches the visible part onto
 * the page. The screen changes at the end empty the map set, so LadeKarte must run again before a
 * window can be decoded.
 */
#include "battle/kartenansicht.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/landmaske.h"
#include "battle/schlachtpfade.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

// Adjacent string literals join, so "HAM" gives "schlaHAM.dat", which with its end mark exactly
// fills a 13-character field; a longer name does not compile.
#define TARQ_KARTENSATZ(T, LAYOUT) \
  {"schla" T ".dat", "schla" T ".idx", "klein" T ".piz", "maske" T ".bmp", LAYOUT, "meer.piz"}

const KartenSatz KartenTabelle[AnzahlKartensaetze] = {
    TARQ_KARTENSATZ("HAM", "layout35.piz"), TARQ_KARTENSATZ("EDI", "layout35.piz"),
    TARQ_KARTENSATZ("LON", "flottegr.piz"), TARQ_KARTENSATZ("ANT", "flottegr.piz"),
    TARQ_KARTENSATZ("LEH", "flottegr.piz"), TARQ_KARTENSATZ("LAR", "flottegr.piz"),
    TARQ_KARTENSATZ("BAY", "flottegr.piz"), TARQ_KARTENSATZ("LAC", "flottegr.piz"),
    TARQ_KARTENSATZ("LIS", "flottegr.piz"), TARQ_KARTENSATZ("CAD", "flottegr.piz"),
    TARQ_KARTENSATZ("BAR", "flottegr.piz"), TARQ_KARTENSATZ("ALG", "flottegr.piz"),
    TARQ_KARTENSATZ("OPN", "flottegr.piz"), TARQ_KARTENSATZ("OPN", "flottegr.piz"),
    TARQ_KARTENSATZ("OPN", "flottegr.piz"), TARQ_KARTENSATZ("OPN", "flottegr.piz"),
};

#undef TARQ_KARTENSATZ

namespace {

constexpr int Fensterpixel = Fensterbreite * Fensterhoehe;

// The whole file, or false when it is missing.
bool LiesDatei(const std::string& name, std::vector<uint8_t>& daten) {
  FILE* f = host::dos_fopen(name.c_str(), "rb");
  if (f == nullptr) return false;
  daten.clear();
  uint8_t block[4096];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) daten.insert(daten.end(), block, block + n);
  std::fclose(f);
  // An empty file also counts as read, so the caller has to check the size itself, as LiesSeekarte
  // does for the 4-byte header.
  return true;
}

// Put together byte by byte, lowest first, so neither the machine's byte order nor the alignment
// of p matters: 10 27 00 00 in hex gives 10000.
uint32_t Wort32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void LadeBildOderAbbruch(const char* name) {
  if (LadeBild(name) != 0) FehlerAbbruch("LadeBild");
}

// Empty buffers are what DrawHintergrund tests before it decodes. W and H stay, so the scroll
// limits computed from them still hold.
void GibKartensatzFrei(Kartenansicht& m) {
  m.Zeilenindex = {};
  m.Seekarte = {};
  m.Textur = {};
}

// Page 0 shows the picture buffer and is the drawing target, still dark.
void ZeigeDunkelAufSeite0() {
  SchlachtZeichenseite = 0;
  SchlachtSichtseite = 1;
  ZeigeBild(0);
  DimmePalette(-256);
  ZeigeSeite(0);
  DimmePalette(-256);
  SetzeZeichenSeite(0);
}

// The old picture is faded out before the map set is emptied and the buffer reloaded. Objects and
// status display are drawn only on request and not in view mode 4 or above.
void Bildschirmwechsel(Kartenansicht& m, const char* bild, int zeichnen, bool mausZeigen) {
  BlendePalette(0, -248, false);
  GibKartensatzFrei(m);
  BildschirmAus();
  MausAus();
  LadeBildOderAbbruch(bild);
  ZeigeDunkelAufSeite0();
  BildschirmAn();
  if (mausZeigen) MausAn();
  if (zeichnen != 0 && m.Ansicht < 4) {
    m.ZeichneObjekte();
    m.DrawAnzeige();
  }
}

// One step of the view on one axis. The window follows the view up to the
// sea map's far edge; beyond it the view moves inside the decoded window.
bool SchritteVor(int& fenster, int& scroll, int fensterGrenze, int scrollGrenze, int schritt, int& neu) {
  // In view mode 0 on the x axis the window stops at 640, which is scroll 1280; from there scroll
  // alone runs on to 1920. That second part leaves `neu` untouched, because the decoded window
  // stays the same.
  if (fenster < fensterGrenze) {
    fenster += schritt;
    scroll = 2 * fenster;
    neu = 1;
    return true;
  }
  if (scroll < scrollGrenze) {
    scroll += 2 * schritt;
    return true;
  }
  return false;
}

bool SchritteZurueck(int& fenster, int& scroll, int fensterGrenze, int schritt, int& neu) {
  // The way back undoes SchritteVor in reverse order: the view first returns inside the decoded
  // window to twice the window limit, and only then does the window itself move and need decoding.
  if (fenster >= fensterGrenze && scroll > 2 * fensterGrenze) {
    scroll -= 2 * schritt;
    return true;
  }
  if (fenster > 0) {
    fenster -= schritt;
    scroll = 2 * fenster;
    neu = 1;
    return true;
  }
  return false;
}

bool SchrittY(Kartenansicht& m, bool runter, int schritt) {
  const int grenze = m.H - Fensterhoehe;
  if (runter) {
    return SchritteVor(m.FensterY, m.ScrollY, grenze, Kartenhoehe - 2 * HalbeHoehe(m.Ansicht), schritt, m.NeuZeichnen);
  }
  return SchritteZurueck(m.FensterY, m.ScrollY, grenze, schritt, m.NeuZeichnen);
}

bool SchrittX(Kartenansicht& m, bool rechts, int schritt) {
  const int grenze = m.W - Fensterbreite;
  if (rechts) {
    return SchritteVor(m.FensterX, m.ScrollX, grenze, Kartenbreite - 2 * HalbeBreite(m.Ansicht), schritt,
                       m.NeuZeichnen);
  }
  return SchritteZurueck(m.FensterX, m.ScrollX, grenze, schritt, m.NeuZeichnen);
}

// Where the view starts inside the decoded window on one axis.
int Versatz(int scroll, int fensterGrenze) { return scroll < 2 * fensterGrenze ? 0 : (scroll - 2 * fensterGrenze) / 2; }

}  // namespace

// One sea-map pixel covers 2 map units, so the same number is also the full width of the view in
// picture-buffer pixels: mode 0 spans 640 map units, or 320 pixels. Modes above 2 count as mode 2.
int HalbeBreite(int ansicht) {
  const int breite[3] = {320, 427, 640};
  return breite[std::clamp(ansicht, 0, 2)];
}

int HalbeHoehe(int ansicht) {
  const int hoehe[3] = {240, 320, 480};
  return hoehe[std::clamp(ansicht, 0, 2)];
}

// Departs: a sea map other than 1280 x 960, or whose line index does not point into its data in order, is refused, as the view's arithmetic rests on that size and the decoder would read past the data.
bool PruefeSeekarte(int w, int h, const std::vector<uint8_t>& daten, const std::vector<uint32_t>& index) {
  if (w != Seekartenbreite || h != Seekartenhoehe || index.size() < static_cast<size_t>(h - 1)) return false;
  uint32_t vorher = 0;
  for (int i = 0; i < h - 1; ++i) {
    if (index[i] < vorher || index[i] >= daten.size()) return false;
    vorher = index[i];
  }
  return true;
}

// A nonzero byte is one pixel; a zero byte is followed by a count and a colour, and colour 0 lets
// the texture show. So 7 7 0 5 0 draws two pixels of colour 7 and skips five. Each line is decoded
// from its own start, since the position of column x is known only after the runs before it.
void DekodiereKartenfenster(const uint8_t* textur, const std::vector<uint8_t>& daten,
                            const std::vector<uint32_t>& index, int x, int ersteZeile, int breite, uint8_t* ziel) {
  const size_t ende = static_cast<size_t>(x) + Fensterbreite;
  // A run may begin at the last wanted pixel and be 255 long; the spare bytes take what sticks
  // out.
  std::vector<uint8_t> zeile(std::max(static_cast<size_t>(breite), ende) + 255);
  for (int r = 0; r < Fensterhoehe; ++r) {
    const int nummer = ersteZeile + r;
    std::memcpy(&zeile[static_cast<size_t>(x)], textur + r * Fensterbreite, Fensterbreite);
    // A line without an index entry starts at the end of the data, so its row shows the bare
    // texture.
    size_t code = nummer == 0 ? 0 : daten.size();
    if (nummer > 0 && static_cast<size_t>(nummer - 1) < index.size()) code = index[static_cast<size_t>(nummer - 1)];
    size_t pos = 0;
    while (pos < ende && code < daten.size()) {
      // The literal pixels up to the next run, in one piece.
      const size_t hoechstens = std::min(daten.size() - code, ende - pos);
      // The search stops at the end of the data and at the right edge of the window, so the copy
      // below stays inside both buffers.
      const auto* null = static_cast<const uint8_t*>(std::memchr(&daten[code], 0, hoechstens));
      const size_t woertlich = null != nullptr ? static_cast<size_t>(null - &daten[code]) : hoechstens;
      std::memcpy(&zeile[pos], &daten[code], woertlich);
      pos += woertlich;
      code += woertlich;
      if (null == nullptr) continue;
      ++code;
      // A run cut off by the end of the data ends the line, and the texture stays in the rest of
      // the row.
      if (code + 2 > daten.size()) break;
      const uint8_t n = daten[code];
      const uint8_t c = daten[code + 1];
      code += 2;
      if (c != 0) std::fill_n(zeile.begin() + static_cast<std::ptrdiff_t>(pos), n, c);
      pos += n;
    }
    std::memcpy(ziel + r * Fensterbreite, &zeile[static_cast<size_t>(x)], Fensterbreite);
  }
}

// Everything is read into locals and moved into the view only after PruefeSeekarte accepts it, so
// a failure leaves the view as it was.
bool LiesSeekarte(Kartenansicht& m, const char* seekarte, const char* zeilenindex) {
  std::vector<uint8_t> karte;
  std::vector<uint8_t> indexdatei;
  if (!LiesDatei(SchlachtKartenPfad + seekarte, karte) || !LiesDatei(SchlachtKartenPfad + zeilenindex, indexdatei) ||
      karte.size() < 4) {
    return false;
  }
  const int w = karte[0] | karte[1] << 8;
  const int h = karte[2] | karte[3] << 8;
  std::vector<uint32_t> index(indexdatei.size() / 4);
  for (size_t i = 0; i < index.size(); ++i) index[i] = Wort32(&indexdatei[4 * i]);
  std::vector<uint8_t> daten(karte.begin() + 4, karte.end());
  if (!PruefeSeekarte(w, h, daten, index)) return false;
  m.W = static_cast<uint16_t>(w);
  m.H = static_cast<uint16_t>(h);
  m.Zeilenindex = std::move(index);
  m.Seekarte = std::move(daten);
  return true;
}

void DrawHintergrund(Kartenansicht& m) {
  if (m.Ansicht >= 3) {
    if (m.Nahansicht == 1) {
      LadeBildOderAbbruch(m.Uebersichtsbild);
      m.Nahansicht = 0;
    }
    WarteBild(1);
    KopiereSeite(2, HoleZeichenSeite());
    return;
  }
  if (m.Nahansicht == 0) {
    LadeBildOderAbbruch(m.Nahbild);
    m.Nahansicht = 1;
  }
  // Departs: no window is decoded while no map set is loaded, as its freed buffers would be read.
  if (m.NeuZeichnen != 0 && m.Textur.size() == Fensterpixel && !m.Seekarte.empty()) {
    DekodiereKartenfenster(m.Textur.data(), m.Seekarte, m.Zeilenindex, m.FensterX, m.FensterY, m.W,
                           BildpufferPixel());
    m.NeuZeichnen = 0;
  }
  // These offsets stay 0 until the window rests at the far edge. In mode 0, scroll 1920 gives
  // (1920 - 1280) / 2 = 320, and 320 pixels from there end exactly at 640.
  const int a = Versatz(m.ScrollX, m.W - Fensterbreite);
  const int b = Versatz(m.ScrollY, m.H - Fensterhoehe);
  KopiereSkaliert(a, b, HalbeBreite(m.Ansicht), HalbeHoehe(m.Ansicht), 0, 0, Fensterbreite, Fensterhoehe);
}

// W and H must come from a loaded map, as the window limits are computed from them. In mode 0, x =
// 2000 is past the limit: the window goes to 640 and the scroll is cut to 1920, so that the view
// ends at the map's edge.
void SetzeScrollPosition(Kartenansicht& m, int x, int y) {
  x = std::clamp(x, 0, Kartenbreite - 1);
  y = std::clamp(y, 0, Kartenhoehe - 1);
  if (x / 2 < m.W - Fensterbreite) {
    m.FensterX = x / 2;
  } else {
    m.FensterX = m.W - Fensterbreite;
    x = std::min(x, Kartenbreite - 2 * HalbeBreite(m.Ansicht));
  }
  if (y / 2 < m.H - Fensterhoehe) {
    m.FensterY = y / 2;
  } else {
    m.FensterY = m.H - Fensterhoehe;
    y = std::min(y, Kartenhoehe - 2 * HalbeHoehe(m.Ansicht));
  }
  m.ScrollX = x;
  m.ScrollY = y;
  m.NeuZeichnen = 1;
}

uint8_t ScrollKarte(Kartenansicht& m, int richtung, int schritt) {
  bool bewegt = false;
  if (richtung == 1 || richtung == 5 || richtung == 6) bewegt = SchrittY(m, false, schritt);
  if (richtung == 2 || richtung == 7 || richtung == 8) bewegt = SchrittY(m, true, schritt);
  // The step stands before `|| bewegt` so that it is always made; the other way round, a
  // successful vertical step would suppress the horizontal one. On a diagonal, the view slides
  // along an edge that blocks one axis.
  if (richtung == 3 || richtung == 5 || richtung == 7) bewegt = SchrittX(m, false, schritt) || bewegt;
  if (richtung == 4 || richtung == 6 || richtung == 8) bewegt = SchrittX(m, true, schritt) || bewegt;
  return bewegt ? 1 : 0;
}

void LadeKarte(Kartenansicht& m, const char* nahbild, const char* uebersicht, const char* maske,
               const char* seekarte, const char* zeilenindex, int scrollX, int scrollY) {
  BlendePalette(0, -248, true);
  GibKartensatzFrei(m);
  BildschirmAus();
  MausAus();
  if (!LiesSeekarte(m, seekarte, zeilenindex)) FehlerAbbruch("LadeKarte : <%s>", seekarte);
  LadeBildOderAbbruch(nahbild);
  // The texture is copied now because the overview picture is loaded into the same buffer next.
  m.Textur.assign(BildpufferPixel(), BildpufferPixel() + Fensterpixel);
  LadeBildOderAbbruch(uebersicht);
  WarteBild(1);
  KopiereSeite(2, HoleZeichenSeite());
  if (m.Nahansicht == 1) {
    SetzeScrollPosition(m, scrollX, scrollY);
    DrawHintergrund(m);
  }
  LadeMaske((SchlachtKartenPfad + maske).c_str());
  // DrawHintergrund reloads the pictures by these names when the view changes between close and
  // whole map.
  std::snprintf(m.Nahbild, sizeof m.Nahbild, "%s", nahbild);
  std::snprintf(m.Uebersichtsbild, sizeof m.Uebersichtsbild, "%s", uebersicht);
  ZeigeDunkelAufSeite0();
  DrawHintergrund(m);
  WechsleSeite(0);
  BildschirmAn();
  MausAn();
  m.ZeichneObjekte();
  m.DrawAnzeige();
  BlendePalette(-256, 0, true);
}

void ZeigeSchlachtbild(Kartenansicht& m, const char* bild, int, int zeichnen) {
  Bildschirmwechsel(m, bild, zeichnen, true);
  BlendePalette(-256, 0, true);
}

// Unlike ZeigeSchlachtbild, this neither fades the palette in nor turns the mouse back on.
void LadeSchlachtbild(Kartenansicht& m, const char* bild, int, int zeichnen) {
  Bildschirmwechsel(m, bild, zeichnen, false);
}

void SortiereAlleObjekte(Kartenansicht& m) {
  const int anzahl = m.Objektanzahl();
  // With fewer than two objects there is nothing to order, and an empty list would give the range
  // 0 to -1.
  if (anzahl >= 2) m.SortObjekte(0, anzahl - 1);
}
