#include "battle/echtzeitschlacht.h"

#include <cstring>
#include <string>

#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/schlachtstart.h"
#include "battle/seeereignisse.h"
#include "battle/ships/schiffstypen.h"
#include "battle/startpositionen.h"
#include "battle/uebergabe.h"
#include "engine/platform/modul.h"
#include "welt/welt.h"

namespace {

constexpr int kAnsicht = 3;  // the battle starts on the whole map
constexpr int kTakt = 42;

bool Leer(const SchlachtEintrag& e) { return e.Typ == KeinSchiff; }

// Start position i of the battle's map, in map units.
void Startposition(int i, int& x, int& y) {
  const int zeile = Startpositionszeile(SchlachtVorgaben.Karte);
  x = 4 * Startpositionen[zeile][i][0];
  y = 4 * Startpositionen[zeile][i][1];
}

// A text field of the records that may fill its width without an end.
std::string Text(const char* feld, size_t breite) { return std::string(feld, strnlen(feld, breite)); }

// The player's ships at the positions of their entries.
Schiff* BaueSpielerflotte(Seeschlacht& s) {
  Schiff* letztes = nullptr;
  bool flaggschiff = false;
  for (int i = 0; i < ErsteBeuteEintrag; ++i) flaggschiff |= Kampfbereit(Schlachttabelle[i]) && Schlachttabelle[i].Flaggschiff;
  for (int i = 0; i < ErsteBeuteEintrag; ++i) {
    const SchlachtEintrag& e = Schlachttabelle[i];
    if (!Kampfbereit(e)) continue;
    int x = 0, y = 0;
    Startposition(i, x, y);
    Schiff* schiff = ErzeugeSchlachtSchiff(static_cast<char>('1' + e.Typ), 0, 0, x, y, 1600, 140);
    if (!schiff) continue;
    // Departs: a fleet without a fighting flagship leads with its first ship in the battle alone (the table keeps its marks), as it would lose at once.
    const int flagge = e.Flaggschiff || !flaggschiff ? 1 : 0;
    flaggschiff = true;
    FuelleSpielerSchiffDaten(i);
    SchlachtSchiffDaten.Nummer = i;
    schiff->SetSchiffDaten(SchlachtSchiffDaten);
    schiff->SetFlaggschiff(flagge);
    s.AddSchiff(schiff, FlotteSpieler1, flagge);
    letztes = schiff;
  }
  return letztes;
}

void BaueFeindschiff(Seeschlacht& s, int k, int& nummer, Schiff* ziel) {
  int x = 0, y = 0;
  Startposition(9 - k, x, y);
  FuelleFeindSchiffDaten(k);
  Schiff* schiff = ErzeugeSchlachtSchiff(static_cast<char>('1' + FeindVorlage.Schiff.Typ), 0, 0, x, y, 100, 100);
  if (!schiff) return;
  std::memcpy(Schlachttabelle[nummer].Name, FeindVorlage.Schiff.Name, sizeof Schlachttabelle[nummer].Name);
  SchlachtSchiffDaten.Nummer = nummer;
  schiff->SetSchiffDaten(SchlachtSchiffDaten);
  schiff->SetZiel(ziel);
  ++nummer;
  schiff->SetSchwierigkeit(Feindschwierigkeit);
  const bool erstes = nummer == ErsteBeuteEintrag + 1;
  schiff->SetFlaggschiff(erstes);
  s.AddSchiff(schiff, FlotteComputer, erstes);
}

// Every ship still found hands its result back; one that is gone, or that
// the enemy holds at the end, leaves its entry empty.
void NimmErgebnisse(Seeschlacht& s) {
  for (int i = 0; i < AnzahlSchlachtEintraege; ++i) {
    SchlachtEintrag& e = Schlachttabelle[i];
    Schiff* schiff = s.FindSchiff(i);
    if (!schiff) {
      if (!Leer(e)) e.Typ = KeinSchiff;
      continue;
    }
    const SchiffErgebnisSatz r = schiff->GetSchiffErgebnis();
    if (!Leer(e) && r.Flotte == FlotteSpieler1) {
      SchiffErgebnis = r;
      UebernehmeSchiffErgebnis(i, 0);
    }
    if (r.Flotte == FlotteSpieler1 && Leer(e)) {
      SchiffErgebnis = r;
      UebernehmeSchiffErgebnis(i, 1);
    }
    if (!Leer(e) && r.Flotte != FlotteSpieler1) e.Typ = KeinSchiff;
  }
}

void Seeschlachtlauf() {
  AktuelleSeeschlacht = new Seeschlacht(SchlachtVorgaben.Karte, 0, 0, kAnsicht);
  AktuelleSchlachtUhr = new SchlachtUhr(kTakt);
  BaueSchlachtFlotten();
  Seeschlacht& s = *AktuelleSeeschlacht;
  s.SetSpieler1(FlotteSpieler1, Text(SpielerSeite.Name, sizeof SpielerSeite.Name).c_str());
  s.SetComputer(FlotteComputer, Text(SchlachtVorgaben.Feindkapitaen, sizeof SchlachtVorgaben.Feindkapitaen).c_str());
  s.RunSchlacht(-1);
  NimmErgebnisse(s);
  const SchlachtErgebnis ergebnis = s.GetErgebnis();
  if (ergebnis.Sieger <= 3) SchlachtAusgang.Ausgang = ergebnis.Sieger;
  SchlachtAusgang.Zweitausgang = -1;
  if (ergebnis.Verlierer >= 4 && ergebnis.Verlierer <= 7) SchlachtAusgang.Zweitausgang = ergebnis.Verlierer - 4;
  s.ClearObjekte();
}

}  // namespace

