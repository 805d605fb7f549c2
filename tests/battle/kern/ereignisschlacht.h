// A real-time battle as a sea event launches it, on the small world of the
// battle tests: the fleet copied into the transfer table, the battle run
// from the first of a program run to its end by an input script, and the
// fleet written back; the battle objects go at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../einheiten/schlachtwelt.h"
#include "battle/echtzeitschlacht.h"
#include "battle/schlachtstart.h"
#include "battle/seeereignisse.h"
#include "schlachtfeld.h"

class Ereignisschlacht : public Schlachtfeld {
 protected:
  void TearDown() override {
    LoescheSchlachtObjekte();
    SchlachtGelaufen = 0;
    Feindschwierigkeit = '1';
    Schlachtfeld::TearDown();
  }
  // Launch, battle and write-back on the open sea against `feinde` ships.
  static void Seeschlachtlauf(const std::string& skript, int feinde = 1) {
    QuestZustand.Schlachtschalter = 1;
    SchlachtVorgaben.Feindanzahl = feinde;
    SchlachtVorgaben.Karte = 15;
    AktuelleSeeschlacht = nullptr;
    AktuelleSchlachtUhr = nullptr;
    SchlachtGelaufen = 0;
    std::string fehler;
    ASSERT_TRUE(host::load_script(skript, fehler)) << fehler;
    UebertrageFlotte(0);
    StarteSeeschlacht();
    UebernehmeSchlachtErgebnis(0);
  }
};
