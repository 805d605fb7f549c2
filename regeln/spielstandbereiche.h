// The range of every field of the save file, beside its block layout: for
// each number the values the game itself can produce in it (or, for a value
// a script or an installation file sets, what the arithmetic done with it
// can take); each text must end within its field. The loader refuses a file
// with a value outside them, so that no rule overflows, loops or breaks the
// world's invariants on it. The table covers every byte of the saved blocks:
// a field no rule reads takes any value of its type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Goods in kg (cargo, stocks, stores), prices, populations and the sums
// the rules add to in 32 bits: every amount a game can hold, with room for a
// turn's additions and for the difference of two.
inline constexpr int64_t Mengengrenze = 1'000'000'000;

enum class Feldart : uint8_t { Ganz8, Byte, Ganz32, Gleitkomma, Text, Roh };

struct Feldbereich {
  const char* Name;          // one "%d" for each index
  Feldart Art;
  const uint8_t* Erstes;     // the first element in memory
  int Indizes;               // 0 to 3
  int Anzahl[3];             // elements of each index
  size_t Abstand[3];         // bytes from one element of an index to the next
  int Ab[3];                 // the first index each names
  size_t Breite;             // bytes of one element (a text's whole field)
  int64_t Von, Bis;          // the range
  int AnzahlAuch;            // values outside it that mean "none"
  int64_t Auch[2];
  bool Zwischenstand;        // also in the quest snapshot
};

// Every field of the save file's blocks after the version field, in file
// order.
std::span<const Feldbereich> Spielstandfelder();

// Whether element `i` (indices in the order of the field) lies in its range.
bool ImBereich(const Feldbereich& f, const int i[3]);
// The element's value as the refusal names it.
std::string Feldwert(const Feldbereich& f, const int i[3]);
// The element's name with its indices.
std::string Feldname(const Feldbereich& f, const int i[3]);
// The memory of an element.
const uint8_t* Feldstelle(const Feldbereich& f, const int i[3]);

// The first field out of its range, as "NAME = VALUE" ("NAME has no end"
// for a text), or where the fields contradict each other; empty when the
// world in memory is one the game can hold. `nurZwischenstand` checks only
// the quest snapshot's fields.
std::string PruefeSpielstandfelder(bool nurZwischenstand);
