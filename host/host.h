// The virtual PC under the programs: CPU interrupt flag and vectors, clock,
// physical memory and DPMI services, port bus with device models (PIC, PIT,
// keyboard controller, VGA/VESA), BIOS and mouse driver calls, DOS files,
// the C runtime's random generator, and the window or headless backend.
//
// Interrupts are delivered on the caller's thread at host calls (port access,
// sti, poll, idle, real_int): a due IRQ runs its installed handler unless
// interrupts are disabled. No other thread touches program state.
//
// Nothing here knows the game; nothing above host/ includes SDL or POSIX.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

// ---------------------------------------------------------------- life cycle

// Boots the machine once per process: reads the TARQ_* environment (see
// README), picks the backend and the clock, powers the devices on.
void start(int argc, char** argv);
// Back to the power-on state with a virtual clock and the headless backend;
// tests call it before each case. Keeps the installation root.
void reset();
// Ends the process: flushes stdout, closes the window, exits with code.
[[noreturn]] void exit(int code);
// A program's last words before it ends (the banner of a fatal error): in
// the window they stand in a box over the picture until a key, a click,
// Ctrl-Break or closing the window answers. Returns at once headless, with
// the window closed, and once an input script has run out.
void show_last_words(const std::string& text);

// ---------------------------------------------------------- CPU interrupts

// Interrupt flag with nesting: cli() deepens, sti() undoes one cli();
// interrupts are enabled at depth 0. An interrupt handler starts at depth 1
// and the depth is restored when it returns (iret).
void cli();
void sti();
bool interrupts_enabled();
bool in_interrupt();

using Isr = void (*)();
// Protected-mode vector table (DPMI 0204h / 0205h). At power-on the vectors
// of the IRQs, 1Ch and 1Bh point at the host BIOS: int 8 counts the tick at
// 46Ch, calls int 1Ch and sends EOI; int 9 turns scan codes into key words.
Isr get_pm_vector(uint8_t n);
void set_pm_vector(uint8_t n, Isr handler);
// Runs vector n now as a software interrupt (depth 1 inside, like int n).
void call_int(uint8_t n);

// Real-mode vector table in the IVT at physical 0 (DPMI 0200h / 0201h):
// segment in the high 16 bits, offset in the low 16 bits.
uint32_t get_rm_vector(uint8_t n);
void set_rm_vector(uint8_t n, uint32_t seg_off);

// Delivers every interrupt that is due and allowed. Called by host calls.
void poll();
// The program waits (a wait loop, a mouse poll): the virtual clock moves on
// by the idle quantum, the real clock may yield the CPU; then poll().
void idle();

// Device side: request / withdraw an IRQ line (0-15) at the 8259.
void raise_irq(int line);
void lower_irq(int line);

// ------------------------------------------------------------------- clock

// Microseconds since power-on. Virtual clock: moves only by advance(),
// idle() (1000 us), poll() (10 us) and port accesses (1 us), never inside an
// interrupt handler. Real clock: the monotonic clock, pushed on by 1 us a
// port access outside handlers (as on an ISA bus) up to 2 ms ahead. Never
// less than it read before.
uint64_t now_us();
bool clock_is_virtual();
void set_virtual_clock(bool on);
// Virtual clock: moves time on by us, delivering interrupts as they fall due.
// Real clock: sleeps, polling.
void advance_us(uint64_t us);
// The program's thread held for us, as a busy machine holds it: the
// program's own code does not run while the devices play on (the cards take
// their DMA and raise their interrupts, the timer counts), and the CPU takes
// each interrupt as it falls due, as it would while the program stands: the
// devices catch up in steps of a millisecond, each step's interrupts
// delivered at its end. Virtual clock: the clock moves on by us; real clock:
// sleeps. Nothing in a handler. Any gap between host calls on the real clock
// (the host's own thread stalled) is caught up the same way.
void hold_program_us(uint64_t us);

// ---------------------------------------------------- memory and DPMI (31h)

constexpr uint32_t kPhysSize = 16u << 20;  // ISA DMA reach
// Emulated physical memory; the first megabyte is conventional memory
// (IVT, BIOS data area at 400h, DOS blocks, text screen at B8000h).
uint8_t* lin(uint32_t phys_addr);
// Physical address of a pointer into emulated physical memory, or -1.
int64_t phys(const void* p);
uint8_t* dos_ptr(uint16_t segment);        // segment:0000
uint8_t peek8(uint32_t phys_addr);
uint16_t peek16(uint32_t phys_addr);
void poke8(uint32_t phys_addr, uint8_t v);
void poke16(uint32_t phys_addr, uint16_t v);

