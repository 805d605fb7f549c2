/*
 * Holds the shared module state and ends the program. ExitModul unwinds nested starts and releases
 * memory and file access at the last one; FehlerAbbruch forces that release, prints its message
 * and exits.
 */
#include "engine/platform/modul.h"

#include <cstdarg>
#include <cstdio>

#include "engine/platform/dateizugriff.h"
#include "engine/platform/speicher.h"
#include "host/host.h"

ModulDaten Modulzustand;
std::string Pfadtabelle[kPfadarten];
std::string IniName = "Velkoran.ini";

namespace {

constexpr int kFehlertext = 256;
bool imAbbruch = false;

}  // namespace

int ExitModul() {
  // From a nesting of 2 the call only counts down to 1 and returns -1; from 1 or 0 it goes on to
  // the release.
  if (Modulzustand.verschachtelung > 0 && --Modulzustand.verschachtelung > 0) return -1;
  SpeicherAllesFrei();
  ExitZugriff();
  return 0;
}

void FehlerAbbruch(const char* format, ...) {
  char text[kFehlertext];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // A fault during the shutdown itself must not run it a second time.
  if (!imAbbruch) {
    imAbbruch = true;
    // With a deeper nesting ExitModul would only count down and release nothing.
    if (Modulzustand.verschachtelung > 1) Modulzustand.verschachtelung = 1;
    ExitModul();
  }
  host::stdout_to_stderr(false);
  std::printf("\n\n\n\n ERROR: %s !\n", text);
  host::exit(1);
}

void BreakRueckruf(int signal) {
  if (signal == host::kSigBreak) Modulzustand.abbruch = 1;
}

int ZufallImBereich(int low, int high) {
  // The 64-bit product cannot overflow; for 10 to 20, a rand() of 16384 gives 10 + 163840 / 32767
  // = 15.
  uint64_t produkt = static_cast<uint64_t>(host::rand()) * static_cast<uint32_t>(high - low);
  return low + static_cast<int>(produkt / host::kRandMax);
}
