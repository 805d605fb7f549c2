/*
 * Streams sound to the Sound Blaster 16 from two DOS-memory buffers that interrupts keep
 * exchanging. InitAniSound must succeed before StartAniSound, which fills both buffers with
 * silence, hooks the interrupt and starts the first transfer. While `running` holds,
 * SoundInterrupt answers a transfer's end by calling AniSoundBufferDone. StopAniSound has to come
 * before ExitAniSound, which only frees the buffers.
 */
#include "setup/anisound.h"

#include <cstring>

#include "audio/cards/soundblaster/dsp.h"
#include "audio/core/config.h"
#include "engine/platform/dpmi.h"
#include "host/host.h"
#include "setup/aniparams.h"

namespace {

constexpr uint32_t kHalf = kAniSoundBuffer;
constexpr int kBuffers = 2;
// Polls of the end of the last buffer before the stop gives up on it.
constexpr int kStopPolls = 2000;

struct Buffer {
  uint16_t selector = 0;
  uint8_t* data = nullptr;
};

struct SoundState {
  Buffer buffers[kBuffers];
  AniSoundFormat format{};
  int next = 0;  // the buffer handed to the card by the next completion
  bool running = false;
  volatile bool playing = false;  // a transfer has not yet reported its end
  uint8_t vector = 0;
  host::Isr savedVector = nullptr;
} DmaSound;

uint16_t DspPort(int offset) { return uint16_t(Config.sbPort + offset); }

// The interrupt and the DMA channels the card itself reports in its
// mixer's set-up registers.
int Irq() {
  const uint8_t select = ReadSbMixer(0x80);
  return select & 1 ? 2 : select & 2 ? 5 : select & 4 ? 7 : 10;
}

int DmaChannel() {
  const uint8_t select = ReadSbMixer(0x81);
  // Without an upper bit set, 16-bit sound falls back to the low channels, and ProgramDma then
  // counts in bytes.
  if (DmaSound.format.bits16 && (select & 0xE0)) return select & 0x20 ? 5 : select & 0x40 ? 6 : 7;
  return select & 1 ? 0 : select & 2 ? 1 : 3;
}

// A block of twice the buffer size has one half inside a single DMA page.
uint8_t* InsidePage(uint8_t* block) {
  const uint64_t page = DmaSound.format.bits16 ? 0x20000 : 0x10000;
  const uint64_t start = uint64_t(host::phys(block));
  // A boundary in the first half leaves the second clear, as a page is far longer than the block.
  // An 8-bit block at 0x1F000 has its first half end at 0x217FF, past 0x20000, so 0x21800 is
  // returned. The page size follows the format, which must be set before this call.
  return start / page == (start + kHalf - 1) / page ? block : block + kHalf;
}

void ProgramDma(const uint8_t* data, uint32_t bytes) {
  static const uint8_t kPage[8] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};
  const int ch = DmaChannel();
  const bool high = ch >= 4;
  uint32_t address = uint32_t(host::phys(data));
  uint32_t count = bytes;
  // The high channels take word addresses, and the page register then drops its lowest bit:
  // physical 0x32000 is sent as address 0x9000 and page 2, which is 0x20000 + 2 * 0x9000.
  if (high) {
    address >>= 1;
    count >>= 1;
  }
  const uint16_t mask = high ? 0xD4 : 0x0A, mode = high ? 0xD6 : 0x0B, flipFlop = high ? 0xD8 : 0x0C;
  const uint16_t addressPort = high ? uint16_t(0xC0 + 4 * (ch & 3)) : uint16_t(2 * ch);
  const uint16_t countPort = uint16_t(addressPort + (high ? 2 : 1));
  // The channel stays masked while its registers change; the flip-flop reset makes the next
  // address byte the low one.
  host::outp(mask, uint8_t(4 | (ch & 3)));
  host::outp(flipFlop, 0);
  host::outp(mode, uint8_t(0x48 | (ch & 3)));  // single transfer, memory to card
  host::outp(addressPort, uint8_t(address));
  host::outp(addressPort, uint8_t(address >> 8));
  host::outp(kPage[ch & 7], high ? uint8_t(host::phys(data) >> 16 & 0xFE) : uint8_t(address >> 16));
  host::outp(countPort, uint8_t(count - 1));
  host::outp(countPort, uint8_t((count - 1) >> 8));
  host::outp(mask, uint8_t(ch & 3));
}

void PlayBuffer(const uint8_t* data) {
  const AniSoundFormat& f = DmaSound.format;
  ProgramDma(data, f.bytes);
  // The card counts samples less one: 4096 bytes of 16-bit sound are 2048 units, sent as 2047.
  const uint32_t units = f.bits16 ? f.bytes / 2 : f.bytes;
  const uint16_t command = DspPort(0x0C);
  WriteDsp(command, f.bits16 ? 0xB0 : 0xC0);
  WriteDsp(command, uint8_t((f.stereo ? 0x20 : 0) | (f.bits16 ? 0x10 : 0)));
  WriteDsp(command, uint8_t(units - 1));
  WriteDsp(command, uint8_t((units - 1) >> 8));
  DmaSound.playing = true;
}