// Register image of DPMI 0300h (and of int86 calls into the host BIOS).
struct RealRegs {
  uint32_t edi = 0, esi = 0, ebp = 0, reserved = 0;
  uint32_t ebx = 0, edx = 0, ecx = 0, eax = 0;
  uint16_t flags = 0, es = 0, ds = 0, fs = 0, gs = 0, ip = 0, cs = 0, sp = 0, ss = 0;
};

// Each returns 0 on success or the DPMI error code (carry set).
int dpmi_dos_alloc(uint16_t paragraphs, uint16_t& segment, uint16_t& selector);  // 0100h
int dpmi_dos_free(uint16_t selector);                                            // 0101h
uint8_t* selector_ptr(uint16_t selector);  // base of a DOS block's selector
int dpmi_version(uint16_t& version);                                             // 0400h
int dpmi_free_mem_info(uint8_t info[48]);                                        // 0500h
int dpmi_lock(uintptr_t linear, uint32_t size);                                  // 0600h
int dpmi_unlock(uintptr_t linear, uint32_t size);                                // 0601h
int dpmi_map_physical(uint32_t phys_addr, uint32_t size, uintptr_t& linear);     // 0800h
int dpmi_unmap_physical(uintptr_t linear);                                       // 0801h
// Simulate a real-mode interrupt (0300h): 10h video BIOS and VBE, 16h
// keyboard BIOS, 2Fh multiplex (no Windows), 4Bh Virtual DMA Services
// (when set_vds made them present), 33h mouse.
// ES:DI and the like point into emulated conventional memory.
int dpmi_real_int(uint8_t n, RealRegs& r);
// The same services called as a protected-mode software interrupt.
void int86(uint8_t n, RealRegs& r);

// Lock bookkeeping for tests: regions locked more often than unlocked.
int open_locks();

// Virtual DMA Services (int 4Bh 8103h lock, 8104h unlock, 810Bh / 810Ch
// translation off / on), absent at power-on (TARQ_VDS=1 at start offers
// them); present, bit 5 of 0040:007Bh
// announces them. A lock_limit other than 0 makes a lock of more bytes fail
// as not contiguous, the limit reported as the largest lockable size.
void set_vds(bool present, uint32_t lock_limit = 0);
// For tests: regions locked and not unlocked; translation switched off.
int vds_open_locks();
bool vds_translation_disabled(int channel);

// Runtime heap with the optional limit of the fault settings (0 = none).
void* heap_alloc(size_t bytes);
void heap_free(void* p);
// The runtime's heap check: every block it holds, from the first (the
// heap's start) on, walked by its links; a block whose head was written
// over (say by a write just before it) is a bad start when it is the first
// block, else a bad node.
enum class HeapCheck { good, empty, bad_begin, bad_node };
HeapCheck heap_check();

// --------------------------------------------------------------- port bus

uint8_t inp(uint16_t port);
uint16_t inpw(uint16_t port);
uint32_t inpd(uint16_t port);
void outp(uint16_t port, uint8_t value);
void outpw(uint16_t port, uint16_t value);
void outpd(uint16_t port, uint32_t value);

// A device model on the port bus. Wider accesses default to byte accesses
// at port, port+1, ... ; a device overrides them where the card differs.
class Device {
 public:
  virtual ~Device() = default;
  virtual uint8_t read8(uint16_t port) = 0;
  virtual void write8(uint16_t port, uint8_t value) = 0;
  virtual uint16_t read16(uint16_t port);
  virtual void write16(uint16_t port, uint16_t value);
  virtual uint32_t read32(uint16_t port);
  virtual void write32(uint16_t port, uint32_t value);
  // Called at every poll with the clock, for devices that run by themselves.
  virtual void advance(uint64_t now_us);
  // When it next raises an interrupt by itself, or UINT64_MAX (a device
  // that does not say raises none): across a gap between host calls the
  // machine plays on from one such moment to the next.
  virtual uint64_t next_due(uint64_t now_us);
  virtual void reset();
};
// Ports first..last go to dev (the newest mapping wins); unmapped reads FFh.
void map_ports(uint16_t first, uint16_t last, Device* dev);
void unmap_ports(Device* dev);

