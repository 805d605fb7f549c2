#include "launcher/engine/cfgzeile.h"

#include <cstring>

#include "engine/platform/zeichen.h"

namespace {

constexpr int kZeile = 80;

// The first non-blank character of a line (its terminator when there is none).
const char* ErstesZeichen(const char* zeile) {
  while (*zeile && IstLeerzeichen(*zeile)) ++zeile;
  return zeile;
}

bool IstTrenner(const char* zeile) {
  const char* p = ErstesZeichen(zeile);
  return *p == 0 || *p == ';';
}

void OhneZeilenende(char* zeile) {
  size_t n = std::strlen(zeile);
  while (n > 0 && (zeile[n - 1] == '\n' || zeile[n - 1] == '\r')) zeile[--n] = 0;
}

}  // namespace

char* LiesCfgZeileAlt(char* puffer, int size, FILE* datei) {
  if (size < 2) return nullptr;
  while (std::fgets(puffer, size, datei)) {
    if (char* kommentar = std::strchr(puffer, ';')) *kommentar = 0;
    size_t n = std::strlen(puffer);
    while (n > 0 && IstLeerzeichen(puffer[n - 1])) puffer[--n] = 0;
    const char* anfang = ErstesZeichen(puffer);
    if (*anfang) {
      std::memmove(puffer, anfang, std::strlen(anfang) + 1);
      return puffer;
    }
  }
  return nullptr;
}

char* LiesCfgZeile80(char* puffer, int limit, FILE* datei) {
  int zeilenMax = limit / kZeile;
  int zeilen = 0;
  char zeile[kZeile];
  do {
    if (++zeilen > zeilenMax || !std::fgets(zeile, kZeile, datei)) return nullptr;
  } while (IstTrenner(zeile));
  OhneZeilenende(zeile);
  std::strcpy(puffer, zeile);
  size_t laenge = std::strlen(puffer);
  for (;;) {
    if (++zeilen > zeilenMax || !std::fgets(zeile, kZeile, datei)) return nullptr;
    if (IstTrenner(zeile)) return puffer;
    OhneZeilenende(zeile);
    std::strcpy(puffer + laenge, zeile);
    laenge += std::strlen(zeile);
  }
}
