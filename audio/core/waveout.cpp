#include "audio/core/waveout.h"

#include <cstring>
#include <span>

#include "audio/audio.h"
#include "audio/cards/ess/ess.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/gus/streams.h"
#include "audio/cards/monterey/monterey.h"
#include "audio/cards/pas/pas.h"
#include "audio/cards/rap10/rap10.h"
#include "audio/cards/soundblaster/dsp.h"
#include "audio/cards/soundscape/soundscape.h"
#include "audio/cards/wss/wss.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"

WaveState Wave;

namespace {

constexpr uint32_t kVdsLadder[] = {61440, 32768, 16384, 8192, 4096, 2048, 1024};
constexpr uint32_t kDosLadder[] = {61440, 32768, 16384, 8192};
constexpr uint32_t kRap10Ladder[] = {65536, 32768, 16384};
constexpr uint32_t kBelow16Mb = 0x1000000;
constexpr int kVdsAttempts = 10;
constexpr uint8_t kVdsPresentBit = 0x20;  // BIOS data byte 0040:007Bh
constexpr uint16_t kPagePorts[8] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

// Real-mode code: offset 0 relays a card interrupt 8-15 to INT 1Fh; offset
// 3 calls the far pointer at 16h (SI = 0) or 1Ah (else), as the PAS
// driver's private interrupt 66h.
constexpr uint8_t kStub[kStubSize] = {
    kRelayCode[0], kRelayCode[1], kRelayCode[2],
    0x85, 0xF6,                          // test si, si
    0x75, 0x07,                          // jnz +7
    0x2E, 0xFF, 0x1E, 0x16, 0x00,        // call far cs:[16h]
    0xEB, 0x05,                          // jmp +5
    0x2E, 0xFF, 0x1E, 0x1A, 0x00,        // call far cs:[1Ah]
    0xCF,                                // iret
    0x90, 0x90,                          // padding
    0, 0, 0, 0, 0, 0, 0, 0};             // the two far pointers

// The buffer inside a DOS block, locked, becomes the wave buffer; the block
// is freed when the lock fails.
bool KeepLockedBuffer(uint8_t* buffer, uint32_t size, uint16_t selector) {
  if (!LockMemory(buffer, size)) {
    FreeDosMemory(selector);
    return false;
  }
  Wave.buffer = buffer;
  Wave.bufferSize = size;
  Wave.bufferSelector = selector;
  return true;
}

int CardIrq() { return Config.irq == 2 ? 9 : Config.irq; }
// The timer and the keyboard own lines 0 and 1 and there is no line above 15.
// Departs: a card set to line 0, 1 or above 15 (a malformed number reads as 0) is refused, as its handler would take the BIOS tick and every wait on it.
bool CardLine(int irq) { return irq > 1 && irq < 16; }
bool WordChannel() { return Config.dma >= 4; }
bool SoundBlaster() { return !Config.pas && !Config.wss && !Config.essMode16; }

uint16_t DetectCard() {
  if (Config.soundscape) return DetectSoundscape() ? 0x0100 : 0;
  // Departs: a codec that never gets ready is no card; the start went on, and each register access waited out its polls.
  if (Config.wss) return ConfigureWssBoard() ? 0x0100 : 0;
  if (Config.essMode16) return EnableEssExtended();
  return Config.pas ? DetectPasDevice() : DetectSb();
}

uint32_t PageBoundary() {
  bool word16Below4 = Config.dma16 != 0 && Config.dma16 < 4;
  return WordChannel() && !word16Below4 ? 0x20000u : 0x10000u;
}

void FillBufferSilence() {
  std::memset(Wave.buffer, Config.out16 ? 0 : 0x80, Wave.bufferSize);
}

// A short single play in stereo, which the Sound Blaster Pro and the
// Soundscape need before their stereo output starts on the right channel.
void PrePlay(uint32_t phys, uint32_t bytes, int32_t ticks) {
  bool autoInit = Config.autoInit;
  Config.autoInit = false;
  Wave.mixing = false;
  StartPlayback(phys, bytes, true, kOutputRate);
  WaitBiosTicks(ticks);
  Config.autoInit = autoInit;
}

// The first size is skipped with the DOS-version flag.
bool AllocFromLadder(std::span<const uint32_t> sizes, int (*place)(uint32_t)) {
  for (uint32_t size : sizes) {
    if (size == sizes[0] && Config.dosVersionFlag) continue;
    if (place(size)) return true;
  }
  return false;
}

template <typename F>
void ForDmaChannels(F f) {
  f(Config.dma);
  if (Config.dma16) f(Config.dma16);
}

// A buffer that exists from an earlier start is kept; one placed with VDS
// has its translation switched off again.
void PlaceBuffer(std::span<const uint32_t> vdsSizes, std::span<const uint32_t> dosSizes) {
  if (!Wave.buffer) {
    if (!AllocFromLadder(vdsSizes, VdsAllocBuffer)) AllocFromLadder(dosSizes, DosAllocBuffer);
  } else if (Wave.bufferVds) {
    ForDmaChannels(VdsDisableTranslation);
  }
}

// The RAP-10 plays the ring by its own DMA; the mixer fills it on the user
// tick.
int StartRap10Device() {
  PlaceBuffer(kRap10Ladder, kRap10Ladder);
  if (!Wave.buffer) return 0;
  std::memset(Wave.buffer, 0, Wave.bufferSize);
  if (!StartRap10Wave()) {
    FreeSoundMemory();
    return 0;
  }
  Mix.silence = 0;
  Mix.periodicPos = 0;
  Wave.mixing = true;
  HookUserTick();
  Wave.started = true;
  return 1;
}

void EndOfInterrupt() {
  int irq = CardIrq();
  if (irq >= 8) {
    WritePortByte(0xA0, uint8_t(0x60 + irq - 8));
    WritePortByte(0x20, 0x62);
  } else {
    WritePortByte(0x20, uint8_t(0x60 + irq));
  }
}

bool Acknowledge() {
  if (Config.pas) return AckPasInterrupt();
  uint16_t base = Config.sbPort;
  if (Config.wss) {
    AckWssInterrupt();
    return true;
  }
  if (Config.essMode16) {
    ReadPortByte(uint16_t(base + 0x0E));
    return true;
  }
  if (DspMajor() >= 4) {
    uint8_t status = ReadSbMixer(0x82);
    uint8_t bit = Config.out16 ? 0x02 : 0x01;
    if (!(status & bit)) return false;
    ReadPortByte(uint16_t(base + (Config.out16 ? 0x0F : 0x0E)));
    return true;
  }
  // An auto-init count reloads and never reads FFFFh: only single-cycle
  // transfers are told apart by the count.
  // Departs: an older DSP's auto-init interrupt is acknowledged without the count check, which never passed: the card kept its interrupt pending and a changed tune never reached it.
  if (!Config.autoInit && ReadDmaCount() != 0xFFFF) return false;
  ReadPortByte(uint16_t(base + 0x0E));
  return true;
}

void InstallInterrupt() {
  HookUserTick();
  HookCardInterrupt(Wave.interrupt, uint8_t(CardIrq()), WaveInterrupt, Wave.stub, MaskRestore::BothAsFound);
}

// Both the protected-mode and the real-mode entries go back.
void RemoveInterrupt() {
  DisableInterrupts();
  UnhookCardInterrupt(Wave.interrupt);
  UnhookUserTick();
  EnableInterrupts();
  UnlockWaveRegions();
}

}  // namespace

