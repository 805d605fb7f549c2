/*
 * Brings up the configured music devices and carries single MIDI messages to the one in use.
 * StartMidiDevice tries each device and sets MessageDriven last; until then SendMidiMessage sends
 * nothing. After that each message goes to the first match of AWE32, MPU-401, Gravis and Monterey.
 * FM synthesis takes no messages here, so with FM alone MessageDriven stays 0 and the FM functions
 * are called directly.
 */
#include <cstdint>

#include "audio/audio.h"
#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/monterey/monterey.h"
#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi.h"
#include "host/host.h"

uint8_t MessageDriven = 0;

namespace {

constexpr int kMpuPolls = 65535;
constexpr int kMpuPause = 5376;
constexpr int kMpuTries = 32;
constexpr uint8_t kMpuBusy = 0x40, kMpuNothingToRead = 0x80;
constexpr uint8_t kMpuAck = 0xFE, kMpuReset = 0xFF, kMpuUart = 0x3F;
constexpr int32_t kFadeTicks = 18;

uint16_t MpuData() { return Config.mpuPort; }
uint16_t MpuStatus() { return uint16_t(Config.mpuPort + 1); }

bool WaitMpuReady() {
  return WaitUntil(kMpuPolls, [] { return !(host::inp(MpuStatus()) & kMpuBusy); });
}

// The values read are dropped; the port reads themselves take up the time between two tries.
void MpuPause() {
  for (int i = 0; i < kMpuPause; ++i) host::inp(MpuStatus());
}

bool AnyMusicDevice() { return Config.fm || MessageDriven; }

// Departs: the board takes messages only once it runs, as the driver would write to a board it never opened.
bool GusMusic() { return Config.gravis && Gus.started; }

// With a Sound Blaster of the AWE32 kind the chip is tried unless "awe=0";
// a chip that does not answer leaves the configured device in use.
void StartAwe() {
  // Config.awe stays false unless both chip calls return 0. Only then is FM switched off, so a
  // failed probe leaves the FM settings as they were.
  Config.awe = false;
  if (SbType() < 6 || (Config.aweGiven && Config.aweSelector == 0)) return;
  AweVoiceCount = 30;
  if (DetectAwe(Config.awePort) || InitAwe()) return;
  ResetAweChannels();
  InitAweNrpn();
  Config.fm = Config.opl3 = false;
  Config.awe = true;
  Config.aweSelector = 1;  // the music timer now locks the AWE32's regions
}

void SendToAll(uint8_t controller) {
  for (int ch = 0; ch < kMidiChannels; ++ch) {
    const uint8_t data[2] = {controller, 0};
    DisableInterrupts();
    SendMidiMessage(0xB0, ch, data);
    EnableInterrupts();
  }
}

}  // namespace

// The length follows from the high nibble alone: C5h gives 1, 93h gives 2, and F0h to FFh give 0.
int DataBytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    case 0xF0: return 0;
    default: return 2;
  }
}

int WriteMpuData(uint8_t value) {
  if (!WaitMpuReady()) return 0;
  host::outp(MpuData(), value);
  return 1;
}

int SendMpuCommand(uint8_t command) {
  if (!WaitMpuReady()) return 0;
  DisableInterrupts();
  host::outp(MpuStatus(), command);
  // Each poll that finds a byte also takes it from the data port, so bytes other than the
  // acknowledgement are discarded while waiting. With interrupts off, no message from the
  // sequencer can come between command and answer.
  const int acknowledged = WaitUntil(kMpuPolls, [] {
    return !(host::inp(MpuStatus()) & kMpuNothingToRead) && host::inp(MpuData()) == kMpuAck;
  });
  // Departs: interrupts come back on a time-out too, as they stayed off for the rest of the run.
  EnableInterrupts();
  return acknowledged;
}

int ResetMpu401() {
  bool reset = false;
  // The pause follows a successful reset too, so the interface has time to settle before the UART
  // command.
  for (int i = 0; i < kMpuTries && !reset; ++i) {
    reset = SendMpuCommand(kMpuReset);
    MpuPause();
  }
  if (!reset) return 0;
  for (int i = 0; i < kMpuTries; ++i) {
    if (SendMpuCommand(kMpuUart)) return 1;
    MpuPause();
  }
  return 0;
}

int SendMpu401(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i)
    if (!WriteMpuData(bytes[i])) return 0;
  return 1;
}

// Returns the position behind the message's data even when no device takes it. A one-byte message
// never has data[1] read: C0h on channel 3 is sent as C3h and data[0].
const uint8_t* SendMidiMessage(uint8_t status, int channel, const uint8_t* data) {
  int n = DataBytes(status);
  if (!MessageDriven) return data + n;
  if (Config.awe) {
    SendAweMidi(status, channel, data);
    return data + n;
  }
  const uint8_t message[3] = {uint8_t((status & 0xF0) | (channel & 0x0F)), data[0], n == 2 ? data[1] : uint8_t(0)};
  if (Config.mpu401) SendMpu401(message, 1 + n);
  else if (GusMusic()) GusMidiMessage(message[0], message[1], message[2]);
  else if (Config.monterey) SendMontereyMidi(message, 1 + n);
  return data + n;
}

int StartMidiDevice(const char* directory) {
  int result = 1;
  MessageDriven = 0;
  StartAwe();
  if (Config.mpu401 && !ResetMpu401() && !ResetMpu401()) {
    Config.mpu401 = false;
    result = 0;
  }
  if (Config.gravis) result = OpenGusFromConfig();
  if (Config.fm && !StartFmSynth()) result = 0;
  if (Config.monterey && !StartMonterey(directory)) {
    Config.monterey = false;
    result = 0;
  }
  MessageDriven = Config.mpu401 || GusMusic() || Config.monterey || Config.awe ? 1 : 0;
  return result;
}

void StopMidiDevice(const char*) {
  // Stopping the sequencer first keeps new notes from starting during the fade.
  SequencerMayRun = 0;
  if (!AnyMusicDevice()) return;
  // Released notes fade out first.
  WaitBiosTicks(kFadeTicks);
  if (Config.awe) {
    DisableInterrupts();
    StopAwe();
    EnableInterrupts();
  }
  if (Config.fm) StopFmSynth();
  if (Config.mpu401 && MessageDriven) SendMpuCommand(kMpuReset);
  if (Config.monterey) StopMonterey();
  if (GusMusic()) {
    StopGus();
  }
  MessageDriven = 0;
}

void ResetMidiChannels() {
  if (MessageDriven) {
    // The pedal goes up before all notes off, as notes held by it would otherwise sound on.
    SendToAll(64);
    SendToAll(123);
  } else if (Config.fm) {
    for (DeviceChannel& c : Channels) c.a[kSustain] = 0;
    FmSilenceAll();
  }
}
