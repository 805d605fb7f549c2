/*
 * Builds the world that the rule tests start from and the pieces they put into it. LeereWelt
 * clears the global tables, writes the start values over them and ends by seeding the generator
 * and emptying the log. The helpers then add ships and warehouses together with the totals that
 * depend on them, so that the sums stay right. Ziehungen and SaeGenerator make random draws
 * repeatable, and NachLaden sends a changed world through saving and loading in memory.
 */
#include "regelwelt.h"

#include <cstdio>
#include <cstring>

#include "attrappen.h"
#include "regeln/buchhaltung.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "regeln/lager.h"
#include "regeln/schiffe.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "tools/weltlauf/weltlauf.h"

void LeereWelt() {
  // Has to come first: what follows writes only the values that differ from a cleared table.
  LeereWelttabellen();
  std::copy(std::begin(WarengrundpreisVorgabe), std::end(WarengrundpreisVorgabe), Warengrundpreis.begin());
  std::copy(std::begin(WarenbedarfVorgabe), std::end(WarenbedarfVorgabe), Warenbedarf.begin());
  FuelleWarentabelle();
  InitZunftpause();
  // A Wednesday-style index of 3, month 1 counted from 0 and day 15: 15 February, with the day
  // count at 0.
  SpielDatum = {Startjahr, 3, 1, 15, 0};
  AktuellerSpieler = 0;
  AktuelleStadt = 2;
  for (int r = 0; r < AnzahlSpieler; ++r) {
    SpielerSatz& s = Spieler[r];
    s.Spielerart = r < AnzahlMenschensitze ? 0 : 1;
    s.Ort = s.Ziel = 2;
    s.Fahrtzaehler = -1;
    for (SchiffsDaten& schiff : s.Schiffe) {
      // Type 0 is a real ship, so a cleared slot has to be marked empty explicitly.
      schiff.Typ = KeinSchiff;
    }
  }
  LoescheNachrichten();
  for (int t = 0; t < AnzahlStaedte; ++t) {
    StadtSatz& stadt = Stadt[t];
    stadt.Einwohner = Startbevoelkerung[t];
    stadt.Land = StartLand[t];
    stadt.Titelklasse = StartTitelklasse[t];
    // Player 0 exists, so 0 would already name a holder; -1 stands for none.
    stadt.Titelspieler = -1;
    stadt.Versteigerungsfrist = -1;
    for (int g = 0; g < AnzahlWaren; ++g) {
      stadt.Kaufpreis[g] = Warengrundpreis[g];
      // The town pays 95 % of its asking price, cut to whole numbers: 70 gives 66.
      stadt.Verkaufspreis[g] = Warengrundpreis[g] * 95 / 100;
    }
    for (WerftdockSatz& dock : Werftdock[t]) {
      LeereWerftdock(dock);
    }
    for (SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
      LeereBauplatz(platz);
    }
    for (int n = ErstesLagerhaus(t); n < ErstesLagerhaus(t) + LagerhaeuserJeStadt[t]; ++n) {
      Lagerhaus[n].Besitzer = Niemand;
      Lagerhaus[n].Vorbesitzer = Niemand;
      Lagerhaus[n].Stadt = static_cast<int8_t>(t);
      Lagerhaus[n].Sperre = 1;
    }
  }
  for (int m = 0; m < AnzahlManufakturen; ++m) {
    Manufaktur[m].Besitzer = Niemand;
    // Two to a town: 6 and 7 stand in town 3.
    Manufaktur[m].Stadt = static_cast<int8_t>(m / 2);
  }
  // Seeding and clearing the log come last, so nothing the setup drew or reported reaches the
  // test.
  host::srand(1);
  attrappe::Zuruecksetzen();
}

// Expects an empty slot: tonnage and ship count are added, not set, so filling a slot twice would
// count two ships.
void GibSchiff(int p, int k, int typ) {
  SpielerSatz& s = Spieler[p];
  SchiffsDaten& schiff = s.Schiffe[k];
  std::memset(&schiff, 0, sizeof schiff);
  schiff.Typ = static_cast<int8_t>(typ);
  schiff.Tonnage = Schiffstyp[typ].Tonnage1558;
  schiff.SZ = 100;
  schiff.RZ = 100;
  schiff.Flo = 1;
  schiff.Liegeort = 2;
  schiff.Matrosen = Schiffstyp[typ].Mindestmannschaft;
  std::snprintf(schiff.Name, sizeof schiff.Name, "Schiff %d", k);
  ++s.AktiveSchiffe;
  s.Gkap += schiff.Tonnage;
  s.GRaum += schiff.Tonnage;
  // Needs the new totals and the crew, so it runs after them.
  BerechneLadung(p);
}

// Adds the room to the player's totals and takes nothing from an earlier owner, so each warehouse
// should be given once per cleared world.
int GibLagerhaus(int p, int t, int k, int32_t raum) {
  const int n = ErstesLagerhaus(t) + k;
  LagerhausSatz& lager = Lagerhaus[n];
  lager.Besitzer = static_cast<int8_t>(p);
  lager.Kapazitaet = raum;
  lager.Zustand = 100;
  lager.Nutzraum = raum;
  lager.Sperre = 0;
  Spieler[p].GesLagerkapazitaet[t] += raum;
  Spieler[p].FreieGesLagerkapazitaet[t] += raum;
  return n;
}

int64_t Lagerkg(int p, int t) {
  // Summed in 64 bits, since the stocks of several goods together may exceed 32.
  int64_t kg = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    kg += Spieler[p].Lagerbestand[t][g];
  }
  return kg;
}

std::vector<int32_t> Ziehungen(unsigned saat, std::initializer_list<int32_t> argumente) {
  host::srand(saat);
  std::vector<int32_t> werte;
  for (int32_t n : argumente) {
    werte.push_back(Zufall(n));
  }
  host::srand(saat);
  return werte;
}

void SaeGenerator(unsigned saat) { host::srand(saat); }

void Regeltest::SetUp() { LeereWelt(); }

std::string NachLaden(const std::function<void()>& aendere) {
  LeereWelt();
  aendere();
  // Saved to bytes and read back without a file; afterwards the global tables hold what the loader
  // made of them.
  const std::vector<uint8_t> datei = SpielstandBytes();
  return SpielstandAnwenden(datei.data(), datei.size());
}
