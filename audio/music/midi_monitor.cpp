/*
 * Shows MIDI events by writing them straight into the text screen's memory. PrintMidiTrace joins
 * song position, label and four numbers, and Put sets the single cells; nothing appears while the
 * monitor is off or a seek is marked.
 */
#include "audio/music/midi_monitor.h"

#include <cstdio>
#include <string>

#include "audio/core/interrupttime.h"
#include "host/host.h"

uint8_t MidiMonitorOn = 0;
uint8_t MidiTraceSeeking = 0;

namespace {

constexpr uint32_t kTextScreen = 0xB8000;
constexpr int kColumns = 80, kRows = 25, kNarrow = 39;
constexpr uint8_t kBrightWhite = 0x0F;

// The song position as if a quarter had 120 ticks: bar, beat, tick.
std::string Position(uint32_t tick) {
  // Tick 1000 gives bar 3, beat 1, tick 40.
  char text[32];
  std::snprintf(text, sizeof text, "%5u:%02u:%03u ", tick / 480 + 1, tick / 120 % 4 + 1, tick % 120);
  return text;
}

void Put(int row, int column, char c) {
  if (row < 0 || row >= kRows) return;  // below the screen: nothing
  uint8_t* cell = host::lin(kTextScreen + uint32_t(row * kColumns + column) * 2);
  cell[0] = uint8_t(c);
  cell[1] = kBrightWhite;
}

}  // namespace

void PrintMidiTrace(int row, const char* label, int a, int b, int c, int d) {
  if (!MidiMonitorOn || MidiTraceSeeking) return;
  std::string text = Position(MusicTimer.globalTicks) + (label ? label : "");
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%4d%4d%4d%4d", a, b, c, d);
  text += numbers;
  int width = row == 1 ? kColumns : kNarrow;
  // Rounded up to full lines, so blanks wipe older text; 35 characters fill 39 cells, and longer
  // text continues in the row below.
  size_t cells = (text.size() + size_t(width) - 1) / size_t(width) * size_t(width);
  for (size_t i = 0; i < cells; ++i)
    Put(row + int(i / size_t(width)), int(i % size_t(width)), i < text.size() ? text[i] : ' ');
}