struct PortAccess {
  uint16_t port;
  uint8_t width;  // 8, 16, 32
  bool write;
  uint32_t value;
};
void trace_ports(bool on);
const std::vector<PortAccess>& port_trace();
void clear_port_trace();

// A fake card for driver tests: reads come from per-port scripts (then the
// fallback value), writes are recorded.
class ScriptedDevice : public Device {
 public:
  explicit ScriptedDevice(uint8_t fallback = 0xFF);
  void on_read(uint16_t port, std::vector<uint8_t> values);  // queued in order
  void set_fixed(uint16_t port, uint8_t value);               // every read after the queue
  const std::vector<PortAccess>& writes() const;
  uint8_t read8(uint16_t port) override;
  void write8(uint16_t port, uint8_t value) override;
  void reset() override;

 private:
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> queues_;
  std::vector<std::pair<uint16_t, uint8_t>> fixed_;
  std::vector<PortAccess> writes_;
  uint8_t fallback_;
};

// ----------------------------------------------------------------- video

// The CPU's view of the VGA window at A0000h: in banked modes a pointer into
// video memory re-seated at each bank switch of window A (4F05h); in mode
// 13h the linear 64 KB. Valid until the next bank switch or mode set.
uint8_t* vga_window();
uint8_t* vram();
size_t vram_size();
constexpr uint32_t kLfbPhys = 0xE0000000u;  // PhysBasePtr of the VBE modes

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
};
// Turns what the monitor shows now (mode, display start, line width, DAC,
// refresh on/off) into RGB.
void present(Frame& out);
// Writes a frame as a PNG file; false when the file cannot be written.
bool write_png(const std::string& path, const Frame& frame);
// A program that scrolls a picture wider than its line by copying the part
// it shows into the line (not by the display start) says which part that
// is: from column first of a picture `width` pixels wide, the one its mouse
// range spreads over. A pointer placed from outside the machine (the
// window's, while the mouse is not captured) then lands on the pixel shown
// under it; no card knows this. Width 0, or a mode set, ends it.
void scrolled_by_copy(int first, int width);

// ---------------------------------------------------------------- keyboard

// A key on the PC keyboard: scan code set 1, and whether it has the E0h
// prefix. key_by_name knows (any case) "a".."z", "0".."9", "F1".."F12",
// "Esc", "Enter", "KpEnter", "Space", "Tab", "Backspace", "Up", "Down",
// "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del" (grey keys),
// the keypad's "KpUp"... "KpDel", "Kp0".."Kp9", "KpDot", "KpPlus",
// "KpMinus", "KpStar", "KpSlash", "LShift", "RShift", "LCtrl", "RCtrl",
// "LAlt", "RAlt" ("Shift", "Ctrl", "Alt" are the left ones), "CapsLock",
// "NumLock", "ScrollLock", "SysReq", "Break" (with Ctrl: Ctrl-Break), and
// the punctuation keys by their unshifted character.
struct ScanKey {
  uint8_t code = 0;
  bool extended = false;
};
bool key_by_name(const std::string& name, ScanKey& out);
// Queues make / break codes at the keyboard controller (port 60h, IRQ 1).
void key_down(ScanKey k);
void key_up(ScanKey k);
// A character typed in the user's layout (printable ASCII, ä ö ü Ä Ö Ü ß
// and the rest of Latin-1 from U+00A0) with the key that gave it: the make
// code goes out as key_down does, and the BIOS stores the key word a
// national keyboard driver gives (scan code, the German letters in code
// page 437, the others at their own code). key_up releases the key. False
// for other characters.
bool key_typed(ScanKey k, char32_t letter);
// A character that came without a key of its own (an input method, a key
// the PC keyboard lacks): pressed and released on the key a German
// keyboard types it with, else the US key, else the 102nd key.
bool char_typed(char32_t letter);
// int 16h 11h / 10h: console input for kbhit / getch (grey keys as xxE0h).
bool bios_key_waiting();
uint16_t bios_read_key();  // waits (idles) until a key word is there

