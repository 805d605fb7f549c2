#include "engine/platform/protokoll.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "host/host.h"

DebugLogZustand DebugLog;

namespace {

constexpr int kDebugZeile = 200;

void Entscheide() {
  if (DebugLog.an >= 0) return;
  const char* wert = host::getenv("DEBUGAUS");
  DebugLog.an = (wert && *wert) ? 1 : 0;
}

// The nine values of DPMI 0500h that the report shows.
void HoleFreiInfo(uint32_t werte[9]) {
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
    std::snprintf(text, sizeof text, "%d", static_cast<int>(werte[k - 1]));
    SchreibeZeile(y, 510, 125, text, 2, 0);
  }
  std::snprintf(text, sizeof text, "VelkSpeicherBloecke: %6d  VelkSpeicher: %12d Byte", bloecke, Speicherblock.gesamt);
  SchreibeZeile(30 + 10 * h, 10, 625, text, 0, 0);
  SetzeFarbe(farbe);
  HoleTasteUndStatus();
  MausAn();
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
  for (int i = 0; i < 8; ++i) std::printf("%-54s%12lu\n", kBeschriftungen[i], static_cast<unsigned long>(werte[i]));
  std::printf("%-54s%12d\n", kBeschriftungen[8], static_cast<int>(werte[8]));
  std::printf("VelkSpeicherBloecke: %6d  VelkSpeicher:            %12d Byte\n", bloecke, Speicherblock.gesamt);
  std::printf("____________ENDE__________\n\n");
}

}  // namespace

int LogPrintf(const char* format, ...) {
  if (Modulzustand.startlogFertig) return 0;
  va_list args;
  va_start(args, format);
  int n = std::vprintf(format, args);
  va_end(args);
  return n;
}

bool DebugAusAktiv() {
  Entscheide();
  return DebugLog.an == 1;
}

void DebugAus(const char* datei, const char* format, ...) {
  if (!DebugAusAktiv()) return;
  va_list args;
  va_start(args, format);
  SchreibeDebugZeile(DebugLog.datei, datei, format, args);
  va_end(args);
}

void SchreibeDebugZeile(std::string& logdatei, const char* datei, const char* format, va_list args) {
  bool erste = logdatei.empty();
  if (erste) logdatei = (datei && *datei) ? datei : "DebugAus.Vlk";
  char zeile[kDebugZeile];
  std::vsnprintf(zeile, sizeof zeile, format, args);
  FILE* f = host::dos_fopen(logdatei.c_str(), "at");
  if (!f) return;
  if (erste) std::fputs("\n#### Start ####\n", f);
  std::fprintf(f, "%s\n", zeile);
  std::fclose(f);
}

const char* HoleVersionsText() {
  static char text[160];
  std::snprintf(text, sizeof text,
                "\nVelkoran Version %02d.%02d.%03d\nDatum: %2d.%2d.%4d\nZeit : %02d:%02d:%02d:%02d\n\n",
                0, 9, 201, 1, 8, 1996, 10, 14, 17, 64);
  return text;
}

void ZeigeSpeicherInfo(int modus) {
  if (modus & 1) SpeicherInfoBild();
  if (modus & 2) SpeicherInfoText();
}
