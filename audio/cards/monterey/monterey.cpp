/*
 * Boots the card's DSP from two image files, then lets it play the mixer's ring straight out of a
 * window of shared memory. Both sides talk through queues in that window: the play queue holds
 * three block jobs, the MIDI queue carries words for the synthesiser, and the message queue tells
 * the interrupt service which block is done, so that it can queue the block again and move the
 * play position on. The card must be started before a wave can play, and StartMontereyWave sees to
 * that itself. The interrupt and the foreground code share the Monterey state, which is locked in
 * memory before the card is touched.
 */
#include "audio/cards/monterey/monterey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"

MontereyState Monterey;

namespace {

// Window offsets of the shared memory: play jobs, MIDI output words, DSP
// messages, the five queue descriptors and the status block.
constexpr uint32_t kMontereyJobs = 0x6C00, kMontereyQueues = 0x7F00, kMontereyStatus = 0x7F40;
// The values index both kQueueSetup and the descriptors in shared memory, so their order is fixed.
enum QueueId { kPlayQueue, kRecordQueue, kMidiOutQueue, kMidiInQueue, kMessageQueue };

constexpr int kCardPolls = 20001;
constexpr int32_t kRunningWaitTicks = 18;
constexpr uint8_t kDspOutOfReset = 0x12;
constexpr uint8_t kStartPlaying = 0x92, kStopPlaying = 0x93, kMidiHasData = 0x9A, kAuxRequest = 0x9C;
// The order matters here and in kIrqs: an entry's place, counted from 1, is the number written to
// the card.
constexpr uint16_t kSegments[7] = {0xB000, 0xC800, 0xD000, 0xD400, 0xD800, 0xE000, 0xE800};
constexpr uint8_t kIrqs[7] = {5, 7, 9, 10, 11, 12, 15};

// The start is a DSP word address, where 0x4000 is the window's first byte; the size is the last
// valid index, one less than the number of words. The play queue's 0x17 gives 24 words, three jobs
// of eight.
struct QueueSetup {
  uint16_t start, size;
};
constexpr QueueSetup kQueueSetup[5] = {{0x7600, 0x17}, {0x7618, 0x17}, {0x7630, 0x1FF}, {0x7830, 0xFF}, {0x7930, 0x1F}};

// Status block: word 0 bytes left of the current block, words 2 and 3 the
// play volume, bytes 56-59 the input and auxiliary levels.
constexpr uint32_t kLeftInBlock = kMontereyStatus, kPlayVolume = kMontereyStatus + 4;
constexpr uint32_t kInputLevels = kMontereyStatus + 56, kAuxLevels = kMontereyStatus + 58;

// The synthesiser on channel 2 gets its instrument and levels.
constexpr uint8_t kPriming[] = {0xC1, 0x01, 0xB1, 0x07, 0x7F, 0xB1, 0x0B, 0x7F, 0x91, 0x40, 0x00, 0x81, 0x40, 0x00};
// The rounds queue 1800 * 14 = 25200 words through a queue of 512, so priming ends only if the DSP
// is running and draining it.
constexpr int kPrimingRounds = 1800;


uint16_t Port(int offset) { return uint16_t(Monterey.port + offset); }

// A descriptor is four words: start, size, head, tail. The message queue's tail is at 0x7F00 + 8 *
// 4 + 2 * 3 = 0x7F26.
uint32_t QueueField(int queue, int field) { return kMontereyQueues + 8 * uint32_t(queue) + 2 * uint32_t(field); }
uint16_t Head(int queue) { return MontereyWord(QueueField(queue, 2)); }
uint16_t Tail(int queue) { return MontereyWord(QueueField(queue, 3)); }
// Turns the DSP's word address into a byte offset in the window: the play queue's 0x7600 becomes
// 0x3600 * 2 = 0x6C00, which is kMontereyJobs.
uint32_t QueueData(int queue) { return (uint32_t(kQueueSetup[queue].start) - 0x4000) * 2; }
// Wraps to 0 past the last index. With step 8 the play queue goes 0, 8, 16 and back to 0, as 24
// exceeds 0x17.
uint16_t NextIndex(int queue, uint32_t i, uint32_t step = 1) {
  return i + step > kQueueSetup[queue].size ? 0 : uint16_t(i + step);
}

void SetByte(uint32_t offset, uint8_t value) {
  if (offset < kMontereyWindow) host::poke8(Monterey.window + offset, value);
}

bool WaitPort(int offset, uint8_t mask, uint8_t wanted) {
  return WaitUntil(kCardPolls, [=] { return (ReadPortByte(Port(offset)) & mask) == wanted; });
}

// Waits until bit 1 of port 2 is set, then writes the 24-bit word from the high byte down. False
// means nothing was written.
bool SendHostWord(uint8_t high, uint8_t middle, uint8_t low) {
  if (!WaitPort(2, 0x02, 0x02)) return false;
  WritePortByte(Port(5), high);
  WritePortByte(Port(6), middle);
  WritePortByte(Port(7), low);
  return true;
}

bool SendCommand(uint8_t command) {
  if (!WaitPort(1, 0x80, 0x00)) return false;
  WritePortByte(Port(1), command);
  return true;
}

// 50 ms wait 5 ticks, 650 ms 49.
void MontereyWait(uint32_t ms) { WaitBiosTicks(int32_t(ms * 182 / 10000) * 4 + 5); }

// The DSP takes words from the head.
// Departs: a full queue that does not move within the card polls drops the word (and fails a start), where bounding the wait is left open.
bool QueueMidiWord(uint16_t word) {
  // An index outside the queue would put the word into other shared memory, so it is refused.
  uint16_t t = Tail(kMidiOutQueue);
  if (t > kQueueSetup[kMidiOutQueue].size) return false;
  uint16_t next = NextIndex(kMidiOutQueue, t);
  // The queue is full when the next tail would meet the head, so one word stays unused and equal
  // indexes always mean empty.
  const auto moved = [next] { return next != Head(kMidiOutQueue); };
  const auto pollMoved = [moved] {
    ReadPortByte(Port(2));
    return moved();
  };
  if (!moved() && !WaitUntil(kCardPolls, pollMoved)) return false;
  // The word goes in before the tail moves, or the DSP could take a slot that is not yet filled.
  SetMontereyWord(QueueData(kMidiOutQueue) + 2 * t, word);
  SetMontereyWord(QueueField(kMidiOutQueue, 3), next);
  // A head still at this word's slot means the queue was empty before it, so the DSP is told there
  // is data. Otherwise it still has earlier words to take or has already taken this one.
  if (Head(kMidiOutQueue) == t) SendCommand(kMidiHasData);
  return true;
}

bool QueueMidiBytes(const uint8_t* data, int count) {
  for (int i = 0; i < count; ++i)
    if (!QueueMidiWord(data[i])) return false;
  return true;
}

// Returns the place counted from 1, with 0 for a value not in the table: segment 0xD000 gives 3.
int FindIndex(const auto& table, uint32_t value) {
  for (size_t i = 0; i < std::size(table); ++i)
    if (table[i] == value) return int(i) + 1;
  return 0;
}

bool ReadImage(const char* directory, const char* name, std::vector<uint8_t>& image, uint32_t size) {
  std::string path = std::string(directory ? directory : "") + name;
  FILE* f = host::dos_fopen(path.c_str(), "rb");
  if (!f) return false;
  // Asking for one byte more than expected exposes a file that is too long: only an exact size
  // gives got == size.
  image.assign(size + 1, 0);
  size_t got = std::fread(image.data(), 1, image.size(), f);
  std::fclose(f);
  image.resize(size);
  return got == size;
}

void SetBank(uint8_t bank) { WritePortByte(Port(12), bank); }

void ClearSharedMemory() {
  WritePortByte(Port(8), Monterey.select);
  // Both banks are cleared through the same window. Bank 0 is selected again afterwards, as the
  // descriptors and levels are written there; the cleared heads and tails leave the queues empty.
  for (uint8_t bank : {0, 1}) {
    SetBank(bank);
    std::memset(host::lin(Monterey.window), 0, kMontereyWindow);
  }
  SetBank(0);
  for (int q = 0; q < 5; ++q) {
    SetMontereyWord(QueueField(q, 0), kQueueSetup[q].start);
    SetMontereyWord(QueueField(q, 1), kQueueSetup[q].size);
  }
  SetMontereyWord(kPlayVolume, 0x7FFF);
  SetMontereyWord(kPlayVolume + 2, 0x7FFF);
  SetMontereyWord(kMontereyStatus + 70, 44100);
}

bool BootDsp(const std::vector<uint8_t>& boot, const std::vector<uint8_t>& memory) {
  WritePortByte(Port(10), 1);
  WritePortByte(Port(10), 0);
  if (!WaitPort(1, 0xFF, kDspOutOfReset)) return false;
  // The boot image goes over as 24-bit words, so its size must be a multiple of 3.
  for (uint32_t i = 0; i < kMontereyBootSize; i += 3)
    if (!SendHostWord(boot[i], boot[i + 1], boot[i + 2])) return false;
  SetBank(0);
  WritePortByte(Port(8), Monterey.select);
  std::memcpy(host::lin(Monterey.window), memory.data(), kMontereyMemorySize);
  // Departs: the wait for the running DSP gives up after a second and fails the start, where bounding it is left open.
  const BiosWait wait = StartBiosWait(kRunningWaitTicks);
  // The running DSP shows itself by clearing the window's first byte, so the memory image has to
  // begin with a byte other than 0 for this to wait at all.
  while (host::peek8(Monterey.window) != 0) {
    if (BiosWaitOver(wait)) return false;
    host::idle();
  }
  return true;
}

void Service() {
  ReadPortByte(Port(7));
  // An interrupt from the second controller must be ended there as well as on the first.
  if (Monterey.irq > 7) WritePortByte(0xA0, 0x20);
  WritePortByte(0x20, 0x20);
  // Departs: a head or tail beyond the queue's size takes no message, as the words there are the DSP's garbage and the walk would read past the queue.
  uint16_t head = Head(kMessageQueue), tail = Tail(kMessageQueue), size = kQueueSetup[kMessageQueue].size;
  while (head != tail && head <= size && tail <= size) {
    uint16_t message = MontereyWord(QueueData(kMessageQueue) + 2 * uint32_t(head));
    head = NextIndex(kMessageQueue, head);
    uint8_t k = uint8_t(message);
    // Messages other than a block number 0 to 2 are passed over, but the head has already moved
    // beyond them.
    if (message >> 8 || k > 2) continue;
    // Block k is done: its job gets its full length back and the play tail moves on by one job of
    // 8 words. The DSP is then in the following block, so after block 2 the position starts again
    // from block 0.
    SetMontereyWord(kMontereyJobs + 16 * k + 2, uint16_t(kMontereyBlock));
    SetMontereyWord(QueueField(kPlayQueue, 3), NextIndex(kPlayQueue, Tail(kPlayQueue), 8));
    Monterey.block = uint8_t((k + 1) % 3);
    Monterey.blockStart = Monterey.block * kMontereyBlock;
  }
  SetMontereyWord(QueueField(kMessageQueue, 2), head);
}

// The relay code is left unlocked: unlike the UltraSound's, it is not among the regions the driver locks.
void Hook() {
  if (Monterey.irq > 7 && !Monterey.relay) Monterey.relay = AllocRelayCode(&Monterey.relaySelector);
  HookCardInterrupt(Monterey.interrupt, Monterey.irq, MontereyInterruptEntry, Monterey.relay, MaskRestore::AsFound);
}

// Departs: the real-mode vector goes back too, and the relay's memory with it, where putting it back is left open.
void Unhook() {
  UnhookCardInterrupt(Monterey.interrupt);
  if (Monterey.relay) FreeDosMemory(Monterey.relaySelector);
  Monterey.relay = nullptr;
}

bool LockDriver() {
  if (!LockMemory(&Monterey, sizeof Monterey)) return false;
  if (LockWaveRegions()) return true;
  UnlockMemory(&Monterey, sizeof Monterey);
  return false;
}

void UnlockDriver() {
  UnlockWaveRegions();
  UnlockMemory(&Monterey, sizeof Monterey);
}

// The interrupt number is written while bit 1 of port 0 is set. Bit 0, which lets the card
// interrupt, comes last, so that no interrupt arrives before the handler is hooked.
void EnableCardInterrupt() {
  WaitPort(2, 0x02, 0x02);
  WritePortByte(Port(0), uint8_t(ReadPortByte(Port(0)) | 0x02));
  WritePortByte(Port(9), Monterey.irqId);
  WritePortByte(Port(0), uint8_t(ReadPortByte(Port(0)) & ~0x02));
  Hook();
  WritePortByte(Port(0), uint8_t(ReadPortByte(Port(0)) | 0x01));
}

bool PrimeSynthesiser() {
  // Keeps only bit 0 of the old control value: 0 gives 0xF4 and 1 gives 0xF5. It is sent with 0xFF
  // in the high byte, which tells it from MIDI bytes, whose high byte is 0.
  Monterey.control = uint8_t(0xF4 | (Monterey.control & 1));
  if (!QueueMidiWord(0xFE00) || !QueueMidiWord(uint16_t(0xFF00 | Monterey.control))) return false;
  for (int i = 0; i < kPrimingRounds; ++i)
    if (!QueueMidiBytes(kPriming, sizeof kPriming)) return false;
  return true;
}

// Window and interrupt from the configuration; IRQ 2 is wired as 9.
bool TakeSettings() {
  Monterey.port = Config.wssPort;
  Monterey.irq = uint8_t(Config.irq == 2 ? 9 : Config.irq);
  Monterey.select = uint8_t(FindIndex(kSegments, Config.ramSegment));
  Monterey.irqId = uint8_t(FindIndex(kIrqs, Monterey.irq));
  Monterey.window = Config.ramSegment * 16;
  return Monterey.select && Monterey.irqId;
}

// Departs: a start that fails unlocks what it locked (and unhooks), as the memory would stay locked for the rest of the run without a card to play.
int FailStart() {
  // The card is silenced before its handler goes, and only if the start got as far as hooking it.
  if (Monterey.interrupt.hooked) WritePortByte(Port(0), uint8_t(ReadPortByte(Port(0)) & ~0x01));
  Unhook();
  UnlockDriver();
  return 0;
}

}  // namespace

