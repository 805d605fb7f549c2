// The animation files that the game plays: the storm at sea, the queen's
// two scenes and the church's two answers, each the demo film in its own
// colours.
#include "tools/formats/animation.h"
#include "tools/formats/demofilm.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

struct Film {
  const char* name;
  int farbton;
};

constexpr Film kFilme[] = {
    {"t03.anm", 0}, {"animtarq.z06", 40}, {"animtarq.z20", 60}, {"spendenj.aan", 20}, {"spendenn.aan", -30},
};

}  // namespace

void ErzeugeFilme(Demo& demo) {
  const std::vector<uint8_t> lookup = FarbLookup(FilmPalette());
  for (const Film& f : kFilme) demo.Schreibe(std::string(kDemoAnim) + "\\" + f.name, FilmBytes(f.farbton, lookup));
}
