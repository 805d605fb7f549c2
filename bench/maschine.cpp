/*
 * Keeps one setup on the shared machine, known by its address; a different one first takes the old
 * down, then resets the host.
 */
#include "maschine.h"

#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "host/host.h"

namespace {

const Einrichtung* aktuell = nullptr;

}  // namespace

void Richte(const Einrichtung& einrichtung) {
  if (aktuell == &einrichtung) return;
  if (aktuell != nullptr && aktuell->ab != nullptr) aktuell->ab();
  aktuell = nullptr;
  host::reset();
  if (einrichtung.auf != nullptr) einrichtung.auf();
  aktuell = &einrichtung;
}

void BeendeEngine() { ExitModul(); }
