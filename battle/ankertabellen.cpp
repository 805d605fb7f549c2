#include "battle/ankertabellen.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"

const int32_t Winkeltabelle[60] = {
    91,  85,  79,  73,  67,  61,  55,  49,  43,  37,  31,  25,  19,  13,  7,   1,   355, 349, 343, 337,
    331, 325, 319, 313, 307, 301, 295, 289, 283, 277, 271, 265, 259, 253, 247, 241, 235, 229, 223, 217,
    211, 205, 199, 193, 187, 181, 175, 169, 163, 157, 151, 145, 139, 133, 127, 121, 115, 109, 103, 97};

namespace {

constexpr int Gradzeilen = 360;
constexpr int Gruppengroesse = 15;

class Tabellendatei {
 public:
  explicit Tabellendatei(const char* name) : f_(host::dos_fopen(name, "r")) {}
  ~Tabellendatei() {
    if (f_ != nullptr) std::fclose(f_);
  }
  Tabellendatei(const Tabellendatei&) = delete;
  Tabellendatei& operator=(const Tabellendatei&) = delete;

  bool Offen() const { return f_ != nullptr; }

  // The next line without its end; false at the end of the file.
  bool Zeile(std::string& zeile) {
    zeile.clear();
    int c = 0;
    while ((c = std::fgetc(f_)) != EOF && c != '\n') zeile.push_back(static_cast<char>(c));
    return c != EOF || !zeile.empty();
  }

  bool Kopf() {
    std::string zeile;
    return Zeile(zeile);
  }

  bool Daten(Ankereintrag& e) {
    std::string zeile;
    return Zeile(zeile) && ZerlegeDatenzeile(zeile, e);
  }

 private:
  static bool Zahl(const std::string& wort, int32_t& wert) {
    errno = 0;
    char* ende = nullptr;
    const long v = std::strtol(wort.c_str(), &ende, 10);
    if (ende == wort.c_str() || *ende != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    wert = static_cast<int32_t>(v);
    return true;
  }

  // Three words and a number, then three times a word and a number. The
  // words are counted, not kept: a long line of words costs no memory.
  static bool ZerlegeDatenzeile(const std::string& zeile, Ankereintrag& e) {
    int32_t* zahlen[10] = {nullptr, nullptr, nullptr, &e.X, nullptr, &e.Y, nullptr, &e.Wert3, nullptr, &e.Wert4};
    size_t woerter = 0;
    size_t i = 0;
    while (i < zeile.size()) {
      while (i < zeile.size() && std::isspace(static_cast<unsigned char>(zeile[i]))) ++i;
      const size_t anfang = i;
      while (i < zeile.size() && !std::isspace(static_cast<unsigned char>(zeile[i]))) ++i;
      if (i == anfang) continue;
      if (woerter == 10) return false;
      if (zahlen[woerter] != nullptr && !Zahl(zeile.substr(anfang, i - anfang), *zahlen[woerter])) return false;
      ++woerter;
    }
    return woerter == 10;
  }

  FILE* f_;
};

// The entry of a 60-entry table that degree line d fills, or -1.
int EintragFuerGrad(int d) {
  for (int k = 0; k < 60; ++k) {
    if (Winkeltabelle[k] == d) return k;
  }
  return -1;
}

// Departs: a reader takes a table only when every line of it reads well, as a malformed or cut file would leave shifted entries that place the sprites' parts wrongly.
template <size_t N>
void Uebernimm(const Ankereintrag (&neu)[N], Ankereintrag (&tabelle)[N]) {
  for (size_t i = 0; i < N; ++i) tabelle[i] = neu[i];
}

}  // namespace

void LiesWinkeltabelle(const char* datei, Ankereintrag (&tabelle)[60]) {
  Tabellendatei f(datei);
  if (!f.Offen() || !f.Kopf()) return;
  Ankereintrag neu[60];
  Uebernimm(tabelle, neu);
  for (int d = 1; d <= Gradzeilen; ++d) {
    Ankereintrag e{};
    if (!f.Daten(e)) return;
    const int k = EintragFuerGrad(d);
    if (k >= 0) neu[k] = e;
  }
  Uebernimm(neu, tabelle);
}

void LiesAnkertabelle(const char* datei, Ankereintrag (&tabelle)[120]) {
  Tabellendatei f(datei);
  if (!f.Offen()) return;
  Ankereintrag neu[120];
  for (int i = 0; i < 120; ++i) {
    if (i % Gruppengroesse == 0 && !f.Kopf()) return;
    if (!f.Daten(neu[i])) return;
  }
  Uebernimm(neu, tabelle);
}

void LiesAnkerzeilen(int anzahl, const char* datei, Ankereintrag* tabelle) {
  Tabellendatei f(datei);
  if (anzahl <= 0 || !f.Offen() || !f.Kopf()) return;
  std::vector<Ankereintrag> neu(static_cast<size_t>(anzahl));
  for (Ankereintrag& e : neu) {
    if (!f.Daten(e)) return;
  }
  for (int i = 0; i < anzahl; ++i) tabelle[i] = neu[static_cast<size_t>(i)];
}

int32_t Dateigroesse(const char* datei) {
  FILE* f = host::dos_fopen(datei, "rb");
  if (f == nullptr) return -1;
  std::fseek(f, 0, SEEK_END);
  const long laenge = std::ftell(f);
  std::fclose(f);
  return laenge < 0 || laenge > INT32_MAX ? -1 : static_cast<int32_t>(laenge);
}
