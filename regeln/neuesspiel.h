// The world set-up: the static tables and settings at program start, one
// town record, one player record, and the new game after the start menu
// (the twelve players, the starting stocks, the days the world runs before
// the first turn, the start values and the task schedule); with the count
// of players still in the game and the test for a new human player.
#pragma once

// Days the world runs before the first turn of a new game.
inline constexpr int Vorlauftage = 121;

// The words and texts the static tables hold (code page 437).
inline constexpr char Ansehensworte[7][21] = {"verha\xE1t", "unbekannt", "geduldet", "bekannt",
                                              "gern gesehen", "immer wilkommen", "hoch geachtet"};
inline constexpr char Bauvorhaben[5][51] = {"Bau eines Stifts", "Bau eines Hospitals", "Bau einer Schule",
                                            "Bau von Verteidigungsanlagen", "Bau eines Schiffes"};
inline constexpr char Baderdienste[6][51] = {"Haare schneiden", "rasieren", "aderlassen",
                                             "schr\x94pfen", "zahnziehen", "Wundbehandlung"};
inline constexpr char Matrosenart[4][51] = {"aber faul", "aber ein Trunkenbold", "und t\x81\x63htig",
                                            "und sehr t\x81\x63htig"};
inline constexpr char Ladungsverlustgrund[4][101] = {
    "Ein Sturm kam auf und da lockerte sich die Ladung",
    "Die Manschaft hat heimlich getrunken und dann randaliert",
    "Man sah St. Elms Feuer, ein Teil der Ladung wurde den G\x94tern der See geopfert",
    "Ein Teil der Ladung ist an diesem Morgen verschwunden"};

// The manager every manufactory starts with.
inline constexpr char Vorgabemeister[] = "Meister Jobst Wendeler";

void InitSpieldaten();
void InitStadt(int stadt);
void InitSpieler(int zeile, int anzahlMenschen);
// Player records 0-3 still in the game.
int ZaehleAktiveSpieler();
// 1 while a new human player waits for his first turn.
int PruefeSpielerZustand();
// The new game after the start menu, up to the task schedule and the
// towns' loans; editor.txt is read unless the program was told not to.
void RichteNeuesSpielEin(int anzahlMenschen, bool mitStartwerten);
