// The placeholder forms, tested in order on the upper-cased content between
// '<' and '>'; each expansion replaces every identical placeholder of the
// text.
#include "quest/platzhalter.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/questtexte.h"
#include "quest/skriptlesen.h"
#include "regeln/skriptvariablen.h"
#include "quest/warenoperanden.h"

namespace {

using Wert = std::optional<std::string>;

// The argument of a keyed form: after its opening bracket up to the closing
// bracket or a blank.
std::string Argument(const std::string& inhalt, const char* schluessel, char zu) {
  // The key must occur in the content, which callers check with Hat first; a failed find would
  // make the start meaningless. Without a closing bracket or blank the argument runs to the end.
  const size_t anfang = inhalt.find(schluessel) + std::strlen(schluessel);
  const size_t ende = inhalt.find_first_of(std::string(1, zu) + " ", anfang);
  return inhalt.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
}

bool Hat(const std::string& inhalt, const char* schluessel) { return inhalt.find(schluessel) != std::string::npos; }

// Upper-cased because the placeholder's content already is, which makes the comparison ignore
// case.
std::string GrosserStadtname(int t) { return Gross(Stadt[t].Name); }

Wert Haendlername(const std::string& inhalt) {
  if (!Hat(inhalt, "HAENDLERNAME(")) return {};
  const std::string arg = Argument(inhalt, "HAENDLERNAME(", ')');
  Wert wert;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    // Towns from AnzahlHaefen on have no entry in H_Name and give an empty string. That still
    // counts as a value, unlike an unknown town, which leaves the result unset.
    if (GrosserStadtname(t) == arg) wert = t < AnzahlHaefen ? H_Name[t] : "";
  }
  return wert;
}

Wert Stadtname(const std::string& inhalt) {
  if (!Hat(inhalt, "STADTNAME[")) return {};
  const std::string arg = Argument(inhalt, "STADTNAME[", ']');
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (GrosserStadtname(t) == arg) return std::string(Stadt[t].Name);
  }
  // An argument that is no town's name is taken as a script variable holding a town number.
  const int v = SucheVariableZuletzt(arg.c_str());
  if (v < 0) return {};
  const int32_t t = Skriptvariablen[v].Wert;
  // Clamps the number to 0 to 12 before indexing: -3 gives town 0 and 40 gives town 12.
  return std::string(Stadt[t < 0 ? 0 : t > 12 ? 12 : t].Name);
}

std::string Zahl(int64_t n) { return std::to_string(n); }

// WARE[, WARENPREIS[, WARENEINHEIT[, WARENNAME[, WARESCHIFF[, WAREHAUS[.
Wert Warenform(const std::string& inhalt) {
  // The order must match the switch below. The bracket belongs to each key, so "WARE[" does not
  // match inside "WARENPREIS[".
  const char* formen[] = {"WARE[", "WARENPREIS[", "WARENEINHEIT[", "WARENNAME[", "WARESCHIFF[", "WAREHAUS["};
  const int p = AktuellerSpieler, t = AktuelleStadt;
  for (int f = 0; f < 6; ++f) {
    const size_t stelle = inhalt.find(formen[f]);
    if (stelle == std::string::npos) continue;
    const int g = Warennummer(inhalt.c_str() + stelle);
    // Rules out a division by zero and bad indices. The town and player are required even for the
    // unit and the name, which use neither.
    if (g < 0 || Ware[g].Gewicht <= 0 || !IstStadt(t) || !IstSpieler(p)) return {};
    const int32_t gewicht = Ware[g].Gewicht;
    switch (f) {
      // Whole units only: a stock of 25 at a weight of 10 shows 2.
      case 0: return Zahl(Stadt[t].Bestand[g] / gewicht);
      case 1: return Zahl(Stadt[t].Kaufpreis[g]);
      // The length is bounded by the field's size, so a field filled to its last byte needs no
      // terminating zero.
      case 2: return std::string(Ware[g].Masseeinheit, strnlen(Ware[g].Masseeinheit, sizeof Ware[g].Masseeinheit));
      case 3: return std::string(Warenname[g], strnlen(Warenname[g], sizeof Warenname[g]));
      case 4: return Zahl(Spieler[p].Ladung[g] / gewicht);
      default: return Zahl(Spieler[p].Lagerbestand[t][g] / gewicht);
    }
  }
  return {};
}

Wert Ansehen(const std::string& inhalt) {
  if (!Hat(inhalt, "ANSEHENSTADT(")) return {};
  return Zahl(HoleWarenwert(inhalt.c_str()));
}

// The whole content is the variable's name here. A text variable wins over a numeric one of the
// same name.
Wert Variable(const std::string& inhalt) {
  const int tv = SucheTextvariableZuletzt(inhalt.c_str());
  if (tv >= 0) return std::string(Textvariable[tv].Wert, strnlen(Textvariable[tv].Wert, sizeof Textvariable[tv].Wert));
  const int nv = SucheVariableZuletzt(inhalt.c_str());
  if (nv >= 0) return Zahl(Skriptvariablen[nv].Wert);
  return {};
}

// The value of a placeholder's upper-cased content, if any form gives one.
Wert Ausdehnung(const std::string& inhalt) {
  Wert wert = Haendlername(inhalt);
  // Both name forms are tried, and a town's name replaces a trader's if the content holds both
  // keys.
  if (Wert stadt = Stadtname(inhalt)) wert = stadt;
  if (wert) return wert;
  // The first form with a value wins. Variable comes last, so a ware form that yields nothing is
  // still looked up as a variable name.
  for (Wert (*form)(const std::string&) : {Warenform, Ansehen, Variable}) {
    if (Wert w = form(inhalt)) return w;
  }
  return {};
}

}  // namespace

void ErsetzePlatzhalter(char* text) {
  // The length is measured anew on each turn because a replacement can shorten or lengthen the
  // text.
  for (size_t i = 0; i < strnlen(text, Questtextgroesse); ++i) {
    if (text[i] != '<') continue;
    const size_t laenge = std::strcspn(text + i + 1, ">");
    // At most 79 characters are kept. A longer content is cut, so the search string built from it
    // no longer matches the placeholder here.
    const std::string geschrieben(text + i + 1, laenge < 79 ? laenge : 79);
    const Wert wert = Ausdehnung(Gross(geschrieben));
    if (!wert) continue;
    // Searches for the spelling as written, not the upper-cased one: "<Geld>" and "<GELD>" have
    // the same value but are replaced separately.
    ErsetzeAlle(text, ("<" + geschrieben + ">").c_str(), wert->c_str());
  }
}