uint16_t MontereyWord(uint32_t offset) {
  return offset + 2 <= kMontereyWindow ? host::peek16(Monterey.window + offset) : 0;
}

void SetMontereyWord(uint32_t offset, uint16_t value) {
  if (offset + 2 <= kMontereyWindow) host::poke16(Monterey.window + offset, value);
}

int StartMonterey(const char* directory) {
  std::vector<uint8_t> boot, memory;
  // Both images are read before anything is locked or written to the card, so a missing or wrongly
  // sized file leaves nothing to undo.
  if (!ReadImage(directory, kMontereyBootFile, boot, kMontereyBootSize) ||
      !ReadImage(directory, kMontereyMemoryFile, memory, kMontereyMemorySize))
    return 0;
  if (!LockDriver()) return 0;
  if (!TakeSettings()) return FailStart();
  WritePortByte(Port(13), Config.extraWaitStates >= 1 ? 1 : 0);
  WritePortByte(Port(14), Config.bitMode <= 8 ? 1 : 0);
  WritePortByte(Port(11), 1);
  MontereyWait(50);
  WritePortByte(Port(11), 0);
  MontereyWait(650);
  ClearSharedMemory();
  if (!BootDsp(boot, memory)) return FailStart();
  EnableCardInterrupt();
  if (!PrimeSynthesiser()) return FailStart();
  Monterey.started = true;
  return 1;
}

