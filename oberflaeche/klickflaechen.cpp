/*
 * Decides whether a place named by a word is under the mouse, whether it can be offered on the
 * current picture, and which tool-tip belongs to it. Three sources are asked in a fixed order,
 * town hot spots, the constant room table, then the script areas read from maus.kor, and the first
 * hit ends the search. LadeKlickflaechen has to run before the lookups, because an unread table
 * holds quest number 0 instead of the invalid -1. Script areas take part only while
 * QuestZustand.Fortsetzen is 1. PruefeKlickflaeche also draws and removes their tool-tips, and
 * SkriptklickflaecheGezeigt remembers which are on screen.
 */
#include "oberflaeche/klickflaechen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "basis/zahltext.h"
#include "welt/namen.h"
#include "oberflaeche/szenenwechsel.h"
#include <vector>
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "welt/stadtflaechen.h"

namespace {

// Both the buffer size in LadeKlickflaechen and the cut LiesKlickflaechen makes in whatever it is
// handed.
constexpr size_t Lesegrenze = 8000;

// maus.kor as the game reads it: each field runs to its ';' (across the
// lines when one is short), the last to the line's CR.
class Leser {
 public:
  // Keeps a view, not a copy: the bytes must outlive the reader and the fields it hands out.
  explicit Leser(std::string_view text) : text_(text) {}

  bool Ende() const { return pos_ >= text_.size(); }
  // Requires Ende() to be false; the index is not checked.
  char Zeichen() const { return text_[pos_]; }
  // Past the next line feed.
  void UeberspringeZeile() { pos_ = std::min(text_.find('\n', pos_), text_.size() - 1) + 1; }
  // The text up to the next `bis` (or the end), the `bis` passed.
  std::string_view Feld(char bis = ';') {
    // A missing `bis` gives npos, which the clamp turns into the end of the text. From "12;AB" the
    // first call takes "12" and leaves pos_ at 3, on the A; at the end of the text further calls
    // give empty fields.
    const size_t ende = std::min(text_.find(bis, pos_), text_.size());
    const std::string_view feld = text_.substr(pos_, ende - pos_);
    pos_ = std::min(ende + 1, text_.size());
    return feld;
  }
  // The text between the next two double quotes; the rest of the field is
  // passed.
  std::string_view Zitat() {
    const size_t auf = text_.find('"', pos_);
    // With no quote ahead, the plain field serves as the text.
    if (auf == std::string_view::npos) return Feld();
    const size_t zu = std::min(text_.find('"', auf + 1), text_.size());
    const std::string_view zitat = text_.substr(auf + 1, zu - auf - 1);
    pos_ = std::min(zu + 1, text_.size());
    // Passes the ';' behind the closing quote so that the next Feld starts at the X coordinate. A
    // ';' inside the quotes has already been taken as part of the text.
    Feld();
    return zitat;
  }
  // The last field, up to the CR; the line's CR LF passed.
  std::string_view Letztes() {
    const std::string_view feld = Feld('\r');
    // Feld stops behind the CR; without this step the next entry would begin with the LF, and a
    // comment's '/' would not be recognised.
    if (!Ende() && Zeichen() == '\n') ++pos_;
    return feld;
  }

