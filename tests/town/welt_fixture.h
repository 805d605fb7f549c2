// A small world for the town tests: every table cleared, the goods table
// filled, one human player with empty ship slots in a town.
#pragma once

#include <cstring>

#include "welt/welt.h"
#include "welt/questzustand.h"

inline void LeereWelt(int spieler = 0, int stadt = 3) {
  std::memset(Spieler, 0, sizeof Spieler);
  std::memset(Stadt, 0, sizeof Stadt);
  std::memset(Manufaktur, 0, sizeof Manufaktur);
  std::memset(&QuestZustand, 0, sizeof QuestZustand);
  std::memset(&SpielDatum, 0, sizeof SpielDatum);
  FuelleWarentabelle();
  for (SpielerSatz& p : Spieler) {
    for (SchiffsDaten& s : p.Schiffe) s.Typ = KeinSchiff;
  }
  for (ManufakturSatz& m : Manufaktur) m.Besitzer = Niemand;
  for (int t = 0; t < AnzahlStaedte; ++t) Stadt[t].Titelspieler = -1;
  AktuellerSpieler = static_cast<int8_t>(spieler);
  AktuelleStadt = static_cast<int8_t>(stadt);
}

// Puts a ship of a type into a slot.
inline void GibSchiff(int spieler, int slot, int typ, int32_t matrosen, int verw = 0) {
  SchiffsDaten& s = Spieler[spieler].Schiffe[slot];
  s.Typ = static_cast<int8_t>(typ);
  s.Matrosen = matrosen;
  s.Verw = static_cast<int8_t>(verw);
  s.Flo = 1;
}

// The shipyards' docks and building slots of a test: kept, then all free,
// and put back as they were.
struct FreieWerften {
  WerftdockSatz docks[AnzahlStaedte][DocksJeStadt] = {};
  SchiffsbauplatzSatz plaetze[AnzahlStaedte][BauplaetzeJeStadt] = {};

  void Leere() {
    std::memcpy(docks, Werftdock, sizeof Werftdock);
    std::memcpy(plaetze, Schiffsbauplatz, sizeof Schiffsbauplatz);
    std::memset(Werftdock, 0, sizeof Werftdock);
    for (auto& stadt : Werftdock) {
      for (WerftdockSatz& d : stadt) {
        d.Besitzer = Niemand;
        d.Schiff = -1;
        d.Belegung = KeinSchiff;
        d.AlteVerw = -1;
      }
    }
    std::memset(Schiffsbauplatz, 0, sizeof Schiffsbauplatz);
    for (auto& stadt : Schiffsbauplatz) {
      for (SchiffsbauplatzSatz& b : stadt) {
        b.Besitzer = Niemand;
        b.Typ = KeinSchiff;
      }
    }
  }
  void Zurueck() const {
    std::memcpy(Werftdock, docks, sizeof Werftdock);
    std::memcpy(Schiffsbauplatz, plaetze, sizeof Schiffsbauplatz);
  }
};
