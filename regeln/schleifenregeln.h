// The rules of the game loop, apart from its screens: prison terms, voyage
// days, the end date, and the loop's marks of
// rescue and pardon per player.
#pragma once

#include <cstddef>
#include <cstdint>

#include "welt/welt.h"

// 1 after the player was rescued to London during the current voyage.
inline uint8_t Gerettet[AnzahlSpieler];
// 1 after the day loop granted the player an early release from prison.
inline int32_t Begnadigung[AnzahlSpieler];

// The prison days a standing below -100 brings: -(standing / 20).
int32_t Kerkerstrafe(int32_t ansehen);
// The script's days at sea rebased to a new voyage of `reisetage` days.
int32_t NeueZieltage(int32_t zieltage, int32_t reisetage);
// The end date: June 1588 has begun.
bool Enddatum();
// A stop operand of a script read as a decimal number within its field of
// `breite` bytes, as atol reads it and held to 32 bits; 0 without digits.
int32_t OperandZahl(const char* operand, size_t breite);