// Ctrl-Break: SIGINT, or Ctrl-Break / Ctrl-C in the window. The handler runs
// at the next host call, outside interrupt context, with kSigBreak.
constexpr int kSigBreak = 21;
void set_break_handler(void (*handler)(int));
void signal_break();
// Closing the window (or "close" in the input script): a Ctrl-Break that
// window_closed() tells apart, so that a program can take it as its quit.
// A program that stays open (its player said no) calls refuse_close, and
// the window can be closed again.
void signal_close();
bool window_closed();
void refuse_close();
// The program ended from outside: SIGTERM or SIGHUP (a logout, a shutdown,
// kill), or the window's display gone (its X server, or the window
// destroyed by another client). It comes as a close that no one is there
// to answer: ended_from_outside() and window_closed() hold from then on
// (refuse_close leaves them), and the Ctrl-Break waits for a program that
// takes it, should it come before the program set its handler.
void signal_end();
bool ended_from_outside();

// ------------------------------------------------------------------- mouse

// The mouse driver (int 33h) is reached through int86 / dpmi_real_int with
// n = 33h: functions 0-8 (5 and 6: presses and releases since last asked),
// 0Bh, 0Fh, 24h. Function 0Ch is this call: handler(events, buttons, x, y)
// runs at interrupt time (IRQ 12) for each event in the mask; a null
// handler or mask 0 switches events off.
using MouseHandler = void (*)(uint16_t events, uint16_t buttons, int16_t x, int16_t y);
void mouse_set_handler(uint16_t mask, MouseHandler handler);
// Device side (window, input script, tests): motion in mickeys, scaled by the
// mickey ratio of function 0Fh; absolute position in driver units; buttons
// as bit 0 left, bit 1 right, taken at once (the window and the input script
// hand the user's on so that the program reads each quick click).
void mouse_move_by(int dx_mickeys, int dy_mickeys);
void mouse_move_to(int x_units, int y_units);
void mouse_buttons(unsigned buttons);

// --------------------------------------------------------------------- DOS

// Every path from data is resolved inside the installation root: drive
// letters stripped, '\' and '/' as separators, each name matched without
// regard to case, ".." refused. Empty result: refused.
void set_root(const std::string& dir);
const std::string& root();
std::string resolve(const std::string& dos_path);
// A character device named by the path's name (any directory, any
// extension) opens the device instead of a file.
FILE* dos_fopen(const char* dos_path, const char* mode);
int dos_remove(const char* dos_path);
int dos_rename(const char* from, const char* to);
int dos_mkdir(const char* dos_path);
bool dos_exists(const char* dos_path);
// int 21h 3Bh: a folder that is there becomes the current directory, the
// root every later path is resolved in (so it only ever narrows); -1, with
// the directory kept, for a path that names no folder.
int dos_chdir(const char* dos_path);
// A trace of the files the program opens, so that a run can be checked for
// what it showed and asked for: one line an open of a file (devices leave
// none), its mode without 't' and its path below the root as found on disk,
// '/' between names ("rb ANIM/sturm.anm"); a failed open has '!' after its
// mode ("rb! MUSIK/intro.mid"). Appended to the
// host file `path` (TARQ_TRACE at start); an empty path, reset() and
// power-on switch it off.
void trace_files(const std::string& path);

// A DOS character device, as a device driver of the machine's configuration
// installs it: what a program writes to it and what it reads back. NUL is
// there at power-on; the others go with reset().
class CharDevice {
 public:
  virtual ~CharDevice() = default;
  virtual void write(const char* data, size_t n) = 0;
  virtual size_t read(char* data, size_t n);  // nothing by default
};
// Installs device under name (8 characters, no extension); null removes it.
void install_char_device(const std::string& name, CharDevice* device);

// int 21h 4Eh / 4Fh over the installation; names come back upper case.
struct FindData {
  char name[260] = {};
  uint8_t attrib = 0;  // 10h directory, 20h archive
  uint16_t wr_time = 0, wr_date = 0;
  uint32_t size = 0;
  void* state = nullptr;
};
int dos_findfirst(const char* pattern, unsigned attrib, FindData& fd);  // 0 found
int dos_findnext(FindData& fd);
void dos_findclose(FindData& fd);

// int 21h 5700h / 5701h on an open file; DOS packing.
int dos_get_ftime(FILE* f, uint16_t& date, uint16_t& time);
int dos_set_ftime(FILE* f, uint16_t date, uint16_t time);
// int 21h 2Ah / 2Ch. The virtual clock counts from 1996-08-01 10:00:00.
void dos_getdate(int& year, int& month, int& day, int& weekday);
void dos_gettime(int& hour, int& minute, int& second, int& hundredths);
uint32_t time_seconds();  // like time(NULL), on the same clock

