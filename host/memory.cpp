// Emulated physical memory (16 MB, the first megabyte conventional memory
// with the IVT and the BIOS data area), the DPMI services on it, the runtime
// heap with its optional limit, and the software-interrupt dispatch.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "host/internal.h"

namespace host {

namespace {

// Null until memory_power_on() maps it. lin() and phys() check for that; the peeks, pokes and
// dos_ptr() need the power-on to have run.
uint8_t* g_phys = nullptr;

// DOS memory: paragraphs 1000h..9FFFh, first fit.
constexpr uint16_t kDosFirst = 0x1000, kDosEnd = 0xA000;
// Segment and size are both in paragraphs of 16 bytes; the selector is the handle the block is
// freed by.
struct DosBlock {
  uint16_t segment, paragraphs, selector;
};
// Sorted by segment and free of overlaps; dpmi_dos_alloc() finds the gaps by walking it in order.
std::vector<DosBlock> g_dos;
// Goes up by 8 because the low three bits of an x86 selector are not part of its index.
uint16_t g_next_selector = 0x100;

// Lock count for each exact pair of address and size.
std::map<std::pair<uintptr_t, uint32_t>, int> g_locks;
std::map<uintptr_t, uint32_t> g_mappings;

// Bytes asked for, without the heads, so a heap limit measures what the program requested.
size_t g_heap_used = 0;
// Each block's head links it into the heap's list, oldest first; the guard
// just before the block tells a head that was written over.
struct HeapHead {
  HeapHead* prev;
  HeapHead* next;
  size_t size;
  uint64_t guard;  // kHeapGuard ^ size; also keeps the block 16-byte aligned
};
constexpr uint64_t kHeapGuard = 0x5441525148454150ull;
// The list is a ring through this anchor, which points at itself when empty, so linking and
// unlinking need no null cases. Its prev is the newest block.
HeapHead g_heap_anchor = {&g_heap_anchor, &g_heap_anchor, 0, 0};

uint32_t heap_limit() { return faults().heap_limit; }

// The BIOS's IRET, where unused real-mode vectors point.
constexpr uint32_t kIretStub = 0xFFF53;

}  // namespace

// Turns an emulated physical address into a host pointer, for main memory and the linear frame
// buffer. Addresses between or beyond them give null.
uint8_t* lin(uint32_t a) {
  if (a < kPhysSize) return g_phys ? g_phys + a : nullptr;
  if (a >= kLfbPhys && a - kLfbPhys < vram_size()) return vram() + (a - kLfbPhys);
  return nullptr;
}

// The way back from lin(), for main memory alone: a frame buffer pointer gives -1.
int64_t phys(const void* p) {
  auto* b = static_cast<const uint8_t*>(p);
  if (g_phys && b >= g_phys && b < g_phys + kPhysSize) return b - g_phys;
  return -1;
}

uint8_t* dos_ptr(uint16_t segment) { return g_phys + uint32_t(segment) * 16; }
// Reads beyond memory give FFh and writes there are dropped. The 16-bit forms go byte by byte, low
// byte first, so one that straddles the end is half real.
uint8_t peek8(uint32_t a) { return a < kPhysSize ? g_phys[a] : 0xFF; }
uint16_t peek16(uint32_t a) { return uint16_t(peek8(a) | peek8(a + 1) << 8); }
void poke8(uint32_t a, uint8_t v) {
  if (a < kPhysSize) g_phys[a] = v;
}
void poke16(uint32_t a, uint16_t v) {
  poke8(a, uint8_t(v));
  poke8(a + 1, uint8_t(v >> 8));
}

// Each vector is four bytes, offset then segment: number 10h lies at 40h and 42h. The result has
// the segment in its upper half, F000FF53h after power-on.
uint32_t get_rm_vector(uint8_t n) { return uint32_t(peek16(n * 4u + 2)) << 16 | peek16(n * 4u); }

void set_rm_vector(uint8_t n, uint32_t seg_off) {
  poke16(n * 4u, uint16_t(seg_off));
  poke16(n * 4u + 2, uint16_t(seg_off >> 16));
}

// With 1000h-10FFh and 1180h-11FFh taken, a request for 100h paragraphs finds just 80h free
// between them and lands at 1200h. Failure returns 8, DOS's code for insufficient memory, and
// leaves the outputs alone.
int dpmi_dos_alloc(uint16_t paragraphs, uint16_t& segment, uint16_t& selector) {
  if (faults().no_dos_memory || paragraphs == 0) return 0x8;
  uint32_t at = kDosFirst;
  for (size_t i = 0; i <= g_dos.size(); ++i) {
    // The extra turn, with i equal to the count, measures the gap from the last block to A000h.
    // The subtraction cannot go negative because the list is sorted.
    uint32_t limit = i < g_dos.size() ? g_dos[i].segment : kDosEnd;
    if (limit - at >= paragraphs) {
      DosBlock b{uint16_t(at), paragraphs, g_next_selector};
      g_next_selector = uint16_t(g_next_selector + 8);
      // Inserting at i, in front of the block that ends the gap, keeps the list sorted.
      g_dos.insert(g_dos.begin() + long(i), b);
      segment = b.segment;
      selector = b.selector;
      return 0;
    }
    if (i < g_dos.size()) at = uint32_t(g_dos[i].segment) + g_dos[i].paragraphs;
  }
  return 0x8;
}

// Neighbouring free space needs no merging, as gaps are worked out afresh at each allocation.
int dpmi_dos_free(uint16_t selector) {
  for (size_t i = 0; i < g_dos.size(); ++i) {
    if (g_dos[i].selector == selector) {
      g_dos.erase(g_dos.begin() + long(i));
      return 0;
    }
  }
  return 0x9;
}

uint8_t* selector_ptr(uint16_t selector) {
  for (const DosBlock& b : g_dos)
    if (b.selector == selector) return dos_ptr(b.segment);
  return nullptr;
}

int dpmi_version(uint16_t& version) {
  version = 0x005A;  // 0.90
  return 0;
}

// Without a limit the heap is reported as 64 MB. With a limit of 1 MB and 256 KB used, 786432
// bytes or 192 pages are free; usage above the limit reports 0 instead of wrapping.
int dpmi_free_mem_info(uint8_t info[48]) {
  uint32_t total = 64u << 20;
  uint32_t limit = heap_limit() ? heap_limit() : total;
  uint32_t free_bytes = g_heap_used < limit ? uint32_t(limit - g_heap_used) : 0;
  uint32_t v[12] = {free_bytes,          free_bytes / 4096, free_bytes / 4096, total / 4096,
                    free_bytes / 4096,   free_bytes / 4096, total / 4096,      total / 4096,
                    0,                   0xFFFFFFFF,        0xFFFFFFFF,        0xFFFFFFFF};
  std::memcpy(info, v, sizeof v);
  return 0;
}

int dpmi_lock(uintptr_t linear, uint32_t size) {
  Faults& f = faults();
  // A negative countdown never fails. With 2, two locks succeed and bring it to 0, and from then
  // on each one fails.
  if (f.lock_fails || f.locks_before_failure == 0) return 0x8013;
  if (f.locks_before_failure > 0) --f.locks_before_failure;
  ++g_locks[{linear, size}];
  return 0;
}

// The pair must be the one given to dpmi_lock(); the entry goes when its count is back at 0.
int dpmi_unlock(uintptr_t linear, uint32_t size) {
  if (faults().lock_fails) return 0x8025;
  auto key = std::make_pair(linear, size);
  if (--g_locks[key] == 0) g_locks.erase(key);
  return 0;
}

// Counts distinct ranges: one locked twice and unlocked once still counts as one.
int open_locks() { return int(g_locks.size()); }

int dpmi_map_physical(uint32_t phys_addr, uint32_t size, uintptr_t& linear) {
  uint8_t* p = lin(phys_addr);
  // Size 0 is refused before size - 1 is worked out, which would wrap.
  if (!p || size == 0 || !lin(phys_addr + size - 1)) return 0x8021;
  linear = reinterpret_cast<uintptr_t>(p);
  g_mappings[linear] = size;
  return 0;
}

int dpmi_unmap_physical(uintptr_t linear) { return g_mappings.erase(linear) ? 0 : 0x8025; }

// The limit is tested before malloc, so a refusal changes nothing. The caller gets the address
// just past the head, and the contents are not cleared.
void* heap_alloc(size_t bytes) {
  if (heap_limit() && g_heap_used + bytes > heap_limit()) return nullptr;
  auto* h = static_cast<HeapHead*>(std::malloc(sizeof(HeapHead) + bytes));
  if (!h) return nullptr;
  *h = {g_heap_anchor.prev, &g_heap_anchor, bytes, kHeapGuard ^ bytes};
  h->prev->next = h;
  g_heap_anchor.prev = h;
  g_heap_used += bytes;
  return h + 1;
}

// The head is found by stepping back from p, so p must be exactly what heap_alloc() returned. Null
// is ignored.
void heap_free(void* p) {
  if (!p) return;
  HeapHead* h = static_cast<HeapHead*>(p) - 1;
  h->prev->next = h->next;
  h->next->prev = h->prev;
  g_heap_used -= h->size;
  std::free(h);
}

HeapCheck heap_check() {
  if (g_heap_anchor.next == &g_heap_anchor) return HeapCheck::empty;
  // A head is trusted only once its guard holds, before its link is followed.
  for (const HeapHead* h = g_heap_anchor.next; h != &g_heap_anchor; h = h->next) {
    // The guard vouches for the size alone. The second test catches a damaged back link in the
    // next head, and then this block is the one reported.
    bool whole = h->guard == (kHeapGuard ^ h->size) && h->next->prev == h;
    if (!whole) return h == g_heap_anchor.next ? HeapCheck::bad_begin : HeapCheck::bad_node;
  }
  return HeapCheck::good;
}

namespace {

// int 2Fh: no Windows, no vendor drivers answer.
int multiplex(RealRegs& r) {
  // AL = 0 answers that enhanced-mode Windows is not running, and ES:DI = 0:0 that a driver has no
  // entry point. Other functions return with the registers untouched.
  uint16_t ax = uint16_t(r.eax);
  if (ax == 0x1600) r.eax &= 0xFFFFFF00u;
  if (ax == 0x1684) {
    r.es = 0;
    r.edi &= 0xFFFF0000u;
  }
  return 0;
}

}  // namespace

// Goes straight to the host's handlers and does not look at the real-mode vector table. Numbers
// without a handler succeed and change nothing.
int dpmi_real_int(uint8_t n, RealRegs& r) {
  switch (n) {
    case 0x10: return detail::video_bios(r);
    case 0x16: return detail::keyboard_bios(r);
    case 0x2F: return multiplex(r);
    case 0x33: return detail::mouse_driver(r);
    case 0x4B: return detail::vds_service(r);
    default: return 0;
  }
}

void int86(uint8_t n, RealRegs& r) {
  dpmi_real_int(n, r);
  // The keyboard and mouse are what programs ask in their wait loops.
  if (n == 0x16 || n == 0x33) poll();
  else detail::service();
}

namespace detail {

uint8_t* map_zeroed(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return static_cast<uint8_t*>(p);
}

// For private anonymous memory, dropped pages read as zeros at the next touch, so clearing 16 MB
// costs little and the address stays the same. The memset covers a refused madvise.
void clear_mapped(uint8_t* p, size_t bytes) {
  if (madvise(p, bytes, MADV_DONTNEED) != 0) std::memset(p, 0, bytes);
}

// The mapping is kept over a reset, so host pointers into memory stay valid. The runtime heap is
// left alone, since its blocks belong to the running program.
void memory_power_on() {
  if (!g_phys) g_phys = map_zeroed(kPhysSize);
  else clear_mapped(g_phys, kPhysSize);
  g_dos.clear();
  g_next_selector = 0x100;
  g_locks.clear();
  g_mappings.clear();
  poke8(kIretStub, 0xCF);
  // FFF53h less F0000h is FF53h, so each vector starts as F000:FF53, where the CFh above is the
  // IRET opcode.
  for (int n = 0; n < 256; ++n) set_rm_vector(uint8_t(n), 0xF000u << 16 | (kIretStub - 0xF0000));
  poke16(0x410, 0x0022);  // equipment: colour display, mouse
  poke16(0x413, 640);     // conventional memory in KB
  // Head equal to tail means no key is waiting. The buffer runs from 1Eh to 3Eh, 32 bytes or 16
  // two-byte entries.
  poke16(0x41A, 0x1E);    // keyboard buffer head, tail, start, end
  poke16(0x41C, 0x1E);
  poke16(0x480, 0x1E);
  poke16(0x482, 0x3E);
  poke16(0x44A, 80);
}

}  // namespace detail

}  // namespace host
