#include "welt/datendateien.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "basis/zahltext.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/modul.h"
#include "welt/einstellungen.h"
#include "welt/stadtschluessel.h"
#include "welt/welt.h"
#include "engine/platform/zeichen.h"

namespace {

using std::string_view;

constexpr size_t Nichts = string_view::npos;

// The word from pos up to the first of the stop characters (or the end).
size_t WortEnde(string_view t, size_t pos, const char* stopp) {
  const size_t e = t.find_first_of(stopp, pos);
  return e == Nichts ? t.size() : e;
}

// The ranges the numbers are held to: a day count or an amount of which
// two still add up within 32 bits; a base price whose products in the rules
// stay within their types (the population and the demand: datendateien.h).
constexpr int64_t Int32Min = INT32_MIN;
constexpr int64_t Int32Max = INT32_MAX;
constexpr int64_t Milliarde = 1000000000;
constexpr int64_t Million = 1000000;

int32_t Zahl(string_view s, int64_t kleinste = Int32Min, int64_t groesste = Int32Max) {
  return LiesZahl(s.data(), s.size(), kleinste, groesste);
}

// The value behind the next '=' up to the next ';' (or the end), at most
// `hoechstens` characters; pos moves behind it.
string_view WertBisSemikolon(string_view t, size_t& pos, size_t hoechstens) {
  const size_t gleich = t.find('=', pos);
  if (gleich == Nichts) {
    pos = t.size();
    return {};
  }
  const size_t ende = WortEnde(t, gleich + 1, ";");
  pos = ende;
  return t.substr(gleich + 1, std::min(ende - gleich - 1, hoechstens));
}

// aufgaben.txt and aufab.txt: behind the '=' and its blanks up to ';',
// double quotes left out, at most `hoechstens` characters kept.
std::string WertOhneAnfuehrung(string_view t, size_t& pos, size_t hoechstens) {
  size_t p = t.find('=', pos);
  std::string wert;
  if (p == Nichts) {
    pos = t.size();
    return wert;
  }
  ++p;
  while (p < t.size() && t[p] == ' ') {
    ++p;
  }
  for (; p < t.size() && t[p] != ';'; ++p) {
    if (t[p] != '"' && wert.size() < hoechstens) {
      wert += t[p];
    }
  }
  pos = p;
  return wert;
}

// ---------------------------------------------------------------- editor.txt

const char* const Landwoerter[6] = {"ENGLAND", "DEUTSCHLAND", "HOLLAND",
                                    "FRANKREICH", "PORTUGAL", "SPANIEN"};

int Index(const char* const* woerter, int anzahl, const std::string& wort) {
  for (int i = 0; i < anzahl; ++i) {
    if (wort == woerter[i]) {
      return i;
    }
  }
  return -1;
}

void SetzeAnsehen(const std::string& ziel, int32_t wert) {
  if (wert <= -Ansehensgrenze) {
    return;
  }
  if (ziel == "VELQUORIN") {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      Spieler[p].TarqPunkte = wert;
    }
  } else if (const int land = Index(Landwoerter, 6, ziel); land >= 0) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      Spieler[p].Landespunkte[land + 1] = wert;
    }
  } else if (const int stadt = Index(Stadtschluessel, AnzahlHaefen, ziel); stadt >= 0) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      Stadt[stadt].AnsehenStadt[p] = wert;
    }
  }
}

// Departs: a year outside FruehestesStartjahr-9999 ends the start with a message, as the game's saves refuse it, earlier years give the smallest ships no tonnage or less than none, and later years would overflow it.
std::string Jahresfehler(int32_t jahr) {
  char text[100];
  std::snprintf(text, sizeof text,
                SpieltDeutsch() ? "editor.txt: JAHR ist %d, erlaubt sind %d bis %d"
                                : "editor.txt: the year JAHR is %d, it must lie within %d to %d",
                jahr, FruehestesStartjahr, SpaetestesStartjahr);
  return text;
}

