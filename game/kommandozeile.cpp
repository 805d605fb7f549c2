#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "engine/platform/zeichen.h"
#include "game/programm.h"

namespace {

// The characters the start blanks out, up to and including the first
// underscore, are at most this many; the number is read behind them.
constexpr size_t Ueberschrieben = 51;

// The signed decimal number read from the argument once its characters up
// to the first underscore are blanks; -1 when there are no digits or the
// number does not fit.
int32_t ZahlHinterUnterstrich(const char* text) {
  const char* unterstrich = std::strchr(text, '_');
  if (unterstrich == nullptr) return -1;
  const char* p = text + std::min(static_cast<size_t>(unterstrich - text) + 1, Ueberschrieben);
  while (IstLeer(*p)) ++p;
  const bool negativ = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // Departs: no digits where the number is read, or a number beyond 32 bits, leave the flags at -1 as with no word, as the rule leaves the first open and reading the second would overflow.
  int64_t betrag = 0;
  const bool ziffer = *p >= '0' && *p <= '9';
  if (!ziffer || std::from_chars(p, p + std::strlen(p), betrag).ec != std::errc()) return -1;
  const int64_t wert = negativ ? -betrag : betrag;
  if (wert < INT32_MIN || wert > INT32_MAX) return -1;
  return static_cast<int32_t>(wert);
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
