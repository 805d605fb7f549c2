/*
 * Edits one line of keyboard input and draws a word-wrapped choice list, both on the current
 * drawing target. The input loop keeps its text in one static buffer, feeds each key word to a
 * small editor state, and redraws in memory before copying the finished strip to the page, so the
 * page never shows a half-drawn line. The choice list works from the global Auswahlliste: a call
 * with layout set wraps the texts into its line table, and later calls without it draw from that
 * same table. The two string functions at file scope do the editor's insertions and deletions.
 */
#include "engine/graphics/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/graphics/auswahlzeilen.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zielwechsel.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "host/host.h"

AuswahllisteDaten Auswahlliste;

namespace {

// Room for 254 characters, the closing zero and one spare byte.
constexpr int kPuffer = kEingabeMax + 2;
constexpr uint32_t kStrg = 0x04;  // Ctrl in the shift flags of 417h

enum Taste : uint16_t {
  kEsc = 0x011B,
  kRueck = 0x0E08,
  kEntf = 0x53E0,
  kLinks = 0x4BE0,
  kRechts = 0x4DE0,
  kPos1 = 0x47E0,
  kEnde = 0x4FE0,
};
// These keys only end the replace state. Their low byte is E0h, which is above 32, so without this
// table they would be typed as characters.
constexpr uint16_t kOhneWirkung[] = {0x48E0, 0x49E0, 0x50E0, 0x51E0, 0x52E0};

char eingabe[kPuffer];

// One line being edited.
struct Zeileneingabe {
  // Read again on Esc, so the caller's text must stay valid until Enter.
  const char* anfang;  // the initial text, or ""
  size_t cursor = 0, zahl = 0;
  // While ersetzen is set, the first accepted character replaces the whole text; a cursor or
  // delete key clears it, so typing then edits the text instead.
  bool ersetzen = true, fertig = false;
  int maximum = 0, umrandung = -1;
  bool ziffern = false;
  int cursorBreite = 0;

  void Setze(const char* text) {
    std::snprintf(eingabe, sizeof eingabe, "%.*s", kEingabeMax, text);
    cursor = zahl = std::strlen(eingabe);
  }

  // The key word's effect; true when the line is to be drawn again.
  bool Taste(uint16_t wort, int breite) {
    uint8_t zeichen = uint8_t(wort);
    bool navigation = std::find(std::begin(kOhneWirkung), std::end(kOhneWirkung), wort) != std::end(kOhneWirkung);
    switch (wort) {
      case 0: return false;
      case kEsc:
        Setze(anfang);
        ersetzen = true;
        return true;
      case kRueck:
        // The cursor steps back first, then the character now under it goes: in "abc" with the
        // cursor at 2, "b" is removed and the cursor is 1.
        if (cursor > 0) LoescheZeichen(eingabe, --cursor), --zahl;
        break;
      case kEntf:
        if (cursor < std::strlen(eingabe)) LoescheZeichen(eingabe, cursor), --zahl;
        break;
      // Subtracts the comparison's 0 or 1, so the unsigned cursor can't wrap below zero.
      case kLinks: cursor -= cursor > 0; break;
      case kRechts: cursor += cursor < std::strlen(eingabe); break;
      case kPos1: cursor = 0; break;
      case kEnde: cursor = std::strlen(eingabe); break;
      default:
        if (navigation) {
          ersetzen = false;
          return false;
        }
        // Returns true so that the loop draws the line once more, this time without the cursor
        // mark.
        if (zeichen == 13) return fertig = true;
        return zeichen >= 32 && Tippe(char(zeichen), breite);
    }
    ersetzen = false;
    return true;
  }

  bool Tippe(char zeichen, int breite) {
    // Tested before the replacement below, so a rejected letter leaves the initial text standing.
    if (ziffern && (zeichen < '0' || zeichen > '9')) return false;
    if (ersetzen) {
      eingabe[0] = 0;
      cursor = zahl = 0;
      ersetzen = false;
    }
    // The line is full at maximum characters, or once the text so far and the cursor mark fill the
    // width.
    if (int(zahl) >= maximum || TextBreite(eingabe) + cursorBreite >= breite) return false;
    FuegeZeichenEin(eingabe, sizeof eingabe, cursor++, zeichen);
    ++zahl;
    return true;
  }
};

const char* Schreibe(int y, int x, int breite, const char* text, int umrandung) {
  return umrandung == -1 ? SchreibeZeile(y, x, breite, text, 0, 0)
                         : SchreibeZeileUmrandet(y, x, breite, text, 0, 0, umrandung);
}

}  // namespace

