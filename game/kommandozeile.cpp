#include <charconv>
#include <cstring>

#include "engine/platform/zeichen.h"
#include "game/programm.h"

namespace {

// The signed decimal number behind the first underscore; -1 when there are
// no digits or the number does not fit.
int32_t ZahlHinterUnterstrich(const char* text) {
  const char* p = std::strchr(text, '_');
  if (p == nullptr) return -1;
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+') ++p;
  int32_t wert = -1;
  const char* ende = p + std::strlen(p);
  const auto [rest, fehler] = std::from_chars(p, ende, wert);
  // Departs: no digits behind the underscore, or a number beyond 32 bits, leave the flags at -1 as with no word, as the rule leaves the first open and reading the second would overflow.
  if (fehler != std::errc() || rest == p) return -1;
  return wert;
}

}  // namespace

Kommandozeile LiesKommandozeile(int argc, char** argv) {
  Kommandozeile k;
  const int n = argc - 1;
  for (int i = 1; i < argc; ++i) {
    for (char* c = argv[i]; *c != 0; ++c) *c = Gross(*c);
  }
  if (n < 1) return k;
  const char* letztes = argv[n];
  k.Cdon = n <= 3 && std::strcmp(letztes, "CDON") == 0;
  k.Koords = n == 1 && std::strcmp(letztes, "KOORDS") == 0;
  k.OhneEditor = std::strcmp(argv[1], "-E") == 0;
  if (n <= 2) {
    k.Englisch = std::strstr(letztes, "ENG") != nullptr;
    if (std::strstr(letztes, "PARAM_") != nullptr && std::strcmp(letztes, "-E") != 0) {
      k.Startflags = ZahlHinterUnterstrich(letztes);
    }
  }
  return k;
}

std::string Konsolenzeilen(const Kommandozeile& k) {
  std::string s = ".\n.\n.\nPARAM_" + std::to_string(k.Startflags) + "\n";
  if (k.Cdon) s += "CDON  \n";
  s += k.OhneEditor ? "EDITOR=OFF \n" : "EDITOR=ON  \n";
  return s;
}

int32_t Startflagwort(const Kommandozeile& k, int32_t breitbildschirm, int32_t flicker) {
  if (k.Startflags != -1) return k.Startflags;
  if (breitbildschirm == 1) return flicker != 0 ? 13 : 5;
  return 4;
}
