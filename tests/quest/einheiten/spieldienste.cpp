// Recording stand-ins of the game program's sound, music, pointer and
// animation services and of the ship choice that the quest scripts call.
// They are weak: the test program links them instead of the game's units,
// which would play through the screen and the video player. The animation command answers as the
// game's does (non-zero only for a sound) and notes what it was given.
#include "spieldienste.h"

#include "oberflaeche/klang.h"
#include "game/startmenue.h"
#include "oberflaeche/schiffsuebergabe.h"

__attribute__((weak)) int SpieleKlang(const char*, int) { return -1; }
__attribute__((weak)) void StoppeKlaenge() {}
__attribute__((weak)) void StarteMusik(const char*) {}
__attribute__((weak)) void StarteStadtmusik() {}
__attribute__((weak)) void MusikAus() {}
__attribute__((weak)) void SetzeSpielerMauszeiger(int) {}
__attribute__((weak)) int LadeAncDatei(const char*) { return 0; }
// The player hands over one ship.
__attribute__((weak)) void WaehleSchiff(int spieler) {
  dienste::GeldBeiSchiffswahl.push_back(+Spieler[spieler].Geld);
  --Spieler[spieler].AktiveSchiffe;
}

__attribute__((weak)) int SpieleAnimationsbefehl(const char* befehl) {
  const std::string b = befehl;
  dienste::Animationen.push_back(b);
  const char* u = Animationstext;
  dienste::Untertitel.push_back(u != nullptr ? u : "-");
  return b.rfind("SOUND", 0) == 0 ? -1 : 0;
}

__attribute__((weak)) int LeseAnimKonfig(const char* datei, int) {
  dienste::Animationen.push_back(datei);
  dienste::Untertitel.push_back(Animationstext != nullptr ? Animationstext : "-");
  return 0;
}
