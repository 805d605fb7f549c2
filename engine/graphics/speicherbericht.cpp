/*
 * Collects nine 32-bit memory figures from the host plus the engine's block statistics and lays
 * them out as a labelled table, painted or printed. Both outputs use the same fetch routine and
 * label table, so the labels must stay in the order of the fetched values. The mode bits are
 * tested one after the other: with 3, printing starts only once the painted report has been
 * dismissed.
 */
#include "engine/graphics/speicherbericht.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/speichertabelle.h"
#include "engine/platform/tastatur.h"
#include "host/host.h"

namespace {

// The nine values of DPMI 0500h that the report shows.
void HoleFreiInfo(uint32_t werte[9]) {
  // Prefilled with ones, so a figure the host leaves unset reads as 0xFFFFFFFF, not as a plausible
  // amount.
  uint8_t info[48];
  std::memset(info, 0xFF, sizeof info);
  host::dpmi_free_mem_info(info);
  for (int i = 0; i < 9; ++i) std::memcpy(&werte[i], info + 4 * i, 4);
}

constexpr const char* kBeschriftungen[9] = {
    "Largest available block (bytes):",
    "Maximum unlocked page allocation:",
    "Pages that can be allocated and locked:",
    "Total linear address space including allocated pages:",
    "Number of free pages available:",
    "Number of physical pages not in use:",
    "Total physical pages managed by host:",
    "Free linear address space (pages):",
    "Size of paging/file partition (pages):",
};

// The report on screen; waits for the right button or Esc.
void SpeicherInfoBild() {
  uint32_t werte[9];
  HoleFreiInfo(werte);
  int bloecke = SpeicherStatistik();
  MausAus();
  FuelleRechteck(0, 0, 640, 480, 7);
  int farbe = HoleFarbe();
  SetzeFarbe(1);
  int h = FontHoehe() + 2;
  SchreibeZeile(30, 10, 625, "____________MEM___________", 0, 0);
  char text[96];
  for (int k = 1; k <= 9; ++k) {
    int y = 30 + k * h;
    SchreibeZeile(y, 10, 500, kBeschriftungen[k - 1], 0, 0);
    // Signed, so an unset figure shows as -1.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(werte[k - 1]));
    SchreibeZeile(y, 510, 125, text, 2, 0);
  }
  std::snprintf(text, sizeof text, "VelkSpeicherBloecke: %6d  VelkSpeicher: %12d Byte", bloecke, Speicherblock.gesamt);
  SchreibeZeile(30 + 10 * h, 10, 625, text, 0, 0);
  SetzeFarbe(farbe);
  HoleTasteUndStatus();
  MausAn();
  // A right button still held from before must be released first, or it would close the report at
  // once.
  while (MausAbfrage() & MausRechts) {
  }
  while (!(MausAbfrage() & MausRechts) && (HoleTasteUndStatus() & 0xFFFF) != 0x011B) {
  }
}

void SpeicherInfoText() {
  uint32_t werte[9];
  HoleFreiInfo(werte);
  int bloecke = SpeicherStatistik();
  std::printf("\n____________MEM___________\n");
  // Unsigned here: an unset figure prints as 4294967295 in these eight rows, but as -1 in the
  // ninth.
  for (int i = 0; i < 8; ++i) std::printf("%-54s%12lu\n", kBeschriftungen[i], static_cast<unsigned long>(werte[i]));
  std::printf("%-54s%12d\n", kBeschriftungen[8], static_cast<int>(werte[8]));
  std::printf("VelkSpeicherBloecke: %6d  VelkSpeicher:            %12d Byte\n", bloecke, Speicherblock.gesamt);
  std::printf("____________ENDE__________\n\n");
}

}  // namespace

void ZeigeSpeicherInfo(int modus) {
  if (modus & 1) SpeicherInfoBild();
  if (modus & 2) SpeicherInfoText();
}
