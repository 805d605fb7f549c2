// The program-wide settings block `Einstellungen` (switches, music name,
// scroll position, game goal, start capital and ships, language, paths,
// version, quest balance) and the reader of the data paths of [SOUNDFILES],
// [QUESTS] and [SAVE] (`LiesPfade`); the video values `VideoKonfig` and
// their reader come from the engine, which the setup program shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/videokonfig.h"
#include "welt/questtabelle.h"

#pragma pack(push, 1)

// The game goal; the last block of the save game.
struct SpielzielSatz {
  int32_t Zieltyp;         // 0 none, 1 end quest, 2 title, 3 money, 4 date
  int32_t Zielbetrag;
  int32_t Zieltag;
  int32_t Zielmonat;       // 0..11
  int32_t Zieljahr;
  uint8_t Reserve20[340];
};

struct EinstellungenSatz {
  // Music block of the save game: the first three values.
  int32_t Musikschalter;
  int32_t Musikstatus;
  int32_t Musiklautstaerke;
  // Sound block of the save game: the next four values and the reserve.
  int32_t Geraeuschschalter;
  int32_t SoundVerfuegbar;
  int32_t Atmosschalter;
  int32_t Textschalter;
  int32_t Reserve28;
  char Musikname[13];
  int8_t SpielVerlassen;
  int32_t ScrollX;
  SpielzielSatz Spielziel;
  int32_t Startkapital[4];
  int32_t Startschiff[4];
  char Sprache[32];        // "DEU" or "ENG"
  char Questpfad[200];
  char Soundpfad[200];
  char Savepfad[200];
  char Version[100];
  QuestBilanzSatz QuestBilanz;
};

#pragma pack(pop)

static_assert(sizeof(SpielzielSatz) == 360);

inline constexpr int Musikblockgroesse = 12;
inline constexpr int Geraeuschblockgroesse = 20;
inline constexpr char Programmversion[] = "Version V 0.3 066";
static_assert(offsetof(EinstellungenSatz, Geraeuschschalter) == Musikblockgroesse);
static_assert(offsetof(EinstellungenSatz, Musikname) == Musikblockgroesse + Geraeuschblockgroesse);

inline EinstellungenSatz Einstellungen;
inline SpielzielSatz& Spielziel = Einstellungen.Spielziel;
inline QuestBilanzSatz& QuestBilanz = Einstellungen.QuestBilanz;

// Whether the game speaks German (`Sprache` "DEU"). The messages the
// program brings itself, which the text files do not hold, are worded by
// it: in German then, else in English.
bool SpieltDeutsch();

// Fills `Questpfad`, `Soundpfad` and `Savepfad` from tarq.ini by `Sprache`;
// a missing section or key, or a value too long for the path, leaves the
// path as it was.
void LiesPfade();

// The same on the lines of a section (header first, as the engine's list
// reader gives them); an empty list stands for a missing section.
void LiesPfadZeilen(const std::vector<std::string>& sound, const std::vector<std::string>& quests,
                    const std::vector<std::string>& save);

// 1 switches on the coordinate overlay of the place screens ("KOORDS").
inline uint8_t KoordsAnzeige;
// 1 while one of the human records 0-3 waits for his first turn.
inline int32_t NeuerSpielerWartet;
