// Quest texts: the numbered texts of the running quest's text file (.asc,
// plain text in the quest directory) with their placeholders expanded, the
// string helpers of the expansion, and the paged reading texts: the letters
// a script shows and the texts of the quest items that the player opens
// from the inventory.
#pragma once

#include <cstdint>
#include <string>

#include "welt/texte.h"

inline constexpr int Textdateigroesse = 40000;

// The text file of the running quest (the interpreter names it at the start
// of every run) and whether it is in its buffer yet.
inline char Questtextdatei[40];
inline uint8_t TextdateiGeladen;

// Text n of the running quest, placeholders expanded; valid until the next
// call. A number that no line carries gives the previous text of the run.
const char* LadeQuestText(int32_t nummer);
// The number of a text as a script writes it (atol's reading, held to the
// int32 range of text numbers).
int32_t QuestTextnummer(const std::string& wort);
// The same on the bytes of a text file, for the readers' tests: the last
// line of the number, unexpanded, into ziel (1000 bytes); false when none.
bool SucheQuestText(const char* daten, int laenge, int32_t nummer, char* ziel);

// Copies text[erste..letzte] and makes the last copied character the
// terminator (so ziel holds text[erste..letzte-1]); ziel holds at least
// letzte - erste + 2 bytes.
void TeilText(const char* text, char* ziel, int erste, int letzte);
// The decimal value of the text when it starts with a digit, else 0.
int32_t ZahlAusText(const char* text);
// The town's name and its trader's name; towns outside 0-12 give "".
void HoleStadtname(int stadt, char* ziel, int groesse);
void HoleHaendlername(int stadt, char* ziel, int groesse);

// Shows the letter named in a "#13 NAME :n" line of the running script on
// the letter picture, page by page; 1 when found, else 0 (nothing shown).
int ZeigeBrief(const char* name);
// The same for the text of the quest item in the slot, from the inventory
// panel, and the scene restored afterwards; 1 when it changed the scene.
int ZeigeGegenstandsText(int gegenstand);
