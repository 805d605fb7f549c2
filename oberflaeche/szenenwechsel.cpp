/*
 * Changes scenes with palette fades and finds the pictures and icons that quest scripts name by
 * keyword. ZeigeSkriptBild turns the keyword into a special place, which goes to the place
 * loaders, or into an entry of bild.ini, whose file and mode go on to Wechsel. Wechsel loads the
 * picture, fades the old one out, sets up screen, figures and Schmu in the dark and fades in.
 * AktuellerBildschirm carries picture name, width mode and figure list from call to call.
 * HoleIconDatei searches the same file, but with more lenient name matching.
 */
#include "oberflaeche/szenenwechsel.h"

#include <cstring>

#include "welt/namen.h"
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/ortstabelle.h"

namespace {

// Together with the terminator this fills the 25 bytes of BildEintrag::Datei and of the local name
// buffers; change them together.
constexpr size_t Namenslaenge = 24;

// Departs: a name also ends at '=', as an entry written NAME=file would run on into the next entry and never be found.
bool Namensende(char c) { return c == ' ' || c == ';' || c == '='; }
bool Dateiende(char c) { return c == ' ' || c == ';' || c == ','; }

// Reads a word from i up to the end test, keeping at most 24 characters.
template <typename Ende>
size_t LiesWort(const char* d, size_t n, size_t i, char* ziel, Ende ende) {
  const size_t anfang = i;
  while (i < n && d[i] != '\0' && !ende(d[i])) ++i;
  // A longer word is cut, but i already stands behind all of it, so the search goes on at the
  // right place.
  KopiereFeld(ziel, Namenslaenge + 1, d + anfang, i - anfang);
  return i;
}

}  // namespace

int StadtZuSchluessel(const char* schluessel) {
  for (int t = 0; t < 12; ++t) {
    if (GleicherName(schluessel, Stadtschluessel[t])) return t;
  }
  return -1;
}

void HoleStadtName(int stadt, char* schluessel) {
  // Copies without a length check: the buffer must hold the longest town keyword.
  if (stadt >= 0 && stadt < 12) std::strcpy(schluessel, Stadtschluessel[stadt]);
}

bool SucheBildEintrag(const char* d, size_t n, const char* schluessel, bool namenGross,
                      BildEintrag& eintrag) {
  size_t i = 0;
  while (i < n) {
    while (i < n && d[i] != '>') ++i;
    if (i >= n) break;
    ++i;
    if (namenGross) {
      while (i < n && d[i] == ' ') ++i;
    }
    char name[Namenslaenge + 1];
    // A blank ends the name too, and the loop below then moves on to '=', so ">NAME =file" still
    // yields NAME.
    i = LiesWort(d, n, i, name, Namensende);
    if (namenGross) Grossschreiben(name);
    while (i < n && d[i] != '=') ++i;
    if (i >= n) break;
    BildEintrag gelesen{};
    i = LiesWort(d, n, i + 1, gelesen.Datei, Dateiende);
    // After ">NAME=file,1;" i stands on the comma and the mode is '1'. The bounds test gives 0
    // when the data ends there.
    gelesen.Modus = i + 1 < n ? d[i + 1] : '\0';
    if (std::strcmp(name, schluessel) == 0) {
      eintrag = gelesen;
      return true;
    }
    while (i < n && d[i] != ';') ++i;
    while (i < n && (d[i] == ';' || d[i] == '\r' || d[i] == '\n')) ++i;
  }
  return false;
}

