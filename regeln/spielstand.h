// Save games and the quest snapshot: the save file (46 raw blocks of the
// world behind the version field, the text area XOR-scrambled), the slot
// directory save.dat, the autosave in slot 0, and QUEST.TMP (the quest
// interpreter's state while a built-in episode runs).
//
// Writing goes to a temporary file that replaces the old one only when every
// byte was written and the file closed; a failed save leaves the slot and
// save.dat as they were. Loading reads the whole file, accepts the save
// sizes from the one without the goal block to the whole (the quest
// snapshot's one size) with the program's version, checks every field
// against the range the game can hold in it (regeln/spielstandbereiche.h),
// and otherwise leaves the world as it was and answers why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint8_t SpielstandXor = 0xA7;
inline constexpr size_t Spielstandgroesse = 263612;
inline constexpr size_t SpielstandgroesseOhneZiel = 263252;
inline constexpr size_t Questzwischenstandgroesse = 101708;
inline constexpr int AnzahlSlots = 60;
inline constexpr size_t Beschreibungsgrenze = 90;
inline constexpr size_t SaveDatGroesse = 6000;

// The slot table shared by the menus and the autosave.
inline char Slotbeschreibung[AnzahlSlots][100];

// The result of a load: geladen, or nothing changed with the reason in
// meldung (empty when the file could not be opened: nothing is shown then).
struct Ladeergebnis {
  bool geladen = false;
  std::string meldung;
};

// Writes the save file; false (nothing replaced) when it cannot be written
// completely.
bool SpeichereSpielstand(const char* pfad);
Ladeergebnis LadeSpielstand(const char* pfad);
// Slot 0 and its line in save.dat; the message to show when it failed.
std::string SpeichereAutosave();
// The save file name of a slot: "%ssave00%d.sav" in the save path.
std::string Spielstandname(int slot);

// The world as the save file holds it, and back. Laden checks the bytes and
// changes nothing when it answers a message.
std::vector<uint8_t> SpielstandBytes();
// The same as memory holds it (the text area not scrambled) into bytes
// whose memory serves again: a plain copy, cheap at every frame; such bytes
// back over the world, unchecked; and such bytes as the save file holds
// them.
void SpielstandImSpeicher(std::vector<uint8_t>& bytes);
// Whether such bytes hold the world as it is now, compared where it lies:
// a world looked at often and seldom changed is not copied to tell.
bool SpielstandWieImSpeicher(const std::vector<uint8_t>& bytes);
void SpielstandInSpeicher(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SpielstandAusSpeicher(std::vector<uint8_t> bytes);
std::string SpielstandAnwenden(const uint8_t* daten, size_t laenge);
// Where a byte of the saved world stands in the save file; SIZE_MAX for one
// the file does not hold.
size_t Spielstandstelle(const void* speicher);

// save.dat into the slot table; the number of lines found.
int LiesSlottabelle();
int ParseSlottabelle(const char* text, size_t laenge);
// The slot table as save.dat text, and written as the whole new save.dat.
std::string SlottabellenText();
bool SchreibeSlottabelle();
// The message when save.dat could not be written.
std::string SaveDatNichtGeschrieben();
// "%d. %s %d; %s %s" of the current date, player and town, cut to 90.
std::string Spielstandbeschreibung();

// QUEST.TMP from the base name ("quest").
std::string Questzwischenstandname(const char* basis);
bool SchreibeQuestzwischenstand(const char* basis);
Ladeergebnis LiesQuestzwischenstand(const char* basis);
std::vector<uint8_t> QuestzwischenstandBytes();
std::string QuestzwischenstandAnwenden(const uint8_t* daten, size_t laenge);