void SetzeEinwohner(const std::string& ziel, int32_t wert) {
  const int stadt = Index(Stadtschluessel, AnzahlHaefen, ziel);
  if (wert > 0 && stadt >= 0) {
    Stadt[stadt].Einwohner = wert;
  }
}

}  // namespace

// Departs: each number is held to the range its field and the rules' arithmetic on it can take, as a larger one would overflow them.
int32_t LiesZahl(const char* text, size_t laenge, int64_t kleinste, int64_t groesste) {
  const std::string kopie(text, laenge);
  return static_cast<int32_t>(ZahlImBereich(kopie.c_str(), std::max(kleinste, Int32Min), std::min(groesste, Int32Max)));
}

std::string ParseStartwerte(const char* text, size_t laenge) {
  const string_view t(text, std::min(laenge, EditorGrenze));
  constexpr size_t Wortgrenze = 39;
  std::string fehler;
  size_t pos = 0;
  while ((pos = t.find('>', pos)) != Nichts) {
    ++pos;
    const size_t ende = t.find(' ', pos);
    if (ende == Nichts) {
      break;  // a key must be followed by a blank
    }
    const std::string schluessel = Gross(t.substr(pos, ende - pos), Wortgrenze);
    size_t p = ende;
    if (schluessel == "ANSEHEN" || schluessel == "EINWOHNER") {
      while (p < t.size() && t[p] == ' ') {
        ++p;
      }
      const size_t zielende = WortEnde(t, p, " ");
      const std::string ziel = Gross(t.substr(p, zielende - p), Wortgrenze);
      p = zielende;
      const string_view wert = WertBisSemikolon(t, p, Wortgrenze);
      if (schluessel == "ANSEHEN") {
        SetzeAnsehen(ziel, Zahl(wert, -Ansehensgrenze, Ansehensgrenze));
      } else {
        SetzeEinwohner(ziel, Zahl(wert, 0, Einwohnergrenze));
      }
    } else if (schluessel == "JAHR") {
      const int32_t jahr = Zahl(WertBisSemikolon(t, p, Wortgrenze));
      if (jahr >= FruehestesStartjahr && jahr <= SpaetestesStartjahr) {
        SpielDatum.Jahr = jahr;
      } else if (fehler.empty()) {
        fehler = Jahresfehler(jahr);
      }
    } else if (schluessel == "MONAT") {
      SpielDatum.Monat = static_cast<int8_t>(Zahl(WertBisSemikolon(t, p, Wortgrenze), 1, 12) - 1);
    } else if (schluessel == "MONATSTAG") {
      SpielDatum.Tag = static_cast<int8_t>(Zahl(WertBisSemikolon(t, p, Wortgrenze), 1, 31));
    } else if (schluessel == "GELD") {
      const int32_t geld = Zahl(WertBisSemikolon(t, p, Wortgrenze), -Milliarde, Milliarde);
      for (int s = 0; s < AnzahlMenschensitze; ++s) {
        Spieler[s].Geld = geld;
      }
    }
  }
  // Departs: the day is held within its month (1 to its last day), as another day (0, 45, 31 in a short month) is no date and the game's saves refuse it.
  const int monat = std::clamp<int>(SpielDatum.Monat, 0, 11);
  SpielDatum.Tag = static_cast<int8_t>(std::clamp<int>(SpielDatum.Tag, 1, Monatslaenge[monat]));
  return fehler;
}

