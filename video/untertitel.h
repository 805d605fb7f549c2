// Subtitles and overlays: the subtitle script of timed entries (a top line
// and a bottom text shown two lines at a time), the progress bar and the
// debug time display, drawn after each frame.
#pragma once

#include <cstdint>

struct Untertiteleintrag {
  int32_t bild = -1;  // the frame at which the entry starts, -1 = none
  const char* unten = nullptr;
  const char* oben = nullptr;
  uint8_t rot = 0, gruen = 0, blau = 0;
  uint8_t minuten = 0, sekunden = 0, hundertstel = 0;
};

// Starts a script for a file, with the file's frames per 100 seconds. The
// player works on its own copy: the caller's text stays as it is.
void InitUntertitel(const char* skript, int32_t rate);
int NaechsterUntertitel(Untertiteleintrag* aktuell, Untertiteleintrag* naechster);
// At a file's AN15 chunk: the script started and its first entry taken.
void StarteUntertitel(const char* skript, int32_t rate);
// The subtitles, the progress bar and the debug display after a frame.
void ZeichneUeberlagerungen(bool gezeichnet);