void SoundInterrupt() {
  // Reading this port acknowledges the card's interrupt; 16-bit and 8-bit transfers have separate
  // ports.
  host::inp(DspPort(DmaSound.format.bits16 ? 0x0F : 0x0E));
  // Cleared before AniSoundBufferDone, because PlayBuffer sets it again for the next transfer.
  DmaSound.playing = false;
  if (DmaSound.running) AniSoundBufferDone();
  if (Irq() >= 8) host::outp(0xA0, 0x20);
  host::outp(0x20, 0x20);
}

void SetMask(bool open) {
  const uint16_t port = Irq() >= 8 ? 0xA1 : 0x21;
  const uint8_t bit = uint8_t(1u << (Irq() & 7));
  host::outp(port, open ? uint8_t(host::inp(port) & ~bit) : uint8_t(host::inp(port) | bit));
}

}  // namespace

// Departs: the sound interface behind the player's placeholder entries is the Sound Blaster 16 by single-cycle DMA (the choice is left open), so the frames' sound plays where the placeholders fail every set-up.
int InitAniSound() {
  ExitAniSound();
  if (!ResetDsp()) return AniNoSound;
  for (Buffer& b : DmaSound.buffers) {
    uint16_t segment = 0;
    if (DosSpeicherHolen(2 * kHalf, &b.selector, &segment) != 0) {
      // Gives back a first buffer already allocated, so StartAniSound need only test buffer 0.
      ExitAniSound();
      return AniNoSound;
    }
    b.data = host::selector_ptr(b.selector);
    SperreSpeicher(b.data, 2 * kHalf);
    std::memset(b.data, 128, 2 * kHalf);
  }
  return AniOk;
}

void ExitAniSound() {
  for (Buffer& b : DmaSound.buffers) {
    if (b.data == nullptr) continue;
    EntsperreSpeicher(b.data, 2 * kHalf);
    DosSpeicherFrei(b.selector);
    b = Buffer{};
  }
}

bool StartAniSound(const AniSoundFormat& format) {
  if (DmaSound.buffers[0].data == nullptr || format.bytes == 0 || format.bytes > kHalf || format.rate == 0 ||
      (format.bits16 && format.bytes % 2 != 0))
    return false;
  DmaSound.format = format;
  DmaSound.next = 0;
  for (Buffer& b : DmaSound.buffers) std::memset(InsidePage(b.data), format.bits16 ? 0 : 128, format.bytes);
  SperreSpeicher(&DmaSound, sizeof DmaSound);
  DmaSound.vector = uint8_t(Irq() >= 8 ? 0x70 + (Irq() - 8) : 8 + Irq());
  DmaSound.savedVector = host::get_pm_vector(DmaSound.vector);
  host::set_pm_vector(DmaSound.vector, SoundInterrupt);
  SetMask(true);
  const uint16_t command = DspPort(0x0C);
  WriteDsp(command, 0xD1);
  WriteDsp(command, 0x41);
  WriteDsp(command, uint8_t(format.rate >> 8));
  WriteDsp(command, uint8_t(format.rate));
  // Must be set before the first transfer ends, or SoundInterrupt would not hand over the next
  // buffer.
  DmaSound.running = true;
  AniSoundBufferDone();
  return true;
}

void StopAniSound() {
  if (!DmaSound.running) return;
  // Cleared first, so that the buffer now ending starts no other; the poll limit keeps a lost
  // interrupt from hanging the stop.
  DmaSound.running = false;
  for (int i = 0; i < kStopPolls && DmaSound.playing; ++i) host::idle();
  WriteDsp(DspPort(0x0C), DmaSound.format.bits16 ? 0xD5 : 0xD0);
  host::cli();
  SetMask(false);
  host::set_pm_vector(DmaSound.vector, DmaSound.savedVector);
  host::sti();
  EntsperreSpeicher(&DmaSound, sizeof DmaSound);
}

void AniSoundBufferDone() {
  uint8_t* play = InsidePage(DmaSound.buffers[DmaSound.next].data);
  // The filled buffer goes to the card before the slower copy, to keep the gap short. The first
  // call plays buffer 0 and fills buffer 1, the next does the reverse, so copied sound is heard
  // one completion later. The flag follows the copy, since the player overwrites the source once
  // it sees it.
  PlayBuffer(play);
  DmaSound.next ^= 1;
  std::memcpy(InsidePage(DmaSound.buffers[DmaSound.next].data), DmaSound.format.source, DmaSound.format.bytes);
  if (DmaSound.format.displayDue != nullptr) *DmaSound.format.displayDue = 1;
}