 private:
  std::string_view text_;
  // Stays at or below text_.size() because every method clamps it; substr would throw beyond that.
  size_t pos_ = 0;
};

// A field without its blanks, cut to the field's width.
void OhneLeerzeichen(std::string_view feld, char* ziel, size_t kapazitaet) {
  size_t n = 0;
  for (char c : feld) {
    // Drops inner blanks too, so "A B" becomes "AB". The + 1 reserves the terminator: a 13-byte
    // field takes 12 characters.
    if (c != ' ' && n + 1 < kapazitaet) ziel[n++] = c;
  }
  ziel[n] = '\0';
}

// A decimal number as atol reads it from the field's first 20 characters
// (leading blanks and a sign); coordinates are held where their scaling to
// the screen fits 32 bits.
int32_t Zahl(std::string_view feld, int32_t grenze = INT32_MAX) {
  char puffer[21];
  KopiereFeld(puffer, sizeof puffer, feld.data(), feld.size());
  return static_cast<int32_t>(ZahlImBereich(puffer, -int64_t{grenze}, grenze));
}
// A third of the range suffices because the largest factor is 2.4: 715827882 becomes 1717986916,
// still below INT32_MAX.
constexpr int32_t Koordinatengrenze = INT32_MAX / 3;

// The town a word names; another word leaves the town as it was.
int32_t Stadtnummer(const char* wort, int32_t bisher) {
  if (std::strcmp(wort, "OFFENESEE") == 0) return UeberallStadt;
  const int t = StadtZuSchluessel(wort);
  return t >= 0 ? t : bisher;
}

// Runs on scaled values: a file X of 5000 becomes 10000 and passes, 5001 fails. Town, picture and
// texts are not checked.
bool Gueltig(const SkriptklickflaecheSatz& e) {
  const Klickflaeche& r = e.Rechteck;
  return r.Breite > 0 && r.Hoehe > 0 && r.X >= 0 && r.X <= 10000 && r.Y >= 0 && r.Y <= 10000 &&
         e.Nummer >= 0 && e.Nummer <= 1000;
}

// Each call moves the reader on, so the order of the statements is the order of the columns:
// number, town, picture, name, quoted text, X, Y, width, height. Numbers 10;50;20;30 at the end
// give X 20, Y 120, width 40 and height 72.
void LiesEintrag(Leser& z, SkriptklickflaecheSatz& e) {
  e.Nummer = Zahl(z.Feld());
  char stadt[21];
  OhneLeerzeichen(z.Feld(), stadt, sizeof stadt);
  // Stadtnummer compares by exact upper-case spelling.
  Grossschreiben(stadt);
  OhneLeerzeichen(z.Feld(), e.Bild, sizeof e.Bild);
  OhneLeerzeichen(z.Feld(), e.Name, sizeof e.Name);
  Grossschreiben(e.Name);
  // The tip keeps its blanks, unlike the fields before it.
  const std::string_view zitat = z.Zitat();
  KopiereFeld(e.Text, sizeof e.Text, zitat.data(), zitat.size());
  // The file counts in a 320 x 200 grid.
  e.Rechteck.X = Zahl(z.Feld(), Koordinatengrenze) * 2;
  // Multiplied in 64 bits, since a coordinate at the limit times 24 overflows 32 bits before the
  // division brings it back.
  e.Rechteck.Y = static_cast<int32_t>(int64_t{Zahl(z.Feld(), Koordinatengrenze)} * 24 / 10);
  e.Rechteck.Breite = Zahl(z.Feld(), Koordinatengrenze) * 2;
  e.Rechteck.Hoehe = static_cast<int32_t>(int64_t{Zahl(z.Letztes(), Koordinatengrenze)} * 24 / 10);
  // LiesKlickflaechen zeroed the entry, so an unknown town word leaves town 0.
  e.Stadt = Stadtnummer(stadt, e.Stadt);
}

}  // namespace

void LiesKlickflaechen(const char* daten, size_t laenge) {
  std::memset(Skriptklickflaeche, 0, sizeof Skriptklickflaeche);
  std::memset(SkriptklickflaecheGezeigt, 0, sizeof SkriptklickflaecheGezeigt);
  // Zero is a valid quest number, so clearing alone would not mark the entries as empty.
  for (SkriptklickflaecheSatz& e : Skriptklickflaeche) e.Nummer = -1;
  Leser leser(std::string_view(daten, std::min(laenge, Lesegrenze)));
  int anzahl = 0;
  while (!leser.Ende() && anzahl < AnzahlSkriptklickflaechen) {
    // One comment line may stand before an entry.
    if (leser.Zeichen() == '/') {
      leser.UeberspringeZeile();
      // The comment was the last line; going on would use up a slot for an entry with no text.
      if (leser.Ende()) break;
    }
    // The slot is taken before the check, so invalid entries count towards the table's limit as
    // well.
    SkriptklickflaecheSatz& e = Skriptklickflaeche[anzahl++];
    LiesEintrag(leser, e);
    if (!Gueltig(e)) e.Nummer = -1;
  }
}

