// The battle's direct keyboard and palette operations: emptying the
// keyboard type-ahead buffer after screens and dialogues, NumLock on for the
// keypad controls while a battle runs and off afterwards, and a black
// palette.
#pragma once

// The Enter key as the battle's dialogues read it.
constexpr int kEnter = '\r';

// Empties the BIOS keyboard buffer (DOS function 0Ch without an input
// function).
void LeereTastaturpuffer();
// Sets the NumLock bit of the BIOS keyboard flags.
void NumLockAn();
// Clears it, also when it was set before the battle.
void NumLockAus();
// All 256 DAC entries black.
void SchwarzePalette();
