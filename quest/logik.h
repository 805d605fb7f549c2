// The logic interpreter: runs one quest script (.lgk) from its start or
// from where it stopped, byte by byte over the logic buffer, dispatching
// the commands of each line until the script ends, a command stops it or it
// runs off its end. Also the jump targets (labels) and the answer switches
// that three commands share. `StarteLogik` itself is declared in quest.h.
//
// Script lines are separated by NUL bytes; a command line is '#', its
// number and a blank ("#10 GELD +100"); other lines are data of the command
// above them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Brushsatz;

// The one-byte XOR with which logic scripts are stored.
inline constexpr uint8_t LogikXor = 0x4B;

// Set by the commands that end or suspend a run; cleared at its start.
inline uint8_t Stopflag;
// Set by "#10 END": the run ends and the quest state stays as it is.
inline uint8_t Endeflag;
// invent.bru, the inventory button of the answer menu, for the run.
inline Brushsatz* Inventbrushes;

// The position after the label word of the first "#1" line naming the
// label (any case); the buffer's end (30,000) when none does.
int32_t FindeMarke(const std::string& marke);

// An answer switch: '+' or '-' and the two id characters it names.
struct Antwortschalter {
  char Vorzeichen;
  char Id[2];
};
// The switches from pos to the end of the line, at most `hoechstens`; one
// whose characters reach the line's end is the last, a sign there alone is
// none.
std::vector<Antwortschalter> LiesSchalter(int32_t pos, size_t hoechstens);
// Applies the switches in order to the first "#7 " or "#2 " line at or
// after the label: each rewrites the sign before its id in the buffer; one
// that is not found ends the rest.
void WendeSchalterAn(const std::vector<Antwortschalter>& schalter, const std::string& marke);

// The pass loop from pos on (the body of `StarteLogik`, for the tests):
// until the buffer's end, "#10 END" or the stop flag.
void FuehreAus(int32_t pos);