namespace {

// The fixed areas of the rooms, each tied to its room's picture.
enum class Bedingung { Keine, Kapitaene, Gaeste, London };

// Tipp is a function so that the text is fetched from the text table at the moment it is asked
// for, not when this table is set up.
struct Raumflaeche {
  const char* Bild;
  const char* Name;
  Klickflaeche Rechteck;
  const char* (*Tipp)();   // the tool-tip text, or null for none
  Bedingung Wenn = Bedingung::Keine;
  int Taverne = 0;          // the tavern table of the condition
  bool UeberallText = false;  // the text lookup finds it on any picture
};

const auto& L() { return Texttabelle.Lauf; }

// Names repeat from picture to picture, so a row is found by name and picture together. Rectangles
// are X, Y, width, height and the active byte, which MausUeber ignores. Rows without a tip answer
// PruefeKlickflaeche only; the two text lookups pass over them.
const Raumflaeche Raeume[] = {
    {"KAJUETE.PIZ", "KARTE", {394, 384, 196, 43, 1}, [] { return L().Karte; }, Bedingung::Keine, 0, true},
    {"KAJUETE.PIZ", "KAJUETENTUER", {546, 79, 74, 273, 1}, [] { return L().Tuer; }, Bedingung::Keine, 0, true},
    {"KAJUETE.PIZ", "KAJUETENKISTE", {426, 244, 88, 86, 1}, [] { return L().Kiste; }, Bedingung::Keine, 0, true},
    {"HAENDLE0.PIZ", "HAENDLER", {425, 170, 105, 310, 1}, [] { return L().Haendler; }},
    {"HAENDLE0.PIZ", "HAENDLERTUER", {205, 190, 75, 145, 1}, [] { return L().Nach; }},
    {"HAENDLE0.PIZ", "HAENDLERKORB", {0, 295, 100, 105, 1}, [] { return L().Sonderwaren; }},
    {"HAENDLE0.PIZ", "HAENDLERKISTE", {426, 244, 88, 86, 1}, [] { return L().Kiste; }},
    {"HAENDLE1.PIZ", "HAENDLER", {330, 235, 75, 235, 1}, [] { return L().Haendler; }},
    {"HAENDLE1.PIZ", "HAENDLERTUER", {445, 190, 65, 145, 1}, [] { return L().Nach; }},
    {"HAENDLE1.PIZ", "HAENDLERKORB", {0, 345, 110, 130, 1}, [] { return L().Sonderwaren; }},
    {"HAENDLE1.PIZ", "HAENDLERKISTE", {142, 232, 66, 91, 1}, [] { return L().Kiste; }},
    {"ALGIHNDL.PIZ", "HAENDLER", {280, 170, 100, 80, 1}, [] { return L().Haendler; }},
    {"ALGIHNDL.PIZ", "HAENDLERTUER", {540, 170, 90, 160, 1}, [] { return L().Nach; }},
    {"ALGIHNDL.PIZ", "HAENDLERKORB", {20, 400, 330, 80, 1}, [] { return L().Sonderwaren; }},
    {"ALGIHNDL.PIZ", "HAENDLERKISTE", {142, 232, 66, 91, 1}, [] { return L().Kiste; }},
    {"LAGER.PIZ", "ZUNFTMEISTER", {360, 200, 110, 200, 1}, [] { return L().Lager_KL[1]; }, Bedingung::Keine, 0, true},
    {"TAVERNE.PIZ", "WIRT", {990, 235, 100, 110, 1}, [] { return L().Taverne_KL[2]; }},
    {"TAVERNE.PIZ", "TAVERNENTUER", {725, 220, 80, 115, 1}, [] { return L().Taverne_KL[4]; }},
    {"TAVERNE.PIZ", "TAVERNENTUERHINTEN", {85, 150, 75, 120, 1}, [] { return L().Taverne_KL[5]; }},
    {"TAVERNE.PIZ", "GRUPPEAMTISCH", {142, 290, 60, 50, 1}, nullptr},
    {"TAVERNE.PIZ", "GAESTE1", {420, 220, 120, 160, 1}, [] { return L().Taverne_KL[6]; }},
    {"TAVERNE.PIZ", "KAPITAINE", {640, 80, 60, 130, 1}, nullptr, Bedingung::Kapitaene, 0},
    {"TAVERNE.PIZ", "PKAPITAINE", {420, 220, 120, 160, 1}, nullptr, Bedingung::Gaeste, 0},
    {"ALGITVRN.PIZ", "WIRT", {945, 170, 105, 220, 1}, [] { return L().Taverne_KL[2]; }},
    {"ALGITVRN.PIZ", "TAVERNENTUER", {740, 105, 85, 150, 1}, [] { return L().Taverne_KL[4]; }},
    {"ALGITVRN.PIZ", "TAVERNENTUERHINTEN", {270, 0, 90, 120, 1}, [] { return L().Taverne_KL[5]; }},
    {"ALGITVRN.PIZ", "GRUPPEAMTISCH", {450, 250, 90, 60, 1}, nullptr},
    {"ALGITVRN.PIZ", "GAESTE1", {40, 80, 100, 220, 1}, [] { return L().Taverne_KL[6]; }},
    {"ALGITVRN.PIZ", "KAPITAINE", {690, 270, 110, 160, 1}, nullptr, Bedingung::Kapitaene, 1},
    {"ALGITVRN.PIZ", "PKAPITAINE", {40, 80, 100, 220, 1}, nullptr, Bedingung::Gaeste, 1},
    {"TAVERNE2.PIZ", "WIRT", {525, 175, 70, 160, 1}, [] { return L().Taverne_KL[2]; }},
    {"TAVERNE2.PIZ", "TAVERNENTUER", {460, 150, 60, 140, 1}, [] { return L().Taverne_KL[4]; }},
    {"TAVERNE2.PIZ", "TAVERNENTUERHINTEN", {0, 155, 60, 130, 1}, [] { return L().Taverne_KL[5]; }},
    {"TAVERNE2.PIZ", "GRUPPEAMTISCH", {390, 180, 70, 90, 1}, nullptr},
    {"TAVERNE2.PIZ", "GAESTE1", {320, 180, 60, 100, 1}, [] { return L().Taverne_KL[6]; }},
    {"TAVERNE2.PIZ", "KAPITAINE", {10, 300, 110, 140, 1}, nullptr, Bedingung::Kapitaene, 2},
    {"TAVERNE2.PIZ", "PKAPITAINE", {320, 180, 60, 100, 1}, nullptr, Bedingung::Gaeste, 2},
    {"GESANDTS.PIZ", "GESANDTSCHAFT1", {540, 300, 20, 110, 1}, [] { return L().Gesandtschaft_KL[0]; },
     Bedingung::Keine, 0, true},
    {"GESANDT1.PIZ", "GESANDTSCHAFT1", {540, 300, 20, 110, 1}, nullptr},
    {"RATHAUS.PIZ", "RATHAUS1", {338, 271, 42, 112, 1}, [] { return L().Rathaus_KL[6]; }, Bedingung::Keine, 0, true},
    {"ALGIRATH.PIZ", "RATHAUS1", {338, 271, 42, 112, 1}, [] { return L().Rathaus_KL[6]; }, Bedingung::Keine, 0, true},
    {"VORRAUM.PIZ", "VORRAUM1", {20, 220, 140, 190, 1}, [] { return L().Vorraum_KL[0]; }, Bedingung::London, 0, true},
    {"WERFT.PIZ", "HAFENMEISTER", {522, 64, 114, 398, 1}, [] { return L().Hafenmeister; }},
    {"ALGIWRFT.PIZ", "HAFENMEISTER", {522, 64, 114, 398, 1}, [] { return L().Hafenmeister; }},
    {"KNASTGAN.PIZ", "WACHE", {356, 156, 116, 271, 1}, [] { return L().Kerker[1]; }},
    {"ALGIKERK.PIZ", "WACHE", {450, 120, 150, 300, 1}, [] { return L().Kerker[1]; }},
    {"KIRCHEA.PIZ", "PFARRER", {360, 235, 80, 168, 1}, nullptr},
    {"KIRCHEK.PIZ", "PFARRER", {250, 247, 58, 117, 1}, nullptr},
    {"KIRCHE.PIZ", "PFARRER", {194, 252, 60, 60, 1}, nullptr},
};

bool Gezeigt(const char* bild) { return GleicherName(AktuellerBildschirm.Bildname, bild); }

// For the tavern conditions r.Taverne picks the row of TavernenKlickflaechen: KAPITAINE on
// TAVERNE2.PIZ asks [2][7], PKAPITAINE asks [2][6].
bool Erfuellt(const Raumflaeche& r) {
  switch (r.Wenn) {
    case Bedingung::Kapitaene:
      return TavernenKlickflaechen[r.Taverne][7].Aktiv == 1;
    case Bedingung::Gaeste:
      return TavernenKlickflaechen[r.Taverne][6].Aktiv == 1;
    case Bedingung::London:
      return AktuelleStadt == London;
    default:
      return true;
  }
}

bool Stadtbild() {
  const int stadt = AktuelleStadt;
  // The range test has to come first, as the town indexes the picture table.
  return stadt >= 0 && stadt < AnzahlStaedte && Gezeigt(Ortstabelle.Bild[stadt]);
}

// The result also indexes Stadtklickflaechen, StadtklickOrtscode and the tip list in
// HoleKlickflaechenText, so their orders must agree.
int StadtklickNummer(const char* name) {
  for (int k = 0; k < StadtKlickflaechenJeStadt; ++k) {
    if (GleicherName(name, Stadtklickname[k])) return k;
  }
  return -1;
}

// A maus.kor area of the waiting script on the picture shown.
bool SkriptflaecheHier(const SkriptklickflaecheSatz& e, const char* name) {
  // The first test keeps invalid entries out even if the current quest number is -1 too.
  return e.Nummer >= 0 && e.Nummer == QuestZustand.Questnummer &&
         (e.Stadt == AktuelleStadt || e.Stadt == UeberallStadt) && Gezeigt(e.Bild) &&
         GleicherName(e.Name, name);
}

// A tip is pulled back to end 10 pixels before x 1920, whatever the picture.
int SkriptTipX(const SkriptklickflaecheSatz& e) {
  // At X 1800 a text 200 wide would end at 2000, so it starts at 1710. Drawing and removing both
  // use this value and therefore hit the same spot.
  const int breite = TextBreite(e.Text);
  return e.Rechteck.X + breite > 1920 ? 1910 - breite : e.Rechteck.X;
}

void SkriptTipp(int i, bool zeigen) {
  const SkriptklickflaecheSatz& e = Skriptklickflaeche[i];
  const int x = SkriptTipX(e);
  const int y = e.Rechteck.Y - FontHoehe() - 1;
  // MausAn below must be reached on every path, so no early return belongs between the two.
  MausAus();
  if (SzenenSchmuGeladen == 1) {
    SetzeTextfeld(y, x, 300, e.Text, zeigen ? 0 : -1, 0);
  } else if (zeigen) {
    // Colour 0 goes first, one pixel up and left, as a shadow; the second call passes 0 last so
    // that it does not restore the background over it.
    SetzeFarbe(0);
    SchreibeZeile(y - 1, x - 1, 300, e.Text, 0, 1);
    SetzeFarbe(5);
    SchreibeZeile(y, x, 300, e.Text, 0, 0);
  } else {
    // Blanks with the background restored wipe both the shadow's and the text's position.
    SchreibeZeile(y - 1, x - 1, 300, " ", 0, 1);
    SchreibeZeile(y, x, 300, " ", 0, 1);
  }
  MausAn();
  SkriptklickflaecheGezeigt[i] = zeigen ? 1 : 0;
}

// The first matching area under the mouse ends the search. A tip goes away only in a later call
// with the same name, while the entry still fits quest, town and picture.
int SkriptflaecheGetroffen(const char* name) {
  SetzeFarbe(5);
  for (int i = 0; i < AnzahlSkriptklickflaechen; ++i) {
    const SkriptklickflaecheSatz& e = Skriptklickflaeche[i];
    if (!SkriptflaecheHier(e, name)) continue;
    if (MausUeber(e.Rechteck)) {
      // The flag limits drawing to the moment the mouse enters, not every poll.
      if (SkriptklickflaecheGezeigt[i] == 0) SkriptTipp(i, true);
      return 1;
    }
    if (SkriptklickflaecheGezeigt[i] == 1) SkriptTipp(i, false);
  }
  return 0;
}

// The place is the left edge at half height: KARTE with Y 384 and height 43 gives y 405. `ziel`
// must hold 45 bytes.
void Fuelle(const Klickflaeche& f, const char* text, char* ziel, int* x, int* y) {
  KopiereFeld(ziel, 45, text);
  *x = f.X;
  *y = f.Y + f.Hoehe / 2;
}

}  // namespace