uint8_t DspMajor() { return uint8_t(Wave.dspVersion >> 8); }

uint8_t ReadPortByte(uint16_t port) { return host::inp(port); }
void WritePortByte(uint16_t port, uint8_t value) { host::outp(port, value); }

DmaPorts DmaPortsOf(int channel) {
  const bool word = channel >= 4;
  const int low = channel & 3;
  const uint16_t address = uint16_t(word ? 0xC0 + 4 * low : 2 * low);
  return {uint16_t(word ? 0xD4 : 0x0A), uint16_t(word ? 0xD6 : 0x0B), uint16_t(word ? 0xD8 : 0x0C),
          address, uint16_t(address + (word ? 2 : 1)), kPagePorts[channel & 7]};
}

void WriteDmaWord(uint16_t port, uint16_t value) {
  WritePortByte(port, uint8_t(value));
  WritePortByte(port, uint8_t(value >> 8));
}

void MaskDmaChannel() { WritePortByte(DmaPortsOf(Config.dma).mask, uint8_t((Config.dma & 3) | 4)); }

void UnmaskDmaChannel() { WritePortByte(DmaPortsOf(Config.dma).mask, uint8_t(Config.dma & 3)); }

namespace {

void ClearBuffer() {
  Wave.buffer = nullptr;
  Wave.bufferSize = 0;
  Wave.bufferVds = false;
}

void UseBuffer(uint8_t* buffer, uint32_t phys, uint32_t size) {
  Wave.bufferPhys = phys;
  Mix.ring = buffer;
  Mix.size = size;
}

uint32_t Linear(const void* p) { return uint32_t(host::phys(p)); }
uint32_t AlignPage(uint32_t a) { return (a + 4095) & ~4095u; }
uint32_t NextBoundary(uint32_t a, uint32_t boundary) { return (a / boundary + 1) * boundary; }
bool Crosses(uint32_t a, uint32_t size, uint32_t boundary) { return a % boundary + size > boundary; }

// Departs: VDS goes unused without its descriptor block, which full DOS memory leaves untaken, as its calls would write through it.
bool VdsMayBeUsed() {
  return !Config.noVds && !Config.dosVersionFlag && (host::peek8(0x47B) & kVdsPresentBit) && Wave.dds;
}

void PutDds32(uint32_t at, uint32_t v) {
  Wave.dds[at] = uint8_t(v);
  Wave.dds[at + 1] = uint8_t(v >> 8);
  Wave.dds[at + 2] = uint8_t(v >> 16);
  Wave.dds[at + 3] = uint8_t(v >> 24);
}

uint32_t Dds32(uint32_t at) {
  return uint32_t(Wave.dds[at] | Wave.dds[at + 1] << 8 | Wave.dds[at + 2] << 16) | uint32_t(Wave.dds[at + 3]) << 24;
}

// Size, offset, segment, buffer number 0; the physical address comes back.
void DescribeRegion(uint32_t linear, uint32_t size) {
  std::memset(Wave.dds, 0, 0x10);
  PutDds32(0x00, size);
  PutDds32(0x04, linear & 0x0F);
  Wave.dds[8] = uint8_t(linear >> 4);
  Wave.dds[9] = uint8_t(linear >> 12);
}

// Carry clear: the service did it.
bool CallVds(uint16_t function, uint16_t dx, uint16_t bx) {
  host::RealRegs r;
  r.eax = function;
  r.edx = dx;
  r.ebx = bx;
  r.es = uint16_t(Linear(Wave.dds) >> 4);
  r.edi = Linear(Wave.dds) & 15;
  r.flags = 0;
  host::dpmi_real_int(0x4B, r);
  return !(r.flags & 1);
}

// A block whose lock lies above the DMA reach or cannot hold the buffer
// stays taken until the attempts end, so the next attempt gets another.
bool VdsAllocate(uint32_t size) {
  uint16_t kept[kVdsAttempts];
  int keptCount = 0;
  bool placed = false;
  uint32_t boundary = PageBoundary();
  for (int attempt = 0; attempt < kVdsAttempts && !placed; ++attempt) {
    uint16_t selector = 0;
    uint8_t* block = AllocDosMemory(2 * size + 4096, &selector);
    if (!block) break;
    uint32_t start = AlignPage(Linear(block)), locked = 2 * size;
    uint32_t phys = VdsLockRegion(start, locked, 0);
    if (phys == 0 && size <= Wave.vdsLargest) phys = VdsLockRegion(start, locked = Wave.vdsLargest, 0);
    if (phys >= kBelow16Mb) VdsUnlockRegion();
    uint32_t move = 0;
    if (phys != 0 && phys < kBelow16Mb) {
      move = Crosses(phys, size, boundary) ? NextBoundary(phys, boundary) - phys : 0;
      placed = locked >= move + size;
      if (!placed) VdsUnlockRegion();
    }
    if (!placed) {
      kept[keptCount++] = selector;
      continue;
    }
    Wave.buffer = block + (start + move - Linear(block));
    Wave.bufferSize = size;
    Wave.bufferSelector = selector;
    Wave.bufferVds = true;
    Wave.vdsLinear = start;
    Wave.vdsLocked = locked;
    UseBuffer(Wave.buffer, phys + move, size);
  }
  for (int i = 0; i < keptCount; ++i) FreeDosMemory(kept[i]);
  return placed;
}

}  // namespace

