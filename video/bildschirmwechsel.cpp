/*
 * Passes the screen between engine and player through two optional hooks, skipping a null one. The
 * page is cleared once the 640-pixel width is set, and the mouse restarts after the player's mode
 * has ended.
 */
#include "video/bildschirmwechsel.h"

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "video/video.h"

void UebergibBildschirm() {
  BildschirmAus();
  SchmuStop();
  SetzeBreite640();
  SetzeLogBreite();
  FuelleRechteck(0, 0, 640, 480, 0);
  BildschirmAus();
  if (Animrueckrufe.videoModusAn != nullptr) Animrueckrufe.videoModusAn();
}

void NimmBildschirmZurueck() {
  if (Animrueckrufe.videoModusAus != nullptr) Animrueckrufe.videoModusAus();
  InitMaus();
  BildschirmAus();
}
