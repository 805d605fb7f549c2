// Recording stand-ins of the sound, music and animation services and of the
// ship choice that the quest scripts call, set through their hooks before
// the tests run (the real ones would play through the screen and the video
// player). The animation command answers as the game's does (non-zero only
// for a sound) and notes what it was given.
#include "spieldienste.h"

#include "oberflaeche/klang.h"
#include "oberflaeche/schiffsuebergabe.h"

namespace {

// The player hands over one ship.
void WaehleSchiff(int spieler) {
  dienste::GeldBeiSchiffswahl.push_back(+Spieler[spieler].Geld);
  --Spieler[spieler].AktiveSchiffe;
}

int SpieleAnimationsbefehl(const char* befehl) {
  const std::string b = befehl;
  dienste::Animationen.push_back(b);
  const char* u = Animationstext;
  dienste::Untertitel.push_back(u != nullptr ? u : "-");
  return b.rfind("SOUND", 0) == 0 ? -1 : 0;
}

int LeseAnimKonfig(const char* datei, int) {
  dienste::Animationen.push_back(datei);
  dienste::Untertitel.push_back(Animationstext != nullptr ? Animationstext : "-");
  return 0;
}

const bool gesetzt = [] {
  Klang.SpieleKlang = [](const char*, int) { return -1; };
  Klang.SpieleAnimationsbefehl = SpieleAnimationsbefehl;
  Klang.LeseAnimKonfig = LeseAnimKonfig;
  Schiffswahl = WaehleSchiff;
  return true;
}();

}  // namespace
