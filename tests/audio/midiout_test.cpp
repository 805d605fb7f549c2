// MIDI output: the MPU-401's start through its handshake (a device left in
// UART mode, no device at all), the channel reset and the message sizes.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/voices.h"
#include "audio/music/midi.h"
#include "host/host.h"
#include "musictest.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MidiOut : public Music {};

TEST_F(MidiOut, AnMpuLeftInUartModeStartsOnTheSecondReset) {
  host::outp(0x331, 0x3F);
  ASSERT_EQ(host::inp(0x330), 0xFE);
  Config.mpu401 = true;
  EXPECT_EQ(StartMidiDevice(""), 1);
  EXPECT_EQ(MessageDriven, 1);
  const uint8_t note[2] = {0x3C, 0x40};
  SendMidiMessage(0x90, 3, note);
  EXPECT_EQ(host::mpu_log(), (Bytes{0x93, 0x3C, 0x40}));
  // The stop lets a second of release pass, then resets the interface.
  int32_t before = TicksSince(0);
  StopMidiDevice("");
  EXPECT_GE(TicksSince(before), 18);
  EXPECT_EQ(SequencerMayRun, 0);
  host::outp(0x330, 0x90);
  EXPECT_EQ(host::mpu_log().size(), 3u);  // no longer in UART mode
}

TEST_F(MidiOut, NoInterfaceAtThePortDeselectsTheMpu) {
  Config.mpu401 = true;
  Config.mpuPort = 0x300;
  EXPECT_EQ(StartMidiDevice(""), 0);
  EXPECT_FALSE(Config.mpu401);
  EXPECT_EQ(MessageDriven, 0);
}

TEST_F(MidiOut, ResettingTheChannelsSendsSustainOffsThenAllNotesOff) {
  UseMpu();
  ResetMidiChannels();
  Bytes expected;
  for (uint8_t controller : {0x40, 0x7B})
    for (int ch = 0; ch < 16; ++ch) expected.insert(expected.end(), {uint8_t(0xB0 + ch), controller, 0x00});
  EXPECT_EQ(host::mpu_log(), expected);
}

TEST_F(MidiOut, AMessageForTheFmSynthesiserIsNotSentButSkipped) {
  Config.fm = true;
  const uint8_t data[2] = {0x3C, 0x40};
  EXPECT_EQ(SendMidiMessage(0x90, 0, data), data + 2);
  EXPECT_EQ(SendMidiMessage(0xC0, 0, data), data + 1);
  EXPECT_EQ(SendMidiMessage(0xE0, 0, data), data + 2);
  EXPECT_TRUE(host::mpu_log().empty());
}

}  // namespace
