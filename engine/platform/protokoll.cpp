/*
 * Writes the start log to standard output and the debug log to a file. DebugAus first has the
 * switch settled through DebugAusAktiv and then hands its arguments to SchreibeDebugZeile, which
 * opens, appends to and closes the file for each line.
 */
#include "engine/platform/protokoll.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/platform/modul.h"
#include "engine/platform/nahtstelle.h"
#include "host/host.h"

DebugLogZustand DebugLog;

namespace {

constexpr int kDebugZeile = 200;

void Entscheide() {
  if (DebugLog.an >= 0) return;
  const char* wert = DebugAusSchalter();
  DebugLog.an = (wert && *wert) ? 1 : 0;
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
  // An empty name marks the first call, the only one that writes the start heading; the name is
  // set before the file is opened.
  bool erste = logdatei.empty();
  if (erste) logdatei = (datei && *datei) ? datei : "DebugAus.Vlk";
  char zeile[kDebugZeile];
  // Text beyond 199 characters is cut here.
  std::vsnprintf(zeile, sizeof zeile, format, args);
  FILE* f = host::dos_fopen(logdatei.c_str(), "at");
  if (!f) return;
  if (erste) std::fputs("\n#### Start ####\n", f);
  std::fprintf(f, "%s\n", zeile);
  std::fclose(f);
}

const char* HoleVersionsText() {
  // Static, so the returned pointer stays valid after the call.
  static char text[160];
  std::snprintf(text, sizeof text,
                "\nVelkoran Version %02d.%02d.%03d\nDatum: %2d.%2d.%4d\nZeit : %02d:%02d:%02d:%02d\n\n",
                0, 9, 201, 1, 8, 1996, 10, 14, 17, 64);
  return text;
}
