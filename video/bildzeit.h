// Frame timing: the frame time taken from the file's header, the wait for
// each frame's due time (by the clock hook, or by the sound while it
// plays) that marks late frames for dropping, the fade-out towards the end
// of a file, and the player's default clock over the BIOS tick count.
#pragma once

#include <cstdint>

// At the AN15 chunk: the header length and the frames per 100 seconds.
void BerechneBildzeit(uint32_t kopfLaenge, int32_t rate);
// Waits for frame n; 0, or AnimAbbruch when the idle hook asked for it.
// *spaet tells whether the frame is to be dropped.
int WarteAufBild(int32_t n, bool* spaet);
// The time the frame is due (its start time is taken at the file's open).
void StarteBildzeit();
// The sum of the frame times so far, in hundredths of a millisecond.
int64_t BildzeitSumme();
void ZaehleBild();
// Before each chunk: starts the fade-out once the end comes near.
void PruefeAusblendung();
// One pass of a wait: lets time pass, asks the idle hook (AnimAbbruch when
// it says stop) and reads a little ahead.
int Warteschritt();
uint32_t AnimUhr();
// The player's clock in milliseconds: the clock hook's, else AnimUhr.
uint32_t Filmuhr();
