#include "audio/music/awe_samples.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/soundfont.h"
#include "audio/core/interrupttime.h"
#include "audio/core/soundmemory.h"
#include "audio/core/soundnotice.h"
#include "audio/core/voices.h"
#include "audio/music/midi_monitor.h"
#include "audio/music/patchlist.h"
#include "audio/music/sequencer.h"
#include "host/host.h"

int AweSampleChannel = -1;

namespace {

constexpr uint8_t kAweSampleKey = 60;
constexpr uint32_t kPointsPerTick = 1211;
// Beyond this many BIOS ticks a start time is no longer trusted.
constexpr int32_t kTicksTrusted = 786520;
constexpr uint32_t kWaveExtraBytes = 160;

// Slot 0 stays empty; banks and samples take slots from 1 on.
uint32_t g_aweSizes[kAweSlots];
int g_aweCount = 0;

// A voice-table slot's sample data while it plays on the card.
const uint8_t kAweSampleMark = 0;

uint32_t AweMemoryLeft() {
  AweBankRequest r;
  GetAweMemorySize(r);
  uint64_t used = 0;
  for (int i = 0; i < g_aweCount; ++i) used += g_aweSizes[i];
  return used < r.memoryBytes ? uint32_t(r.memoryBytes - used) : 0;
}

bool ReadAt(FILE* f, uint32_t offset, std::vector<uint8_t>& buffer, uint32_t count, AweBankRequest& r) {
  buffer.assign(count, 0);
  if (std::fseek(f, long(offset), SEEK_SET) != 0) return false;
  r.fileDataSize = uint32_t(std::fread(buffer.data(), 1, count, f));
  r.fileData = buffer.data();
  return true;
}

// The header, the sample blocks, then the preset data: why the bank did not
// reach the card, or empty when all of it did.
std::string TransferBank(FILE* f, AweBankRequest& r) {
  std::vector<uint8_t> buffer;
  const std::string cut = "damaged: the file is shorter than its chunks say";
  if (std::fseek(f, 0, SEEK_END) != 0) return cut;
  long size = std::ftell(f);
  if (size <= 0) return "not a SoundFont bank";
  r.fileSize = uint32_t(size);
  if (!ReadAt(f, 0, buffer, 8192, r)) return cut;
  if (uint16_t result = LoadSoundFontBank(r); result != 0) return WhyBankRefused(r, result);
  for (uint32_t i = 0; i < r.blocks; ++i)
    if (!ReadAt(f, r.sampleOffset + 8192 * i, buffer, 8192, r) || UploadSoundFontBlock(r) != 0) return cut;
  if (!ReadAt(f, r.presetOffset, buffer, r.presetLength, r) || r.fileDataSize != r.presetLength) return cut;
  r.presetData = buffer.data();
  return ConvertSoundFontPresets(r) == 0 ? "" : "damaged: its preset data cannot be read";
}

uint32_t SamplePoints(const Patch& p) { return uint32_t(p.length) / p.channels / (p.bits / 8); }

// Departs: 8-bit data is flipped for the transfer (and back when it fails), as the card reads it unsigned and the library keeps it signed.
void FlipSign(Patch& p) {
  if (p.bits != 8) return;
  for (int32_t i = 0; i < p.length; ++i) p.data[i] ^= 0x80;
}

// The sample's bank in the new slot: true when it is there.
bool UploadWave(Patch& p, uint32_t rate, uint16_t slot) {
  AweWaveRequest w;
  w.kind = kAweWaveLooped;
  w.slot = slot;
  w.data = p.data;
  w.samples = SamplePoints(p);
  w.rate = rate;
  w.bits = p.bits;
  w.channels = p.channels;
  FlipSign(p);
  // Departs: no preset block is allocated and locked here: the driver keeps the one-preset bank in its slot's tables, as this host's memory never pages, so where the tables lie is the platform's choice.
  bool ok = CheckAweWave(w) == 0 && UploadAweWave(w) == 0 && BuildAweWavePreset(w) == 0;
  if (!ok) FlipSign(p);
  return ok;
}

bool IsAweSample(const Voice& v) { return v.data != nullptr && v.data != kReservedVoice && v.kind == kAweVoice; }

bool LengthPassed(const Voice& v) {
  int32_t since = TicksSince(v.startTick);
  return since < kTicksTrusted && since >= v.ticks;
}

void FreeEndedSamples() {
  for (Voice& v : Voices)
    if (IsAweSample(v) && LengthPassed(v)) v.data = nullptr;
}

void SendController(int channel, uint8_t controller, int value) {
  const uint8_t d[2] = {controller, uint8_t(value)};
  SendAweMidi(0xB0, channel, d);
}

// The borrowed channel plays the sample's one-preset bank at its recorded
// pitch; the sequencer's model of the channel follows, so that the hand-back
// restores what its regular user had.
void StartOnChannel(const Patch& p, int level, int pan, int reverb) {
  int ch = AweSampleChannel;
  DeviceChannel& c = Channels[ch];
  SendController(ch, 0, p.aweNumber);
  const uint8_t program[1] = {0};
  SendAweMidi(0xC0, ch, program);
  c.a[kBank] = p.aweNumber;
  // Departs: the channel's model takes the sample's bank and program -1, as the hand-back must restore its regular user's program.
  c.a[kProgram] = -1;
  if (pan != c.a[kPan]) SendController(ch, 10, c.a[kPan] = int16_t(pan));
  if (reverb != c.a[kReverb]) SendController(ch, 91, c.a[kReverb] = int16_t(reverb));
  if (c.a[kVolume] != 127) SendController(ch, 7, c.a[kVolume] = 127);
  const uint8_t note[2] = {kAweSampleKey, uint8_t(level)};
  SendAweMidi(0x90, ch, note);
}

// With no sample left on the card the channel goes back to its user.
void ReturnWhenSilent() {
  if (AweSampleChannel < 0) return;
  for (const Voice& v : Voices)
    if (IsAweSample(v)) return;
  SendController(AweSampleChannel, 0, 0);
  Channels[AweSampleChannel].a[kBank] = 0;
  ReturnChannel(AweSampleChannel);
  AweSampleChannel = -1;
}

}  // namespace

