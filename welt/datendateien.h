// The keyed data files: editor.txt (start date and start values),
// anz_ware.txt (start stocks), aufgaben.txt (task kinds), aufab.txt (title
// requirements), waren.txt (monthly consumption and production, demand and
// base prices) and the text collections urkunden.txt, hister.txt and
// flasche.txt. All eight are stored XOR-scrambled with `DatendateiXor` and
// read by their bare name through the engine's file layer.
//
// Each reader has a parser over the unscrambled text (for tests and fuzzing)
// and a loader that reads the file; the parsers never read past the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "welt/welt.h"

inline constexpr uint8_t DatendateiXor = 0x5C;
// Bytes of editor.txt that are parsed; a longer file is cut there.
inline constexpr size_t EditorGrenze = 3000;

// A ship type's tonnage as the yards build it in a year: the first table
// value in 1558, growing to the second by 1618 and on at that rate.
constexpr int64_t Jahrestonnage(int typ, int64_t jahr) {
  const SchiffstypWerte& w = Schiffstyp[typ];
  return w.Tonnage1558 + (jahr - Startjahr) * (w.Tonnage1618 - w.Tonnage1558) / 60;
}

// The first year in which every ship type has a tonnage: before it the
// yearly shrinking leaves the smallest types none, or less than none.
constexpr int32_t ErstesTonnagejahr() {
  const auto jederTyp = [](int32_t jahr) {
    for (int typ = 0; typ < AnzahlSchiffstypen; ++typ) {
      if (Jahrestonnage(typ, jahr) <= 0) return false;
    }
    return true;
  };
  int32_t jahr = Startjahr;
  while (jederTyp(jahr - 1)) --jahr;
  return jahr;
}

// The years a game may start in, and the standings a start value may set.
inline constexpr int32_t FruehestesStartjahr = ErstesTonnagejahr();
inline constexpr int32_t SpaetestesStartjahr = 9999;
inline constexpr int32_t Ansehensgrenze = 1000;

// The most inhabitants editor.txt gives a town, and the most of a good a
// thousand of them demand (waren.txt): a town's stock grows to at most four
// times its demand, so the two keep it within 4 * 10^8 kg, with room for a
// turn's sales below the 10^9 kg a save holds.
inline constexpr int32_t Einwohnergrenze = 1000000;
inline constexpr int32_t Bedarfsgrenze = 100000;

// editor.txt: date, cash, standings and populations; the day is brought
// into the chosen month afterwards. A year outside FruehestesStartjahr to
// 9999 ends the program with a message naming it.
void LiesStartwerte(const char* datei);
// The same without the file; an empty result, or the message of a refused
// year (the year is then kept).
std::string ParseStartwerte(const char* text, size_t laenge);

// anz_ware.txt: per good one entry of 13 town stocks in units.
void LiesWarenbestand(const char* datei);
void ParseWarenbestand(const char* text, size_t laenge);

// aufgaben.txt: the 50 task kinds, emptied first.
void LiesAufgaben(const char* datei);
void ParseAufgaben(const char* text, size_t laenge);

// aufab.txt: the 21 title requirements, zeroed first.
void LiesAufstiegswerte(const char* datei);
void ParseAufstiegswerte(const char* text, size_t laenge);

// waren.txt: `Warenjahr`, `Warenbedarf` and `Warengrundpreis`, then every
// town's buying price := the base price. A demand below 1 or a base price
// below 3 (later divisors) ends the program with a message naming the
// file and the good.
void LiesWarenjahr();
// The same without the file; an empty result, or the message of a refused
// value (nothing of the file is taken then).
std::string ParseWarenjahr(const char* text, size_t laenge);
void SetzeKaufpreiseAufGrundpreis();

// The text collections: the entry of that name (compared in upper case),
// with line feeds turned into blanks and carriage returns left out; false
// when the file or the entry is missing.
bool LiesTexteintrag(const char* datei, const char* name, std::string& text);
bool LiesGeschichtseintrag(const char* datei, const char* name, std::string& text);
bool LiesFlaschenpost(const char* datei, const char* name, std::string& text);
bool SucheTexteintrag(const char* text, size_t laenge, const char* name, std::string& ergebnis);

// The decimal number at the start of a value, as atol reads it (leading
// white space, an optional sign, digits up to the first other character;
// no digits give 0), held to [kleinste, groesste] within the int32 range.
int32_t LiesZahl(const char* text, size_t laenge, int64_t kleinste, int64_t groesste);
