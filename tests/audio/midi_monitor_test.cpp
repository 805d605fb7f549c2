// The MIDI monitor's lines in the text screen: nothing while it is off or a
// song seeks; the song position at 120 ticks a quarter, the label and four
// right-aligned numbers; wrapping at the row's width.
#include "audiotest.h"
#include "audio/core/interrupttime.h"
#include "audio/music/midi_monitor.h"
#include "host/host.h"

namespace {

std::string Row(int row, int n = 80) {
  std::string s;
  for (int c = 0; c < n; ++c) s += char(host::peek8(0xB8000 + uint32_t(row * 80 + c) * 2));
  return s;
}

class MidiMonitor : public Audio {
 protected:
  void TearDown() override {
    MidiMonitorOn = 0;
    MidiTraceSeeking = 0;
    Audio::TearDown();
  }
};

TEST_F(MidiMonitor, OffOrSeekingWritesNothing) {
  std::string before = Row(3);
  PrintMidiTrace(3, "ON", 1, 2, 3, 4);
  MidiMonitorOn = 1;
  MidiTraceSeeking = 1;
  PrintMidiTrace(3, "ON", 1, 2, 3, 4);
  EXPECT_EQ(Row(3), before);
}

TEST_F(MidiMonitor, LineShowsPositionLabelAndNumbers) {
  MidiMonitorOn = 1;
  MusicTimer.globalTicks = 480;
  PrintMidiTrace(1, "Invalid note ", 3, -12, 127, 0);
  EXPECT_EQ(Row(1, 44), "    2:01:000 Invalid note    3 -12 127   0  ");
  EXPECT_EQ(host::peek8(0xB8000 + 160 + 1), 0x0F);
  MusicTimer.globalTicks = 5 * 480 + 2 * 120 + 7;
  PrintMidiTrace(2, "CTRL    ", 1, 7, 100, 0);
  // 13 + 8 + 16 characters in rows of 39; the rest of the row blank
  EXPECT_EQ(Row(2, 39), "    6:03:007 CTRL       1   7 100   0  ");
  EXPECT_EQ(Row(3, 2), "  ");
}

TEST_F(MidiMonitor, LongLinesWrapAtTheRowWidthAndStopAtTheScreensEnd) {
  MidiMonitorOn = 1;
  MusicTimer.globalTicks = 0;
  PrintMidiTrace(24, "overflow (4Op Voice stolen)", 1, 2, 3, 4);
  EXPECT_EQ(Row(24, 39), "    1:01:000 overflow (4Op Voice stolen");
  PrintMidiTrace(5, "overflow (4Op Voice stolen)", 1, 2, 3, 4);
  EXPECT_EQ(Row(6, 39), ")   1   2   3   4                      ");
}

}  // namespace