void ResetAweMemory() {
  // Departs: sampled notes of the patches about to go end with them, as they would play from slots laid out anew.
  for (Voice& v : Voices)
    if (IsAweSample(v)) v.data = nullptr;
  ReturnWhenSilent();
  // Departs: samples' banks are freed too, not only SoundFont banks, as slots laid out anew must not answer with an earlier list's samples.
  if (g_aweCount > 1) FreeAllAweSlots();
  std::fill(std::begin(g_aweSizes), std::end(g_aweSizes), 0u);
  g_aweCount = 1;
  SetAweSlots(1, g_aweSizes);
  ResetAweChannels();
}

bool LoadAweBank(const std::string& path) {
  uint32_t left = AweMemoryLeft();
  if (g_aweCount >= kAweSlots || left == 0) {
    SoundNotice(path, g_aweCount >= kAweSlots ? "not loaded: all of the card's bank slots are taken"
                                               : "not loaded: the card's sample memory is full");
    return true;
  }
  FILE* f = host::dos_fopen(path.c_str(), "rb");
  if (!f) {
    SoundNotice(path, "the bank cannot be opened");
    return false;
  }
  g_aweSizes[g_aweCount] = left;
  AweBankRequest r;
  r.slot = uint16_t(g_aweCount);
  r.slotCount = uint16_t(g_aweCount + 1);
  r.slotSizes = g_aweSizes;
  std::string why = SetAweSlots(uint16_t(g_aweCount + 1), g_aweSizes) == 0 ? TransferBank(f, r)
                                                                            : "the card's bank slots cannot be laid out";
  std::fclose(f);
  bool ok = why.empty();
  if (!ok) SoundNotice(path, why);
  if (ok) {
    ResetAweChannels();
    g_aweSizes[g_aweCount++] = uint32_t(r.blocks) * 8192 + 160;
  } else {
    FreeAweSlot(uint16_t(g_aweCount));
    g_aweSizes[g_aweCount] = 0;
  }
  SetAweSlots(uint16_t(g_aweCount), g_aweSizes);
  return ok;
}

bool PlaceSampleInAwe(Patch& p, uint32_t rate) {
  uint64_t need = uint64_t(SamplePoints(p)) * 2 + kWaveExtraBytes;
  if (g_aweCount >= kAweSlots || need > AweMemoryLeft()) return false;
  uint16_t slot = uint16_t(g_aweCount);
  g_aweSizes[slot] = uint32_t(need);
  bool ok = SetAweSlots(uint16_t(slot + 1), g_aweSizes) == 0 && UploadWave(p, rate, slot);
  if (ok) {
    UnlockMemory(p.data, uint32_t(p.length));
    SoundFree(p.data);
    p.data = nullptr;
    p.aweNumber = uint8_t(slot);
    ++g_aweCount;
  } else {
    g_aweSizes[slot] = 0;
    SetAweSlots(uint16_t(slot), g_aweSizes);
  }
  ResetAweChannels();
  return ok;
}

uint16_t PlayAweSampledNote(int patch, int channel, int velocity, int level, int pan) {
  FreeEndedSamples();
  int slot = ClaimVoiceSlot();
  if (slot < 0) return kNoHandle;
  if (AweSampleChannel < 0) AweSampleChannel = BorrowChannel();
  if (AweSampleChannel < 0) {
    Voices[slot].data = nullptr;
    return kNoHandle;
  }
  const Patch& p = Patches[patch];
  DisableInterrupts();
  Voice& v = Voices[slot];
  v.kind = kAweVoice;
  v.volume = uint8_t(level);
  v.pan = uint8_t(pan);
  v.length = uint32_t(p.length);
  v.loop = 0;
  v.progress = v.playPos = 0;
  v.patch = uint16_t(patch);
  v.startTick = TicksSince(0);
  v.ticks = int32_t(SamplePoints(p) / kPointsPerTick + 1);
  ++v.serial;
  v.data = &kAweSampleMark;
  EnableInterrupts();
  StartOnChannel(p, level, pan, Channels[channel & 15].a[kReverb]);
  PrintMidiTrace(21, "AWE   ", patch, channel, velocity, pan);
  return uint16_t(slot << 8 | v.serial);
}

void AweSampleEndStep() {
  FreeEndedSamples();
  ReturnWhenSilent();
}

int AweVoiceStatus(int slot) {
  const Voice& v = Voices[slot];
  if (TicksSince(v.startTick) >= kTicksTrusted) return std::max(v.progress, 0) & ~3;
  return LengthPassed(v) ? -1 : Patches[v.patch].length;
}

void StopAweVoice(int) {
  if (AweSampleChannel < 0) return;
  const uint8_t note[2] = {kAweSampleKey, 0};
  SendAweMidi(0x80, AweSampleChannel, note);
}

void SendAweVoiceController(uint8_t controller, int value) {
  if (AweSampleChannel < 0) return;
  DeviceChannel& c = Channels[AweSampleChannel];
  if (controller == 7) c.a[kVolume] = int16_t(value);
  if (controller == 10) c.a[kPan] = int16_t(value);
  SendController(AweSampleChannel, controller, value);
}
