// mkdemo DIR [DEU|ENG]: writes the demo installation into DIR; the texts
// the game opens by their bare names in the language given, else in both.
// Over one written before, it leaves the player's saves and settings as
// they are.
#include <cstdio>
#include <cstring>

#include "tools/mkdemo/mkdemo.h"

int main(int argc, char** argv) {
  const char* sprache = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && std::strcmp(sprache, "DEU") != 0 && std::strcmp(sprache, "ENG") != 0)) {
    std::fprintf(stderr, "usage: mkdemo DIR [DEU|ENG]\n");
    return 2;
  }
  Demo demo;
  demo.wurzel = argv[1];
  if (argc == 3) demo.sprache = sprache[0] == 'E' ? Demosprache::Englisch : Demosprache::Deutsch;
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
