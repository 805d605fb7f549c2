/*
 * Converts between town keys and town numbers and looks up a picture entry by key in a text
 * buffer. Each record in that buffer starts with '>' and reads as name, '=', file, a separator and
 * a mode character.
 */
#include "town/szenenwechsel.h"

#include <cstring>

#include "town/namen.h"

namespace {

constexpr size_t Namenslaenge = 24;

bool Namensende(char c) { return c == ' ' || c == ';' || c == '='; }
bool Dateiende(char c) { return c == ' ' || c == ';' || c == ','; }

// Reads a word from i up to the end test, keeping at most 24 characters.
template <typename Ende>
size_t LiesWort(const char* d, size_t n, size_t i, char* ziel, Ende ende) {
  const size_t anfang = i;
  while (i < n && d[i] != '\0' && !ende(d[i])) ++i;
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
  // A number outside 0 to 11 leaves the caller's buffer as it was.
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
    i = LiesWort(d, n, i, name, Namensende);
    if (namenGross) Grossschreiben(name);
    while (i < n && d[i] != '=') ++i;
    if (i >= n) break;
    BildEintrag gelesen{};
    i = LiesWort(d, n, i + 1, gelesen.Datei, Dateiende);
    // The mode is the one character after the separator: "bild,x" gives 'x'. At the end of the
    // data it is '\0'.
    gelesen.Modus = i + 1 < n ? d[i + 1] : '\0';
    // The comparison is exact, so with namenGross the key must already be in capitals.
    if (std::strcmp(name, schluessel) == 0) {
      eintrag = gelesen;
      return true;
    }
    while (i < n && d[i] != ';') ++i;
    while (i < n && (d[i] == ';' || d[i] == '\r' || d[i] == '\n')) ++i;
  }
  return false;
}
