// Computations and actions (#10): the only command that changes the world,
// through the script variables. An assignment computes with a variable
// ("GELD +500", "ANSEHENSTADT(STADT) MINIMUM 5"); the actions suspend the
// script until a condition holds (STOP), end the quest (ENDE), set the
// voyage's destination (ZIEL), wait for a fencing scene (FECHTSZENE), run a
// sea battle (SEESCHLACHT) or let the player hand over a ship
// (SCHIFFSABGABE). Changes to money, queen points and standings are booked
// into the quest balance.
#pragma once

#include <cstdint>
#include <string>

// Executes the #10 line at pos; pos becomes the end of the line (the label's
// position after STOP; 0 when the command left `Status` 0).
void BerechneZeile(int32_t& pos);
// Books a change of a variable into `QuestBilanz` (money, queen points, a
// town's or a land's standing; other names book nothing).
void BucheQuestBilanz(const std::string& name, int32_t aenderung);
// 0..n from the runtime's generator (n itself once in 32,768 draws).
int32_t ZufallBis(int32_t n);

// A value word is a literal when it is empty or starts with a digit or one
// of " # - + / = < > ! $ % & ( ) { } [ ] ? , @ | ; : ^
bool IstLiteral(const std::string& wert);
// A literal's integer: an optional sign and the digits after it.
int32_t LiteralZahl(const std::string& wert);
