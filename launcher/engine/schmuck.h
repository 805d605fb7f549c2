// The launcher's ornament scripts: brush objects that step through their
// frames along a path (every frame at one place, interpolated between key
// points, or one place per frame), in three drawing modes, with start and
// frame delays and an optional loop; the script's colour cycles run through
// the engine's. The script is opened by its plain name; its palette is the
// file of the same name with ".pal".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/engine/maus.h"

struct Brushsatz;

enum SchmumodusAlt : uint8_t { SchmuAltBrush = 0, SchmuAltBrblk = 1, SchmuAltBlock = 2 };

// One frame of a path: brush number (0-based; negative draws nothing), place.
struct SchmupunktAlt {
  int16_t brush = -1, x = 0, y = 0;
};

struct SchmuobjektAlt {
  int32_t startVerzoegerung = 0;  // ms; counts down by elapsed time
  uint8_t aktiv = 1, gezeichnet = 0;
  int32_t bild = 0;               // frame index
  int32_t zeit = 0;               // clock time of the last step
  int32_t bildZeit = 0;           // ms between frames
  int32_t bilder = 0;             // frames of the path
  int32_t punkte = 0;             // frames filled from the frame list
  std::vector<SchmupunktAlt> pfad;
  Brushsatz* satz = nullptr;      // shared by objects naming the same file
  uint8_t modus = SchmuAltBrush;
  uint8_t schleife = 0;
};

constexpr int kSchmuBrushdateienAlt = 100;
constexpr int kSchmuNameAlt = 14;  // characters of a brush file name

struct SchmuAltZustand {
  std::vector<SchmuobjektAlt> objekte;
  std::vector<std::pair<std::string, Brushsatz*>> brushdateien;
  bool geladen = false, pausiert = false;
  int32_t farbzeit = 0;  // clock time of the last colour-cycle step
};
extern SchmuAltZustand SchmuAlt;

// 0 (also when the script ends early), -1 when it cannot be opened.
int LadeSchmuAlt(const char* name);
void SchmuFreiAlt();
// One step by the clock (with the flag: a restart); then the text fields.
void SchmuSchrittAlt(int neustart);
// The ornaments' poll service becomes the mouse poll hook; the previous
// hook is returned.
MausHookAlt SchmuStartAlt();
// The screenshot writer becomes the hook again; the ornaments pause.
MausHookAlt SchmuStopAlt();
// The last drawn object whose current frame's brush lies under the mouse,
// and that frame; -1 and -1 when none.
void FindeSchmuUnterMaus(int* objekt, int* bild);
