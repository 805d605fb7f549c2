// The sequencer: nine songs played at once from their streams on the one
// music device, a model of the device's sixteen channels (what the device
// was told and what a channel's regular user asked for while a song
// borrowed it), loops, song positions, the tempo, and the channel volume
// scale of the game's music volume.
#pragma once

#include <cstdint>

constexpr int kSongSlots = 9;
constexpr int kMidiChannels = 16;
constexpr int kMaxLoops = 4;
constexpr uint8_t kDrumChannel = 9;

struct Song {
  const uint8_t* pos = nullptr;  // null: the slot is free
  uint16_t handle = 0;           // serial << 8 | slot
  uint16_t ticksPerQuarter = 0;
  uint8_t status = 0x90;  // running status and channel
  uint32_t nextTick = 0;
  bool deltaRead = false;
  uint32_t origin = 0;  // the global tick of the song's tick 0
  bool seeking = false;
  uint8_t loopDepth = 0;
  struct Loop {
    uint8_t passes = 0;  // 0: without end
    const uint8_t* resume = nullptr;
    uint32_t startTick = 0;
  } loops[kMaxLoops];
  uint8_t map[kMidiChannels] = {};  // song channel -> device channel + 1
};
extern Song Songs[kSongSlots];

// The thirteen parameters kept per device channel.
enum ChannelParam {
  kBank, kModulation, kVolume, kSustain, kPan, kExpression, kProgram, kBend, kChorus, kReverb,
  kPressure, kProtection, kFmBank, kChannelParams
};

struct DeviceChannel {
  uint8_t state = 0;  // 0 free, 1 reserved, 2 borrowed by a song
  int16_t a[kChannelParams] = {0, 0, 0, 0, 64};  // what the device was told
  int16_t b[kChannelParams] = {};                // the regular user's wish while borrowed
  uint8_t scale = 16;                            // sixteenths
  uint8_t raw = 127;                             // the scaled controller's last value
  uint8_t volume = 127, expression = 127;        // effective values sent
  int32_t lastNoteOn = 0;                        // BIOS ticks
  int16_t bendRange = 256;                       // 128 a semitone
  uint16_t parameter = 0;                        // registered parameter number
  int32_t bendFine = 0;                          // 1/4096 semitone
};
extern DeviceChannel Channels[kMidiChannels];

// Set by the device start: songs may play; cleared while patch lists load.
extern uint8_t SequencerMayRun;
// Set while songs play; the music timer then runs the sequencer.
extern uint8_t SongsPlaying;

void SequencerTick();
void RunMidiEvents(int slot, const uint8_t* pos);
void ResetAllControllers();

// A free device channel taken over for the sampled instruments, or -1;
// and its return.
int BorrowChannel();
void ReturnChannel(int channel);

// Timer clocks of the music timer per tick for a tempo.
uint16_t TempoDivisor(uint32_t microsecondsPerQuarter, uint16_t ticksPerQuarter);
