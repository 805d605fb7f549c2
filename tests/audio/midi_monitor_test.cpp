// The MIDI monitor's lines in the text screen: nothing while it is off or a
// song seeks; the song position at 120 ticks a quarter, the label and four
// right-aligned numbers; wrapping at the row's width; a short song's
// messages each in their channel's row.
#include "audiotest.h"
#include "musictest.h"
#include "audio/audio.h"
#include "audio/music/sequencer.h"
#include "audio/core/interrupttime.h"
#include "audio/music/midi_monitor.h"
#include "host/host.h"

namespace {

class MidiMonitor : public Audio {
 protected:
  void TearDown() override {
    MidiMonitorOn = 0;
    MidiTraceSeeking = 0;
    Audio::TearDown();
  }
};

TEST_F(MidiMonitor, OffOrSeekingWritesNothing) {
  std::string before = TextRow(3);
  PrintMidiTrace(3, "ON", 1, 2, 3, 4);
  MidiMonitorOn = 1;
  MidiTraceSeeking = 1;
  PrintMidiTrace(3, "ON", 1, 2, 3, 4);
  EXPECT_EQ(TextRow(3), before);
}

TEST_F(MidiMonitor, LineShowsPositionLabelAndNumbers) {
  MidiMonitorOn = 1;
  MusicTimer.globalTicks = 480;
  PrintMidiTrace(1, "Invalid note ", 3, -12, 127, 0);
  EXPECT_EQ(TextRow(1, 44), "    2:01:000 Invalid note    3 -12 127   0  ");
  EXPECT_EQ(host::peek8(0xB8000 + 160 + 1), 0x0F);
  MusicTimer.globalTicks = 5 * 480 + 2 * 120 + 7;
  PrintMidiTrace(2, "CTRL    ", 1, 7, 100, 0);
  // 13 + 8 + 16 characters in rows of 39; the rest of the row blank
  EXPECT_EQ(TextRow(2, 39), "    6:03:007 CTRL       1   7 100   0  ");
  EXPECT_EQ(TextRow(3, 2), "  ");
}

TEST_F(MidiMonitor, LongLinesWrapAtTheRowWidthAndStopAtTheScreensEnd) {
  MidiMonitorOn = 1;
  MusicTimer.globalTicks = 0;
  PrintMidiTrace(24, "overflow (4Op Voice stolen)", 1, 2, 3, 4);
  EXPECT_EQ(TextRow(24, 39), "    1:01:000 overflow (4Op Voice stolen");
  PrintMidiTrace(5, "overflow (4Op Voice stolen)", 1, 2, 3, 4);
  EXPECT_EQ(TextRow(6, 39), ")   1   2   3   4                      ");
}

class TracedSong : public Music {
 protected:
  void TearDown() override {
    MidiMonitorOn = 0;
    Music::TearDown();
  }
};

// Each channel's message shows in the channel's row after the position;
// what the song sends while it seeks shows nowhere.
TEST_F(TracedSong, MessagesToTheDeviceShowInTheirChannelsRows) {
  UseMpu();
  MidiMonitorOn = 1;
  const std::vector<uint8_t> song = {
      0x00, 0xB6, 0x0A, 0x20,                                   // seeking: not shown
      0x0A, 0xB0, 0x07, 0x50, 0x00, 0xC1, 0x05, 0x00, 0x92, 0x3C, 0x40, 0x00, 0x93, 0x3E, 0x00,
      0x00, 0xE4, 0x00, 0x40, 0x00, 0xA5, 0x3C, 0x10, 0x00, 0xFF, 0x2F, 0x00};
  const std::string quiet = TextRow(8, 39);
  uint16_t h = PlaySong(song.data(), int32_t(song.size()), 5, 96);
  ASSERT_NE(h, kNoHandle);
  RunTo(MusicTimer.globalTicks + 1);
  EXPECT_EQ(MidiTraceSeeking, 0);
  EXPECT_EQ(TextRow(8, 39), quiet);
  EXPECT_FALSE(Midi().empty());  // sent all the same
  RunTo(MusicTimer.globalTicks + 10);
  const struct {
    int row;
    std::string text;
  } rows[] = {
      {2, "CTRL       0   7  80   0"}, {3, "PATC       1   5   0   0"}, {4, "ON   \x0E     2  60  64   0"},
      {5, "OFF        3  62   0   0"}, {6, "WHEE       4   0  64   0"}, {7, "MIDI       5  60  16  10"},
  };
  for (const auto& r : rows) EXPECT_EQ(TextRow(r.row, 39).substr(13, 24), r.text) << r.row;
}

}  // namespace