namespace {

// ZeigeSkriptBild sees only entries within this many bytes of bild.ini; HoleIconDatei reads the
// whole file.
constexpr size_t BildIniGrenze = 8000;

// The scroll position and width of a scene change by mode; false for an
// unknown mode.
bool Modusbreite(int modus, int& breite) {
  switch (modus) {
    case 0:
      breite = 640;
      return true;
    case 1:
      breite = 1920;
      return true;
    case 3:
      breite = 1088;
      return true;
    default:
      return false;
  }
}

int BegrenzteScroll(int modus, int scroll) {
  // As in mode 3 below, the limit lies four columns short of the last 640: 1280 still passes, 1281
  // becomes 1276.
  if (modus == 1 && scroll + 640 > 1920) return 1276;
  if (modus == 3 && scroll + 640 > 1088) return 444;
  return scroll;
}

void Merke(const char* name) {
  KopiereFeld(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, name);
  Grossschreiben(AktuellerBildschirm.Bildname);
}

// The fade to a new picture; with palette and brushes the scene being
// restored.
void Wechsel(const char* bild, int modus, int scroll, const uint8_t* palette, Brushsatz* brushes) {
  int breite = 0;
  // Checked before anything is touched, so an unknown mode leaves the old scene fully intact.
  if (!Modusbreite(modus, breite)) return;
  const int mausX = MausX(), mausY = MausY();
  SchmuAus();
  MausAus();
  ScrollAus();
  SetzeBildschirmbreite(breite);
  // A picture that cannot be loaded is replaced, so the change still runs to its end.
  if (LadeBild(bild) != 0) LadeBild("nichts.piz");
  // Must follow LadeBild, so that the scene's own palette replaces the one loaded with the
  // picture.
  if (palette != nullptr) SetzeBildPalette(palette);
  BlendeAus();
  BildschirmAus();
  SetzeLogBreite();
  Merke(bild);
  ZeigeBild(0);
  ZeigeSeite(0);
  // Keeps the new picture black while figures and Schmu are set up; BlendeEin then brings it up.
  DimmePalette(-255);
  if (modus != 0) ScrollAn(scroll, 4);
  // On a wide screen the brush starts at the scroll column, so it lands in the visible part.
  if (brushes != nullptr) DrawBrush(brushes, 0, modus == 0 ? 0 : scroll, 0);
  ZeichneSzenenFiguren(AktuellerBildschirm.Ueberlagerung);
  LadeSzenenSchmu(bild);
  BildschirmAn();
  if (modus == 0) {
    MausAn();
    SetzeMaus(320, 240);
    BlendeEin();
  } else {
    BlendeEin();
    MausAn();
    SetzeMaus(mausX + scroll, mausY);
  }
  StarteSzenenklang();
}

bool LiesBildIni(std::vector<char>& daten, size_t grenze) {
  const int laenge = DateiLaenge("bild.ini");
  if (laenge <= 0) return false;
  daten.assign(std::min<size_t>(static_cast<size_t>(laenge), grenze) + 100, '\0');
  const int gelesen = LadeDateiTeil("bild.ini", daten.data(), static_cast<int>(daten.size() - 100), 0, 0);
  // A failed read leaves the data empty but still returns true, so callers go on as if no entry
  // matched.
  daten.resize(gelesen > 0 ? static_cast<size_t>(gelesen) : 0);
  return true;
}

// The special scenes that a script shows through the place loaders.
enum class Sonderbild { Keins, Kajuete, Haendler, Kerker, Taverne, Kirche };

// Compares case-sensitively, so the keyword must already be in upper case.
Sonderbild Sonder(const char* schluessel) {
  const std::pair<const char*, Sonderbild> namen[] = {
      {"STADTKAJUETE", Sonderbild::Kajuete}, {"HAENDLER", Sonderbild::Haendler},
      {"KERKER", Sonderbild::Kerker},        {"TAVERNE", Sonderbild::Taverne},
      {"KIRCHE", Sonderbild::Kirche}};
  for (auto [name, bild] : namen) {
    if (std::strcmp(schluessel, name) == 0) return bild;
  }
  return Sonderbild::Keins;
}

void ZeigeSonderbild(Sonderbild s) {
  const int stadt = AktuelleStadt;
  switch (s) {
    case Sonderbild::Kajuete:
      LadeKajueteSzeneDatei("kajuete.piz", stadt);
      break;
    case Sonderbild::Haendler:
      LadeHaendlerSzene(stadt);
      break;
    case Sonderbild::Kerker:
      LadeKerkerSzene(stadt);
      break;
    case Sonderbild::Taverne:
      // 447 is the highest scroll that LadeTaverneSzene takes over unchanged.
      LadeTaverneSzene(stadt, Einstellungen.ScrollX > 0 ? Einstellungen.ScrollX : 447);
      break;
    case Sonderbild::Kirche:
      LadeKirchenbild(stadt);
      break;
    case Sonderbild::Keins:
      break;
  }
}

}  // namespace

void SetzeBildschirmbreite(int breite) {
  if (breite == 1920) {
    SetzeBreite1920();
  } else if (breite == 1088) {
    SetzeBreite1088();
  } else {
    SetzeBreite640();
  }
}

void BlendeAus() {
  for (int stufe = 0; stufe >= -250; stufe -= 10) {
    DimmePalette(stufe);
    WarteBild(1);
  }
}

void BlendeEin() {
  for (int stufe = -255; stufe <= 0; stufe += 5) {
    DimmePalette(stufe);
    WarteBild(1);
  }
}

