// Virtual DMA Services (int 4Bh) of a memory manager: absent at power-on;
// present, they are announced by bit 5 of the BIOS data byte 0040:007Bh,
// lock regions of emulated memory in place (memory here is contiguous, so
// the physical address is the linear one) and count DMA translation
// switched off per channel.
#include <map>
#include <utility>

#include "host/internal.h"

namespace host {

namespace {

constexpr uint32_t kVdsFlagByte = 0x47B;
constexpr uint8_t kVdsPresent = 0x20;
// Error codes in AL with carry set.
constexpr uint8_t kNotContiguous = 0x01, kCrossesBoundary = 0x02, kBadRegion = 0x08, kNotDisabled = 0x0B,
                  kBadChannel = 0x0C, kNoFunction = 0x0F;

bool g_present = false;
uint32_t g_lock_limit = 0;
std::map<std::pair<uint32_t, uint32_t>, int> g_locks;
int g_disabled[8] = {};

// The descriptor block at ES:DI: size, offset, segment, buffer id, physical.
uint32_t dds_address(const RealRegs& r) { return uint32_t(r.es) * 16 + uint16_t(r.edi); }
uint32_t dds_size(uint32_t dds) { return uint32_t(peek16(dds)) | uint32_t(peek16(dds + 2)) << 16; }
uint32_t dds_linear(uint32_t dds) {
  uint32_t offset = uint32_t(peek16(dds + 4)) | uint32_t(peek16(dds + 6)) << 16;
  return uint32_t(peek16(dds + 8)) * 16 + offset;
}
void put32(uint32_t at, uint32_t v) {
  poke16(at, uint16_t(v));
  poke16(at + 2, uint16_t(v >> 16));
}

int fail(RealRegs& r, uint8_t code) {
  r.flags |= 1;
  r.eax = (r.eax & 0xFFFFFF00u) | code;
  return 0;
}

int succeed(RealRegs& r) {
  r.flags &= uint16_t(~1);
  return 0;
}

// DX bit 4: the region must not cross a 64 KB boundary, bit 5: 128 KB.
uint32_t boundary(const RealRegs& r) {
  if (r.edx & 0x20) return 0x20000;
  if (r.edx & 0x10) return 0x10000;
  return 0;
}

int lock_region(RealRegs& r) {
  uint32_t dds = dds_address(r), size = dds_size(dds), linear = dds_linear(dds);
  if (size == 0 || linear >= kPhysSize || size > kPhysSize - linear) return fail(r, kBadRegion);
  if (g_lock_limit && size > g_lock_limit) {
    put32(dds, g_lock_limit);
    return fail(r, kNotContiguous);
  }
  if (uint32_t b = boundary(r); b && linear % b + size > b) {
    put32(dds, b - linear % b);
    return fail(r, kCrossesBoundary);
  }
  ++g_locks[{linear, size}];
  put32(dds + 0x0C, linear);
  return succeed(r);
}

int unlock_region(RealRegs& r) {
  uint32_t dds = dds_address(r);
  auto it = g_locks.find({dds_linear(dds), dds_size(dds)});
  if (it == g_locks.end()) return fail(r, kBadRegion);
  if (--it->second == 0) g_locks.erase(it);
  return succeed(r);
}

int translation(RealRegs& r, int delta) {
  uint16_t channel = uint16_t(r.ebx);
  if (channel >= 8) return fail(r, kBadChannel);
  if (delta < 0 && g_disabled[channel] == 0) return fail(r, kNotDisabled);
  g_disabled[channel] += delta;
  return succeed(r);
}

}  // namespace

void set_vds(bool present, uint32_t lock_limit) {
  g_present = present;
  g_lock_limit = lock_limit;
  uint8_t flags = peek8(kVdsFlagByte);
  poke8(kVdsFlagByte, present ? uint8_t(flags | kVdsPresent) : uint8_t(flags & ~kVdsPresent));
}

int vds_open_locks() { return int(g_locks.size()); }

bool vds_translation_disabled(int channel) { return channel >= 0 && channel < 8 && g_disabled[channel] > 0; }

namespace detail {

int vds_service(RealRegs& r) {
  if (!g_present) return fail(r, kNoFunction);
  switch (uint16_t(r.eax)) {
    case 0x8103: return lock_region(r);
    case 0x8104: return unlock_region(r);
    case 0x810B: return translation(r, 1);
    case 0x810C: return translation(r, -1);
    default: return fail(r, kNoFunction);
  }
}

void vds_power_on() {
  g_locks.clear();
  for (int& d : g_disabled) d = 0;
  set_vds(false, 0);
}

}  // namespace detail

}  // namespace host
