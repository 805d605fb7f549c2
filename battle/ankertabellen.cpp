#include "battle/ankertabellen.h"

#include <cctype>
#include <cstdio>

#include "basis/zahltext.h"

#include "host/host.h"

const int32_t Winkeltabelle[60] = {
    91,  85,  79,  73,  67,  61,  55,  49,  43,  37,  31,  25,  19,  13,  7,   1,   355, 349, 343, 337,
    331, 325, 319, 313, 307, 301, 295, 289, 283, 277, 271, 265, 259, 253, 247, 241, 235, 229, 223, 217,
    211, 205, 199, 193, 187, 181, 175, 169, 163, 157, 151, 145, 139, 133, 127, 121, 115, 109, 103, 97};

namespace {

constexpr int Gradzeilen = 360;
constexpr int Gruppengroesse = 15;
constexpr int kAnkerGrenze = 32767;

// A table file read as the battle's readers read it: a header line of which
// at most 79 characters are taken, and data lines of three words and a
// number and three times a word and a number, converted into the entry in
// place. Lines are not checked: a malformed line or an early end leaves the
// entry with whatever the conversion produced, and the reading goes on
// where the conversion stopped.
class Tabellendatei {
 public:
  explicit Tabellendatei(const char* name) : f_(host::dos_fopen(name, "r")) {}
  ~Tabellendatei() {
    if (f_ != nullptr) std::fclose(f_);
  }
  Tabellendatei(const Tabellendatei&) = delete;
  Tabellendatei& operator=(const Tabellendatei&) = delete;

  bool Offen() const { return f_ != nullptr; }

  void Kopf() {
    char zeile[80];
    [[maybe_unused]] const char* gelesen = std::fgets(zeile, sizeof zeile, f_);
  }

  // Departs: a word is read as at most 79 characters and a number held to +-32767, as a longer word would overrun its buffer and a larger number overflow the placing of the parts.
  void Daten(Ankereintrag& e) {
    if (Wort() && Wort() && Wort() && Zahl(e.X) && Wort() && Zahl(e.Y) && Wort() && Zahl(e.Wert3) && Wort() &&
        Zahl(e.Wert4)) {
      Leerraum();
    }
  }

 private:
  bool Wort() {
    char wort[80];
    return std::fscanf(f_, "%79s", wort) == 1;
  }
  // A number as "%d" reads it; nothing is taken when none stands there.
  bool Zahl(int32_t& zahl) {
    char ziffern[80];
    if (std::fscanf(f_, " %79[-+0123456789]", ziffern) != 1) return false;
    zahl = static_cast<int32_t>(ZahlImBereich(ziffern, -kAnkerGrenze, kAnkerGrenze));
    return true;
  }
  // The format's closing "\n": blanks and line ends up to the next line.
  void Leerraum() {
    int c = 0;
    while ((c = std::fgetc(f_)) != EOF && std::isspace(c)) {
    }
    if (c != EOF) std::ungetc(c, f_);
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

}  // namespace

void LiesWinkeltabelle(const char* datei, Ankereintrag (&tabelle)[60]) {
  Tabellendatei f(datei);
  if (!f.Offen()) return;
  f.Kopf();
  for (int d = 1; d <= Gradzeilen; ++d) {
    Ankereintrag verworfen{};
    const int k = EintragFuerGrad(d);
    f.Daten(k >= 0 ? tabelle[k] : verworfen);
  }
}

void LiesAnkertabelle(const char* datei, Ankereintrag (&tabelle)[120]) {
  Tabellendatei f(datei);
  if (!f.Offen()) return;
  for (int i = 0; i < 120; ++i) {
    if (i % Gruppengroesse == 0) f.Kopf();
    f.Daten(tabelle[i]);
  }
}

void LiesAnkerzeilen(int anzahl, const char* datei, Ankereintrag* tabelle) {
  Tabellendatei f(datei);
  if (!f.Offen()) return;
  f.Kopf();
  for (int i = 0; i < anzahl; ++i) f.Daten(tabelle[i]);
}

int32_t Dateigroesse(const char* datei) {
  FILE* f = host::dos_fopen(datei, "rb");
  if (f == nullptr) return -1;
  std::fseek(f, 0, SEEK_END);
  const long laenge = std::ftell(f);
  std::fclose(f);
  return laenge < 0 || laenge > INT32_MAX ? -1 : static_cast<int32_t>(laenge);
}
