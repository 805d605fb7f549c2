// Small arithmetic shared by the game rules: goods amounts in units and
// litres, products that may pass the 32-bit range, computed in 64 bits and
// stored back into the 32-bit fields of the world tables, and the amounts
// a screen's mouse slider and arrow keys give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "welt/welt.h"

// The value limited to the 32-bit range.
inline int32_t Begrenzt(int64_t wert) {
  if (wert > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (wert < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(wert);
}

// Whole units in kg of good g.
inline int32_t Einheiten(int g, int32_t kg) { return kg / Ware[g].Gewicht; }

// Litres of kg of good g: kg x Volumen / Gewicht.
inline int64_t Liter(int g, int64_t kg) { return kg * Ware[g].Volumen / Ware[g].Gewicht; }

inline bool IstSpieler(int p) { return p >= 0 && p < AnzahlSpieler; }
inline bool IstMensch(int p) { return p >= 0 && p < AnzahlMenschensitze; }
inline bool IstStadt(int t) { return t >= 0 && t < AnzahlStaedte; }
inline bool IstSchiffstyp(int typ) { return typ >= 0 && typ < AnzahlSchiffstypen; }

// A ship that is there and not in a repair dock.
inline bool Nutzbar(const SchiffsDaten& s) { return s.Typ != KeinSchiff && s.Verw != 3; }

// A fleet's usable ships: their count and tonnage, which its AktiveSchiffe,
// Gkap and GRaum hold.
struct NutzbareSchiffe {
  int anzahl = 0;
  int64_t tonnage = 0;
};
inline NutzbareSchiffe ZaehleNutzbare(const SpielerSatz& s) {
  NutzbareSchiffe n;
  for (const SchiffsDaten& schiff : s.Schiffe) {
    if (Nutzbar(schiff)) {
      n.tonnage += schiff.Tonnage;
      ++n.anzahl;
    }
  }
  return n;
}

// Distance a ship type covers in a day (integer steps).
inline int32_t Tagesstrecke(int typ) { return Schiffstyp[typ].Geschwindigkeit * 432 / 10 / 10; }

// Copies a text into a fixed field of `groesse` bytes, cut to fit, zero
// terminated.
inline void SetzeText(char* ziel, size_t groesse, const char* quelle) {
  const size_t laenge = strnlen(quelle, groesse - 1);
  std::memcpy(ziel, quelle, laenge);
  ziel[laenge] = 0;
}

// The tenths of a gauge's total that are used, 0 when the total is not
// positive.
inline int64_t Zehntelstufe(int64_t belegt, int64_t gesamt) { return gesamt <= 0 ? 0 : belegt * 100 / gesamt / 10; }

// The brush of a ten-step gauge: full (10) is drawn as 9; a level below 0
// gives `darunter` and one above 10 `darueber`, which each gauge chooses.
inline int Gaugestufe(int64_t belegt, int64_t gesamt, int darunter, int darueber) {
  const int64_t stufe = Zehntelstufe(belegt, gesamt);
  if (stufe < 0) return darunter;
  if (stufe > 10) return darueber;
  return stufe == 10 ? 9 : static_cast<int>(stufe);
}

// The arrow keys' step while an amount is edited: it grows by one while the
// same key comes again and starts at 1 with another.
struct Tastenschritt {
  int32_t Schritt = 1;
  int LetzteTaste = 0;
};

// The amount after an arrow key: `rechts` raises it and `links` lowers it by
// the step, and it jumps to the bound once one more step would reach or pass
// it. A key that cannot move the amount (another key, or the amount at the
// bound it points to) changes neither the amount nor the step.
inline int32_t SchritteMenge(Tastenschritt& s, int taste, int32_t menge, int32_t maximum, int rechts, int links) {
  const bool hoch = taste == rechts && menge < maximum;
  const bool runter = taste == links && menge > 0;
  if (!hoch && !runter) return menge;
  s.Schritt = taste == s.LetzteTaste ? s.Schritt + 1 : 1;
  s.LetzteTaste = taste;
  if (hoch) {
    if (menge + s.Schritt < maximum) menge += s.Schritt;
    if (menge + s.Schritt >= maximum) menge = maximum;
  } else {
    if (menge - s.Schritt >= 0) menge -= s.Schritt;
    if (menge - s.Schritt < 0) menge = 0;
  }
  return menge;
}

// The value a mouse slider shows at x: the band of `breite` pixels from
// `links` maps 0 to the maximum, the mouse outside it the nearer end.
inline int32_t Schieberwert(int32_t maximum, int mausX, int links, int breite) {
  const int64_t x = mausX < links ? 0 : (mausX - links > breite ? breite : mausX - links);
  return static_cast<int32_t>(x * maximum / breite);
}
