/*
 * Reads the game's wording from two text files into fixed buffers in the world records, plain
 * tables and the saved run `Texttabelle.Lauf`. A table built once pairs each entry name or
 * numbered family with its buffer; `FuelleAus` walks it, forms the names and has `HoleTextEintrag`
 * search the file's text for them. The quest path in `Einstellungen` must be set before anything
 * is loaded. `WG` then finds a numbered row, and the last two functions search a text and replace
 * placeholders in it.
 */
#include "welt/texte.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "basis/zahltext.h"
#include "engine/platform/dateizugriff.h"
#include "welt/einstellungen.h"
#include "welt/rechnen.h"
#include "welt/welt.h"
#include "engine/platform/zeichen.h"

// The run is saved, so its layout is pinned: a field added, dropped or resized in the middle
// shifts all that follow, and the build stops here.
static_assert(offsetof(TexttabelleSatz, Lauf) == 40400);
static_assert(sizeof(TexttabelleSatz) == 93880);
static_assert(offsetof(TexttabelleSatz, Lauf.Laden) == 40440);
static_assert(offsetof(TexttabelleSatz, Lauf.Autosave) == 40760);
static_assert(offsetof(TexttabelleSatz, Lauf.Spieloptionen) == 41160);
static_assert(offsetof(TexttabelleSatz, Lauf.Captain) == 41960);
static_assert(offsetof(TexttabelleSatz, Lauf.Urkunde) == 42420);
static_assert(offsetof(TexttabelleSatz, Lauf.Zeile01) == 42500);
static_assert(offsetof(TexttabelleSatz, Lauf.in) == 42900);
static_assert(offsetof(TexttabelleSatz, Lauf.FASS) == 43880);
static_assert(offsetof(TexttabelleSatz, Lauf.Karte) == 44160);
static_assert(offsetof(TexttabelleSatz, Lauf.Warentermingeschaefte) == 44280);
static_assert(offsetof(TexttabelleSatz, Lauf.Segel) == 44360);
static_assert(offsetof(TexttabelleSatz, Lauf.Merchant_KL01) == 44520);
static_assert(offsetof(TexttabelleSatz, Lauf.MA_Schiff) == 44780);
static_assert(offsetof(TexttabelleSatz, Lauf.Lager_KL) == 45260);
static_assert(offsetof(TexttabelleSatz, Lauf.Manufaktur) == 45500);
static_assert(offsetof(TexttabelleSatz, Lauf.Taverne_KL) == 45980);
static_assert(offsetof(TexttabelleSatz, Lauf.Entlassen) == 46620);
static_assert(offsetof(TexttabelleSatz, Lauf.Gesandtschaft_KL) == 46660);
static_assert(offsetof(TexttabelleSatz, Lauf.Vorraum_KL) == 46940);
static_assert(offsetof(TexttabelleSatz, Lauf.Rathaus_KL) == 47180);
static_assert(offsetof(TexttabelleSatz, Lauf.Kirche_KL) == 47460);
static_assert(offsetof(TexttabelleSatz, Lauf.Kerker) == 48020);
static_assert(offsetof(TexttabelleSatz, Lauf.Merchant_Ziele) == 48140);
static_assert(offsetof(TexttabelleSatz, Lauf.VERFUEGT) == 48540);
static_assert(offsetof(TexttabelleSatz, Lauf.Piratenname) == 48580);
static_assert(offsetof(TexttabelleSatz, Lauf.Piratenschiffsname) == 49380);
static_assert(offsetof(TexttabelleSatz, Lauf.WG0001) == 50180);
static_assert(offsetof(TexttabelleSatz, Lauf.WG0131) == 76180);
static_assert(offsetof(TexttabelleSatz, Lauf.WG0300) == 86580);
static_assert(offsetof(TexttabelleSatz, Lauf.WG0400) == 91680);