void StopMonterey() {
  if (!Monterey.started) return;
  WritePortByte(Port(0), uint8_t(ReadPortByte(Port(0)) & ~0x01));
  Unhook();
  UnlockDriver();
  Monterey.started = false;
}

int StartMontereyWave(const char* directory) {
  if (!Monterey.started && !StartMonterey(directory)) return 0;
  uint8_t bits = Config.out16 ? 16 : 8;
  for (uint16_t k = 0; k < 3; ++k) {
    // The job's address counts words while the block length counts bytes, hence the division by 2.
    const uint16_t job[8] = {uint16_t(0x4000 + k * kMontereyBlock / 2), uint16_t(kMontereyBlock), 1, bits, 2, 22050,
                             k, uint16_t(k + 1)};
    for (int w = 0; w < 8; ++w) SetMontereyWord(kMontereyJobs + 16u * k + 2u * uint32_t(w), job[w]);
  }
  std::memset(host::lin(Monterey.window), Config.out16 ? 0 : 0x80, kMontereyRing);
  // Index 16 lies just past jobs 0 and 1, so two blocks are queued at the start; the service adds
  // one for each block done.
  SetMontereyWord(QueueField(kPlayQueue, 3), 0x10);
  Monterey.block = 0;
  Monterey.blockStart = 0;
  // The mixer writes directly into the card's window, with no copy in between.
  Mix.ring = host::lin(Monterey.window);
  Mix.size = kMontereyRing;
  Mix.silence = Config.out16 ? 0 : 0x80808080u;
  Mix.periodicPos = 0;
  Wave.running = true;
  SendCommand(kStartPlaying);
  Wave.mixing = true;
  HookUserTick();
  return 1;
}