char* EingabeZeile(const char* text, int x, int y, int breite, int maximum, int loeschen, int ziffern,
                   int umrandung) {
  bool gezeigt = Mauszustand.sichtbar;
  MausAus();
  Zeileneingabe e{text ? text : ""};
  e.maximum = std::clamp(maximum, 0, kEingabeMax);
  e.ziffern = ziffern == 1;
  e.umrandung = umrandung;
  e.cursorBreite = TextBreite("_");
  const int fh = FontHoehe();
  // Text drawing gets the back-scaled position and width, while the page copies below use x and y
  // as passed.
  const int lx = SkaliereXZurueck(x), lb = SkaliereXZurueck(breite), ly = SkaliereYZurueck(y);
  // y is the bottom row of the box, so the rows restored are y - fh + 1 to y.
  if (loeschen) KopiereHintergrundImClip(x, y - fh + 1, breite, fh);
  // Departs: the strips are a row of the page wide (the line width), as in the window-only mode the virtual width is wider and the copy would take other rows.
  const int stride = Bildschirmmasse.zeilenBreite, zeilen = fh + 2;
  // The strip holds rows y - fh to y + 1: with font height 16 and y = 100, 18 rows from 84 to 101.
  // It must be saved after the restore above and before the text is first drawn, or old text would
  // stay in it.
  std::vector<uint8_t> hintergrund(size_t(stride) * zeilen, 0), streifen(hintergrund.size());
  KopiereSeiteInPuffer(Zeichenziel.basis, hintergrund.data(), 0, y - fh, stride, zeilen);
  e.Setze(e.anfang);
  Schreibe(ly, lx, lb, eingabe, umrandung);
  for (bool neu = true;;) {
    if (neu) {
      // Each redraw starts from the saved background, which is what makes deleted characters and
      // the old cursor disappear.
      streifen = hintergrund;
      {
        // A strip of the screen's rows as target and clip rectangle.
        ZielWechsel ziel(streifen.data(), 1, 0);
        ClipWechsel clip;
        SetzeClipRechteck(0, 0, Bildschirmmasse.zeilenBreite, zeilen);
        // Row fh of the strip is row y of the page.
        Schreibe(fh, lx, lb, eingabe, umrandung);
        if (!e.fertig) {
          char vorne[kPuffer];
          // The text left of the cursor is measured to find the column of the mark.
          std::snprintf(vorne, sizeof vorne, "%.*s", int(e.cursor), eingabe);
          Schreibe(fh, lx + TextBreite(vorne), e.cursorBreite + 2, "_", umrandung);
        }
      }
      // The inner scope must have ended here: only then is Zeichenziel.basis the page again and
      // not the strip.
      KopierePufferInSeite(streifen.data(), Zeichenziel.basis, 0, y - fh, stride, zeilen);
      if (e.fertig) break;
    }
    uint32_t taste = HoleTasteUndStatus();
    SchliessenWennVerlangt();
    if (Modulzustand.abbruch) FehlerAbbruch("ProgrammAbbruch");
    uint16_t wort = uint16_t(taste);
    // Key words with Ctrl held count as no key, except those whose low byte is 13.
    if ((taste >> 16 & kStrg) && uint8_t(wort) != 13) wort = 0;
    if (wort == 0) host::idle();
    neu = e.Taste(wort, lb);
  }
  if (gezeigt) MausAn();
  // The result is the static buffer, which the next input overwrites.
  return eingabe;
}

char* EingabeZeileXY(int x, int y, int breite, int maximum, int loeschen, int ziffern) {
  return EingabeZeile(nullptr, x, y, breite, maximum, loeschen, ziffern, -1);
}

char* EingabeRasterZeile(int x, int zeile, int breite, int maximum, int loeschen, int ziffern) {
  return EingabeZeile(nullptr, x, (zeile + 1) * Bildschirmmasse.zeilenHoehe - 1, breite, maximum, loeschen,
                      ziffern, -1);
}

