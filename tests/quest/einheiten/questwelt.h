// A small world for the quest tests: every table cleared, the goods table
// filled with readable names and units, the thirteen towns named, one human
// player in a town, and the script variables filled from it.
#pragma once

#include <cstdio>
#include <cstring>

#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/quest.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "regeln/skriptvariablen.h"
#include "town/welt_fixture.h"

inline constexpr const char* Teststaedte[13] = {"Hamburg",  "Edinburgh", "London",  "Antwerpen", "Le Havre",
                                                "La Rochelle", "Bayonne", "La Coruna", "Lissabon", "Cadiz",
                                                "Barcelona", "Algier",  "Piratennest"};

inline void Questwelt(int spieler = 0, int stadt = 2) {
  LeereWelt(spieler, stadt);
  std::memset(Skriptvariablen, 0, sizeof Skriptvariablen);
  std::memset(Textvariable, 0, sizeof Textvariable);
  std::memset(QuestGegenstand, 0, sizeof QuestGegenstand);
  std::memset(&Texttabelle, 0, sizeof Texttabelle);
  for (int t = 0; t < AnzahlStaedte; ++t) {
    std::snprintf(Stadt[t].Name, sizeof Stadt[t].Name, "%s", Teststaedte[t]);
    Stadt[t].Land = Landestabelle[t];
  }
  for (int t = 0; t < AnzahlHaefen; ++t) std::snprintf(H_Name[t], sizeof H_Name[t], "Haendler%d", t);
  for (int g = 0; g < AnzahlWaren; ++g) {
    std::snprintf(Warenname[g], sizeof Warenname[g], "Ware%d", g);
    std::snprintf(Ware[g].Masseeinheit, sizeof Ware[g].Masseeinheit, "Fass%d", g);
  }
  std::snprintf(Spieler[spieler].Name, sizeof Spieler[spieler].Name, "Hanna");
  QuestZustand.Questspieler = static_cast<int8_t>(spieler);
  InitLogikVariablen();
}

// The value of the first numeric variable of the name (-99999 when none).
inline int32_t Var(const char* name) {
  const int i = SucheVariable(name);
  return i < 0 ? -99999 : Skriptvariablen[i].Wert;
}
inline void SetzeVar(const char* name, int32_t wert) {
  const int i = SucheVariable(name);
  if (i >= 0) Skriptvariablen[i].Wert = wert;
}