// The card itself stays started, so the next StartMontereyWave skips the boot.
void StopMontereyWave() {
  Wave.running = false;
  SendCommand(kStopPlaying);
  Wave.mixing = false;
  UnhookUserTick();
}

void SendMontereyMidi(const uint8_t* data, int count) { QueueMidiBytes(data, count); }

void SetMontereyVolume(int channel, int level) {
  // Levels wrap at 128: 127 is the loudest and 128 becomes 0.
  uint8_t l = uint8_t(level & 0x7F);
  switch (channel) {
    case 1:
      SetMontereyWord(kPlayVolume, uint16_t(l << 8));
      SetMontereyWord(kPlayVolume + 2, uint16_t(l << 8));
      break;
    case 2: {
      const uint8_t message[] = {0xF0, 0x00, 0x00, 0x65, 0x20, 0x00, 0x09, l, 0xF7};
      // With interrupts off, MIDI queued at interrupt time cannot land inside this system
      // exclusive message.
      DisableInterrupts();
      QueueMidiBytes(message, sizeof message);
      EnableInterrupts();
      break;
    }
    case 3:
    case 4: {
      uint32_t at = channel == 3 ? kAuxLevels : kInputLevels;
      SetByte(at, l);
      SetByte(at + 1, l);
      // The command follows only if the word that selects the levels, 3 or 2, was accepted.
      if (SendHostWord(0, 0, channel == 3 ? 3 : 2)) SendCommand(kAuxRequest);
      break;
    }
    default: break;
  }
}

int32_t GetMontereyPlayPosition() {
  // The count comes from the DSP, so it is capped at a block to keep the subtraction from going
  // below the block's start.
  uint32_t left = std::min<uint32_t>(MontereyWord(kLeftInBlock), kMontereyBlock);
  uint32_t pos = Monterey.blockStart + kMontereyBlock - left;
  // With nothing left of the last block the sum reaches the ring's end, which is position 0 again.
  return int32_t(pos >= kMontereyRing ? pos - kMontereyRing : pos);
}

void MontereyInterruptEntry() {
  // An entry that interrupts a running service leaves the queue alone, so two services never walk
  // it at once.
  if (++Monterey.nesting == 1) Service();
  --Monterey.nesting;
}