void LadeKlickflaechen() {
  char pfad[256];
  std::snprintf(pfad, sizeof pfad, "%smaus.kor", Einstellungen.Questpfad);
  std::vector<char> daten(Lesegrenze);
  const int gelesen = LadeDateiTeil(pfad, daten.data(), static_cast<int>(daten.size()), 0, 0);
  // A failed read passes length 0, which still clears the table and marks every entry invalid.
  LiesKlickflaechen(daten.data(), gelesen > 0 ? static_cast<size_t>(gelesen) : 0);
}

int PruefeKlickflaeche(const char* name) {
  // The button bit alone is enough for this word, wherever the mouse is; without it the word goes
  // through the sources below.
  if (GleicherName(name, "TUERNACHDRAUSSEN") && (MausAbfrage() & 2) != 0) return 1;
  const int k = StadtklickNummer(name);
  if (k >= 0 && Stadtbild()) {
    if (MausUeber(Stadtklickflaechen[AktuelleStadt][k])) return 1;
    // A hot spot also counts without the mouse when the quest's place code equals its own. Code 0
    // means none, so an unset Ortscode matches nothing.
    if (StadtklickOrtscode[k] != 0 && StadtklickOrtscode[k] == QuestZustand.Ortscode) return 1;
  }
  for (const Raumflaeche& r : Raeume) {
    if (GleicherName(name, r.Name) && Gezeigt(r.Bild) && Erfuellt(r) && MausUeber(r.Rechteck)) return 1;
  }
  // Reached only when town and rooms gave no hit, so an earlier return leaves the script tips as
  // they are.
  if (QuestZustand.Fortsetzen == 1) return SkriptflaecheGetroffen(name);
  return 0;
}