void ParseWarenbestand(const char* text, size_t laenge) {
  const string_view t(text, laenge);
  constexpr size_t Zahlgrenze = 100;
  size_t pos = 0;
  for (int ware = 0; ware < AnzahlWaren; ++ware) {
    pos = t.find('>', pos);
    if (pos == Nichts) {
      return;
    }
    ++pos;
    for (int stadt = 0; stadt < AnzahlStaedte; ++stadt) {
      const size_t komma = t.find(',', pos);
      if (komma == Nichts) {
        return;  // the file ends inside the entry
      }
      // Departs: a stock below 0 in the file is read as 0, as a trader unloading there on the first day would lose his goods into it.
      const int64_t einheiten = Zahl(t.substr(pos, std::min(komma - pos, Zahlgrenze)), 0, Milliarde / std::max(Ware[ware].Gewicht, 1));
      Stadt[stadt].Bestand[ware] = static_cast<int32_t>(einheiten * Ware[ware].Gewicht);
      pos = komma + 1;
    }
  }
}

namespace {

// One recognised key of aufgaben.txt or aufab.txt: where its value goes.
struct Schluesselziel {
  const char* Name;
  int Platz;
};

const Schluesselziel Aufgabenschluessel[] = {
    {"BESCHREIBUNG", 0},          {"MINDESTVORKOMMENSZAHL", 1},
    {"HOECHSTVORKOMMENSZAHL", 2}, {"MIN_LEERRAUM_ANKUENDIGUNGEN", 3},
    {"MIN_ANKUENDIGUNGSRAUM", 4}, {"MAX_ANKUENDIGUNGSRAUM", 5},
    {"BELASSENSZEITRAUM", 6},     {"DATUM_ANZEIGEN", 7}};

const char* const Aufstiegsschluessel[21] = {
    "A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "C3", "D1", "D2", "D3",
    "AUFSTEIGSFAKTOR_I_ZU_II", "AUFSTEIGSFAKTOR_I_ZU_III", "AUFSTEIGSFAKTOR_II_ZU_III",
    "MINDERFAKTOR1", "MINDER_ANFORDERUNGEN_II", "MINDER_ANFORDERUNGEN_III",
    "ANFORDERUNG_I", "ANFORDERUNG_II", "ANFORDERUNG_III"};

void SpeichereAufgabenwert(int satz, int platz, const std::string& wert) {
  if (satz < 0 || satz >= AnzahlAufgabenarten) {
    return;  // a record number outside the table is not stored
  }
  AufgabenartSatz& a = Aufgabenart[satz];
  if (platz == 0) {
    std::memset(a.Beschreibung, 0, sizeof a.Beschreibung);
    std::memcpy(a.Beschreibung, wert.data(), std::min(wert.size(), sizeof a.Beschreibung - 1));
    return;
  }
  const int32_t zahl = Zahl(wert, -Milliarde, Milliarde);
  switch (platz) {
    case 1: a.Mindestvorkommenszahl = zahl; break;
    case 2: a.Hoechstvorkommenszahl = zahl; break;
    case 3: a.MinLeerraumAnkuendigungen = zahl; break;
    case 4: a.MinAnkuendigungsraum = zahl; break;
    case 5: a.MaxAnkuendigungsraum = zahl; break;
    case 6: a.Belassenszeitraum = zahl; break;
    default: a.DatumAnzeigen = zahl; break;
  }
}

}  // namespace

void ParseAufgaben(const char* text, size_t laenge) {
  std::memset(Aufgabenart, 0, sizeof Aufgabenart);
  const string_view t(text, laenge);
  constexpr size_t Grenze = 48;
  int letzter = -1;  // last recognised key, over the whole file
  size_t pos = t.find('[');
  while (pos != Nichts) {
    const size_t zu = WortEnde(t, pos + 1, "]");
    const int satz = Zahl(t.substr(pos + 1, zu - pos - 1));
    const size_t naechster = t.find('[', zu);
    const size_t abschnittsende = naechster == Nichts ? t.size() : naechster;
    size_t p = zu;
    while ((p = t.find('>', p)) != Nichts && p < abschnittsende) {
      ++p;
      const size_t ende = WortEnde(t, p, " =");
      const std::string schluessel = Gross(t.substr(p, ende - p), Grenze);
      p = ende;
      for (const Schluesselziel& s : Aufgabenschluessel) {
        if (schluessel == s.Name) {
          letzter = s.Platz;
        }
      }
      const std::string wert = WertOhneAnfuehrung(t.substr(0, abschnittsende), p, Grenze);
      if (letzter >= 0) {
        SpeichereAufgabenwert(satz, letzter, wert);
      }
    }
    pos = naechster;
  }
}

