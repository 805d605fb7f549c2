// What a turn in port leaves before the next day puts the stores right:
// a save made then (from the options, or the next human's autosave) loads
// and holds the same world.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "neues_spiel.h"
#include "regeln/handel.h"
#include "regeln/lager.h"
#include "regeln/matrosen.h"
#include "regeln/spielstand.h"
#include "town/lagerhaus.h"
#include "town/taverne.h"
#include "welt/welt.h"

namespace {

constexpr int Kaufmann = 1;
constexpr int Werkstatt = 4;  // London's first manufactory

// A human in London with his warehouse there and goods in store, who has
// owned the town's manufactory since an earlier day.
void Werkstattbesitzer() {
  RichteNeuesSpielEin(2);
  AktuellerSpieler = Kaufmann;
  AktuelleStadt = London;
  Spieler[Kaufmann].Geld = 100000;
  Spieler[Kaufmann].Lagerbestand[London][4] = 3000;
  UebernehmeManufaktur(Kaufmann, London, Werkstatt);
  KuerzeLagerbestaende();
}

// The same human before a quest gives him the manufactory.
void OhneWerkstatt() {
  Werkstattbesitzer();
  Manufaktur[Werkstatt].Besitzer = Niemand;
  Spieler[Kaufmann].GesLagerkapazitaet[London] += Manufaktur[Werkstatt].Lagerbedarf;
  KuerzeLagerbestaende();
}

void Heuere(int32_t anzahl) { AendereKnechte(Kaufmann, Werkstatt, anzahl); }

struct Zugschritt {
  const char* Name;
  std::function<void()> Handle;
};

TEST(Zwischenstand, EveryStepOfATurnInPortSavesAndLoads) {
  const Zugschritt schritte[] = {
      {"one worker hired", [] { Heuere(1); }},
      {"two workers hired", [] { Heuere(2); }},
      {"ten workers hired", [] { Heuere(10); }},
      {"every worker the free room takes", [] { Heuere(FreieKnechtsstellen(Kaufmann, London, Werkstatt)); }},
      {"ten hired, four dismissed",
       [] {
         Heuere(10);
         Heuere(-4);
       }},
      {"goods stored to the room's end, then workers dismissed",
       [] {
         KaufeWareLager(Kaufmann, London, 0, Spieler[Kaufmann].FreieGesLagerkapazitaet[London], 1);
         Heuere(-3);
       }},
      {"a quest's manufactory",
       [] {
         OhneWerkstatt();
         UebernehmeManufaktur(Kaufmann, London, Werkstatt);
       }},
      {"a quest's manufactory, then every worker the free room takes",
       [] {
         OhneWerkstatt();
         UebernehmeManufaktur(Kaufmann, London, Werkstatt);
         Heuere(FreieKnechtsstellen(Kaufmann, London, Werkstatt));
       }},
  };
  for (const Zugschritt& s : schritte) {
    Werkstattbesitzer();
    s.Handle();
    const std::vector<uint8_t> datei = SpielstandBytes();
    EXPECT_EQ(SpielstandAnwenden(datei.data(), datei.size()), "") << s.Name;
    EXPECT_EQ(SpielstandBytes(), datei) << s.Name;
  }
}

}  // namespace
