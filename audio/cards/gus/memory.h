// The board's own memory (memory.cpp): the bank probe, the allocator of
// on-board blocks, byte access, and uploads from host memory by DMA.
#pragma once

#include <cstdint>

constexpr uint32_t kGusBank = 0x40000;
constexpr uint32_t kGusNone = 0xFFFFFFFFu;

struct GusBlockHeader {
  uint32_t size = 0, next = kGusNone, prev = kGusNone;
  uint8_t flags = 0;
};

struct GusUploadState {
  bool busy = false;
  const uint8_t* source = nullptr;
  uint32_t left = 0, segment = 0, done = 0;
  uint8_t control = 0;
  uint16_t flagWord = 0;
};
extern GusUploadState GusUploadNow;
extern uint16_t GusBankMask;

int InitGusMemory();
// The board memory an allocation of `size` bytes takes, its header included.
uint32_t GusBlockBytes(uint32_t size);
// The memory of the banks present.
uint32_t GusMemTotal();
uint32_t GusMemAlloc(uint32_t size);
void GusMemFree(uint32_t address);
uint32_t GusMemFreeTotal();
GusBlockHeader ReadGusBlock(uint32_t block);
uint8_t GusPeek(uint32_t address);
void GusPoke(uint32_t address, uint8_t value);
void GusPokeBlock(const uint8_t* source, uint32_t address, uint32_t count, uint8_t mode);
uint32_t GusAddress16(uint32_t address);
int InitGusUploadDma();
int GusUpload(const uint8_t* source, uint32_t count, uint32_t address, uint8_t mode, uint16_t flagWord);
int WaitGusUpload();
int GusUploadIdle();
void AbortGusUpload();