Schiff* ErzeugeSchlachtSchiff(char typ, int sichtX, int sichtY, int x, int y, int zielX, int zielY) {
  switch (typ) {
    case '1':
      return new Pinasse(sichtX, sichtY, x, y, zielX, zielY);
    case '2':
      return new Holk(sichtX, sichtY, x, y, zielX, zielY);
    case '3':
      return new Fregatte(sichtX, sichtY, x, y, zielX, zielY);
    case '4':
      return new Fleyte(sichtX, sichtY, x, y, zielX, zielY);
    case '5':
      return new Grossschiff(sichtX, sichtY, x, y, zielX, zielY);
    case '6':
      return new Karavelle(sichtX, sichtY, x, y, zielX, zielY);
    case '7':
      return new Galeone(sichtX, sichtY, x, y, zielX, zielY);
    default:
      return nullptr;
  }
}

// The difficulty digit becomes a number, kept in place. Enemy ships get
// numbers from 5 on and the start positions from 9 down;
// a random fleet always has its first candidate and each other one by
// even chance.
void BaueSchlachtFlotten() {
  Feindschwierigkeit -= '1';
  Seeschlacht& s = *AktuelleSeeschlacht;
  Schiff* ziel = BaueSpielerflotte(s);
  int nummer = ErsteBeuteEintrag;
  if (SchlachtVorgaben.Feindanzahl == 0) {
    for (int k = 0; k < HoechsteFeindanzahl; ++k) {
      if (Zufall(100) < 50 || k == 0) BaueFeindschiff(s, k, nummer, ziel);
    }
    return;
  }
  if (SchlachtVorgaben.Feindanzahl > HoechsteFeindanzahl) SchlachtVorgaben.Feindanzahl = HoechsteFeindanzahl;
  for (int k = 0; k < SchlachtVorgaben.Feindanzahl; ++k) BaueFeindschiff(s, k, nummer, ziel);
}

void FuehreSeeschlachtDurch() { Seeschlachtlauf(); }

// At most one controller and one clock exist at a time.
void FuehreSeeschlachtErneutDurch() {
  LoescheSchlachtObjekte();
  Seeschlachtlauf();
}

void LoescheSchlachtObjekte() {
  delete AktuelleSchlachtUhr;
  AktuelleSchlachtUhr = nullptr;
  delete AktuelleSeeschlacht;
  AktuelleSeeschlacht = nullptr;
}