void ParseAufstiegswerte(const char* text, size_t laenge) {
  std::memset(Aufstiegswerte, 0, sizeof Aufstiegswerte);
  const string_view t(text, laenge);
  int letzter = -1;
  size_t pos = 0;
  while ((pos = t.find('>', pos)) != Nichts) {
    ++pos;
    const size_t ende = WortEnde(t, pos, " =");
    const std::string schluessel = Gross(t.substr(pos, ende - pos), 169);
    pos = ende;
    for (int i = 0; i < 21; ++i) {
      if (schluessel == Aufstiegsschluessel[i]) {
        letzter = i;
      }
    }
    const int32_t wert = Zahl(WertOhneAnfuehrung(t, pos, 169));
    if (letzter >= 0) {
      Aufstiegswerte[letzter] = wert;
    }
  }
}

std::string ParseWarenjahr(const char* text, size_t laenge) {
  const string_view t(text, laenge);
  constexpr size_t Eintragsgrenze = 90;
  // Read into copies first: a refused file leaves the tables as they were.
  static int32_t jahr[AnzahlStaedte][2][AnzahlWaren][13];
  std::memcpy(jahr, Warenjahr, sizeof jahr);
  auto bedarf = Warenbedarf;
  auto grundpreis = Warengrundpreis;
  constexpr int Monatseintraege = AnzahlStaedte * 2 * AnzahlWaren;
  size_t pos = 0;
  for (int e = 0; e < Monatseintraege + 2 * AnzahlWaren; ++e) {
    pos = t.find('>', pos);
    if (pos == Nichts) {
      break;
    }
    const size_t ende = WortEnde(t, pos + 1, ";");
    const string_view eintrag = t.substr(pos + 1, std::min(ende - pos - 1, Eintragsgrenze));
    pos = ende;
    if (e >= Monatseintraege + AnzahlWaren) {
      grundpreis[e - Monatseintraege - AnzahlWaren] = Zahl(eintrag, Int32Min, Million);
      continue;
    }
    if (e >= Monatseintraege) {
      // Departs: a demand factor is held to Bedarfsgrenze, as with a town of EINWOHNER's most a larger one grows its stock past what a save holds before the week puts the town back.
      bedarf[e - Monatseintraege] = Zahl(eintrag, Int32Min, Bedarfsgrenze);
      continue;
    }
    int32_t* werte = jahr[e / (2 * AnzahlWaren)][e / AnzahlWaren % 2][e % AnzahlWaren];
    size_t p = 0;
    for (int m = 0; m < 12; ++m) {
      werte[m] = Zahl(eintrag.substr(p), -Million, Million);
      p = eintrag.find(',', p);
      if (p == Nichts) {
        break;
      }
      ++p;
    }
  }
  // Departs: a demand below 1 or a base price below 3 ends the start with a message, as prices and stocks would divide by 0.
  for (int g = 0; g < AnzahlWaren; ++g) {
    char text[100];
    if (bedarf[g] < 1) {
      std::snprintf(text, sizeof text,
                    SpieltDeutsch() ? "waren.txt: Warenbedarf der Ware %d ist %d, mindestens 1"
                                    : "waren.txt: the demand factor of good %d is %d, at least 1",
                    g + 1, bedarf[g]);
      return text;
    }
    if (grundpreis[g] < 3) {
      std::snprintf(text, sizeof text,
                    SpieltDeutsch() ? "waren.txt: Grundpreis der Ware %d ist %d, mindestens 3"
                                    : "waren.txt: the base price of good %d is %d, at least 3",
                    g + 1, grundpreis[g]);
      return text;
    }
  }
  std::memcpy(Warenjahr, jahr, sizeof jahr);
  Warenbedarf = bedarf;
  Warengrundpreis = grundpreis;
  return {};
}

