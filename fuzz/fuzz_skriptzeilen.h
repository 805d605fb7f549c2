// Shared by the script fuzz targets: one line of the logic buffer, at a
// '#', through the readers the interpreter uses for it (labels, answer
// switches, the data lines of the choices, comparisons, jumps, item
// commands, cut-scene blocks and computations). Commands that wait for the
// player are not run.
#pragma once

#include <cstdint>
#include <string>

#include "welt/texte.h"
#include "quest/commands/antwortmenue.h"
#include "quest/commands/rechnen.h"
#include "quest/commands/verzweigung.h"
#include "quest/logik.h"
#include "quest/questtexte.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"

inline bool Wartet(int32_t pos) {
  const int32_t ende = Zeilenende(pos);
  const std::string zeile(Texttabelle.Logikpuffer + pos, static_cast<size_t>(ende - pos));
  for (const char* wort : {"FECHTSZENE", "SEESCHLACHT", "SCHIFFSABGABE"}) {
    if (Gross(zeile).find(wort) != std::string::npos) return true;
  }
  return false;
}

inline void LiesSkriptzeile(int32_t pos) {
  const char a = SkriptZeichen(pos + 1), b = SkriptZeichen(pos + 2);
  int32_t p = pos;
  QuestZustand.Status = 1;
  if (a == '1' && (b == ' ' || b == 0)) {
    int32_t w = UeberspringeLeer(BisLeer(pos));
    const std::string marke = LiesWort(w, 80, " ");
    FindeMarke(marke);
    WendeSchalterAn(LiesSchalter(w, 20), marke);
  }
  if (a == '2' && b == '0') SpringeZuMarke(p);
  if (a == '7' && b == ' ') LiesAntworten(pos);
  if (a == '2' && b == ' ') LiesFlaechen(pos);
  if (a == '3' && b == ' ') VergleicheWerte(p);
  if (a == '1' && b == '1') SetzeGegenstand(p);
  if (a == '1' && b == '2') DefiniereGegenstaende(p);
  if (a == '4' && b == ' ') {
    int32_t ende = 0;
    Untertitelliste(Zeilenende(pos), &ende);
  }
  if (a == '1' && b == '0' && !Wartet(pos)) BerechneZeile(p);
}

