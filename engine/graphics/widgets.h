// Widgets: a one-line text entry edited from the keyboard until Enter, a
// numbered choice list that word-wraps up to ten strings into lines and
// draws a scrolled window of them with one entry highlighted, and two
// string operations that insert and delete one character.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kEingabeMax = 254;
constexpr int kAuswahlEintraege = 10;
constexpr int kAuswahlZeilen = 100;

// The choice list the caller fills before ZeichneAuswahlliste and reads
// afterwards (the layout fields).
struct AuswahllisteDaten {
  int16_t x = 0;
  int16_t y = 0;  // the bottom row of visible line 0 is y + font height + 2
  int16_t ersteZeile = 0;
  int16_t breite = 0;
  int16_t sichtbareZeilen = 0;
  const char* texte[kAuswahlEintraege] = {};
  uint8_t nummern = 0;
  uint8_t markiert = 0;
  uint8_t markierFarbe = 0;
  uint8_t hintergrund = 0;
  uint8_t ausrichtung = 0;
  uint8_t nummernBreite = 0;
  uint8_t umrandet = 0;
  uint8_t umrandFarbe = 0;
  int16_t zeilenZahl = 0;
  int16_t zeilenUnten[kAuswahlZeilen] = {};
  uint8_t zeilenEintrag[kAuswahlZeilen] = {};
  const char* zeilenAnfang[kAuswahlZeilen] = {};
  int32_t textX = 0, textBreite = 0;
};
extern AuswahllisteDaten Auswahlliste;

// Edits a line in a static buffer (returned) until Enter: an initial text
// or null, the box, at most `maximum` characters (254 at most), an optional
// restore of the box from the picture buffer first, digits only, and an
// outline colour or -1.
char* EingabeZeile(const char* text, int x, int y, int breite, int maximum, int loeschen, int ziffern,
                   int umrandung);
char* EingabeZeileXY(int x, int y, int breite, int maximum, int loeschen, int ziffern);
char* EingabeRasterZeile(int x, int zeile, int breite, int maximum, int loeschen, int ziffern);
void ZeichneAuswahlliste(uint8_t layout);
// Both return the string; they change it only for a position inside it
// (and the insertion only while the string and its zero fit kapazitaet).
char* FuegeZeichenEin(char* text, size_t kapazitaet, size_t position, char zeichen);
char* LoescheZeichen(char* text, size_t position);