// The C runtime's 15-bit generator (RAND_MAX 32767, the classic LCG).
// TARQ_SEED, when set, replaces every seed given to srand.
constexpr int kRandMax = 32767;
int rand();
void srand(unsigned seed);

// Environment with overrides for tests (empty value = unset).
const char* getenv(const char* name);
void setenv(const std::string& name, const std::string& value);

// Standard output in text mode (each line feed goes out as CR LF): to the
// process's stdout and, while a text mode is set, onto the text screen at
// B8000h through the BIOS teletype (CR, LF, BS, BEL; wraps at the line end,
// scrolls at the bottom).
void dos_write_stdout(const char* text, size_t n);

// Program file as DOS sees it, for example "C:\GAME.EXE".
const std::string& program_path();
// While on, what the program prints to stdout goes to stderr.
void stdout_to_stderr(bool on);

// -------------------------------------------------------------- backends

enum class Backend { Headless, Window };
Backend backend();
void set_title(const std::string& title);

// Input script (TARQ_INPUT or this call): timed events fed at host calls.
// Lines: "wait MS", "move X Y" (virtual-screen pixels at mouse scale N),
// "moveby DX DY" (the device moved by pixels of the graphics mode shown,
// 640 x 480 without one, signed, with up to four decimal places, as the
// window passes on its relative motion: a window at scale 4 in quarters),
// "point X Y" (the window's pointer, the mouse not captured, over pixel X, Y
// of the picture shown),
// "scale N", "down left|right", "up left|right", "click left|right",
// "key NAME" (NAME may be "Alt+X", "Shift+a"), "keydown NAME",
// "keyup NAME", "type TEXT", "shot FILE.png", "sound FILE.wav" (the sound
// captured so far), "heap FILE" (heap_in_use() appended, a line),
// "break", "close" (the window closed), "# comment".
// Returns false and sets error on a bad line.
bool load_script(const std::string& text, std::string& error);
bool script_done();
// The bytes the program's heap holds now, as its allocator counts them
// (AddressSanitizer's own where it stands in for the C library's).
size_t heap_in_use();
// No key or click can come any more: headless with the input script over.
bool input_ended();

// Headless: the last presented frame, and a snapshot file on request.
Frame snapshot();
bool write_snapshot(const std::string& png_path);

// Sound cards besides the Sound Blaster 16 at 220h, plugged by TARQ_CARD
// at start or by this call (reset() unplugs them): "wss" a Windows Sound
// System board at 530h, "ess" an ESS AudioDrive at 220h in place of the
// Sound Blaster 16 ("sb16" puts that back), "awe32" the EMU8000 of an AWE32 at 620h/A20h/E20h beside
// it, heard through the audio output, "gus" a Gravis UltraSound at 240h with
// 1 MB beside it (ULTRASND=240,3,3,11,7 and ULTRADIR=C:\ULTRASND in the
// environment). False for a name the machine does not know.
bool plug_sound_card(const std::string& name);
// A Gravis UltraSound at base (210h-260h) with banks of 256 KB of DRAM
// (0 to 4), heard through the audio output.
void plug_gus(uint16_t base, int banks);

