// A small world for the battle tests: every table the battle side touches
// cleared, the goods table filled, the pirate names set, one human player
// at sea; and helpers that put ships into his slots.
#pragma once

#include <cstdio>
#include <cstring>

#include "welt/kampfberichte.h"
#include "battle/uebergabe.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"

inline void LeereSchlachtwelt(unsigned saat = 1) {
  host::srand(saat);
  std::memset(Spieler, 0, sizeof Spieler);
  std::memset(Stadt, 0, sizeof Stadt);
  std::memset(Schiffsbauplatz, 0, sizeof Schiffsbauplatz);
  std::memset(&QuestZustand, 0, sizeof QuestZustand);
  std::memset(&SpielDatum, 0, sizeof SpielDatum);
  std::memset(Kampfberichte, 0, sizeof Kampfberichte);
  FuelleWarentabelle();
  for (SpielerSatz& p : Spieler) {
    for (SchiffsDaten& s : p.Schiffe) s.Typ = KeinSchiff;
  }
  for (auto& stadt : Schiffsbauplatz) {
    for (SchiffsbauplatzSatz& platz : stadt) {
      platz.Besitzer = Niemand;
      platz.Typ = KeinSchiff;
    }
  }
  for (int k = 0; k < 20; ++k) {
    std::snprintf(Texttabelle.Lauf.Piratenname[k], 40, "Kapitaen%02d", k);
    std::snprintf(Texttabelle.Lauf.Piratenschiffsname[k], 40, "Piratenschiff%02d", k);
  }
  std::snprintf(Texttabelle.Lauf.Beuteschiff, 20, "Prise");
  for (int t = 0; t < AnzahlStaedte; ++t) std::snprintf(Stadt[t].Name, sizeof Stadt[t].Name, "Stadt%d", t);
  std::snprintf(Spieler[0].Name, sizeof Spieler[0].Name, "Drake");
  Spieler[0].Zustand = 2;
  Spieler[0].Reisetage = 5;
  Spieler[0].Ort = 2;
  Spieler[0].Ziel = 3;
  Spieler[0].Mannschaftsfrist = 70;
  QuestZustand.Questspieler = 3;
  SpielDatum = {1570, 0, 4, 12, 0};
  SchlachtVorgaben = {};
  SpielerSeite = {};
  Schlachtmodus = SchlachtBerechnet;
}

// A ship in slot k of player p: type, crew, guns A and B, balls, state.
inline SchiffsDaten& GibSchiff(int p, int k, int typ, int32_t matrosen, int32_t kanonenA = 0, int32_t kanonenB = 0,
                               int32_t kugeln = 0, int verw = 1) {
  SchiffsDaten& s = Spieler[p].Schiffe[k];
  s.Typ = static_cast<int8_t>(typ);
  s.Tonnage = Schiffstyp[typ].Tonnage1558;
  s.Matrosen = matrosen;
  s.Verw = static_cast<int8_t>(verw);
  s.Flo = 1;
  s.SZ = 90;
  s.RZ = 80;
  s.Ausruestung[1] = kanonenA;
  s.Ausruestung[0] = kanonenB;
  s.Ausruestung[2] = kugeln;
  std::snprintf(s.Name, sizeof s.Name, "Schiff%d", k);
  if (verw != 3) Spieler[p].AktiveSchiffe = static_cast<int8_t>(Spieler[p].AktiveSchiffe + 1);
  return s;
}
