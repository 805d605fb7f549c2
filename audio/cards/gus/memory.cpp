// The board's own memory: the bank probe, a first-fit allocator whose block
// headers live in that memory, byte access through the GF1's DRAM
// registers, and uploads from host memory by DMA, with programmed I/O for
// what DMA cannot take.
#include "audio/cards/gus/memory.h"

#include <algorithm>

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/start.h"
#include "audio/core/boundedwait.h"
#include "audio/core/interrupttime.h"
#include "audio/core/waveout.h"

GusUploadState GusUploadNow;
uint16_t GusBankMask = 0;

namespace {

constexpr uint32_t kHeader = 32, kMinSplit = 64;
constexpr uint32_t kMaxBlocks = kGusBank / kHeader;  // no chain of a bank is longer
constexpr int kUploadPolls = 120000;
constexpr uint32_t kDmaReach = 16u << 20;

void SetDramAddress(uint32_t a) {
  WriteGus16(0x43, uint16_t(a));
  WriteGus8(0x44, uint8_t(a >> 16));
}

uint32_t Peek32(uint32_t a) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | GusPeek(a + uint32_t(i));
  return v;
}

void Poke32(uint32_t a, uint32_t v) {
  for (uint32_t i = 0; i < 4; ++i) GusPoke(a + i, uint8_t(v >> (8 * i)));
}

void WriteBlock(uint32_t block, const GusBlockHeader& h) {
  Poke32(block, h.size);
  Poke32(block + 4, h.next);
  Poke32(block + 8, h.prev);
  GusPoke(block + 12, 0);
  GusPoke(block + 13, 0);
  GusPoke(block + 14, h.flags);
}

bool BankPresent(int b) { return b >= 0 && b < 4 && (GusBankMask >> b & 1); }

// A block address that lies inside a present bank with room for its header.
bool ValidBlock(uint32_t block) {
  return block != kGusNone && BankPresent(int(block / kGusBank)) && block % kHeader == 0 &&
         block % kGusBank + kHeader <= kGusBank;
}

bool Holds(uint32_t a, uint8_t expect) { return GusPeek(a) == expect; }

bool PatternsHold(uint32_t a, uint32_t b) {
  const uint8_t pairs[4][2] = {{0x55, 0}, {0, 0x55}, {0xAA, 0}, {0xFF, 0}};
  for (const auto& p : pairs) {
    GusPoke(a, p[0]);
    GusPoke(b, p[1]);
    if (!Holds(a, p[0])) return false;
  }
  return true;
}

bool ProbeBank(int bank) {
  uint32_t a = uint32_t(bank) * kGusBank, b = a ^ 0x20;
  uint8_t savedA = GusPeek(a), savedB = GusPeek(b);
  if (!PatternsHold(a, b)) return false;
  bool mirror = false;
  for (int i = 0; i < bank && !mirror; ++i) {
    uint32_t lower = uint32_t(i) * kGusBank;
    uint8_t saved = GusPeek(lower);
    GusPoke(lower, 0xAA);
    GusPoke(b, 0);
    mirror = Holds(a, 0xAA);
    if (!mirror) GusPoke(lower, saved);
  }
  GusPoke(a, savedA);
  GusPoke(b, savedB);
  return !mirror;
}

bool WordChannel() { return Gus.res.playDma > 3; }

void StartSegment() {
  GusUploadState& u = GusUploadNow;
  uint32_t phys = uint32_t(host::phys(u.source));
  u.segment = std::min(u.left, 0x10000 - (phys & 0xFFFF));
  int ch = Gus.res.playDma;
  bool word = ch > 3;
  const DmaPorts ports = DmaPortsOf(ch);
  uint16_t address = uint16_t(word ? phys >> 1 : phys);
  uint16_t count = uint16_t((word ? u.segment / 2 : u.segment) - 1);
  DisableInterrupts();
  WritePortByte(ports.mask, uint8_t((ch & 3) | 4));
  WritePortByte(ports.mode, uint8_t((ch & 3) | (u.control & 2 ? 0x44 : 0x48)));
  WritePortByte(ports.flipFlop, 0);
  WriteDmaWord(ports.address, address);
  WritePortByte(ports.page, uint8_t(phys >> 16));
  WriteDmaWord(ports.count, count);
  WritePortByte(ports.mask, uint8_t(ch & 3));
  WriteGus8(0x41, u.control);
  EnableInterrupts();
}