// The AWE32's General MIDI sample ROM (word addresses below its RAM at
// 200000h), which the machine fills from the General MIDI SoundFont
// (TARQ_SOUNDFONT or the distribution's) and keeps in a file beside the
// installation's settings (or, where it takes none, in the user's cache),
// named by the font's content, for the next start.
// Each program has kAweRomZones samples, sample program x kAweRomZones + z
// sounding key kAweRomRootKeys[z] for the keys from awe_rom_zone_low(z) to
// awe_rom_zone_high(z) that the font's preset sounds (keys), at the level
// the font gives it at velocity 127 (where the font has no zone for the
// root, its nearest key's zone within the range at the root's pitch),
// without the font's volume envelope (awe_rom_envelope).
// A program sample is the sound's own attack, then a seamless loop of whole
// periods of the lowest period it repeats on (its root's, or a
// sub-octave's where the font's sound has lines between the root's
// harmonics), holding only that period's lines and the timbre the sound has
// from a fifth of a second on, at the level it has where the attack ends
// or over its first second, the louder; a
// sound whose lines lie off its harmonics (a bell, a pad, noise) keeps its
// own, over a loop of several kAweRomLoop. Sample kAweRomProgramSamples + k
// is drum note kAweRomFirstDrum + k at its own key: where it falls 60 dB
// within half a second, unlooped and followed by silence; else its head,
// then a loop of at least 0.2 s of its tail held at one level, which its
// volume envelope lets fall. All at 22050 Hz; each sample has kAweRomLead
// words of silence before it. Without a SoundFont the ROM is silent.
// A program sample's words are raised where the font sounds a key of its
// range louder than they play there, as far as their peak allows; each key
// then plays quieter by as much as the font's note there (its own zone,
// level and the modulators on it, over its first kAweRomKeySpan seconds
// with its volume envelope) lies below the words played at the key's pitch
// with theirs.
constexpr double kAweRomKeySpan = 0.5;
constexpr int kAweRomMostQuieter = 468;  // centibels: the most the chip's bank attenuates by a zone's volume
struct AweRomSample {
  uint32_t start, end, loop_start, loop_end;  // inclusive
  // A program sample's keys that sound: bit k for key awe_rom_zone_low(zone) + k.
  uint64_t keys = ~uint64_t(0);
  // How much quieter key awe_rom_zone_low(zone) + k sounds, in centibels.
  std::array<uint16_t, 64> quieter_cb{};
};
constexpr int kAweRomPrograms = 128, kAweRomZones = 5, kAweRomFirstDrum = 27, kAweRomDrums = 61;
constexpr int kAweRomProgramSamples = kAweRomPrograms * kAweRomZones;
constexpr int kAweRomSamples = kAweRomProgramSamples + kAweRomDrums;
constexpr int kAweRomRootKeys[kAweRomZones] = {36, 48, 60, 72, 84};
// A loop is a whole number of kAweRomLoop words: a period of the lowest
// root, so 1, 2, 4, 8 and 16 of the roots' periods (0.6 cents sharp).
constexpr uint32_t kAweRomFirst = 0x100, kAweRomLead = 48, kAweRomTail = 16, kAweRomLoop = 337;
constexpr int kAweRomRootCents = 7200;  // 22050 Hz played at the root key: the chip's root pitch in cents
constexpr int awe_rom_zone_low(int zone) { return zone == 0 ? 0 : kAweRomRootKeys[zone] - 6; }
constexpr int awe_rom_zone_high(int zone) { return zone + 1 == kAweRomZones ? 127 : kAweRomRootKeys[zone] + 5; }
// The sample of a program that sounds the key.
constexpr int awe_rom_program_sample(int program, int key) {
  int zone = 0;
  while (key > awe_rom_zone_high(zone)) ++zone;
  return program * kAweRomZones + zone;
}
// Where a sample lies: as the ROM built from the font lays it out, else
// (before the card is plugged, or without a font) an even layout of silence.
AweRomSample awe_rom_sample(int index);
// The volume envelope for a sample. A program sample holds the sound
// without it (from its first word at full level): the delay and attack of
// the font's loudest voice at the sample's root key, and the hold, decay,
// sustain and release that put the sample's level on the font's note held
// there for 4 s and let go, and below the font's where that has fallen
// silent (a sound that ends ends); and how much shorter the decay is for
// each key above the root (longer below), as the fits at the roots of the
// program's zones beside it fall, where both fall to a sustain below full.
// A drum's words hold its own attack: the quickest attack, and the rest
// fitted alike to the first 5 s of the font's drum held 8 s, a drum still
// falling at its end falling on to silence (one whose quiet tail has
// settled holds it); its release to the drum let go at once. Times in
// milliseconds, the sustain in centibels below full. Until
// the machine has built the ROM from a font (the card plugged): full
// sustain and a release of 0.3 s.
// Where that envelope strays from the font's note held 16 s (a note that
// still falls at 4 s, or, below the highest zone, one the envelope misses
// over 4 s or whose font's envelope settles only after 4 s), it is fitted
// over the 16 s:
// one voice, its hold, decay and sustain anew, or, where the font's note
// falls fast, then slowly (a piano, a guitar), which the chip's one rate of
// decay cannot follow, two (tail_decay_ms above 0): the second the same
// sample, delay, attack and release, tail_cb quieter, with a hold of its own
// (a note that settles at once, holds, then falls) and a slower decay to a
// sustain of its own, the first falling to silence, their power
// summed falling as the font's (the second only up to kAweRomTailKeys
// above the zone's root, where the font's notes fall faster, and at the
// keys the bank can make as much quieter as the first and then tail_cb).
// Kept where it follows the font's note in more of the 16 s and in as much
// of the note held 4 s and let go.
constexpr int kAweRomTailKeys = 6;
struct AweRomEnvelope {
  int delay_ms = 0, attack_ms = 0, hold_ms = 0, decay_ms = 0, sustain_cb = 0, release_ms = 300, decay_key_ms = 0;
  int tail_cb = 0, tail_decay_ms = 0, tail_sustain_cb = 0, tail_hold_ms = 0;
};
AweRomEnvelope awe_rom_envelope(int sample);
// The second voice's decay change a key (ms less a key above the root):
// the first's in proportion, as far as its decay at key 60 stays within
// 16 bits for a zone of the root.
int awe_rom_tail_decay_key_ms(const AweRomEnvelope& e, int root);

