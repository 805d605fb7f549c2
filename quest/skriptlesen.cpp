// Bounded reading of the logic buffer.
#include "quest/skriptlesen.h"

#include <cctype>
#include <cstring>

// The 0 returned outside the buffer is what ends the scanning loops below at the last byte.
char SkriptZeichen(int32_t pos) { return pos >= 0 && pos < Logikende ? Texttabelle.Logikpuffer[pos] : 0; }

void SetzeSkriptZeichen(int32_t pos, char zeichen) {
  if (pos >= 0 && pos < Logikende) Texttabelle.Logikpuffer[pos] = zeichen;
}

// Searches across line ends, as a NUL does not stop it; a caller that wants a hit within its line
// must compare the result with `Zeilenende`.
int32_t NaechstesZeichen(int32_t pos, char zeichen) {
  if (pos < 0) pos = 0;
  if (pos >= Logikende) return Logikende;
  const char* anfang = Texttabelle.Logikpuffer;
  const void* gefunden = std::memchr(anfang + pos, zeichen, static_cast<size_t>(Logikende - pos));
  return gefunden != nullptr ? static_cast<int32_t>(static_cast<const char*>(gefunden) - anfang) : Logikende;
}

int32_t UeberspringeLeer(int32_t pos) {
  while (SkriptZeichen(pos) == ' ') ++pos;
  return pos;
}

int32_t BisLeer(int32_t pos) {
  while (SkriptZeichen(pos) != ' ' && SkriptZeichen(pos) != 0) ++pos;
  return pos;
}

int32_t Zeilenende(int32_t pos) {
  while (SkriptZeichen(pos) != 0) ++pos;
  return pos;
}

// The limit can stop inside a word: with 3 as `hoechstens`, "ABCDE" gives "ABC" and leaves `pos`
// on the D, where the next read would go on.
std::string LiesWort(int32_t& pos, size_t hoechstens, const char* ende) {
  std::string wort;
  for (char c = SkriptZeichen(pos); c != 0 && std::strchr(ende, c) == nullptr && wort.size() < hoechstens;
       c = SkriptZeichen(++pos)) {
    wort += c;
  }
  return wort;
}

