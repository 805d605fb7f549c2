// The animation files that the game plays: the storm at sea, the intro and
// the end of the presentations, and the quests' scenes, the queen's two
// scenes and the church's two answers in warmer colours.
#include "tools/formats/animation.h"
#include "tools/formats/demofilm.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

constexpr const char* kSzenen[] = {"animtarq.z06", "animtarq.z20", "spendenj.aan", "spendenn.aan"};

// Frames of the films with captions (15 a second): each caption of the
// presentations' and the quests' scripts stands for 2.5 seconds or more.
constexpr int kIntroBilder = 90, kExtroBilder = 60, kQuestfilmBilder = 75;

}  // namespace

void ErzeugeFilme(Demo& demo) {
  const std::vector<uint8_t> lookup = FarbLookup(FilmPalette());
  const std::string verzeichnis = std::string(kDemoAnim) + "\\";
  demo.Schreibe(verzeichnis + "t03.anm", FilmBytes(0, lookup));
  demo.Schreibe(verzeichnis + "intro.anm", FilmBytes(0, lookup, kIntroBilder));
  demo.Schreibe(verzeichnis + "extro.anm", FilmBytes(60, lookup, kExtroBilder));
  const std::vector<uint8_t> szene = FilmBytes(40, lookup);
  for (const char* name : kSzenen) demo.Schreibe(verzeichnis + name, szene);
  demo.Schreibe(verzeichnis + "sturm.anm", FilmBytes(40, lookup, kQuestfilmBilder));
}