uint32_t VdsLockRegion(uint32_t linear, uint32_t size, uint16_t flags) {
  DescribeRegion(linear, size);
  if (CallVds(0x8103, flags, 0)) return Dds32(0x0C);
  Wave.vdsLargest = Dds32(0x00);
  return 0;
}

void VdsUnlockRegion() { CallVds(0x8104, 0, 0); }
void VdsDisableTranslation(int channel) { CallVds(0x810B, 0, uint16_t(channel)); }
void VdsEnableTranslation(int channel) { CallVds(0x810C, 0, uint16_t(channel)); }

int DosAllocBuffer(uint32_t size) {
  uint16_t selector = 0;
  uint8_t* block = AllocDosMemory(2 * size + 4096, &selector);
  ClearBuffer();
  if (!block) return 0;
  uint32_t phys = Linear(block);
  uint32_t aligned = AlignPage(phys);
  uint32_t boundary = PageBoundary();
  if (Crosses(aligned, size, boundary)) aligned = NextBoundary(aligned, boundary);
  uint8_t* buffer = block + (aligned - phys);
  if (!KeepLockedBuffer(buffer, size, selector)) return 0;
  UseBuffer(buffer, aligned, size);
  return 1;
}

int VdsAllocBuffer(uint32_t size) {
  ClearBuffer();
  if (!VdsMayBeUsed() || !VdsAllocate(size)) return 0;
  ForDmaChannels(VdsDisableTranslation);
  return 1;
}

