// The intro film's sound in the game program: a new game with the intro,
// headless on the demo installation and its clock, on the Sound Blaster 16
// of the demo's own configuration and on the Gravis UltraSound of its
// qxsound.gus. The sound the game gave out holds the film's own track once
// and in order: window by window, each part of the track where the one
// before it leaves off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "spiellauf.h"
#include "spurfinder.h"

namespace {

using namespace spiellauf;
using namespace spurfinder;

class Introfilmton : public ::testing::Test {
 protected:
  void Hoere(bool gus) {
    const fs::path demo = NeueInstallation(gus ? "filmton-gus" : "filmton-sb16");
    ASSERT_FALSE(demo.empty());
    if (gus) {
      fs::copy_file(demo / "qxsound.gus", demo / "qxsound.cfg", fs::copy_options::overwrite_existing);
      ::setenv("TARQ_CARD", "gus", 1);
    }
    NeuesSpiel n;
    n.Namen = {"Anna"};
    n.Schiffe = {"Seestern"};
    n.Wappen = {0};
    n.Startmodus = 1;
    // The sound up to the intro, then up to the town after it.
    const std::string skript = Startmenue(n) + "sound vor.wav\n" + Warte(30000) + "sound film.wav\n" + Warte(500) +
                               Optionen() + OptionBeenden();
    const Ergebnis lauf = Spiele(demo, "game/game", skript, "", false, 1, 120000);
    ::unsetenv("TARQ_CARD");
    const std::vector<double> spur = Filmspur(demo / "ANIM" / "intro.anm"), ton = Kanal(demo / "film.wav");
    const size_t vor = Kanal(demo / "vor.wav").size();
    fs::remove_all(demo);
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler;
    ASSERT_GT(spur.size(), kBis + kFenster);
    ASSERT_GT(ton.size(), vor + 6 * kRate);
    const std::vector<double> nach(ton.begin() + long(vor), ton.end());

    PruefeEinmalInOrdnung(spurfinder::Hoere(spur, nach));
  }
};

TEST_F(Introfilmton, AufDemSoundBlaster16) { Hoere(false); }
TEST_F(Introfilmton, AufDerUltraSound) { Hoere(true); }

}  // namespace