// The DMA-completion handler: the next segment, or the end of the upload
// (0, so that the streams see the end as well).
int ContinueGusUpload(int upload) {
  GusUploadState& u = GusUploadNow;
  if (!upload || !u.busy) return 0;
  u.done += u.segment;
  u.source += u.segment;
  u.left -= u.segment;
  if (u.left > 0) {
    StartSegment();
    return 1;
  }
  u.busy = false;
  return 0;
}

// One poll of a running upload: a finished segment served, then any
// deferred service, then the driver's delay; true once it has ended.
bool PollUpload() {
  if ((host::inp(GusPort(0x06)) & kGusDmaEnd) || (Gus.flags & kGusForceDma)) ServiceGusInterrupt();
  RunDeferredGusService();
  GusDelay();
  return !GusUploadNow.busy;
}

}  // namespace

uint8_t GusPeek(uint32_t address) {
  EnterGusCritical();
  SetDramAddress(address);
  uint8_t v = host::inp(GusPort(0x107));
  LeaveGusCritical();
  return v;
}

void GusPoke(uint32_t address, uint8_t value) {
  EnterGusCritical();
  SetDramAddress(address);
  host::outp(GusPort(0x107), value);
  LeaveGusCritical();
}

void GusPokeBlock(const uint8_t* source, uint32_t address, uint32_t count, uint8_t mode) {
  EnterGusCritical();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t a = address + i;
    if (i == 0 || (a & 0xFFFF) == 0) WriteGus8(0x44, uint8_t(a >> 16));
    WriteGus16(0x43, uint16_t(a));
    uint8_t v = source[i];
    if ((mode & 0x80) && (!(mode & 0x40) || (a & 1))) v ^= 0x80;
    host::outp(GusPort(0x107), v);
  }
  LeaveGusCritical();
}

uint32_t GusAddress16(uint32_t address) { return (address & ~0x3FFFFu) | ((address >> 1) & 0x1FFFF); }

GusBlockHeader ReadGusBlock(uint32_t block) {
  GusBlockHeader h;
  h.size = Peek32(block);
  h.next = Peek32(block + 4);
  h.prev = Peek32(block + 8);
  h.flags = GusPeek(block + 14);
  return h;
}

int InitGusMemory() {
  GusBankMask = 0;
  for (int b = 0; b < 4; ++b)
    if (ProbeBank(b)) GusBankMask |= uint16_t(1u << b);
  if (!GusBankMask) return kGusNoMemory;
  for (int b = 0; b < 4; ++b)
    if (BankPresent(b)) WriteBlock(uint32_t(b) * kGusBank, {kGusBank, kGusNone, kGusNone, 0});
  GusPoke(30, 0);
  GusPoke(31, 0);
  return 0;
}

uint32_t GusBlockBytes(uint32_t size) { return ((size + 31) & ~31u) + kHeader; }

uint32_t GusMemTotal() {
  uint32_t total = 0;
  for (int b = 0; b < 4; ++b)
    if (BankPresent(b)) total += kGusBank;
  return total;
}

// Departs: a size beyond a bank is refused at once, and the search follows only links into present banks, at most a bank's count of blocks, and takes no block that reaches past its bank, as a size that wraps in the rounding or a damaged chain would hand out memory twice or walk for ever.
uint32_t GusMemAlloc(uint32_t size) {
  if (size > kGusBank - kHeader) return 0;
  uint32_t want = GusBlockBytes(size);
  EnterGusCritical();
  uint32_t found = 0;
  for (int b = 0; b < 4 && !found; ++b) {
    uint32_t block = uint32_t(b) * kGusBank;
    for (uint32_t n = 0; n < kMaxBlocks && ValidBlock(block) && !found; ++n) {
      GusBlockHeader h = ReadGusBlock(block);
      if (!(h.flags & 1) && h.size >= want && block % kGusBank + h.size <= kGusBank) {
        h.flags |= 1;
        if (h.size - want >= kMinSplit) {
          uint32_t rest = block + want;
          WriteBlock(rest, {h.size - want, h.next, block, 0});
          if (h.next != kGusNone) Poke32(h.next + 8, rest);
          h.next = rest;
          h.size = want;
        }
        WriteBlock(block, h);
        found = block + kHeader;
      }
      block = h.next;
    }
  }
  LeaveGusCritical();
  return found;
}

