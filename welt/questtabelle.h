// The quest file table (quest number, logic and text file of each quest)
// and the running quest's balance; both are saved with the game, the
// balance also in the quest snapshot.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int AnzahlQuests = 200;

#pragma pack(push, 1)

struct QuesttabellenEintrag {
  int32_t Nummer;              // -1 once a once-only trigger has fired
  char Logikdatei[13];
  char Textdatei[13];
};

struct QuestBilanzSatz {
  int32_t TarqPunkte;
  int32_t Geld;
  int32_t Reserve8;
  // Hamburg, Edinburgh, London, Antwerpen, Le Havre, La Rochelle, Cadiz,
  // Barcelona, La Coruna, Bayonne, Lissabon, Algier.
  int32_t Stadt[12];
  // England, Deutschland, Niederlande, Spanien, Portugal, Frankreich.
  int32_t Land[6];
};

#pragma pack(pop)

static_assert(sizeof(QuesttabellenEintrag) == 30);
static_assert(sizeof(QuestBilanzSatz) == 84 && offsetof(QuestBilanzSatz, Land) == 60);

inline QuesttabellenEintrag Questtabelle[AnzahlQuests];

// Fills `Questtabelle` for a new game: the numbers 0..149 and the logic and
// text file names of the built-in quests.
void InitQuestTabelle();
// Every field of `QuestBilanz` 0 but the unused third.
void LoescheQuestBilanz();
// The file names of one entry: stem plus ".lgk" and ".asc".
void SetzeQuestdateien(int quest, const char* stamm);