// Audio output: the mix of every source as 16-bit signed stereo at the
// output's rate, into the window's audio device; headless keeps it (up to a
// limit) for checks. The DSP's stream comes in at the rate and channels its
// card opened it with, as interleaved samples; the synths add their own.
void audio_open(int rate, int channels);
void audio_write(const int16_t* samples, size_t count);
// The output's stereo frames a second: 48000 unless set.
int output_rate();
void set_output_rate(int rate);
const std::vector<int16_t>& audio_captured();
// Headless, in the machine's own process: the DSP's stream as it left the
// card, before the mix, at its own rate and channels (a program started
// with start() keeps none: only its script's sound files are read).
const std::vector<int16_t>& stream_captured();
// Headless: both captures start empty again (the rates and the synths'
// state stay).
void clear_captured_audio();
// The captured samples as a 16-bit PCM WAV file, stereo at the output's
// rate, so that a separate program's sound can be checked.
bool write_captured_wav(const std::string& path);
// Headless, nothing of the output is kept from now on (until the next
// power-on), and the synths make none: no one reads it. The start does
// this for an input script that writes no sound file.
void keep_no_sound();

// Fault settings (TARQ_FAULT, comma separated names) for failure tests.
struct Faults {
  bool no_vbe = false;           // "no-vesa": 4F00h does not answer 004Fh
  bool bad_vbe_signature = false;  // "bad-vesa"
  bool mode_info_fails = false;  // "mode-info"
  bool mode_set_fails = false;   // "mode-set": 4F02h answers 014Fh
  bool no_dos_memory = false;    // "no-dos-memory": 0100h fails
  uint32_t heap_limit = 0;       // "heap-limit=BYTES"; "no-memory" = 1 MB
  int mouse = 0;                 // 0 driver, 1 "no-mouse" (vector null),
                                 // 2 "mouse-iret", 3 "mouse-absent" (reset AX 0)
  uint16_t vbe_version = 0x0200; // "vbe=0102"
  uint16_t max_line_pixels = 2048;  // "max-line=640"
  uint16_t win_granularity_kb = 64; // "gran=4"
  uint8_t initial_bios_mode = 3; // "bios-mode=12"
  bool lock_fails = false;       // "lock-fails"
  int locks_before_failure = -1; // "lock-fails-after=N": N more locks succeed
  bool rename_fails = false;     // "rename-fails": int 21h 56h answers an error
  bool no_relative_mouse = false;  // "no-relative-mouse": the window is refused relative mouse motion
};
Faults& faults();
bool parse_faults(const std::string& text, Faults& out);

// Music devices. The OPL3 at 388h-38Bh and 220h-223h (OPL2 mirror at
// 228h/229h) is heard through the audio output; its register writes are
// logged as bank << 8 | register. The MIDI bytes written to the MPU-401 at
// 330h/331h in UART mode are logged and played by a General MIDI
// synthesiser (FluidSynth and a SoundFont, TARQ_SOUNDFONT), when there is one.
// A program started with start() keeps neither log.
struct OplWrite {
  uint16_t reg;
  uint8_t value;
};
const std::vector<OplWrite>& opl_log();
void clear_opl_log();
const std::vector<uint8_t>& mpu_log();
void clear_mpu_log();

// int 21h 30h: AX with the major version in AL and the minor in AH (7.10
// until set; reset() leaves it).
uint16_t dos_version();
void set_dos_version(uint8_t major, uint8_t minor);

// int 21h 19h / 0Eh: the current drive, 0 = A (C at power-on). Setting
// it answers the number of drive letters; a number past them is ignored.
constexpr uint8_t kDosDrives = 26;
uint8_t dos_get_drive();
int dos_set_drive(uint8_t drive);

}  // namespace host
