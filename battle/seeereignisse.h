// The encounters at sea that the day loop asks for while players are under
// way: the captain's cabin on the last day of a voyage (from which the
// player may attack ships off the town), a sighting through the spyglass,
// an attack on the fleet, a pirate attack and a crew event; and the final
// battle at the end of the game. Every encounter that comes to blows runs
// a sea battle and ends with the fight report and a line in the player's
// fight log. The day loop checks its own conditions before each call.
#pragma once

#include <cstdint>

#include "basis/haken.h"

// The cabin's answer to "attack?": 1 the town's ships, 2 a ship at sea, 0 none.
inline int32_t Angriffswahl;

// What the sea events ask of the places above them, set at start: the
// captain's cabin on the last day of a voyage, and the cargo spread anew
// over a fleet that changed in battle.
struct Ortsanschluss {
  Haken<void(int8_t*, uint8_t*)> ZeigeKajuete;
  Haken<void(int)> VerteileLadungNeu;
};
inline Ortsanschluss Ortshaken;

// The last day of a voyage to the destination town.
void Seereise(int ziel, int spieler);
void Fernrohrsicht(int spieler);
void AngriffAufSee(int spieler);
void PiratenAngriff(int spieler);
void MatrosenEreignis(int spieler);
// The final sea battle of the leading player.
void Endschlacht();
// Deletes the battle controller and clock that remain at program end.
void LoescheSchlachtObjekte();

// The spyglass picture with a title, a speaker and a message; waits for a
// mouse button.
void ZeigeFernrohrMeldung(const char* titel, const char* sprecher, const char* meldung);
// The fight report of the last battle and its line in p's fight log.
void SchreibeKampfbericht(int spieler);

// ------------------------------------------------------------ the rules

// The human in play (records 0..3) with the most points with England; the
// first on a tie, 0 when none plays.
int WaehleFuehrendenSpieler();
// Pirate ships of an attack in the year; 0 in 1560, a sighting only.
int32_t Piratenschiffe(int32_t jahr);
// The set-up of a spyglass sighting: one to three ships of a random land
// on the open sea; returns their heading 0..7.
int FernrohrVorgaben();
// Whether the fleet of p is attacked today (only after 30 days of the
// voyage, one day in five), and then the set-up: one ship more than p has,
// at most five, of the land of the town p sailed from, off that town.
bool AngriffsVorgaben(int spieler);
// The fight report: the message box text and the log line (at most 99
// characters).
struct Kampfbericht {
  const char* Meldung;
  char Zeile[100];
};
Kampfbericht ErstelleKampfbericht(int spieler);
// Pushes a line into p's fight log, newest first; players 0..3 only.
void TrageKampfbuchEin(int spieler, const char* zeile);
// The calm end of a crew event: the crews of p's usable ships brought down
// to their minimum crews and the captains to active ships - 1; the closing
// text (WG0300..WG0303) and the factor the crew morale is multiplied by.
struct Mannschaftsschnitt {
  int Text;
  int32_t Faktor;
};
Mannschaftsschnitt SchneideMannschaft(int spieler);
// The mutiny: p loses every usable ship and all cargo, and is brought to
// London; a quest that waits for him is abandoned.
void Meuterei(int spieler);
