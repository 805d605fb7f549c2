/*
 * Resets the sequencer, channels and FM voices before each music test and clears songs, patches
 * and banks afterwards. A test picks its device with UseMpu or UseFm once SetUp has run. RunTo
 * then steps the shared tick count by hand and calls the sequencer at each step.
 */
#include "musictest.h"

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi.h"
#include "audio/music/patchlist.h"
#include "host/host.h"

void Music::SetUp() {
  Audio::SetUp();
  for (Song& s : Songs) s = Song{};
  for (DeviceChannel& c : Channels) c = DeviceChannel{};
  for (FmVoice& v : FmVoices) v = FmVoice{};
  SongsPlaying = 0;
  SequencerMayRun = 1;
  MessageDriven = 0;
  // The engine's timer drives the clock: the library leaves INT 8 alone and
  // nothing ticks but RunTo.
  HostTimerCount = 9321;
}

void Music::TearDown() {
  for (const Song& s : Songs)
    if (s.pos) StopSong(s.handle);
  StopMusicTimer();
  LoadPatchList(nullptr, nullptr);
  FreeFmBanks();
  HostTimerCount = 0;
  MessageDriven = 0;
  Audio::TearDown();
}

void Music::UseMpu() {
  Config.mpu401 = true;
  Config.fm = Config.opl3 = false;
  // 3Fh switches the MPU-401 to UART mode; the read takes its acknowledge byte.
  host::outp(0x331, 0x3F);
  host::inp(0x330);
  MessageDriven = 1;
  host::clear_mpu_log();
}

void Music::UseFm(bool opl3) {
  Config.fm = true;
  Config.opl3 = opl3;
  Config.fmPort = 0x388;
  ASSERT_EQ(StartFmSynth(), 1);
  host::clear_opl_log();
}

void Music::RunTo(uint32_t tick) {
  // The signed difference still works when the tick count wraps past zero.
  while (int32_t(MusicTimer.globalTicks - tick) < 0) {
    ++MusicTimer.globalTicks;
    SequencerTick();
  }
}

std::vector<uint8_t> Music::Midi() const { return host::mpu_log(); }