char* FuegeZeichenEin(char* text, size_t kapazitaet, size_t position, char zeichen) {
  size_t laenge = std::strlen(text);
  // The new length needs the old one plus the character and the zero. A position equal to the
  // length appends.
  if (position > laenge || laenge + 2 > kapazitaet) return text;
  std::memmove(text + position + 1, text + position, laenge - position + 1);
  text[position] = zeichen;
  return text;
}

char* LoescheZeichen(char* text, size_t position) {
  size_t laenge = std::strlen(text);
  // The count includes the zero: deleting position 1 of "abc" moves two bytes.
  if (position < laenge) std::memmove(text + position, text + position + 1, laenge - position);
  return text;
}

// ---------------------------------------------------------------- choice list

namespace {

void LegeZeilenAn(AuswahllisteDaten& a, int fh) {
  std::fill(std::begin(a.zeilenAnfang), std::end(a.zeilenAnfang), nullptr);
  std::fill(std::begin(a.zeilenUnten), std::end(a.zeilenUnten), 0);
  std::fill(std::begin(a.zeilenEintrag), std::end(a.zeilenEintrag), 0);
  a.textX = a.nummern ? a.x + a.nummernBreite : a.x;
  a.textBreite = a.nummern ? a.breite - a.nummernBreite : a.breite;
  if (a.textBreite > 10) a.textBreite -= 6;
  // Offsets from the list's top: 17, 35, 53 for font height 16.
  for (int i = 0; i < kAuswahlZeilen; ++i) a.zeilenUnten[i] = int16_t((fh + 1) + i * (fh + 2));
  a.zeilenZahl = int16_t(
      BrichAuswahlUm(a.texte, kAuswahlEintraege, a.textBreite, a.zeilenAnfang, a.zeilenEintrag, kAuswahlZeilen));
}

}  // namespace

// The line table points into the caller's texts, so these must outlive calls with layout 0. Such
// calls suffice after a change of ersteZeile or markiert; changed texts or widths need a new
// layout.
void ZeichneAuswahlliste(uint8_t layout) {
  AuswahllisteDaten& a = Auswahlliste;
  const int fh = FontHoehe();
  const int farbe = HoleFarbe();
  if (layout) LegeZeilenAn(a, fh);
  // Departs: lines outside the table's 100 are not drawn, as they would be read from past it.
  for (int i = std::max<int>(a.ersteZeile, 0); i < a.ersteZeile + a.sichtbareZeilen && i < kAuswahlZeilen; ++i) {
    int j = i - a.ersteZeile;
    int unten = a.y + (j + 1) * (fh + 2);
    // Compares the entry, not the line, so every line of a wrapped entry gets the highlight
    // colour.
    SetzeFarbe(a.zeilenEintrag[i] == a.markiert ? a.markierFarbe : farbe);
    if (a.hintergrund && BildpufferPixel()) {
      int x = a.x - 2, oben = a.y + j * (fh + 2) + 2, b = a.breite + 3, h = fh + 2;
      bool versteckt = VersteckeMaus(x, oben, b, h);
      if (NurFensterImVideospeicher())
        KopiereHintergrundVersetzt(BildpufferPixel(), Zeichenziel.basis, FensterX(x), oben, b, h);
      else
        KopiereHintergrundImClip(x, oben, b, h);
      ZeigeMausWieder(versteckt);
    }
    if (a.nummern) {
      char nummer[8] = "";
      // Looks at the previous table line even when it is scrolled out of view, so a list that
      // starts in the middle of an entry shows no number there. Entries 0, 0, 1 give "1.",
      // nothing, "2.".
      bool neuerEintrag = i == 0 || a.zeilenEintrag[i - 1] != a.zeilenEintrag[i];
      if (a.zeilenAnfang[i] && neuerEintrag) std::snprintf(nummer, sizeof nummer, "%d.", a.zeilenEintrag[i] + 1);
      Schreibe(unten, a.x, a.nummernBreite, nummer, a.umrandet ? a.umrandFarbe : -1);
    }
    if (a.zeilenAnfang[i]) {
      if (a.umrandet)
        SchreibeZeileUmrandet(unten, a.textX, a.textBreite, a.zeilenAnfang[i], a.ausrichtung, 0, a.umrandFarbe);
      else
        SchreibeZeile(unten, a.textX, a.textBreite, a.zeilenAnfang[i], a.ausrichtung, 0);
    }
  }
  SetzeFarbe(farbe);
}
