// The quest interpreter's saved state: the status record `QuestZustand`
// shared by the triggers, the game loop, the interpreter and the place
// screens, and the 30 quest-item slots `QuestGegenstand`. Both are stored
// byte for byte in save games and in the quest snapshot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "welt/welt.h"

inline constexpr int AnzahlQuestGegenstaende = 30;

#pragma pack(push, 1)

// The entry of Questsperren that marks a player's story as ended, and the
// value its triggers write there. Only that value ends the story: a script
// may write any other, and the game's end, the court, the ranking and the
// cabin must all read it alike.
// Departs: the court's "flag 8 set" reads as the value 1 the game's end and the goal test ask for, as the rules differ only for a value no trigger writes and a player whose flag ends no game stays at court.
inline constexpr int FlagStoryende = 8;
inline constexpr int8_t StoryendeWert = 1;

struct QuestZustandSatz {
  int32_t Status;              // 1 a script is to run or runs
  int32_t Questnummer;         // index into `Questtabelle`
  int32_t Queststatus;         // 2 restore the quest snapshot after the run
  int32_t PositionLogikfile;   // where a stopped script resumes
  int32_t Stopart;             // 1 variable comparison, 2 click area
  int32_t Reserve20;
  int32_t Ortscode;            // place code, 1 town view .. 16 merchants' office
  int32_t Ortswechsel;         // 1 open the place of `Ortscode` at once
  int32_t Fortsetzen;          // 1 a stopped script waits
  char LinkerOperand[40];
  char RechterOperand[40];
  char Operator;               // one of > < = !
  uint8_t Fuellung117[3];
  int32_t ZielTage;            // voyage days after which a script at sea resumes
  int32_t Sofort;
  int8_t Questspieler;         // 0..3
  uint8_t Fuellung129[3];
  int32_t NaechstesZiel;       // town, 15 open sea
  char Klickflaeche[1000];     // stop area: one name or "(A,B,...)"
  int32_t KLICKFLAECHE;        // 1-based area of the list that was met
  int8_t Tagesflags[4][30];
  int8_t Jahresflags[4][10];
  int8_t Questsperren[4][20];
  int8_t PIRATENHUETTE_OK;
  uint8_t Fuellung1381[3];
  int32_t Investitionen[4][13];  // per human player and town
  uint8_t Reserve1592[4];
  int32_t SpielerzustandKopie[4];
  uint8_t Reserve1612[16];
  int32_t FechtszeneOffen;
  int32_t Mannschaftswert;
  int32_t FECHTSZENE_AUSGANG;
  int32_t SPIELENDE;
  int32_t AB_NACH_LONDON;
  int32_t KAPERABGABE;
  int8_t Reserve1652;
  int8_t Animationsschalter;   // 1 animations are played
  int8_t Reserve1654;
  int8_t Aufgabenwahl;         // the embassy chose a task
  int32_t Aufgabenindex;
  int32_t GESAMTVORKOMMEN;
  int32_t VORGEGEBEN;
  int32_t ERFOLGREICH;
  int32_t GD_ERGEBNIS;
  int32_t TAGEWERT;
  int32_t Schlachtschalter;    // 1 real-time sea battles, 0 calculated
};

struct QuestGegenstandSatz {
  char Name[40];               // upper case, the key of the slot
  int8_t Getragen;
  char Beschreibung[40];
  char Symbolschluessel[40];   // key in bild.ini
  char Brushdatei[40];
  uint8_t Fuellung161[3];
  int32_t SymbolBrush;         // stored as 0; the loaded set lives beside it
};

#pragma pack(pop)

static_assert(sizeof(QuestZustandSatz) == 1684);
static_assert(offsetof(QuestZustandSatz, Ortscode) == 24 && offsetof(QuestZustandSatz, Operator) == 116);
static_assert(offsetof(QuestZustandSatz, ZielTage) == 120 && offsetof(QuestZustandSatz, Questspieler) == 128);
static_assert(offsetof(QuestZustandSatz, NaechstesZiel) == 132 && offsetof(QuestZustandSatz, KLICKFLAECHE) == 1136);
static_assert(offsetof(QuestZustandSatz, Tagesflags) == 1140 && offsetof(QuestZustandSatz, Jahresflags) == 1260);
static_assert(offsetof(QuestZustandSatz, Questsperren) == 1300 && offsetof(QuestZustandSatz, PIRATENHUETTE_OK) == 1380);
static_assert(offsetof(QuestZustandSatz, Investitionen) == 1384 && offsetof(QuestZustandSatz, SpielerzustandKopie) == 1596);
static_assert(offsetof(QuestZustandSatz, FechtszeneOffen) == 1628 && offsetof(QuestZustandSatz, KAPERABGABE) == 1648);
static_assert(offsetof(QuestZustandSatz, Animationsschalter) == 1653 && offsetof(QuestZustandSatz, Aufgabenwahl) == 1655);
static_assert(offsetof(QuestZustandSatz, Aufgabenindex) == 1656 && offsetof(QuestZustandSatz, Schlachtschalter) == 1680);
static_assert(sizeof(QuestGegenstandSatz) == 168 && offsetof(QuestGegenstandSatz, Beschreibung) == 41);
static_assert(offsetof(QuestGegenstandSatz, Brushdatei) == 121 && offsetof(QuestGegenstandSatz, SymbolBrush) == 164);

inline QuestZustandSatz QuestZustand;

// Whether the story of human seat 0-3 has ended.
inline bool StoryZuEnde(int spieler) {
  // Departs: a record without a row of quest locks (a trader) has no story that ended, as its flag would be read past the table.
  return spieler >= 0 && spieler < AnzahlMenschensitze && QuestZustand.Questsperren[spieler][FlagStoryende] == StoryendeWert;
}

// Whether the story of any human seat has ended.
inline bool EineStoryZuEnde() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (StoryZuEnde(p)) return true;
  }
  return false;
}
inline QuestGegenstandSatz QuestGegenstand[AnzahlQuestGegenstaende];