void FreeWaveBuffers() {
  if (Wave.buffer && Wave.bufferVds) {
    // Departs: the region VDS locked is unlocked through VDS before its block is freed, as the lock would otherwise stay held.
    DescribeRegion(Wave.vdsLinear, Wave.vdsLocked);
    VdsUnlockRegion();
  } else if (Wave.buffer) {
    UnlockMemory(Wave.buffer, Wave.bufferSize);
  }
  if (Wave.buffer) FreeDosMemory(Wave.bufferSelector);
  if (Wave.stub) FreeDosMemory(Wave.stubSelector);
  if (Wave.dds) FreeDosMemory(Wave.ddsSelector);
  FreeWssRoutine();
  ClearBuffer();
  Wave.stub = Wave.dds = nullptr;
  Mix.ring = nullptr;
  Mix.size = 0;
}

namespace {

constexpr uint32_t kGusDosBlock = 16384;

// Departs: the wave device closes a board the music does not play on; only the music's stop closed it.
void StopGusUnlessMusic() {
  if (!Gus.started || Config.gravis) return;
  StopGus();
}

// The board plays from its own memory; the DOS block holds the streams'
// joining and transfer buffers.
int StartGusWaveDevice() {
  if (!Wave.buffer) {
    uint16_t selector = 0;
    uint8_t* block = AllocDosMemory(kGusDosBlock, &selector);
    if (!block || !KeepLockedBuffer(block, kGusDosBlock, selector)) return 0;
  }
  if (!OpenGusFromConfig() || !StartGusWave()) {
    StopGusUnlessMusic();
    FreeWaveBuffers();
    return 0;
  }
  SetGusStreamBuffers(Wave.buffer);
  HookGusTick();
  Wave.running = Wave.started = true;
  return 1;
}

}  // namespace

int StartWaveDevice(const char* directory) {
  uint8_t windows = uint8_t(DetectWindows());
  if (windows >= 4 && windows != 0x80) Config.noVds = true;
  Wave.started = false;
  if (Config.gravisWave) return StartGusWaveDevice();
  if (Config.monterey) {
    Wave.started = StartMontereyWave(directory) == 1;
    return Wave.started ? 1 : 0;
  }
  if (Config.rap10) return StartRap10Device();
  if (StartWaveOutput() == 0) return 0;
  PlaceBuffer(kVdsLadder, kDosLadder);
  Wave.started = true;
  if (!Wave.buffer) {
    StopWaveDevice();
    FreeSoundMemory();
    return 0;
  }
  FillBufferSilence();
  if (Config.stereo && DspMajor() == 3) PrePlay(Wave.bufferPhys, 2, 12);
  if (Config.soundscape) PrePlay(0, 16, 36);
  Wave.mixing = true;
  StartPlayback(Wave.bufferPhys, Wave.bufferSize, Config.stereo != 0, kOutputRate);
  return 1;
}

void StopWaveDevice() {
  if (Wave.started && Config.gravisWave) {
    UnhookUserTick();
    Wave.running = false;
    StopGusUnlessMusic();
  } else if (Wave.started && Config.monterey) {
    StopMontereyWave();
    // Departs: the card itself stops here too, as with no music device nothing else stops it and its interrupt stayed hooked after the drivers stopped.
    StopMonterey();
  } else if (Wave.started && Config.rap10) {
    StopRap10Wave();
    UnhookUserTick();
  } else if (Wave.started) {
    StopWaveOutput();
  } else {
    UnlockWaveRegions();
    return;
  }
  if (Wave.buffer && Wave.bufferVds) ForDmaChannels(VdsEnableTranslation);
  Wave.started = false;
}

