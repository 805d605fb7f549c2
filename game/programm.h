// The game program from its first line to its last: the values it keeps for
// the whole run, the command line and its console lines, the start order
// from the ini files to the game loop, the end of the game and the shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "welt/einstellungen.h"

// The start menu's results.
inline int32_t AnzahlMenschen = 1;
enum Startwahlen : int8_t {
  StartFortsetzen = 0,    // continue the autosave
  StartMitIntro = 1,      // new game with the intro
  StartGeladen = 2,       // the load menu loaded a game
  StartBeenden = 3,       // quit
  StartOhneIntro = 10,    // new game without the intro
};
inline int8_t Startwahl;

// What the command line asks for.
struct Kommandozeile {
  int32_t Startflags = -1;  // "PARAM_n"; -1 none
  bool Cdon = false;
  bool Koords = false;
  bool Englisch = false;    // "ENG"
  bool OhneEditor = false;  // "-E": a new game skips editor.txt
};
// Upper-cases the letters a-z of every argument in place and reads the
// words where they count (argv[0] is the program).
Kommandozeile LiesKommandozeile(int argc, char** argv);
// The console lines after "Main Ok ......", in order.
std::string Konsolenzeilen(const Kommandozeile& k);
// The engine's start flags: the command line's when given, else from the
// video settings (wide screen 1: 5, with the display-start correction 13;
// otherwise 4).
int32_t Startflagwort(const Kommandozeile& k, int32_t breitbildschirm, int32_t flicker);

// The program: start-up, start menu, game loop, end; returns the exit code.
int Spielprogramm(int argc, char** argv);
// Deletes the sea battle's objects, stops the music and shuts the engine
// down; the engine's result.
int Herunterfahren();
