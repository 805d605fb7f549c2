// The battle's shared sprite and sound tables. Many battle objects show the
// same sprite files and play the same sounds, so the battle keeps them in
// two process-wide tables with reference counts: `BrushTable` for sprite
// files, shared by file name (without regard to case), and
// `SchlachtSoundTabelle`, shared by sound number. The first request loads,
// later ones share, the last release frees a sprite file; sounds stay
// loaded until the program ends.
#pragma once

#include <cstdint>
#include <string>

struct Brushsatz;

constexpr int kSchlachtSprites = 100;
constexpr int kSchlachtSounds = 100;
constexpr int kSchlachtSoundNamen = 10;

// Sprite file numbers: 8 per ship type, then the cannon ball and the
// splashes, impacts, fire and smoke.
constexpr int kSpriteKugel = 56;
constexpr int kSpriteSchlacht = 57;

// Sound numbers.
enum SchlachtSound : int {
  SoundKanoneFremd = 0,
  SoundKanone0 = 1,  // the flagships' broadsides by fire mode 0..2
  SoundKnarren = 4,
  SoundTreffer = 5,
  SoundWasser = 6,
  SoundLand = 7,
  SoundMoewe = 8,
};

// File names of the sprite files (entries 58..99 are empty).
extern const char* const SchlachtSpriteNamen[kSchlachtSprites];

struct BrushTabellenEintrag {
  Brushsatz* satz = nullptr;  // null while free
  std::string name;
  int32_t anzahl = 0;         // holders
};
inline BrushTabellenEintrag BrushTable[kSchlachtSprites];

struct SchlachtSoundDaten {
  const char* namen[kSchlachtSoundNamen];
  int32_t handle[kSchlachtSounds];  // 0: not loaded
  int32_t anzahl[kSchlachtSounds];
};
extern SchlachtSoundDaten SchlachtSoundTabelle;

// The shared set of sprite file `datei`: loaded on the first request (null
// when the file is missing or no brush set), counted on later ones.
Brushsatz* LadeTabellenBrush(int datei);
// As LadeTabellenBrush; a full table or a set that does not load ends the
// program.
Brushsatz* NimmTabellenBrush(int datei);
// Gives one reference back; the last frees the set. A file that is not in
// the table ends the program.
void GibTabellenBrush(int datei);

// Loads sound n from the sound path on first use, else counts it.
void NimmSchlachtSound(int n);
// Gives one reference back; the last frees it.
void GibSchlachtSound(int n);
// Plays sound n once while the battle's sound is on.
void SpieleSchlachtSound(int n);