uint16_t StartWaveOutput() {
  Mix.silence = Config.out16 ? 0 : 0x80808080u;
  Wave.dspVersion = DetectCard();
  if (Wave.dspVersion == 0 || !CardLine(CardIrq())) {
    UnlockWaveRegions();
    return 0;
  }
  if (!Wave.stub) {
    Wave.stub = AllocDosMemory(kStubSize, &Wave.stubSelector);
    if (Wave.stub) std::memcpy(Wave.stub, kStub, kStubSize);
  }
  // Departs: no DOS memory for the real-mode code fails the start, as the card's vectors would point at nothing.
  if (!Wave.stub) return 0;
  if (Config.pas) HookPasEntryPoints();
  if (!Wave.dds) Wave.dds = AllocDosMemory(kDdsSize, &Wave.ddsSelector);
  if (!LockWaveRegions()) {
    // Departs: the PAS's interrupt 66h goes back too, as after a failed start it would point into the real-mode code.
    UnhookPasEntryPoints();
    return 0;
  }
  Wave.running = false;
  Wave.rate = 0;
  Wave.mixing = false;
  Mix.periodicPos = -1;
  InstallInterrupt();
  return Wave.dspVersion;
}

void StopWaveOutput() {
  if (Config.essMode16) {
    StopEssPlayback();
  } else {
    HaltDma();
    if (Config.soundscape) {
      StopSoundscape();
    } else if (Config.wss) {
      StopWssPlayback();
      ReleaseWssToWindows();
    }
  }
  if (SoundBlaster()) StopSbOutput();
  // Departs: the PAS's interrupt 66h goes back, as it would point into the real-mode code once FreeSoundMemory frees it.
  UnhookPasEntryPoints();
  RemoveInterrupt();
}

void StartPlayback(uint32_t phys, uint32_t size, bool stereo, uint32_t rate) {
  Wave.playPhys = phys;
  Wave.playSize = size;
  Wave.playStereo = stereo;
  DisableInterrupts();
  Mix.periodicPos = 0;
  Wave.running = true;
  StartDmaOutput(phys, size, rate);
  EnableInterrupts();
}

void StartDmaOutput(uint32_t phys, uint32_t size, uint32_t rate) {
  int ch = Config.dma;
  if (ch >= 4) {
    phys >>= 1;
    size >>= 1;
  }
  Wave.dmaAddress = uint16_t(phys);
  Wave.dmaPage = uint8_t(phys >> 16);
  Wave.dmaCount = uint16_t(size - 1);
  SetSampleRate(rate);
  MaskDmaChannel();
  uint8_t mode = uint8_t((ch & 3) | 0x48 | (Config.autoInit ? 0x10 : 0));
  const DmaPorts ports = DmaPortsOf(ch);
  WritePortByte(ports.mode, mode);
  WritePortByte(ports.page, ch < 4 ? Wave.dmaPage : uint8_t(Wave.dmaPage << 1));
  WritePortByte(ports.flipFlop, 0);
  WriteDmaWord(ports.address, Wave.dmaAddress);
  WriteDmaWord(ports.count, Wave.dmaCount);
  if (Config.wss) {
    StartWssPlayback(Wave.dmaCount);
    UnmaskDmaChannel();
  } else if (Config.essMode16) {
    UnmaskDmaChannel();
    StartEssPlayback();
  } else if (Config.pas) {
    StartPas();
  } else {
    StartSbTransfer();
  }
}

void SetSampleRate(uint32_t rate) {
  if (Config.tune != Wave.appliedTune) Wave.appliedTune = Config.tune;
  else if (rate == Wave.rate) return;
  Wave.rate = rate;
  if (Config.wss) SetWssRate();
  else if (Config.essMode16) SetEssRate();
  else if (Config.pas) SetPasRate(rate);
  else SetSbRate(rate);
}

// The codec has no halt of its own: its stop follows.
// Departs: a codec's halt masks its channel, a choice left open, as the halt sequences given are the Sound Blaster's and the PAS's.
void HaltDma() {
  if (Config.pas) {
    HaltPasDma();
  } else if (Config.wss) {
    MaskDmaChannel();
    Wave.running = false;
  } else {
    HaltSbDma();
  }
}

void WaveInterrupt() {
  EnableInterrupts();
  if (Wave.running && Acknowledge()) {
    if (Config.autoInit) {
      if (Config.tune != Wave.appliedTune && !Config.essMode16) SetSampleRate(Wave.rate);
    } else {
      MaskDmaChannel();
      Wave.running = false;
      if (Wave.mixing) {
        Wave.running = true;
        StartDmaOutput(Wave.playPhys, Wave.playSize, Wave.rate);
      }
    }
  }
  EndOfInterrupt();
}