void SetzeKaufpreiseAufGrundpreis() {
  for (StadtSatz& s : Stadt) {
    for (int g = 0; g < AnzahlWaren; ++g) {
      s.Kaufpreis[g] = Warengrundpreis[g];
    }
  }
}

bool SucheTexteintrag(const char* text, size_t laenge, const char* name, std::string& ergebnis) {
  const string_view t(text, laenge);
  constexpr size_t Namensgrenze = 100;
  const std::string gesucht = Gross(name, Nichts);
  size_t pos = 0;
  while ((pos = t.find('>', pos)) != Nichts) {
    ++pos;
    while (pos < t.size() && t[pos] == ' ') {
      ++pos;
    }
    const size_t ende = WortEnde(t, pos, " \r");
    const std::string eintrag = Gross(t.substr(pos, ende - pos), Namensgrenze);
    pos = ende;
    if (eintrag != gesucht) {
      continue;
    }
    const size_t auf = t.find('"', pos);
    ergebnis.clear();
    if (auf == Nichts) {
      return true;
    }
    const size_t zu = WortEnde(t, auf + 1, "\"");
    for (char c : t.substr(auf + 1, zu - auf - 1)) {
      if (c == '\n') {
        ergebnis += ' ';
      } else if (c != '\r') {
        ergebnis += c;
      }
    }
    return true;
  }
  return false;
}

namespace {

// The file unscrambled, at most grenze bytes; false when it is missing or
// empty.
bool LadeDatendatei(const char* datei, size_t grenze, std::string& text) {
  const int laenge = DateiLaenge(datei);
  if (laenge < 1) {
    return false;
  }
  text.assign(std::min(static_cast<size_t>(laenge), grenze), '\0');
  text.resize(static_cast<size_t>(
      LadeDateiTeil(datei, text.data(), static_cast<int>(text.size()), 0, DatendateiXor)));
  return !text.empty();
}

bool LiesSammlung(const char* datei, const char* name, std::string& text) {
  std::string inhalt;
  return LadeDatendatei(datei, Nichts, inhalt) &&
         SucheTexteintrag(inhalt.data(), inhalt.size(), name, text);
}

}  // namespace

void LiesStartwerte(const char* datei) {
  std::string text;
  if (LadeDatendatei(datei, EditorGrenze, text)) {
    const std::string fehler = ParseStartwerte(text.data(), text.size());
    if (!fehler.empty()) {
      FehlerAbbruch("%s", fehler.c_str());
    }
  }
}

void LiesWarenbestand(const char* datei) {
  std::string text;
  if (LadeDatendatei(datei, Nichts, text)) {
    ParseWarenbestand(text.data(), text.size());
  }
}

void LiesAufgaben(const char* datei) {
  std::string text;
  LadeDatendatei(datei, Nichts, text);
  ParseAufgaben(text.data(), text.size());
}

void LiesAufstiegswerte(const char* datei) {
  std::string text;
  LadeDatendatei(datei, Nichts, text);
  ParseAufstiegswerte(text.data(), text.size());
}

void LiesWarenjahr() {
  std::string text;
  if (LadeDatendatei("waren.txt", Nichts, text)) {
    const std::string fehler = ParseWarenjahr(text.data(), text.size());
    if (!fehler.empty()) {
      FehlerAbbruch("%s", fehler.c_str());
    }
  }
  SetzeKaufpreiseAufGrundpreis();
}

bool LiesTexteintrag(const char* datei, const char* name, std::string& text) {
  return LiesSammlung(datei, name, text);
}

bool LiesGeschichtseintrag(const char* datei, const char* name, std::string& text) {
  return LiesSammlung(datei, name, text);
}

bool LiesFlaschenpost(const char* datei, const char* name, std::string& text) {
  return LiesSammlung(datei, name, text);
}
