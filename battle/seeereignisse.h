// What the game loop and the program's end use of the sea battle: the day's
// events of a voyage (the last day at sea, the spyglass, attacks, pirates,
// the crew), the final battle and the clean-up of the battle's objects.
#pragma once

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
