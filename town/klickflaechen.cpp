#include "town/klickflaechen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "town/namen.h"
#include "town/szenenwechsel.h"

namespace {

constexpr size_t Lesegrenze = 8000;

// One line of maus.kor, read field by field.
class Zeile {
 public:
  explicit Zeile(std::string_view text) : text_(text) {}

  // The text up to the next ';' (or the end), the ';' passed.
  std::string_view Feld() {
    const size_t ende = std::min(text_.find(';', pos_), text_.size());
    const std::string_view feld = text_.substr(pos_, ende - pos_);
    pos_ = std::min(ende + 1, text_.size());
    return feld;
  }
  // The text between the next two double quotes; the rest of the field is
  // passed.
  std::string_view Zitat() {
    const size_t auf = text_.find('"', pos_);
    if (auf == std::string_view::npos) return Feld();
    const size_t zu = std::min(text_.find('"', auf + 1), text_.size());
    const std::string_view zitat = text_.substr(auf + 1, zu - auf - 1);
    pos_ = std::min(zu + 1, text_.size());
    Feld();
    return zitat;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A field without its blanks, cut to the field's width.
void OhneLeerzeichen(std::string_view feld, char* ziel, size_t kapazitaet) {
  size_t n = 0;
  for (char c : feld) {
    if (c != ' ' && n + 1 < kapazitaet) ziel[n++] = c;
  }
  ziel[n] = '\0';
}

// A decimal number: leading blanks and a sign, digits up to the first
// other character; far too large values are held at the int32 range.
int32_t Zahl(std::string_view feld) {
  char puffer[21];
  KopiereFeld(puffer, sizeof puffer, feld.data(), feld.size());
  const long long wert = std::strtoll(puffer, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(wert, INT32_MIN, INT32_MAX));
}

int32_t Stadtnummer(const char* wort) {
  if (std::strcmp(wort, "OFFENESEE") == 0) return UeberallStadt;
  return StadtZuSchluessel(wort);
}

bool Gueltig(const SkriptklickflaecheSatz& e) {
  const Klickflaeche& r = e.Rechteck;
  return r.Breite > 0 && r.Hoehe > 0 && r.X >= 0 && r.X <= 10000 && r.Y >= 0 && r.Y <= 10000 &&
         e.Nummer >= 0 && e.Nummer <= 1000;
}

// Reads one entry; false when its town is unknown.
bool LiesEintrag(std::string_view text, SkriptklickflaecheSatz& e) {
  Zeile z(text);
  e.Nummer = Zahl(z.Feld());
  char stadt[21];
  OhneLeerzeichen(z.Feld(), stadt, sizeof stadt);
  Grossschreiben(stadt);
  OhneLeerzeichen(z.Feld(), e.Bild, sizeof e.Bild);
  OhneLeerzeichen(z.Feld(), e.Name, sizeof e.Name);
  Grossschreiben(e.Name);
  const std::string_view zitat = z.Zitat();
  KopiereFeld(e.Text, sizeof e.Text, zitat.data(), zitat.size());
  // The file counts in a 320 x 200 grid.
  e.Rechteck.X = Zahl(z.Feld()) * 2;
  e.Rechteck.Y = static_cast<int32_t>(int64_t{Zahl(z.Feld())} * 24 / 10);
  e.Rechteck.Breite = Zahl(z.Feld()) * 2;
  e.Rechteck.Hoehe = static_cast<int32_t>(int64_t{Zahl(z.Feld())} * 24 / 10);
  e.Stadt = Stadtnummer(stadt);
  if (e.Stadt < 0) {
    std::printf("maus.kor: Klickflaeche %s mit unbekannter Stadt %s verworfen\n", e.Name, stadt);
    return false;
  }
  return true;
}

}  // namespace

void LiesKlickflaechen(const char* daten, size_t laenge) {
  std::memset(Skriptklickflaeche, 0, sizeof Skriptklickflaeche);
  std::memset(SkriptklickflaecheGezeigt, 0, sizeof SkriptklickflaecheGezeigt);
  for (SkriptklickflaecheSatz& e : Skriptklickflaeche) e.Nummer = -1;
  std::string_view rest(daten, std::min(laenge, Lesegrenze));
  int anzahl = 0;
  while (!rest.empty() && anzahl < AnzahlSkriptklickflaechen) {
    const size_t lf = rest.find('\n');
    std::string_view zeile = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    // Comment lines and empty lines stand between the entries.
    if (zeile.empty() || zeile.front() == '/') continue;
    SkriptklickflaecheSatz& e = Skriptklickflaeche[anzahl++];
    if (!LiesEintrag(zeile, e) || !Gueltig(e)) e.Nummer = -1;
  }
}
