// stadtlauf [GELD [SZENE|STADT]]: a turn in port on the demo installation, driven
// by the input script, until the game program's own start-up and game loop
// take over: the engine, the fonts, texts and shared brush sets, a new game
// for one human player, his town view, and when he sails the days of his
// voyage up to his arrival. The world as it stood at the start, after the
// town view and after the arrival goes to zustand.txt for the tests.
// With a scene (szenen.cpp) the player's world is prepared for it and its
// places are opened one after the other in place of the town view; the
// world after each goes to zustand.txt.
// With a town's number in place of a scene the turn is in that town: the
// player holds its appointment, so that its embassy's notice board opens,
// his ship's hull is worn and its hold empty, in London he is a member of
// the trading office and the town's auction of one of its warehouses is
// due, and in the pirate nest he flies the pirate flag.
// When he stays in port the days pass as in the game loop, each with the
// day's auctions first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "regeln/handel.h"
#include "regeln/neuesspiel.h"
#include "regeln/tageslauf.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "town/kontor.h"
#include "oberflaeche/ortstabelle.h"
#include "town/stadtansicht.h"
#include "town/versteigerung.h"
#include "spielgrundlage.h"
#include "szenen.h"

namespace {

FILE* Zustand = nullptr;

// A mouse-poll hook: every picture and place code the screens go through,
// each time it changes.
void Spur() {
  static char bild[25] = "";
  static int32_t ort = -1;
  if (std::strcmp(bild, AktuellerBildschirm.Bildname) != 0 || ort != QuestZustand.Ortscode) {
    std::snprintf(bild, sizeof bild, "%s", AktuellerBildschirm.Bildname);
    ort = QuestZustand.Ortscode;
    std::fprintf(Zustand, "Spur %s %d\n", bild[0] != '\0' ? bild : "-", ort);
  }
}

// The state of the player and of the goods in the town of the turn.
void Schreibe(const char* abschnitt, int t) {
  const int p = AktuellerSpieler;
  const SpielerSatz& s = Spieler[p];
  std::fprintf(Zustand, "[%s]\nStadt %d\nOrt %d\nZiel %d\nReisetage %d\nGeld %d\nFKap %d\nFRaum %d\n", abschnitt,
               AktuelleStadt, s.Ort, s.Ziel, s.Reisetage, s.Geld, s.FKap, s.FRaum);
  std::fprintf(Zustand, "Datum %d.%d.%d\nTage %d\nOrtscode %d\nOrtswechsel %d\n", SpielDatum.Tag,
               SpielDatum.Monat + 1, SpielDatum.Jahr, SpielDatum.Datumszahl, QuestZustand.Ortscode,
               QuestZustand.Ortswechsel);
  std::fprintf(Zustand, "Quest %d %d\n", QuestZustand.Status, QuestZustand.Questnummer);
  std::fprintf(Zustand, "Einlage %d\n", Beteiligung[2].Einlage[p]);
  std::fprintf(Zustand, "Lager %d\nReede %d\n", s.GesLagerkapazitaet[t >= 0 && t < AnzahlStaedte ? t : 0],
               s.Reedezeit[t >= 0 && t < AnzahlStaedte ? t : 0]);
  std::fprintf(Zustand, "Flagge %d\nAnsehen %d\nMatrosen %d\nRumpf %d\n", s.Zustand,
               Stadt[t >= 0 && t < AnzahlStaedte ? t : 0].AnsehenStadt[p], s.Schiffe[0].Matrosen, s.Schiffe[0].RZ);
  for (int g = 0; g < AnzahlWaren; ++g) {
    const int stadt = t >= 0 && t < AnzahlStaedte ? t : 0;
    std::fprintf(Zustand, "Ware %d %d %d %d %d %d %.3f\n", g, s.Ladung[g], Stadt[stadt].Bestand[g],
                 Stadt[stadt].Kaufpreis[g], Stadt[stadt].Verkaufspreis[g], Ware[g].Gewicht,
                 double(Einkaufspreise[p][g]));
  }
  std::fflush(Zustand);
}

void NeuesSpiel(int32_t geld) {
  RichteNeuesSpielEin(1, true);
  AktuellerSpieler = 0;
  AktuelleStadt = Spieler[0].Ort;
  Spieler[0].Spielerart = 0;
  Spieler[0].Wappen = 0;
  if (geld > 0) Spieler[0].Geld = geld;
  // A warehouse in the home town, so that the book and F1 offer it.
  Spieler[0].GesLagerkapazitaet[Spieler[0].Ort] = 2000;
  Spieler[0].FreieGesLagerkapazitaet[Spieler[0].Ort] = 2000;
  BerechneLadung(0);
}

void Versetze(int t) {
  SpielerSatz& s = Spieler[0];
  s.GesLagerkapazitaet[s.Ort] = s.FreieGesLagerkapazitaet[s.Ort] = 0;
  AktuelleStadt = s.Ort = s.Ziel = static_cast<int8_t>(t);
  for (SchiffsDaten& schiff : s.Schiffe) schiff.Liegeort = static_cast<int8_t>(t);
  s.GesLagerkapazitaet[t] = s.FreieGesLagerkapazitaet[t] = 2000;
  // A worn hull and an empty hold, so that the yard takes the ship into a dock.
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.Schiffe[0].RZ = 60;
  BerechneLadung(0);
  if (t == Piratennest) {
    s.Zustand = 2;
    s.Schiffe[0].Verw = 1;  // in use: a pirate with no ship in use gets a quest's hint
    return;
  }
  Stadt[t].Titelmarke = 1;
  Stadt[t].Titelspieler = 0;
  for (StadtSatz& stadt : Stadt) stadt.Versteigerungsfrist = -1;
  if (t != London) return;
  // A member of the merchants' office with a venture announced.
  s.MaMitglied = 1;
  ErzeugeAngebote();
  Beteiligung[2].Zustand = 4;
  Stadt[t].Versteigerungsfrist = 0;
  // The harness sets no town up, so the warehouse is given its town and its
  // room here (left to the warm-up days, the room was there only by chance).
  LagerhausSatz& lager = Lagerhaus[ErstesLagerhaus(t)];
  lager.Besitzer = lager.Vorbesitzer = Niemand;
  lager.Sperre = 0;
  lager.Stadt = static_cast<int8_t>(t);
  lager.Kapazitaet = 85000;
  lager.Zustand = 99;
  lager.Nutzraum = lager.Kapazitaet * lager.Zustand / 100;
  lager.Reparatur = lager.Reparaturtage = 0;
}

bool IstStadt(const char* wort, int* t) {
  char* ende = nullptr;
  const long n = std::strtol(wort, &ende, 10);
  if (ende == wort || *ende != '\0' || n < 0 || n >= AnzahlStaedte) return false;
  *t = static_cast<int>(n);
  return true;
}

// The town picture centred on the cabin's hot spot, as the turn loop shows it.
void ZeigeStadt(int t) {
  int x = Stadtklickflaechen[t][0].X - 320;
  x = x < 0 ? 0 : (x > 1600 ? 1600 : x);
  if (t == Piratennest) {
    LadeSzeneMittel(t, x);
  } else {
    LadeSzeneBreit(t, x);
  }
  ScrollAn(x, 4);
  MausAn();
  SetzeMaus(x + 320, 240);
}

// The days of the voyage from the town the turn began in.
void Reise(int abfahrt) {
  SpielerSatz& s = Spieler[0];
  int32_t tage = 0;
  Reisedauer(abfahrt, AktuelleStadt, LangsamstesSchiff(0), tage);
  s.Reisetage = tage;
  s.Ort = static_cast<int8_t>(abfahrt);
  s.Ziel = AktuelleStadt;
  Schreibe("abfahrt", abfahrt);
  LadeSzene(43);
  while (s.Reisetage > 0) {
    NaechsterTag();
    s.Reisetage = s.Reisetage - 1;
  }
  AktuelleStadt = s.Ort = s.Ziel;
  Schreibe("ankunft", AktuelleStadt);
}

// The days the player stays in port, as the game loop passes them.
void Liegezeit(int t) {
  SpielerSatz& s = Spieler[0];
  while (s.Reedezeit[t] > 0) {
    Lagerversteigerung();
    NaechsterTag();
    s.Reedezeit[t] = s.Reedezeit[t] - 1;
  }
  Schreibe("liegezeit", t);
}

}  // namespace

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq: in port");
  Zustand = std::fopen("zustand.txt", "w");
  StarteSpielgrundlage();
  NeuesSpiel(argc > 1 ? std::atoi(argv[1]) : 0);
  int woanders = -1;
  const bool szene = argc > 2 && !IstStadt(argv[2], &woanders);
  if (woanders >= 0) Versetze(woanders);
  const int stadt = AktuelleStadt;
  Schreibe("start", stadt);
  NeuerMausHook(Spur);
  if (szene) {
    const int rc = SpieleSzene(argv[2], Zustand) ? 0 : 3;
    std::fclose(Zustand);
    ExitModul();
    host::exit(rc);
  }
  ZeigeStadt(stadt);
  const int ergebnis = Stadtansicht(stadt);
  std::fprintf(Zustand, "Ergebnis %d\n", ergebnis);
  Schreibe("stadtansicht", stadt);
  if (AktuelleStadt != stadt) {
    Reise(stadt);
  } else {
    Liegezeit(stadt);
  }
  std::fclose(Zustand);
  ExitModul();
  host::exit(0);
}