// Departs: an address that is no block, or a block that is not allocated, is left alone, and only links into present banks are followed, as a stray or second free would merge blocks still in use.
void GusMemFree(uint32_t address) {
  if (address < kHeader || !ValidBlock(address - kHeader)) return;
  EnterGusCritical();
  uint32_t block = address - kHeader;
  GusBlockHeader h = ReadGusBlock(block);
  if (h.flags & 1) {
    if (ValidBlock(h.prev)) {
      GusBlockHeader p = ReadGusBlock(h.prev);
      if (!(p.flags & 1)) {
        p.size += h.size;
        p.next = h.next;
        if (ValidBlock(h.next)) Poke32(h.next + 8, h.prev);
        block = h.prev;
        h = p;
      }
    }
    if (ValidBlock(h.next)) {
      GusBlockHeader n = ReadGusBlock(h.next);
      if (!(n.flags & 1)) {
        h.size += n.size;
        h.next = n.next;
        if (ValidBlock(n.next)) Poke32(n.next + 8, block);
      }
    }
    h.flags &= uint8_t(~1);
    WriteBlock(block, h);
  }
  LeaveGusCritical();
}

uint32_t GusMemFreeTotal() {
  uint32_t total = 0;
  EnterGusCritical();
  for (int b = 0; b < 4; ++b) {
    uint32_t block = uint32_t(b) * kGusBank;
    for (uint32_t n = 0; n < kMaxBlocks && ValidBlock(block); ++n) {
      GusBlockHeader h = ReadGusBlock(block);
      if (!(h.flags & 1)) total += h.size;
      block = h.next;
    }
  }
  LeaveGusCritical();
  return total;
}

// ------------------------------------------------------------ uploads

int InitGusUploadDma() {
  GusUploadNow = GusUploadState{};
  const uint8_t codes[8] = {0, 1, 0, 2, 0, 3, 4, 5};
  if (Gus.res.playDma > 7 || Gus.res.recordDma > 7 || !codes[Gus.res.playDma] || !codes[Gus.res.recordDma])
    return kGusBadDma;
  return AddGusDmaHandler(ContinueGusUpload);
}

int GusUpload(const uint8_t* source, uint32_t count, uint32_t address, uint8_t mode, uint16_t flagWord) {
  GusUploadState& u = GusUploadNow;
  int64_t phys = host::phys(source);
  if (WordChannel() && phys >= 0 && (phys & 1) && !(address & 1)) {
    GusPokeBlock(source, address, count, mode);
    return 0;
  }
  uint32_t head = std::min(count, (32 - (address & 31)) & 31);
  GusPokeBlock(source, address, head, mode);
  source += head;
  address += head;
  count -= head;
  phys = phys < 0 ? phys : phys + head;
  if (count < 32) {
    GusPokeBlock(source, address, count, mode);
    return 0;
  }
  bool wasBusy = u.busy;
  u.busy = true;
  // Departs: data that ends above 16 MB goes by programmed I/O too, as the 8237's page would send its later segments from the wrong memory.
  if (wasBusy || phys < 0 || phys + count > kDmaReach) {
    GusPokeBlock(source, address, count, mode);
    if (!wasBusy) u.busy = false;
    return 0;
  }
  u.source = source;
  u.left = count;
  u.done = 0;
  u.flagWord = flagWord;
  u.control = uint8_t(mode | 0x21 | (WordChannel() ? 4 : 0));
  // The board carries the address on from one segment to the next.
  WriteGus16(0x42, uint16_t((WordChannel() ? GusAddress16(address) : address) >> 4));
  StartSegment();
  return 0;
}

int WaitGusUpload() {
  DisableInterrupts();
  const bool finished = !GusUploadNow.busy || WaitUntil(kUploadPolls, PollUpload);
  EnableInterrupts();
  return finished ? 0 : kGusBusy;
}

int GusUploadIdle() { return !GusUploadNow.busy; }

void AbortGusUpload() {
  GusUploadState& u = GusUploadNow;
  if (!u.busy) return;
  u.busy = false;
  int ch = Gus.res.playDma;
  host::outp(ch > 3 ? 0xD4 : 0x0A, uint8_t((ch & 3) | 4));
  EnterGusCritical();
  WriteGus8(u.control & 2 ? 0x49 : 0x41, uint8_t(u.control & ~0x21));
  LeaveGusCritical();
}
