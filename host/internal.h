// Between the host's own units; nothing outside host/ includes this.
#pragma once

#include <bitset>
#include <functional>

#include "host/host.h"

namespace host::detail {

// --- core (cpu.cpp, clock.cpp, memory.cpp, ports.cpp, machine.cpp)

// Set at start from TARQ_*; reset() returns to headless + virtual clock.
struct Settings {
  Backend backend = Backend::Headless;
  bool virtual_clock = true;
  uint64_t max_time_us = 0;  // TARQ_MAX_TIME, 0 = none
  int scale = 0;             // TARQ_SCALE, 0 = choose
  int sound_margin_ms = 0;   // TARQ_SOUND_MARGIN, 0 = kSoundMarginMs
};
// Asked at every host call: inline, and constant-initialised.
inline Settings& settings() {
  static Settings s;
  return s;
}

// Moves the virtual clock on (never inside a handler), or the bus time of
// the real clock; no delivery.
void charge_us(uint64_t us);
// One idle step of the clock (virtual: 1 ms; real: sleep until the next
// event, see next_event_us).
void idle_wait();
// Real clock: sleeps until us or the next event, whichever comes first
// (a retrace edge among them when asked).
void sleep_until(uint64_t us, bool retrace = true);
// The clock reads us at most (UINT64_MAX: as it is), while the devices
// catch up step by step and the interrupts of each step are taken.
void read_clock_at(uint64_t us);
// The clock as the host's own scheduling reads it: now_us() without the
// hold on what the program was given before.
uint64_t clock_us();
// When the next thing falls due that can change what a program polls: the
// timer's tick, the retrace edge (when asked), the window's pump, the input
// script; at most 10 ms on.
uint64_t next_event_us(uint64_t now_us, bool retrace = true);
// Real clock: the program's thread woke from a sleep (the window's pump may
// ride on the wake).
void woke();
// Delivery of what is due (poll() without noticing a poll loop): the host's
// own calls at port accesses, sti and idle use it.
void service();
// A program asks the machine for state (a poll, a BIOS query). Real clock:
// asked again and again in a tight loop with no interrupt between, it is
// waiting, and the host sleeps until the next event.
void note_query();
// A port read: the same answer again from the same port counts as a query.
void note_read(uint16_t port, uint32_t value);
// Every mapped device's advance(now).
void advance_devices(uint64_t now_us);
// The soonest of their next_due(now).
uint64_t devices_next_due(uint64_t now_us);
// map_ports for a device whose advance does nothing: it is left out of
// advance_devices, which runs at every host call.
void map_still_ports(uint16_t first, uint16_t last, Device* dev);
// SIGINT becomes Ctrl-Break at the next host call, SIGTERM and SIGHUP an
// end from outside (signal_end).
void install_signals();
// The window title set_title keeps.
std::string& title();
// The IRQ line's vector (IRQ 0-7 at 08h-0Fh, 8-15 at 70h-77h).
uint8_t irq_vector(int line);
// Runs an interrupt handler as the CPU would: depth 1 inside, restored after.
void run_isr(uint8_t vector);

// Zeroed memory in a mapping of its own rather than on the heap: pages
// never touched cost nothing, clearing hands the touched ones back to come
// back zero, and the leak checker does not scan bytes that hold no host
// pointers. Throws std::bad_alloc when the system has no room.
uint8_t* map_zeroed(size_t bytes);
void clear_mapped(uint8_t* p, size_t bytes);

// Power-on state of each unit, called by start() and reset() in this order.
void clock_power_on();    // clock at 0
void dos_power_on();      // environment overrides cleared, rand seed 1
void dos_devices_power_on();  // NUL the only character device
void memory_power_on();   // phys memory cleared, IVT, BDA (video mode, ticks)
void vds_power_on();      // no VDS, nothing locked
void ports_power_on();    // bus cleared, trace off
void pic_power_on();      // maps 20h-21h, A0h-A1h
void pit_power_on();      // maps 40h-43h, 61h; divisor 65536
void cpu_power_on();      // pm vectors to the host BIOS handlers, depth 0
void keyboard_power_on(); // maps 60h, 64h; BDA keyboard buffer and flags
void mouse_power_on();    // driver state; IVT 33h per faults().mouse
void video_power_on();    // maps 3B0h-3DFh; mode from faults().initial_bios_mode
void dma_power_on();      // maps 00h-0Fh, 81h-8Fh, C0h-DFh; every channel masked
void sb16_power_on();     // maps 224h-227h, 22Ah-22Fh; BLASTER default
void plug_sb16();         // maps 224h-227h, 22Ah-22Fh over an ESS
void wss_power_on();      // unplugged
void plug_wss();          // maps 530h-537h
void ess_power_on();      // unplugged
void plug_ess();          // maps 224h-227h, 22Ah-22Fh over the Sound Blaster 16
void awe32_power_on();    // unplugged
void plug_awe32();        // maps 620h-623h, A20h-A23h, E20h-E23h beside the Sound Blaster 16
void gus_power_on();      // unplugged
void plug_gus_default();  // 240h, 1 MB; ULTRASND and ULTRADIR as the board's installation sets them
void opl3_power_on();     // maps 388h-38Bh, 220h-223h, 228h-229h; chip reset
void mpu401_power_on();   // maps 330h-331h; intelligent mode
// The register log of the OPL3 and the MIDI log of the MPU-401 keep nothing
// until the next power-on: a program's music would fill them by some 50 KB
// a minute, and only tests read them.
void opl3_keep_no_log();
void mpu401_keep_no_log();
void script_power_on();   // no script, no pending events
void backend_power_on();  // headless frame and audio capture cleared

// 8259: the highest-priority line that is requested, unmasked and not in
// service, or -1; acknowledge marks it in service.
int pic_pending();
void pic_acknowledge(int line);

// The VGA's retrace bit next changes (us).
uint64_t retrace_next_change(uint64_t now_us);

// 8253: when channel 0 next fires (us), and its period (us).
uint64_t pit_next_due();
void pit_fired();

// 8237: a card takes up to units transfer units (bytes on channels 0-3,
// words on 4-7) of a channel into out; fewer when the channel is masked or
// reaches terminal count in single mode.
size_t dma_pull(int channel, uint8_t* out, size_t units);

// --- DOS character devices (dos_devices.cpp): the device a path names,
// opened, or null when it names none.
FILE* open_char_device(const std::string& dos_path, const char* mode);

// --- host BIOS handlers (bios.cpp) and services
void bios_int8();                  // tick at 46Ch, int 1Ch, EOI
void bios_int9();                  // key words into the BDA buffer, EOI
int video_bios(RealRegs& r);       // int 10h, VBE 4Fxxh
int keyboard_bios(RealRegs& r);    // int 16h
int mouse_driver(RealRegs& r);     // int 33h
int vds_service(RealRegs& r);      // int 4Bh
void mouse_deliver();              // queued driver events to the handler (IRQ 12)
// Mickeys that move the pointer one pixel of a width x height screen, by the
// ranges the program spread over it and the mickey ratio.
void mouse_mickeys_per_pixel(int width, int height, double& x, double& y);
// The device moved by dx, dy pixels of a width x height picture (the
// window's relative motion, the script's "moveby"): whole mickeys go to the
// driver, the fractions wait for the next motion.
void mouse_motion(double dx, double dy, int width, int height);
// The device's pointer stands over pixel column, row of the program's
// screen, width x height (wider than the picture where the program scrolls;
// the window's pointer while the mouse is not captured, through
// point_at_shown): the driver's position goes to that pixel.
void mouse_point_at(int column, int row, int width, int height);
// The window's pointer (or the input script's "point") stands over pixel column, row of the picture shown
// (width x height): the program's pointer goes to the pixel of its screen
// shown there. That screen is as wide as its line, scrolled by the display
// start, or the wider picture the program scrolls by copying.
void point_at_shown(int column, int row, int width, int height);
// The buttons as the user holds them (the window, the input script), handed
// to the driver a change at a time: each waits until the program has read
// the one before, by functions 3, 5 or 6 or by a wait (idle) that returned
// after it reached the handler, and a press lasts at least 50 ms.
void mouse_hand(unsigned buttons);
// A wait begins: the user's states whose turn has come go to the driver.
void mouse_poll_starts();
// A wait returns: the changes that reached the program have been read.
void mouse_poll_returns();

// --- input script (script.cpp): feeds events whose time has come.
void script_feed(uint64_t now_us);
// When its next event falls due (UINT64_MAX: none).
uint64_t script_next_us();
// Whether a step of the script writes the sound output to a file.
bool script_keeps_sound();
// An input script was given and has run out.
bool script_over();

// --- backends (headless/, sdl/): called from poll() at most every 10 ms of
// clock time; the window presents, pumps events, and turns keys and mouse
// motion into key_down/key_up/mouse_motion/point_at_shown/mouse_hand/
// signal_break.
bool window_start();   // false: no display, stay headless
void window_pump();
void window_stop();
void window_audio(const int16_t* samples, size_t count, int rate, int channels);
// The ratio at which the window's sound queue wants the program's next
// sound made (ring_ratio, ring_made_at_ratio); 0 where no queue plays.
double window_audio_ratio();
// Holds the window with the box of a program's last words over the picture
// until it is answered (see show_last_words).
void window_last_words(const std::string& text);

// --- the window's sound queue (audio_ring.cpp): the program's thread puts,
// the audio device's thread takes, each without waiting for the other;
// opened while the device is closed, asked whether ready while it waits.
// The margin it holds ahead of the device: the program's stalls on a busy
// desktop (its thread waits up to a few tens of ms for a core when every
// core is taken twice over) fit in it. With a seam's 4 ms, a piece the
// device takes (about 21 ms on a PulseAudio server, 43 with SDL's device)
// and the output's 8 ms (its slack, the limiter's look-ahead) the sound
// reaches the device about 115 ms after the program made it, a server's
// buffer (pulse.cpp, 60 ms that grow up to 140 on a busy desktop) on top:
// under 250 ms, which a player hears as sound just behind the picture.
// Where the program's thread stalls past the margin again and again, the
// margin grows up to kSoundMarginGrownMs (or the player's margin, where
// that is more) and shrinks again after a quiet minute.
constexpr int kSoundMarginMs = 80, kSoundMarginGrownMs = 300;
// A player's margin (TARQ_SOUND_MARGIN) stays within these.
constexpr int kSoundMarginLeastMs = 20, kSoundMarginMostMs = 500;
// Empty, for frames of channels at rate that the device takes block at a time.
void ring_open(int rate, int channels, size_t block);
// count samples of the program's sound (whole frames).
void ring_put(const int16_t* samples, size_t count);
// The device may start: the margin and a block are in, or the sound plays.
bool ring_ready();
// frames whole frames for the device, however much the queue holds, taken
// at now_us on the steady clock.
void ring_take(int16_t* out, size_t frames, uint64_t now_us);
// The frames it takes from the queue for one it gives the device, now.
double ring_ratio();
// From now on the program makes its sound at ring_ratio() itself (its
// sources converted straight to the device's pace): the queue passes it on
// frame for frame. ring_open ends that.
void ring_made_at_ratio();
// The device starts anew (a new stream, a sink back from a suspend): its
// timing is read afresh and the queue plays on from its margin; on the
// device's thread.
void ring_restart();
// From now on the device takes its frames about s sooner (a sound server
// whose buffer grew by s; later when s is negative): its clock is where it
// was, and how much sooner its takes then tell; on the device's thread.
void ring_sooner(double s);
// The sound log (sound_log.cpp, TARQ_SOUND_LOG at start): what the queue
// and the sound server's stream do, one line an event, appended to the
// host file path; an empty path, reset() and exit() close it.
void sound_log_to(const std::string& path);
// An event at now_us on the steady clock, printf-like: on the device's
// thread (or under the stream's loop lock); it never waits for the disk.
void sound_log(uint64_t now_us, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The events logged since, into the file: on the program's thread.
void sound_log_write();

// --- audio output (audio_out.cpp): a chip that makes its own sound.
class Synth {
 public:
  virtual ~Synth() = default;
  virtual int rate() const = 0;  // its own frames a second
  virtual bool sounding() const = 0;
  // Adds frames stereo frames of its sound to out.
  virtual void render(int16_t* out, size_t frames) = 0;
};
// Mixed in from now on (once however often it is added).
void audio_add_synth(Synth* synth);
// The synth paces the output itself while no stream plays; its device
// calls this as the clock moves.
void audio_synth_advance(uint64_t now_us);
// Headless, the output runs on as in a window: silence where nothing
// sounds, on the clock (until the next power-on).
void audio_run_on();
// In a window, the output is kept too (for the script's sound file).
void audio_keep_window();
// Each source's converter makes its sound at ratio frames for one the
// device takes (the window's queue then passes it on as it comes), at the
// output's rate for 0 (until the next power-on).
void audio_make_at(double ratio);
// The DSP's stream is not kept beside the output: the program runs on its
// own, and only its script's sound files are read.
void audio_keep_no_stream();

// --- General MIDI synthesiser behind the MPU-401 (fluidsynth/, or its
// absence in headless/).
// Starts it on first use and mixes it into the output; false, with one line
// on stderr the first time, without the library or a SoundFont.
bool gm_start();
// One byte of the MIDI stream (running status, system exclusive).
void gm_midi(uint8_t byte);
// Every sound off and the stream parser cleared; the SoundFont stays loaded.
void gm_power_on();

// --- the AWE32's sample ROM (awe32_rom.cpp)
struct AweRom {
  std::vector<uint16_t> words;           // below the RAM
  std::vector<AweRomSample> samples;     // where each lies
  std::vector<AweRomEnvelope> envelopes;  // each sample's
  std::string silent;                    // the programs the font leaves silent, by number and name
};
// Built from the font once a process, or read from the file kept for the
// font beside the settings or in the user's cache (and written to the first
// of them that takes it once built); silent, and said once, without a font
// the synthesiser can play.
const AweRom& awe_rom();
// The card unplugged (the machine at power-on): the layout and envelopes are
// the even ones again until it is plugged, the ROM built stays for then.
void awe_rom_unplug();
// The kept file's bytes for the font's content hash, and back: false, with
// rom untouched, for bytes of another recipe or font, or damaged.
std::string awe_rom_bytes(const AweRom& rom, uint64_t font);
bool awe_rom_from_bytes(const std::string& bytes, uint64_t font, AweRom& rom);

// --- the General MIDI SoundFont (soundfont.cpp)
// Its path (TARQ_SOUNDFONT, else the distribution's), empty when there is none.
std::string soundfont_path();
// A note of a preset (bank 128 a drum kit) at velocity 127 and full
// volume, as the font's synthesiser plays it.
struct SoundFontNote {
  int bank, program, key;
  size_t frames;
  bool bare = false;           // without the volume envelope: at full level from the start on
  size_t held = SIZE_MAX;      // frames until the key is let go
  size_t window = 0;           // when set: the samples' mean square over each window of this many frames
  int low = 0, high = 127;     // the keys whose zones may play it, the nearest to key first
  bool keys = false;           // also every key the preset sounds at
};
// The rate the font's notes are rendered at, which the AWE32's ROM is built from.
constexpr int kSoundFontRate = 22050;
struct SoundFontSound {
  std::string preset;          // the font's name for it; empty when it has none
  std::vector<float> samples;  // mono at kSoundFontRate, full scale 1 (or their windows' mean squares)
  AweRomEnvelope envelope;     // the volume envelope of its loudest voice
  std::bitset<128> keys;       // where asked for: the keys the preset sounds at
};
// Each wanted note into out: a melodic preset without a zone for the key
// plays its nearest key's zone at the key's pitch; samples are empty when
// the preset sounds at none of the keys from low to high (a kit: not at
// this one). Empty when it went, else why not. each is called after each
// note.
std::string soundfont_notes(const std::vector<SoundFontNote>& wanted, std::vector<SoundFontSound>& out,
                            const std::function<void()>& each = {});

}  // namespace host::detail
