// Wave output: starts and stops the device that plays digital sound; for the
// cards that take a DMA stream it owns the ring buffer in DOS memory, the
// 8237 programming, the card's interrupt and its acknowledgement, and the
// sample rate, so that the card plays the ring endlessly at 22050 Hz.
#pragma once

#include <cstdint>

#include "audio/core/interrupttime.h"
#include "host/host.h"

constexpr uint32_t kStubSize = 30;
constexpr uint32_t kDdsSize = 48;
constexpr uint32_t kOutputRate = 22050;

struct WaveState {
  bool running = false;  // the card is playing
  bool mixing = false;   // the periodic mixer may fill
  bool started = false;  // the wave device start completed
  // DMA buffer.
  uint8_t* buffer = nullptr;
  uint32_t bufferPhys = 0, bufferSize = 0;
  uint16_t bufferSelector = 0;
  bool bufferVds = false;  // placed and locked with Virtual DMA Services
  uint32_t vdsLinear = 0, vdsLocked = 0;  // the region VDS holds locked
  // Playback.
  uint32_t playPhys = 0, playSize = 0;
  bool playStereo = false;
  uint32_t rate = 0;  // 0: not yet set
  int16_t appliedTune = 0;
  // 8237 image.
  uint16_t dmaAddress = 0, dmaCount = 0;
  uint8_t dmaPage = 0;
  // Card.
  uint16_t dspVersion = 0;  // major << 8 | minor; 0 no card
  uint8_t savedSbProOutput = 0;
  CardInterrupt interrupt;
  // The real-mode stub in DOS memory.
  uint8_t* stub = nullptr;
  uint16_t stubSelector = 0;
  // The Virtual DMA Services descriptor block in DOS memory, and the
  // largest lockable size a failed lock reported.
  uint8_t* dds = nullptr;
  uint16_t ddsSelector = 0;
  uint32_t vdsLargest = 0;
};
extern WaveState Wave;

int StartWaveDevice(const char* driverDirectory);
void StopWaveDevice();
// The DSP version, 0 when no card answers.
uint16_t StartWaveOutput();
void StopWaveOutput();
void StartPlayback(uint32_t phys, uint32_t size, bool stereo, uint32_t rate);
void StartDmaOutput(uint32_t phys, uint32_t size, uint32_t rate);
void SetSampleRate(uint32_t rate);
void WaveInterrupt();
void HaltDma();
void MaskDmaChannel();
void UnmaskDmaChannel();
// Places a buffer of size bytes in DOS memory without crossing a DMA page
// boundary and locks it; 1 on success, else the buffer state is cleared.
int DosAllocBuffer(uint32_t size);
// The same placed and locked by Virtual DMA Services, when they may be used;
// DMA translation is then switched off for the card's channels.
int VdsAllocBuffer(uint32_t size);
// Int 4Bh through the descriptor block: the physical address of the locked
// region, 0 when the lock fails; unlock of the region last locked; DMA
// translation off and on for a channel.
uint32_t VdsLockRegion(uint32_t linear, uint32_t size, uint16_t flags);
void VdsUnlockRegion();
void VdsDisableTranslation(int channel);
void VdsEnableTranslation(int channel);
// Unlocks and frees the DMA buffer, the real-mode stub and the descriptor
// block.
void FreeWaveBuffers();
uint8_t DspMajor();
uint8_t ReadPortByte(uint16_t port);
void WritePortByte(uint16_t port, uint8_t value);

// The 8237 ports of a DMA channel: 0-3 on the byte controller, 4-7 on the
// word controller.
struct DmaPorts {
  uint16_t mask, mode, flipFlop, address, count, page;
};
DmaPorts DmaPortsOf(int channel);
// An address or count register: the low byte, then the high byte.
void WriteDmaWord(uint16_t port, uint16_t value);
