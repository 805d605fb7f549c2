// The game's layer over the sound and music front-end and the animation
// player: thirty sound-effect slots of which one plays at a time, the
// choice of music files by the music device (the town music and single
// pieces such as the battle music), full-screen animations that respect the
// animations switch, the animation command of the quest scripts, and the
// loading of a quest's rectangle file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basis/haken.h"

inline constexpr int AnzahlKlangslots = 30;

struct KlangslotSatz {
  int32_t Handle;          // 0 = free
  char Name[200];
  int32_t Reserve;
  int32_t Pan;
  int32_t Lautstaerke;
  int32_t Schleife;        // -1 looping, 0 not
};
inline KlangslotSatz Klangslot[AnzahlKlangslots];
// 1 when the music device is the FM synthesizer.
inline int32_t MusikFM;
inline int32_t LetzterKlang;
// The subtitle line the next animation shows; set by the screens before
// they play a file (empty or null: no subtitle).
inline const char* Animationstext;
// The current quest's rectangle file (read, not interpreted) and its name.
inline uint8_t Ancpuffer[8000];
inline std::string Ancname;

void InitKlangslots();
// 0 when an effect was started, -1 otherwise.
int SpieleKlang(const char* name, int schleife);
void StoppeKlaenge();
void MusikAus();
void StarteMusik(const char* name);
void StarteStadtmusik();
void SpieleAnimationVoll(const char* name);
void SpieleAnimation(const char* name);
// 0, or -1 for the mode SOUND and modes not in the list.
int SpieleAnimationsbefehl(const char* befehl);
// Polls the mouse twice; a button in the second poll sets `Mausabbruch`.
// Returns the second poll's buttons (no caller: the window mode of the
// animation command once handed it on and did nothing with it).
int PruefeMausAbbruch();
inline int32_t Mausabbruch;
// The reading time of the quest texts on screen.
inline int32_t Lesezeit;
// Loads the rectangle file of the logic file into `Ancpuffer`; 1 when it
// was read.
int LadeAncDatei(const char* logikname);
// Plays one animation or video file full screen through the animation
// player (with its sound when ton is 1); the player's result, 0 = played.
int LeseAnimKonfig(const char* datei, int ton);

// The services above as the scenes, the quests and the sea battle call
// them: VerbindeOberflaeche sets them to the functions above, tests to
// recorders.
struct Klangdienste {
  Haken<int(const char*, int)> SpieleKlang;
  Haken<void()> StoppeKlaenge;
  Haken<void(const char*)> StarteMusik;
  Haken<void()> StarteStadtmusik;
  Haken<void()> MusikAus;
  Haken<int(const char*)> LadeAncDatei;
  Haken<int(const char*)> SpieleAnimationsbefehl;
  Haken<int(const char*, int)> LeseAnimKonfig;
};
inline Klangdienste Klang;

// ------------------------------------------------------------ the rules

// The files that a music name plays on the FM synthesizer or another device.
std::vector<std::string> Musikliste(const char* name, bool fm);
std::vector<std::string> Stadtmusikliste(bool fm);

enum Animationsmodus : int {
  AnimFenster = 0,
  AnimSchnitt = 1,
  AnimBewegung = 2,
  AnimStandbild = 3,
  AnimSchleife = 4,
  AnimSchritt = 5,
  AnimVoll = 6,
  AnimKlang = 7,
};
// MODE(persons: [file]) taken apart: the mode (unknown modes count as
// SOUND), the persons and the file, all upper-cased; an empty file when the
// command names none.
struct Animationsbefehl {
  int Modus = AnimKlang;
  std::string Personen;
  std::string Datei;
};
Animationsbefehl ZerlegeAnimationsbefehl(const char* befehl);
// The rectangle file of a logic file: the first "LGK" upper-cased becomes
// "ANC" (quest1.lgk gives QUEST1.ANC).
std::string AncDateiname(const char* logikname);
