// The engine's logs: the start log on standard output (only until the first
// engine start has finished), the debug log file that is written only when
// the build's switch is on (the environment variable DEBUGAUS; the
// launcher's build has none), and the version banner.
#pragma once

#include <cstdarg>
#include <string>

// printf to standard output; prints nothing and returns 0 once the start
// log is finished.
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Debug log state: decided at the first call, kept for the whole run.
struct DebugLogZustand {
  int an = -1;        // -1 not yet decided, 0 off, 1 on
  std::string datei;  // fixed by the first write
};
extern DebugLogZustand DebugLog;

// One line to the debug log; the file name counts only on the first write
// (null or empty: "DebugAus.Vlk").
void DebugAus(const char* datei, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The line itself, whatever the environment says, to the log whose name
// `logdatei` holds (empty: the first call fixes it as DebugAus does).
void SchreibeDebugZeile(std::string& logdatei, const char* datei, const char* format, va_list args);
// Whether DebugAus writes anything (decides the state like DebugAus).
bool DebugAusAktiv();

// The banner with the engine's version, date and time.
const char* HoleVersionsText();