namespace {

constexpr int Text01 = 1;
constexpr int Text02 = 2;

// Family member formats of the run, by stem.
const char* Laufformat(const char* stamm) {
  static const struct {
    const char* Stamm;
    const char* Format;
  } formate[] = {
      {"FASS", "FASS%02d"},
      {"MA_Schiff", "MA_Schiff%02d"},
      {"Lager_KL", "Lager_KL%02d"},
      {"Taverne_KL", "Taverne_KL%02d"},
      {"Gesandtschaft_KL", "Gesandtschaft_KL%02d"},
      {"Vorraum_KL", "Vorraum_KL%02d"},
      {"Rathaus_KL", "Rathaus_KL%02d"},
      {"Kirche_KL", "Kirche_KL%02d"},
      {"Kerker", "Kerker%02d"},
      {"Merchant_Ziele", "Merchant_Ziele_%02d"},
      {"Piratenname", "Piratenname%02d"},
      {"Piratenschiffsname", "Piratenschiffsname%02d"},
      {"WG0001", "WG%04d"},
      {"WG0131", "WG%04d"},
      {"WG0300", "WG%04d"},
      {"WG0400", "WG%04d"},
  };
  for (const auto& f : formate) {
    if (std::strcmp(f.Stamm, stamm) == 0) {
      return f.Format;
    }
  }
  // A stem not listed is its own format. Without a number in it all members of a family would look
  // for the same name, so a new numbered family needs a row above.
  return stamm;
}

// First member number of a run family: the WG rows start at their own
// number, the pirate families and the prison words at 0, the rest at 1.
int Laufbeginn(const char* stamm) {
  // The digits of the stem are the first number: WG0131 starts at 131, so its rows are WG0131,
  // WG0132 and so on.
  if (std::strncmp(stamm, "WG", 2) == 0) {
    return static_cast<int>(ZahlImBereich(stamm + 2, 0, 9999));
  }
  if (std::strcmp(stamm, "Kerker") == 0 || std::strncmp(stamm, "Piraten", 7) == 0) {
    return 0;
  }
  return 1;
}

bool IstText02(const char* stamm) { return std::strncmp(stamm, "WG", 2) == 0; }

// Rows hold bare addresses into global tables, so building copies no text. A single name is a
// family of one with stride 0; member k of a family lies k strides behind the first buffer. For
// texts inside world records the stride is the record size, not the text's: Spieler02 goes one
// `SpielerSatz` behind Spieler01.
std::vector<TexteintragZeile> BaueTabelle() {
  std::vector<TexteintragZeile> t;
  auto einzeln = [&](int datei, const char* name, char* puffer, int kapazitaet) {
    t.push_back({datei, name, 0, 1, puffer, kapazitaet, 0});
  };
  auto familie = [&](int datei, const char* format, int erste, int anzahl, char* puffer,
                     int kapazitaet, int abstand) {
    t.push_back({datei, format, erste, anzahl, puffer, kapazitaet, abstand});
  };

  // Inside the world records.
  familie(Text01, "Spieler%02d", 1, AnzahlSpieler, Spieler[0].Name, 21, sizeof(SpielerSatz));
  static const char* const stadtnamen[AnzahlStaedte] = {
      "Hamburg", "Edinburgh", "London", "Antwerpen", "LeHavre", "LaRochelle", "Bayonne",
      "LaCoruna", "Lissabon", "Cadiz", "Barcelona", "Algier", "Irland"};
  for (int s = 0; s < AnzahlStaedte; ++s) {
    einzeln(Text01, stadtnamen[s], Stadt[s].Name, 21);
  }
  familie(Text01, "Masseeinheit[%d]", 0, AnzahlWaren, Ware[0].Masseeinheit, 40, sizeof(WareSatz));

  // Unsaved tables.
  auto tabelle = [&](int datei, const char* format, int erste, auto& feld) {
    // Row count and width come from the array's type, which is why `feld` is taken by reference: a
    // pointer would have lost both. The width serves as capacity and as stride.
    constexpr int anzahl = std::extent_v<std::remove_reference_t<decltype(feld)>, 0>;
    constexpr int breite = std::extent_v<std::remove_reference_t<decltype(feld)>, 1>;
    familie(datei, format, erste, anzahl, feld[0], breite, breite);
  };
  tabelle(Text02, "Nachricht%03d", 11, Nachricht);
  tabelle(Text01, "Ansehen_Stadt%02d", 0, Ansehen_Stadt);
  tabelle(Text01, "Meldung%03d", 1, Meldungstabelle);
  tabelle(Text01, "Ware%02d", 1, Warenname);
  tabelle(Text01, "H_Name%02d", 1, H_Name);
  tabelle(Text02, "GeschlossenHaendler%d", 0, GeschlossenHaendler);
  tabelle(Text02, "GeschlossenRathaus%d", 0, GeschlossenRathaus);
  tabelle(Text02, "GeschlossenWerft%d", 0, GeschlossenWerft);
  tabelle(Text02, "GeschlossenGesandtschaft%d", 0, GeschlossenGesandtschaft);
  tabelle(Text01, "ZustandH%02d", 1, ZustandH);
  tabelle(Text01, "Typ_%02d", 1, Schiffstypname);
  tabelle(Text01, "Schiffsname%02d", 1, Schiffsnamen);
  tabelle(Text01, "Monat%02d", 1, Monatsname);
  tabelle(Text01, "Wochentag%d", 0, Wochentagname);
  tabelle(Text01, "ZunftName%02d", 1, ZunftName);
  tabelle(Text01, "Konfession%d", 0, Konfessionsname);
  tabelle(Text01, "KonfPerson%d", 0, KonfPerson);
  static const char* const laender[] = {"KeinLand", "England", "Deutschland", "Holland",
                                        "Frankreich", "Portugal", "Spanien"};
  for (int l = 0; l < 7; ++l) {
    einzeln(Text02, laender[l], Landname[l], 21);
  }
  einzeln(Text02, "Algerien", Landname[8], 21);
  einzeln(Text01, "M_Kajuete", M_Kajuete, 20);
  einzeln(Text01, "M_Werft", M_Werft, 20);
  einzeln(Text01, "M_Kerker", M_Kerker, 20);
  einzeln(Text01, "M_Lager", M_Lager, 20);
  einzeln(Text01, "M_Haendler", M_Haendler, 20);
  einzeln(Text01, "M_Thronsaal", M_Thronsaal, 20);
  einzeln(Text01, "M_Taverne", M_Taverne, 20);
  einzeln(Text01, "M_Rathaus", M_Rathaus, 20);
  einzeln(Text01, "M_Gesandtschaft", M_Gesandtschaft, 20);
  einzeln(Text01, "M_Kirche", M_Kirche, 20);
  einzeln(Text01, "M_Schiessplatz", M_Schiessplatz, 20);

  // The saved run.
  OberflaechenLauf& lauf = Texttabelle.Lauf;
// The field name itself becomes the key, so renaming a field of the run also changes the entry
// looked for in the file.
#define TARQ_TEXT_EINZELN(name, kapazitaet) einzeln(Text01, #name, lauf.name, kapazitaet);
#define TARQ_TEXT_FAMILIE(name, anzahl, kapazitaet)                                  \
  familie(IstText02(#name) ? Text02 : Text01, Laufformat(#name), Laufbeginn(#name), \
          anzahl, lauf.name[0], kapazitaet, kapazitaet);
  TARQ_TEXTLAUF(TARQ_TEXT_EINZELN, TARQ_TEXT_FAMILIE)
#undef TARQ_TEXT_EINZELN
#undef TARQ_TEXT_FAMILIE
  return t;
}

// `a` ends with a zero, `b` is a stretch of the file with a length. The last test demands that
// both end together, else the entry Ware1 would answer for Ware10.
bool GleicheNamen(const char* a, const char* b, size_t laenge_b) {
  size_t i = 0;
  for (; i < laenge_b; ++i) {
    if (a[i] == '\0' || Gross(a[i]) != Gross(b[i])) {
      return false;
    }
  }
  return a[i] == '\0';
}

void Kopiere(char* ziel, size_t kapazitaet, const char* quelle, size_t laenge) {
  if (kapazitaet == 0) {
    return;
  }
  // One byte is kept for the zero, so a buffer of 21 takes 20 characters. Capacity 0 has to leave
  // earlier, as 0 - 1 would wrap to a huge size.
  const size_t n = laenge < kapazitaet - 1 ? laenge : kapazitaet - 1;
  std::memcpy(ziel, quelle, n);
  ziel[n] = '\0';
}

}  // namespace

const TexteintragZeile* Texteintraege(size_t& anzahl) {
  // Built at the first call and constant from then on, so the returned pointer stays valid for
  // later callers.
  static const std::vector<TexteintragZeile> tabelle = BaueTabelle();
  anzahl = tabelle.size();
  return tabelle.data();
}

// Departs: a value longer than its buffer is cut to it, one without its closing quote runs to the text's end and a name without a value reads DUMMY, choices the rule leaves open.
int HoleTextEintrag(const char* text, size_t laenge, const char* name, char* ziel,
                    size_t kapazitaet) {
  constexpr size_t MaxName = 79;
  size_t pos = 0;
  while (pos < laenge) {
    if (text[pos] != '>') {
      ++pos;
      continue;
    }
    const size_t anfang = ++pos;
    // The name runs up to a space or an equals sign: >Monat01 = "Januar" gives the name Monat01,
    // and the value is what stands between the next two quotes.
    while (pos < laenge && text[pos] != ' ' && text[pos] != '=') {
      ++pos;
    }
    const size_t namenslaenge = pos - anfang < MaxName ? pos - anfang : MaxName;
    if (!GleicheNamen(name, text + anfang, namenslaenge)) {
      continue;
    }
    const char* auf = static_cast<const char*>(std::memchr(text + pos, '"', laenge - pos));
    if (auf == nullptr) {
      break;
    }
    const char* wert = auf + 1;
    const size_t rest = laenge - static_cast<size_t>(wert - text);
    const char* zu = static_cast<const char*>(std::memchr(wert, '"', rest));
    Kopiere(ziel, kapazitaet, wert, zu != nullptr ? static_cast<size_t>(zu - wert) : rest);
    return 1;
  }
  // Reached with an empty text, too: the buffer gets DUMMY rather than keeping its old content,
  // and 0 tells the caller.
  Kopiere(ziel, kapazitaet, "DUMMY", 5);
  return 0;
}

// Each range starts where `Laufbeginn` starts its family, so 131 is row 0 of `WG0131`. Numbers in
// the gaps, such as 261-299 or 351-399, have no row, and a caller must be ready for null.
char* WG(int nummer) {
  OberflaechenLauf& lauf = Texttabelle.Lauf;
  if (nummer >= 1 && nummer <= 130) {
    return lauf.WG0001[nummer - 1];
  }
  if (nummer >= 131 && nummer <= 260) {
    return lauf.WG0131[nummer - 131];
  }
  if (nummer >= 300 && nummer <= 350) {
    return lauf.WG0300[nummer - 300];
  }
  if (nummer >= 400 && nummer <= 410) {
    return lauf.WG0400[nummer - 400];
  }
  return nullptr;
}

namespace {

// The whole UI text file of the quest path, plain; empty when missing.
std::string LadeTextDatei(const char* name) {
  // Joined as they are: the path must bring its own trailing separator.
  const std::string pfad = std::string(Einstellungen.Questpfad) + name;
  const int laenge = DateiLaenge(pfad.c_str());
  std::string text;
  if (laenge >= 1) {
    text.assign(static_cast<size_t>(laenge), '\0');
    text.resize(static_cast<size_t>(LadeDateiTeil(pfad.c_str(), text.data(), laenge, 0, 0)));
  }
  return text;
}

void FuelleAus(int datei, const std::string& text) {
  size_t anzahl = 0;
  const TexteintragZeile* zeilen = Texteintraege(anzahl);
  for (size_t z = 0; z < anzahl; ++z) {
    const TexteintragZeile& zeile = zeilen[z];
    for (int k = 0; zeile.Datei == datei && k < zeile.Anzahl; ++k) {
      char name[96];
      // `Name` is the format: Monat%02d with first number 1 and k = 2 gives Monat03, stored two
      // strides in. A single name has no conversion and ignores the number.
      std::snprintf(name, sizeof name, zeile.Name, zeile.Erste + k);
      HoleTextEintrag(text.data(), text.size(), name,
                      zeile.Puffer + static_cast<ptrdiff_t>(k) * zeile.Abstand,
                      static_cast<size_t>(zeile.Kapazitaet));
    }
  }
}

}  // namespace

// Overwrites the buffers of the whole table, the names in the player records included. An entry
// not found turns into DUMMY, and a missing file does so to all of its rows.
void LadeTexte() {
  FuelleAus(Text01, LadeTextDatei("text01.txt"));
  FuelleAus(Text02, LadeTextDatei("text02.txt"));
}

// Gives one human seat its name from the file again without touching the other texts; seat 0 reads
// Spieler01.
void LadeSpielerNamen(int spieler) {
  if (spieler < 0 || spieler >= AnzahlMenschensitze) {
    return;
  }
  const std::string text = LadeTextDatei("text01.txt");
  char name[16];
  std::snprintf(name, sizeof name, "Spieler%02d", spieler + 1);
  HoleTextEintrag(text.data(), text.size(), name, Spieler[spieler].Name, sizeof Spieler[spieler].Name);
}

// Byte index of the first match, -1 for none. An empty text gives -1 even for an empty pattern,
// while an empty pattern in any other text is found at 0.
int FindeText(const char* text, const char* muster) {
  if (text[0] == 0) return -1;
  const char* treffer = std::strstr(text, muster);
  return treffer == nullptr ? -1 : static_cast<int>(treffer - text);
}

// `text` must be a buffer of `Questtextgroesse` bytes, as each round may write that much; a longer
// result loses its end.
void ErsetzeAlle(char* text, const char* platzhalter, const char* wert) {
  // Departs: an empty placeholder replaces nothing, as it is found at the start and the value would be put there 101 times.
  if (platzhalter[0] == 0) return;
  const size_t lp = std::strlen(platzhalter);
  // Each round searches from the start again, so a value that contains its own placeholder would
  // be found without end; the count stops it after 101 replacements.
  for (int n = 0; n <= 100; ++n) {
    const int i = FindeText(text, platzhalter);
    if (i < 0) return;
    // The new text is put together apart, since its tail is read from the buffer that it then
    // overwrites.
    std::string neu(text, static_cast<size_t>(i));
    neu += wert;
    neu += text + i + lp;
    SetzeText(text, Questtextgroesse, neu.c_str());
  }
}