// Repeats the conditions of HoleKlickflaechenText minus the mouse test; change both together, or a
// script offers areas whose text is never found.
int KlickflaecheVorhanden(const char* name) {
  const int k = StadtklickNummer(name);
  // Unlike PruefeKlickflaeche, this does not ask whether the town view is shown.
  if (k >= 0 && k != KlickSonderklickflaeche && AktuelleStadt >= 0 && AktuelleStadt < AnzahlStaedte) return 1;
  for (const Raumflaeche& r : Raeume) {
    if (r.Tipp != nullptr && GleicherName(name, r.Name) && (r.UeberallText || Gezeigt(r.Bild)) && Erfuellt(r)) return 1;
  }
  if (QuestZustand.Fortsetzen != 1) return 0;
  for (const SkriptklickflaecheSatz& e : Skriptklickflaeche) {
    if (SkriptflaecheHier(e, name)) return 1;
  }
  return 0;
}

int HoleKlickflaechenText(const char* name, char* text, int* x, int* y) {
  const int k = StadtklickNummer(name);
  const int stadt = AktuelleStadt;
  if (k >= 0 && k != KlickSonderklickflaeche && stadt >= 0 && stadt < AnzahlStaedte &&
      MausUeber(Stadtklickflaechen[stadt][k])) {
    // Indexed by k without a check: the order must follow Stadtklickname, and the special area
    // excluded above has no text here.
    const char* tipps[] = {M_Kajuete, M_Werft,   M_Kerker,  M_Lager,         M_Haendler,
                           M_Thronsaal, M_Taverne, M_Rathaus, M_Gesandtschaft, M_Kirche};
    Fuelle(Stadtklickflaechen[stadt][k], tipps[k], text, x, y);
    return 1;
  }
  for (const Raumflaeche& r : Raeume) {
    if (r.Tipp == nullptr || !GleicherName(name, r.Name)) continue;
    if ((r.UeberallText || Gezeigt(r.Bild)) && Erfuellt(r) && MausUeber(r.Rechteck)) {
      Fuelle(r.Rechteck, r.Tipp(), text, x, y);
      return 1;
    }
  }
  if (QuestZustand.Fortsetzen != 1) return 0;
  for (const SkriptklickflaecheSatz& e : Skriptklickflaeche) {
    // Fuelle puts the area's left edge into x, which is then replaced by the pulled-back tip
    // position.
    if (SkriptflaecheHier(e, name) && MausUeber(e.Rechteck)) {
      Fuelle(e.Rechteck, e.Text, text, x, y);
      *x = SkriptTipX(e);
      return 1;
    }
  }
  return 0;
}

bool MausUeber(const Klickflaeche& f) { return MausImRechteck(f.X, f.Y, f.Breite, f.Hoehe) == 1; }
