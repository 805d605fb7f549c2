// mkdemo DIR: writes the demo installation into DIR; over one written
// before, it leaves the player's saves and settings as they are.
#include <cstdio>

#include "tools/mkdemo/mkdemo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdemo DIR\n");
    return 2;
  }
  Demo demo;
  demo.wurzel = argv[1];
  LiesBestand(demo);
  ErzeugePlattform(demo);
  ErzeugeGrafik(demo);
  ErzeugeLauncher(demo);
  ErzeugeSpielbilder(demo);
  if (!ErzeugeWelt(demo)) return 1;
  ErzeugeStadt(demo);
  ErzeugeOrte(demo);
  ErzeugeAusblicke(demo);
  ErzeugeKlang(demo);
  ErzeugeSeekarten(demo);
  ErzeugeSchlacht(demo);
  ErzeugeSetup(demo);
  ErzeugeFilme(demo);
  ErzeugeMusik(demo);
  ErzeugeUltrasound(demo);
  if (!ErzeugeQuests(demo)) return 1;
  if (!ErzeugeHafenquest(demo)) return 1;
  if (!ErzeugeEpisoden(demo)) return 1;
  ErzeugeBildklaenge(demo);
  return SchreibeDemo(demo) ? 0 : 1;
}