void ZeigeBildMitBlende(const char* bild, int breitenmodus) {
  Wechsel(bild, breitenmodus, BegrenzteScroll(breitenmodus, Einstellungen.ScrollX), nullptr, nullptr);
}

void ZeigeSzeneMitBlende(const char* bild, int breitenmodus, const uint8_t* palette,
                         Brushsatz* brushes) {
  const int scroll = breitenmodus == 3 ? BegrenzteScroll(3, Einstellungen.ScrollX) : Einstellungen.ScrollX;
  Wechsel(bild, breitenmodus, scroll, palette, brushes);
}

void ZeichneSzenenFiguren(char* liste) {
  // Without a running script the list is kept, not emptied.
  if (liste[0] == '\0' || QuestZustand.Status != 1) return;
  const char* c = std::strchr(liste, '(');
  // For "(A.BRU,B.BRU)" c starts on the bracket, steps to A, and strcspn gives 5, which puts c on
  // the comma. The next round reads B.BRU and ends on the closing bracket, which stops the loop.
  while (c != nullptr && *c != '\0' && *c != ')') {
    ++c;
    const size_t laenge = std::strcspn(c, ",)");
    char name[200];
    KopiereFeld(name, sizeof name, c, laenge);
    Grossschreiben(name);
    c += laenge;
    if (Brushsatz* satz = LoadBrush(name)) {
      int n = 0;
      if (std::strcmp(AktuellerBildschirm.Bildname, "TAVERNE2.PIZ") == 0) n = 1;
      if (std::strcmp(AktuellerBildschirm.Bildname, "ALGITVRN.PIZ") == 0) n = 2;
      int32_t info[4] = {-1, -1, 0, 0};
      if (GetBrushInfo(satz, n, info) == nullptr) {
        n = 0;
        // A set without a brush for this tavern falls back to brush 0; the query fields are reset
        // before asking again.
        info[0] = info[1] = -1;
        GetBrushInfo(satz, n, info);
      }
      DrawBrush(satz, n, info[2], info[3]);
      SichereBild();
      FreeBrush(satz);
    }
  }
  liste[0] = '\0';
}

int ZeigeSkriptBild(char* schluessel) {
  Grossschreiben(schluessel);
  // Must run before the search, as the town's keyword, not HAFENBILD, is then looked up in
  // bild.ini.
  if (std::strcmp(schluessel, "HAFENBILD") == 0) HoleStadtName(AktuelleStadt, schluessel);
  const Sonderbild sonder = Sonder(schluessel);
  if (sonder != Sonderbild::Keins) {
    std::strcpy(schluessel, "------");
    AktuellerBildschirm.Breitenmodus = Breite640;
  }
  std::vector<char> ini;
  // Read even for the special scenes, so without bild.ini those return 0 as well.
  if (!LiesBildIni(ini, BildIniGrenze)) return 0;
  if (sonder != Sonderbild::Keins) {
    ZeigeSonderbild(sonder);
    return 1;
  }
  BildEintrag e{};
  if (!SucheBildEintrag(ini.data(), ini.size(), schluessel, false, e)) {
    ZeigeBildMitBlende("nichts.piz", 0);
    AktuellerBildschirm.Breitenmodus = Breite640;
    Merke("nichts.piz");
    return 0;
  }
  // Any other mode character leaves the width mode of the previous picture in force.
  if (e.Modus == '0' || e.Modus == '1' || e.Modus == '3') {
    AktuellerBildschirm.Breitenmodus = static_cast<int8_t>(e.Modus - '0');
  }
  // A picture already on screen is not faded again, though a wide one is still scrolled below.
  if (!GleicherName(e.Datei, AktuellerBildschirm.Bildname)) {
    ZeigeBildMitBlende(e.Datei, AktuellerBildschirm.Breitenmodus);
  }
  if (AktuellerBildschirm.Breitenmodus == Breite1920 && Einstellungen.ScrollX != 0) {
    ScrolleNach(Einstellungen.ScrollX);
  }
  return 1;
}

void HoleIconDatei(const char* schluessel, char* brushdatei) {
  // Works on a copy, so the caller's keyword is not upper-cased as in ZeigeSkriptBild.
  char name[25];
  KopiereFeld(name, sizeof name, schluessel);
  Grossschreiben(name);
  std::vector<char> ini;
  if (!LiesBildIni(ini, SIZE_MAX - 100)) return;
  BildEintrag e{};
  if (!SucheBildEintrag(ini.data(), ini.size(), name, true, e)) {
    std::strcpy(brushdatei, "icon.bru");
  } else if (e.Modus == '2') {
    std::strcpy(brushdatei, e.Datei);
  }
}
