// The virtual PC's core: interrupt flag and delivery, vectors and chaining,
// the 8259 and 8253, the BIOS tick, memory and DPMI, the heap's check, the
// port bus, DOS paths and the random generator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/recorder.h"

namespace {

// Tests on this fixture start from a freshly reset machine, so interrupt vectors, masks and the
// clock set by one do not reach the next. There is no matching teardown: what a test leaves behind
// is cleared by the next reset.
class Core : public ::testing::Test {
 protected:
  void SetUp() override { host::reset(); }
};

// Interrupt handlers take no arguments, so they report through globals. A test has to clear the
// count and store the old vector before it installs the handler.
int g_hits = 0;
host::Isr g_saved = nullptr;
void counting_timer() {
  ++g_hits;
  g_saved();  // chain to the BIOS
}

TEST_F(Core, TimerInterruptWaitsForSti) {
  g_hits = 0;
  g_saved = host::get_pm_vector(8);
  host::set_pm_vector(8, counting_timer);
  host::cli();
  host::advance_us(200000);  // about 3.6 BIOS ticks at 18.2 Hz
  EXPECT_EQ(g_hits, 0);
  host::sti();
  EXPECT_EQ(g_hits, 1);  // the PIC kept one request; the rest were lost
  // The chained handler ran once, so the tick word rose by one although more than three periods
  // had passed.
  EXPECT_EQ(host::peek16(0x46C), 1);
}

TEST_F(Core, CliNests) {
  host::cli();
  host::cli();
  host::sti();
  EXPECT_FALSE(host::interrupts_enabled());
  host::sti();
  EXPECT_TRUE(host::interrupts_enabled());
  // One sti more than there were cli calls must leave interrupts on.
  host::sti();
  EXPECT_TRUE(host::interrupts_enabled());
}

TEST_F(Core, PitDivisorSetsTheRate) {
  g_hits = 0;
  g_saved = host::get_pm_vector(8);
  host::set_pm_vector(8, counting_timer);
  // 36h selects channel 0, low byte then high byte, mode 3. The divisor 9321 is 2469h, so 69h goes
  // out first and then 24h; swapping the two writes would set another rate.
  host::outp(0x43, 0x36);
  host::outp(0x40, 9321 & 0xFF);  // 128 Hz
  host::outp(0x40, 9321 >> 8);
  host::advance_us(999000);
  // 127 periods end near 992.1 ms and the 128th near 999.9 ms, so the count must still be 127 at
  // 999 ms and reach 128 within the next millisecond.
  EXPECT_EQ(g_hits, 127);  // 128 periods of 7.812 ms make 999.94 ms
  host::advance_us(1000);
  EXPECT_EQ(g_hits, 128);
}

TEST_F(Core, BiosTickCountsAtDefaultRate) {
  host::advance_us(10 * 1000000);
  EXPECT_EQ(host::peek16(0x46C), 182);  // 18.2065 Hz
}

int g_user_ticks = 0;
void user_tick() { ++g_user_ticks; }

// Only vector 1Ch is replaced here. The calls therefore come from the default handler on vector 8,
// once per tick, and one second holds 18 whole ticks.
TEST_F(Core, BiosTimerCallsUserTick) {
  g_user_ticks = 0;
  host::set_pm_vector(0x1C, user_tick);
  host::advance_us(1000000);
  EXPECT_EQ(g_user_ticks, 18);
}

// The handlers append without a bounds check, so a test must reset the index first and cause at
// most four interrupts.
int g_order[4];
int g_order_n = 0;
void irq3_handler() {
  g_order[g_order_n++] = 3;
  // The non-specific end-of-interrupt names no line; the controller ends the one of highest
  // priority in service.
  host::outp(0x20, 0x20);
}
void irq5_handler() {
  g_order[g_order_n++] = 5;
  // 65h is the specific command 60h plus the line number 5.
  host::outp(0x20, 0x65);  // specific EOI
}

TEST_F(Core, PicMasksAndPriorities) {
  g_order_n = 0;
  host::set_pm_vector(0x0B, irq3_handler);
  host::set_pm_vector(0x0D, irq5_handler);
  host::cli();
  host::raise_irq(5);
  host::raise_irq(3);
  host::sti();
  EXPECT_EQ(g_order_n, 0);  // both masked at power-on
  host::cli();
  // 28h is bit 3 plus bit 5. One write opens both lines, and the requests raised while they were
  // masked are still pending, so they are delivered at the sti without being raised again.
  host::outp(0x21, host::inp(0x21) & ~0x28);
  host::sti();
  ASSERT_EQ(g_order_n, 2);
  EXPECT_EQ(g_order[0], 3);
  EXPECT_EQ(g_order[1], 5);
}

int g_irq5_count = 0;
void irq5_no_eoi() { ++g_irq5_count; }

// The second request is held back because the first handler never ended its interrupt. It is not
// lost: the write to port 20h releases the line and delivers it at once, without another poll.
TEST_F(Core, LineStaysInServiceUntilEoi) {
  g_irq5_count = 0;
  host::set_pm_vector(0x0D, irq5_no_eoi);
  host::outp(0x21, host::inp(0x21) & ~0x20);
  host::raise_irq(5);
  host::poll();
  host::raise_irq(5);
  host::poll();
  EXPECT_EQ(g_irq5_count, 1);
  host::outp(0x20, 0x20);
  EXPECT_EQ(g_irq5_count, 2);
}

// An entry takes four bytes, offset before segment. Vector 33h lies at CCh, so C800:0010 puts
// 0010h at CCh and C800h at CEh.
TEST_F(Core, RealModeVectorsLiveInTheIvt) {
  host::set_rm_vector(0x33, 0xC800'0010);
  EXPECT_EQ(host::get_rm_vector(0x33), 0xC8000010u);
  EXPECT_EQ(host::peek16(0x33 * 4), 0x0010);
  EXPECT_EQ(host::peek16(0x33 * 4 + 2), 0xC800);
}

TEST_F(Core, DosMemoryBelowOneMegabyte) {
  uint16_t seg1, sel1, seg2, sel2;
  // Sizes are in paragraphs of 16 bytes: 64 of them make 1024 bytes, the length added below to
  // check that the second block ends under the video memory at A0000h.
  ASSERT_EQ(host::dpmi_dos_alloc(64, seg1, sel1), 0);
  ASSERT_EQ(host::dpmi_dos_alloc(64, seg2, sel2), 0);
  EXPECT_NE(seg1, seg2);
  EXPECT_EQ(host::selector_ptr(sel1), host::dos_ptr(seg1));
  EXPECT_EQ(host::phys(host::dos_ptr(seg2)), int64_t(seg2) * 16);
  EXPECT_LT(host::phys(host::dos_ptr(seg2)) + 1024, 0xA0000);
  EXPECT_EQ(host::dpmi_dos_free(sel1), 0);
  // Freeing a selector a second time must report an error.
  EXPECT_NE(host::dpmi_dos_free(sel1), 0);
  uint16_t seg3, sel3;
  ASSERT_EQ(host::dpmi_dos_alloc(32, seg3, sel3), 0);
  EXPECT_EQ(seg3, seg1);  // first fit reuses the hole
  // F000h paragraphs are 960 KB, more than the 640 KB below A0000h can ever hold.
  EXPECT_NE(host::dpmi_dos_alloc(0xF000, seg3, sel3), 0);
}

TEST_F(Core, HeapMemoryIsNotPhysical) {
  void* p = host::heap_alloc(100);
  EXPECT_EQ(host::phys(p), -1);
  host::heap_free(p);
}

// The limit applies to what is allocated at the moment: 600 + 600 exceeds 1000 and yields null,
// but once the first block is freed the same request fits again.
TEST_F(Core, HeapLimit) {
  host::faults().heap_limit = 1000;
  void* a = host::heap_alloc(600);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(host::heap_alloc(600), nullptr);
  host::heap_free(a);
  void* b = host::heap_alloc(600);
  EXPECT_NE(b, nullptr);
  host::heap_free(b);
}

// The byte just before a block, where a write running backwards lands.
uint8_t& Davor(void* block) { return static_cast<uint8_t*>(block)[-1]; }

// The runtime heap's check: an empty heap, whole blocks, and a head written
// over at the heap's start or further on, also after blocks in between
// were freed.
TEST(HeapCheck, WalksEveryBlockFromTheStart) {
  // Nothing else in this program holds heap blocks between its tests.
  ASSERT_EQ(host::heap_check(), host::HeapCheck::empty);
  // The expected result depends on which block is the oldest still allocated. With blocks 0 and 1
  // freed, block 2 is the start of the heap, so damage to it counts as bad_begin and not as
  // bad_node. If several heads are damaged, the first one met decides.
  struct Case {
    const char* what;
    std::vector<int> freed, damaged;  // indexes of four blocks
    host::HeapCheck expected;
  };
  const Case cases[] = {
      {"four whole blocks", {}, {}, host::HeapCheck::good},
      {"the first block", {}, {0}, host::HeapCheck::bad_begin},
      {"a later block", {}, {2}, host::HeapCheck::bad_node},
      {"the last block", {}, {3}, host::HeapCheck::bad_node},
      {"the first left after the oldest were freed", {0, 1}, {2}, host::HeapCheck::bad_begin},
      {"a later one after one between was freed", {2}, {3}, host::HeapCheck::bad_node},
      {"the start and a later one", {}, {0, 3}, host::HeapCheck::bad_begin},
  };
  for (const Case& c : cases) {
    std::vector<void*> blocks;
    for (size_t n : {16u, 1u, 300u, 40u}) blocks.push_back(host::heap_alloc(n));
    for (int i : c.freed) {
      host::heap_free(blocks[size_t(i)]);
      // The loop that frees all blocks at the end also passes over this entry; null keeps it from
      // freeing the block twice.
      blocks[size_t(i)] = nullptr;
    }
    for (int i : c.damaged) Davor(blocks[size_t(i)]) ^= 0x5A;
    EXPECT_EQ(host::heap_check(), c.expected) << c.what;
    // The same XOR a second time restores the byte. This has to happen before the blocks are
    // freed, and the check after it shows that the earlier result came from the damage alone.
    for (int i : c.damaged) Davor(blocks[size_t(i)]) ^= 0x5A;
    EXPECT_EQ(host::heap_check(), host::HeapCheck::good) << c.what;
    for (void* b : blocks) host::heap_free(b);
    EXPECT_EQ(host::heap_check(), host::HeapCheck::empty) << c.what;
  }
}

// Locks on the same range are counted, not merged: two locks and one unlock leave one open. A
// surplus unlock also counts as one and does not cancel against a later lock unnoticed.
TEST_F(Core, LocksArePaired) {
  int x = 0;
  auto where = reinterpret_cast<uintptr_t>(&x);
  host::dpmi_lock(where, 4);
  host::dpmi_lock(where, 4);
  host::dpmi_unlock(where, 4);
  EXPECT_EQ(host::open_locks(), 1);
  host::dpmi_unlock(where, 4);
  EXPECT_EQ(host::open_locks(), 0);
  host::dpmi_unlock(where, 4);  // one unlock too many shows as well
  EXPECT_EQ(host::open_locks(), 1);
}

// Int 4Bh with ES:DI at a descriptor block in conventional memory.
host::RealRegs Vds(uint16_t function, uint32_t dds, uint16_t dx = 0, uint16_t bx = 0) {
  // The block's linear address is split into segment and offset, so 20000h becomes 2000:0000.
  // Callers read the carry flag in bit 0 of the returned flags, and on failure the error code in
  // AL.
  host::RealRegs r;
  r.eax = function;
  r.es = uint16_t(dds >> 4);
  r.edi = dds & 15;
  r.edx = dx;
  r.ebx = bx;
  host::dpmi_real_int(0x4B, r);
  return r;
}

// Fills in the request: size at 0, offset at 4 and segment at 8. For 2F000h these are offset 0 and
// segment 2F00h. The physical address at 0Ch is left for the service to write.
void PutDds(uint32_t dds, uint32_t size, uint32_t linear) {
  host::poke16(dds, uint16_t(size));
  host::poke16(dds + 2, uint16_t(size >> 16));
  host::poke16(dds + 4, uint16_t(linear & 15));
  host::poke16(dds + 6, 0);
  host::poke16(dds + 8, uint16_t(linear >> 4));
}

uint32_t Dds32(uint32_t at) { return host::peek16(at) | uint32_t(host::peek16(at + 2)) << 16; }

TEST_F(Core, VirtualDmaServicesLockInPlaceOnlyWhenPresent) {
  // The region runs from 2F000h to 31000h and so crosses the 64 KB boundary at 30000h, with 1000h
  // bytes before it. It locks without flags but fails when DX bit 4 forbids a crossing.
  constexpr uint32_t kDds = 0x20000, kRegion = 0x2F000;
  PutDds(kDds, 0x2000, kRegion);
  EXPECT_EQ(host::peek8(0x47B) & 0x20, 0);
  EXPECT_TRUE(Vds(0x8103, kDds).flags & 1) << "absent at power-on";
  host::set_vds(true);
  EXPECT_EQ(host::peek8(0x47B) & 0x20, 0x20);
  host::RealRegs r = Vds(0x8103, kDds);
  EXPECT_FALSE(r.flags & 1);
  EXPECT_EQ(Dds32(kDds + 0x0C), kRegion);
  EXPECT_EQ(host::vds_open_locks(), 1);
  r = Vds(0x8103, kDds, 0x10);
  EXPECT_EQ(r.flags & 1, 1) << "crosses 30000h";
  EXPECT_EQ(r.eax & 0xFF, 0x02u);
  EXPECT_EQ(Dds32(kDds), 0x1000u) << "the bytes up to the boundary";
  // The failed lock has overwritten the size with 1000h, so the block is written anew to describe
  // the region that is really locked.
  PutDds(kDds, 0x2000, kRegion);
  EXPECT_FALSE(Vds(0x8104, kDds).flags & 1);
  EXPECT_EQ(host::vds_open_locks(), 0);
  EXPECT_TRUE(Vds(0x8104, kDds).flags & 1) << "nothing left to unlock";
}

TEST_F(Core, VirtualDmaServicesReportTheLargestLockAndCountTranslation) {
  constexpr uint32_t kDds = 0x20000;
  host::set_vds(true, 0x4000);
  PutDds(kDds, 0x8000, 0x30000);
  host::RealRegs r = Vds(0x8103, kDds);
  EXPECT_EQ(r.eax & 0xFF, 0x01u);
  EXPECT_EQ(Dds32(kDds), 0x4000u);
  // The block is deliberately not refilled: the failed call left 4000h in its size field, and
  // repeating the request with that must succeed.
  EXPECT_FALSE(Vds(0x8103, kDds).flags & 1) << "the reported size locks";
  EXPECT_FALSE(Vds(0x810B, kDds, 0, 5).flags & 1);
  EXPECT_TRUE(host::vds_translation_disabled(5));
  EXPECT_FALSE(Vds(0x810C, kDds, 0, 5).flags & 1);
  EXPECT_FALSE(host::vds_translation_disabled(5));
  EXPECT_EQ(Vds(0x810C, kDds, 0, 5).eax & 0xFF, 0x0Bu) << "not switched off";
  // Channel 9 is outside the range 0 to 7 and is refused with a code of its own.
  EXPECT_EQ(Vds(0x810B, kDds, 0, 9).eax & 0xFF, 0x0Cu);
}

TEST_F(Core, UnmappedPortsReadOpenBus) {
  EXPECT_EQ(host::inp(0x2F0), 0xFF);
  EXPECT_EQ(host::inpw(0x2F0), 0xFFFF);
}

// Queued answers are used up in order, after which the port reads FFh; a fixed answer stays.
// Writes are recorded in order with port and value.
TEST_F(Core, ScriptedDeviceAnswersAndRecords) {
  host::ScriptedDevice card;
  host::map_ports(0x220, 0x22F, &card);
  card.on_read(0x22A, {0xAA, 0x12});
  card.set_fixed(0x22E, 0x80);
  host::outp(0x226, 1);
  host::outp(0x226, 0);
  EXPECT_EQ(host::inp(0x22A), 0xAA);
  EXPECT_EQ(host::inp(0x22A), 0x12);
  EXPECT_EQ(host::inp(0x22A), 0xFF);
  EXPECT_EQ(host::inp(0x22E), 0x80);
  ASSERT_EQ(card.writes().size(), 2u);
  EXPECT_EQ(card.writes()[0].port, 0x226);
  EXPECT_EQ(card.writes()[1].value, 0u);
  // The card is a local object mapped by address, so it must leave the port bus before the test
  // returns.
  host::unmap_ports(&card);
  EXPECT_EQ(host::inp(0x22A), 0xFF);
}

TEST_F(Core, PortTrace) {
  host::trace_ports(true);
  host::outp(0x43, 0x36);
  host::inp(0x61);
  host::trace_ports(false);
  ASSERT_EQ(host::port_trace().size(), 2u);
  EXPECT_TRUE(host::port_trace()[0].write);
  EXPECT_EQ(host::port_trace()[1].port, 0x61);
}

// Reading the clock costs no time. An idle call takes 1000 us and a port read 1 us, which tests
// with exact times have to allow for.
TEST_F(Core, VirtualClockMovesOnlyWhenAsked) {
  uint64_t t = host::now_us();
  EXPECT_EQ(host::now_us(), t);
  host::idle();
  EXPECT_EQ(host::now_us(), t + 1000);
  host::inp(0x61);
  EXPECT_EQ(host::now_us(), t + 1001);
}

TEST_F(Core, RandIsTheClassicGenerator) {
  host::srand(1);
  // From seed 1 the state becomes 1103515245 + 12345 = 1103527590, and its bits from 16 up give
  // 16838.
  EXPECT_EQ(host::rand(), 16838);
  EXPECT_EQ(host::rand(), 5758);
  EXPECT_EQ(host::rand(), 10113);
  host::setenv("TARQ_SEED", "1");
  host::srand(12345);  // the fixed seed wins
  EXPECT_EQ(host::rand(), 16838);
}

TEST_F(Core, FaultsParse) {
  host::Faults f;
  // The line length is read as decimal but the VBE version as hexadecimal: 0102 means 102h,
  // version 1.2.
  EXPECT_TRUE(host::parse_faults("no-vesa,max-line=640,vbe=0102,no-mouse,rename-fails", f));
  EXPECT_TRUE(f.no_vbe);
  EXPECT_EQ(f.max_line_pixels, 640);
  EXPECT_EQ(f.vbe_version, 0x0102);
  EXPECT_EQ(f.mouse, 1);
  EXPECT_TRUE(f.rename_fails);
  EXPECT_FALSE(host::parse_faults("no-such-thing", f));
}

class Dos : public Core {
 protected:
  // The machine is reset first and the root redirected last, after the files exist. The old root
  // is kept because TearDown has to put it back before the directory is deleted.
  void SetUp() override {
    Core::SetUp();
    // A directory of its own: other checkouts may run the same test at once.
    dir_ = std::filesystem::temp_directory_path() / ("tarq-dos-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Bilder");
    std::ofstream(dir_ / "Bilder" / "Kajuete.piz") << "pic";
    std::ofstream(dir_ / "tarq.ini") << "ini";
    saved_root_ = host::root();
    host::set_root(dir_.string());
  }
  void TearDown() override {
    host::set_root(saved_root_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string saved_root_;
};

TEST_F(Dos, PathsIgnoreCaseAndTakeBackslashes) {
  // Parts of a path that exist take their spelling from the disk. A part that does not exist keeps
  // the program's spelling, so NEU.BMP stays upper case under Bilder.
  struct Case {
    const char* dos;
    const char* host;
  } cases[] = {
      {"BILDER\\KAJUETE.PIZ", "Bilder/Kajuete.piz"},
      {"c:\\bilder\\kajuete.piz", "Bilder/Kajuete.piz"},
      {".\\TARQ.INI", "tarq.ini"},
      {"\\Bilder/KAJUETE.piz", "Bilder/Kajuete.piz"},
      {"bilder\\NEU.BMP", "Bilder/NEU.BMP"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::resolve(c.dos), (dir_ / c.host).string()) << c.dos;
}

// A device is reached from any directory and with any extension, and no
// file of its name is made; NUL swallows writes; other names stay files.
TEST_F(Dos, CharacterDevicesTakePrecedenceOverFiles) {
  Recorder driver;
  host::install_char_device("MVPROAS", &driver);
  for (const char* path : {"MVPROAS", "c:\\bilder\\mvproas.dat", "mvproas"}) {
    FILE* f = host::dos_fopen(path, "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs("RESET\n", f);
    std::fclose(f);
  }
  EXPECT_EQ(driver.text, "RESET\nRESET\nRESET\n");
  FILE* nul = host::dos_fopen("NUL", "r+");
  ASSERT_NE(nul, nullptr);
  std::fputs("gone", nul);
  EXPECT_EQ(std::fgetc(nul), EOF);
  std::fclose(nul);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MVPROAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NUL"));
  host::install_char_device("MVPROAS", nullptr);
  // Mode r+ needs an existing file and creates none, so null shows both that the device is gone
  // and that no file of that name was left behind.
  EXPECT_EQ(host::dos_fopen("MVPROAS", "r+"), nullptr) << "removed: an ordinary name again";
  host::install_char_device("MVPROAS", &driver);
  host::reset();
  EXPECT_EQ(host::dos_fopen("MVPROAS", "r+"), nullptr) << "gone with the machine's reset";
}

TEST_F(Dos, ParentDirectoriesAreRefused) {
  EXPECT_EQ(host::resolve("..\\etc\\passwd"), "");
  // This path would end inside the root, yet it is refused too: any step to a parent is enough.
  EXPECT_EQ(host::resolve("BILDER\\..\\TARQ.INI"), "");
  EXPECT_EQ(host::dos_fopen("..\\x", "rb"), nullptr);
}

TEST_F(Dos, OpenReadWrite) {
  FILE* f = host::dos_fopen("BILDER\\KAJUETE.PIZ", "rb");
  ASSERT_NE(f, nullptr);
  char buf[4] = {};
  EXPECT_EQ(std::fread(buf, 1, 3, f), 3u);
  EXPECT_STREQ(buf, "pic");
  std::fclose(f);
  f = host::dos_fopen("SAVE000.SAV", "wt");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(host::dos_exists("save000.sav"));
  // A folder is no file, found by its exact name or without regard to case.
  for (const char* folder : {"BILDER", "Bilder", "bilder\\"})
    EXPECT_EQ(host::dos_fopen(folder, "rb"), nullptr) << folder;
}

// Each file opened leaves its mode and its name as it lies on disk, however
// the program spelt it; a refused or missing file its mode marked '!', a
// device nothing.
TEST_F(Dos, TraceNamesEachFileOpened) {
  // The trace lies beside the test directory and not in it, so TearDown does not remove it; the
  // test does so itself.
  const std::filesystem::path spur = dir_.string() + ".spur";
  host::trace_files(spur.string());
  const struct {
    const char* dos;
    const char* mode;
  } opens[] = {{"c:\\bilder\\KAJUETE.PIZ", "rb"}, {"FEHLT.PIZ", "rb"}, {"NUL", "w"},
               {"..\\x", "rb"},                 {"bilder", "rb"},    {"Neu.sav", "wt"},
               {".\\TARQ.INI", "rt"}};
  for (const auto& o : opens) {
    if (FILE* f = host::dos_fopen(o.dos, o.mode)) std::fclose(f);
  }
  // The reset ends the trace. The open after it must add no line, and the file can then be read in
  // full.
  host::reset();
  if (FILE* f = host::dos_fopen("TARQ.INI", "rb")) std::fclose(f);
  std::ifstream in(spur);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(spur);
  // Seven opens give six lines, as NUL leaves none. The text letter t is dropped from the mode
  // while b stays, and the refused path keeps the program's spelling.
  EXPECT_EQ(text, "rb Bilder/Kajuete.piz\nrb! FEHLT.PIZ\nrb! ..\\x\nrb! Bilder\nw Neu.sav\nr tarq.ini\n");
}

TEST_F(Dos, FindFirstListsUpperCaseNamesInOrder) {
  // Created after Kajuete.piz but expected before it, so the listing has to be sorted by name.
  std::ofstream(dir_ / "Bilder" / "a.pal") << "x";
  host::FindData fd;
  ASSERT_EQ(host::dos_findfirst("BILDER\\*.*", 0, fd), 0);
  EXPECT_STREQ(fd.name, "A.PAL");
  EXPECT_EQ(fd.attrib, 0x20);
  ASSERT_EQ(host::dos_findnext(fd), 0);
  EXPECT_STREQ(fd.name, "KAJUETE.PIZ");
  EXPECT_EQ(fd.size, 3u);
  EXPECT_NE(host::dos_findnext(fd), 0);
  host::dos_findclose(fd);

  // Attribute 10h adds directories to the search. Without it, as in the search above, only files
  // are found.
  ASSERT_EQ(host::dos_findfirst("*.*", 0x10, fd), 0);
  EXPECT_STREQ(fd.name, "BILDER");
  EXPECT_EQ(fd.attrib, 0x10);
  host::dos_findclose(fd);
  EXPECT_NE(host::dos_findfirst("*.OVX", 0, fd), 0);
  EXPECT_EQ(fd.state, nullptr);  // a search that finds nothing leaves nothing to close
}

TEST_F(Dos, FileTimeRoundTrip) {
  FILE* f = host::dos_fopen("T.DAT", "wb");
  ASSERT_NE(f, nullptr);
  // DOS packs the date as years since 1980, month and day, and the time as hour, minute and
  // seconds halved. These values are 1 August 1996, 10:14:16; odd seconds could not survive the
  // round trip.
  uint16_t date = (16 << 9) | (8 << 5) | 1, time = (10 << 11) | (14 << 5) | 8;
  EXPECT_EQ(host::dos_set_ftime(f, date, time), 0);
  std::fclose(f);
  f = host::dos_fopen("T.DAT", "rb");
  uint16_t d2, t2;
  EXPECT_EQ(host::dos_get_ftime(f, d2, t2), 0);
  std::fclose(f);
  EXPECT_EQ(d2, date);
  EXPECT_EQ(t2, time);
}

TEST_F(Core, VirtualCalendarStartsInAugust1996) {
  int y, m, d, wd, h, mi, s, hs;
  host::dos_getdate(y, m, d, wd);
  host::dos_gettime(h, mi, s, hs);
  EXPECT_EQ(y, 1996);
  EXPECT_EQ(m, 8);
  EXPECT_EQ(d, 1);
  // Weekdays count from Sunday as 0, so 4 is a Thursday.
  EXPECT_EQ(wd, 4);
  EXPECT_EQ(h, 10);
}

}  // namespace
