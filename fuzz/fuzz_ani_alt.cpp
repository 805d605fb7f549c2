// The setup program's older animation files from arbitrary bytes: the
// player reads, rings and shows their frames in mode 13h and ends with a
// code, without touching memory outside its own.
#include <cstdio>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "engine/start/start.h"
#include "fuzz_eingabe.h"
#include "setup/aniplayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const char* namen[] = {"EINGABE.ANI", nullptr};
  static const bool bildschirm = [] {
    FuzzWurzel();
    host::set_virtual_clock(true);  // an input plays the same way each time
    Modus320An();
    InitModul(0, "tarq.ini");  // the frame timer runs on the engine's clock
    // Every timer slot runs at each tick, and a tick comes with each idle
    // step: no waiting between frames.
    SetzeZeitBasis(1);
    SetzeTimerRate(1000);
    AniParams.mode = 0;
    // Only a band of each picture is drawn (every line is drawn the same
    // way, clipped left and right as it comes); a whole screen for each of
    // the many frames a short input can hold made most inputs slow.
    AniParams.height = 16;
    ResetAniScreen();
    static const char* start[] = {"initiali.ani", nullptr};
    AniParams.names = start;
    std::snprintf(AniParams.directory, sizeof AniParams.directory, "\\");  // the root: no "anim.cfg" to look for
    PlayAniWithSound();
    return AniParams.errorCode == AniOk;
  }();
  (void)bildschirm;
  LegeEingabe("EINGABE.ANI", daten, groesse);
  AniParams.names = namen;
  PlayAniWithSound();
  return 0;
}
