// The Windows Sound System codec: register access through the index and data
// ports, the output rate and format (with the muted mode change and the
// calibration), start, stop and acknowledge of playback, the board's
// interrupt and DMA configuration, the probe of free interrupts, and the
// hand-over of a codec that the Windows audio driver holds.
#pragma once

#include <cstdint>

struct WssState {
  uint16_t port = 0x530;
  uint8_t indexFlags = 0;     // 40h while a mode change runs
  uint8_t pinControl = 0;     // register 10 bits 1 and 6 as last set
  uint8_t format = 0xFF;      // FFh: the next rate setting programs the codec
  uint8_t boardFlags = 0;     // kHeldByWindows
  uint8_t savedLevels[8] = {};
  uint32_t driverEntry = 0;   // segment:offset of the Windows driver, 0 none
  uint8_t* routine = nullptr; // the real-mode routine in DOS memory
  uint16_t routineSegment = 0, routineSelector = 0;
};
extern WssState Wss;
constexpr uint8_t kHeldByWindows = 0x08;

// false (and nothing done) when the codec stays busy.
bool WriteWssRegister(uint8_t reg, uint8_t value);
bool ReadWssRegister(uint8_t reg, uint8_t& value);
void SetWssRate();
void StartWssPlayback(uint32_t count);
void StopWssPlayback();
void AckWssInterrupt();
// false when the codec never gets ready: no board there.
bool ConfigureWssBoard();
void ReleaseWssToWindows();
// Bit 0 IRQ 7, bit 1 IRQ 9, bit 2 IRQ 10, bit 3 IRQ 11 free.
uint8_t ProbeWssIrqs(uint16_t port);
// 1 with the three values replaced, 0 without a Windows audio driver.
int GetWssFromWindows(uint16_t* port, uint8_t* dma, uint8_t* irq);
// The codec's mixer: line (4) on registers 2 and 3, digital sound (1) on 6
// and 7; the other channels have none.
void SetWssLevel(int channel, int level);
// The AudioTrix Pro's own mixer for digital sound, FM and CD.
void SetAudioTrixLevel(int channel, int level);
// Frees the real-mode routine's DOS memory.
void FreeWssRoutine();

// The codec's rate code for a wanted rate, and the rate it plays.
uint8_t WssRateCode(uint32_t rate);
