// Goods operands of quest scripts: keyed forms that read the goods of the
// current town, the current player's fleet and his warehouse there, a
// good's price, and the standing in a town named by a variable; and the
// assignments to the fleet's and the warehouse's goods, which move goods
// within the room there is and give removed goods to the town.
#pragma once

#include <cstdint>
#include <string>

// The value of the first form the text contains (WAREHAUS[g], WARESCHIFF[g],
// WARE[g], WARENPREIS[g], ANSEHENSTADT(var)), in units; 0 without one.
int32_t HoleWarenwert(const char* text);
// Carries out "name op amount" for WARESCHIFF[g] and WAREHAUS[g] with '=',
// '+' and '-'; writes the script variables back first and fills them again
// afterwards.
void SetzeWarenwert(const char* name, int32_t menge, char op);

// The good a form's argument names: the text after '[' up to ']' or a
// blank, as the last variable of that name or else as a number; -1 for a
// good outside 0-29.
int Warennummer(const char* form);
// The goods of the variables of the argument's name, one per variable
// (none, or an empty argument: the number).
void Warennummern(const char* form, int* nummern, int* anzahl);
// The town keyword of a town number 0-12 (12 IRLAND), null outside.
const char* Stadtschluessel13(int32_t stadt);
// "ANSEHENSTADT(x)": the x between the brackets looked up as a variable
// (first match, 0 when none) and replaced by that town's keyword; a value
// outside 0-12 keeps x. Other texts come back unchanged.
std::string Stadtindirektion(const std::string& text);
