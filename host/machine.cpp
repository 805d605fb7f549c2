// Power-on, reset and exit of the virtual PC; the settings from the
// environment, the fault settings, the program's DOS identity and the heap
// it holds.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/internal.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces its address sanitizer with a macro, Clang through __has_feature. The second test
// sits inside its own #if because a compiler without __has_feature could not even parse the call.
#define TARQ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARQ_ASAN 1
#endif
#endif
#ifdef TARQ_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace host {

namespace {

std::string g_program_path = "C:\\PROGRAM.EXE";
// A private duplicate of the real stdout while stdout_to_stderr() has it turned away; -1 means
// stdout is where it belongs.
int g_saved_stdout = -1;

// Runs from start() and again from each reset(), so a power-on here must cope with a machine that
// has already run. Settings and faults are put in place before it in both cases.
void power_on_all() {
  detail::clock_power_on();
  detail::dos_power_on();
  detail::dos_devices_power_on();
  detail::memory_power_on();
  detail::vds_power_on();
  detail::ports_power_on();
  detail::pic_power_on();
  detail::pit_power_on();
  detail::cpu_power_on();
  detail::keyboard_power_on();
  detail::mouse_power_on();
  detail::video_power_on();
  detail::dma_power_on();
  detail::sb16_power_on();
  detail::wss_power_on();
  detail::ess_power_on();
  detail::awe32_power_on();
  detail::gus_power_on();
  detail::opl3_power_on();
  detail::mpu401_power_on();
  detail::script_power_on();
  detail::backend_power_on();
}

// Keeps what follows the last slash, in capitals, and appends .EXE whatever is there: "/opt/demo"
// becomes "C:\DEMO.EXE", and "demo.bin" becomes "C:\DEMO.BIN.EXE". A null argv0 counts as
// "program".
std::string dos_program_name(const char* argv0) {
  std::string base = argv0 ? argv0 : "program";
  size_t slash = base.find_last_of('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  // toupper is undefined for negative values, which a plain char above 7Fh can be, hence the cast.
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  return "C:\\" + base + ".EXE";
}

// Unset and empty both give the fallback. Text that does not begin with a number gives 0, and
// anything after the digits is ignored, so "12ms" reads as 12.
uint64_t env_number(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

void read_settings() {
  detail::Settings& s = detail::settings();
  const char* host = std::getenv("TARQ_HOST");
  const char* display = std::getenv("DISPLAY");
  // Once TARQ_HOST is set it decides alone: "window" asks for a window and any other value means
  // headless, even with a display present. DISPLAY counts just when TARQ_HOST is unset.
  bool want_window = host ? std::string(host) == "window" : (display && *display);
  s.backend = want_window ? Backend::Window : Backend::Headless;
  const char* clock = std::getenv("TARQ_CLOCK");
  s.virtual_clock = clock && std::string(clock) == "virtual";
  // Given in milliseconds, kept in microseconds: 1500 becomes 1500000. The default 0 stays 0,
  // which start() takes as no time limit.
  s.max_time_us = env_number("TARQ_MAX_TIME", 0) * 1000;
  s.scale = int(env_number("TARQ_SCALE", 0));
  // The cap is applied in 64 bits, before the cast, so a huge value ends at the maximum instead of
  // wrapping to a small or negative int.
  s.sound_margin_ms = int(std::min<uint64_t>(env_number("TARQ_SOUND_MARGIN", 0), detail::kSoundMarginMostMs));
  if (const char* r = std::getenv("TARQ_ROOT"); r && *r) set_root(r);
}

// Headless without being asked for: no display, or no window on it.
bool headless_by_default() {
  // Looks at the backend as it is now, so start() asks after window_start() has had its chance to
  // fail. TARQ_HOST=window with no window to be had therefore counts as not asked for.
  const char* host = std::getenv("TARQ_HOST");
  return detail::settings().backend == Backend::Headless && !(host && std::string(host) == "headless");
}

bool script_given() {
  const char* file = std::getenv("TARQ_INPUT");
  return file && *file;
}

// Ends the process with status 2. Callers rely on it not returning and go on as if the check had
// passed.
[[noreturn]] void fail_start(const std::string& why) {
  std::fprintf(stderr, "host: %s\n", why.c_str());
  std::exit(2);
}

void load_input_file() {
  if (!script_given()) return;
  const char* file = std::getenv("TARQ_INPUT");
  std::ifstream in(file);
  if (!in) fail_start(std::string("cannot read input script ") + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!load_script(text.str(), error)) fail_start(std::string(file) + ": " + error);
}

// The whole text must be a number: "640" passes, "640k" and an empty value do not. On failure out
// keeps its old value.
bool parse_number(const std::string& text, int base, uint32_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str(), &end, base);
  if (*end) return false;
  out = uint32_t(v);
  return true;
}

// Takes one item, "name" or "name=value", and changes f to match. False means an unknown name or a
// value that is no number.
bool parse_fault(const std::string& item, Faults& f) {
  std::string name = item, value;
  if (size_t eq = item.find('='); eq != std::string::npos) {
    name = item.substr(0, eq);
    value = item.substr(eq + 1);
  }
  uint32_t n = 0;
  // The number is parsed inside the condition, so a bad one falls through the chain to the final
  // false. "vbe" and "bios-mode" read hexadecimal: "vbe=200" stores 0x200. The three mouse faults
  // share one field, as do "no-memory" and "heap-limit", so the later item wins.
  if (name == "no-vesa") f.no_vbe = true;
  else if (name == "bad-vesa") f.bad_vbe_signature = true;
  else if (name == "mode-info") f.mode_info_fails = true;
  else if (name == "mode-set") f.mode_set_fails = true;
  else if (name == "no-dos-memory") f.no_dos_memory = true;
  else if (name == "no-memory") f.heap_limit = 1u << 20;
  else if (name == "heap-limit" && parse_number(value, 10, n)) f.heap_limit = n;
  else if (name == "no-mouse") f.mouse = 1;
  else if (name == "mouse-iret") f.mouse = 2;
  else if (name == "mouse-absent") f.mouse = 3;
  else if (name == "vbe" && parse_number(value, 16, n)) f.vbe_version = uint16_t(n);
  else if (name == "max-line" && parse_number(value, 10, n)) f.max_line_pixels = uint16_t(n);
  else if (name == "gran" && parse_number(value, 10, n)) f.win_granularity_kb = uint16_t(n);
  else if (name == "bios-mode" && parse_number(value, 16, n)) f.initial_bios_mode = uint8_t(n);
  else if (name == "lock-fails") f.lock_fails = true;
  else if (name == "lock-fails-after" && parse_number(value, 10, n)) f.locks_before_failure = int(n);
  else if (name == "rename-fails") f.rename_fails = true;
  else if (name == "no-relative-mouse") f.no_relative_mouse = true;
  else return false;
  return true;
}

std::string g_title = "Tarq";

}  // namespace

std::string& detail::title() { return g_title; }

// Built on first use and shared by the whole host. Code such as dpmi_lock() reads it at each call,
// so a change takes effect at once.
Faults& faults() {
  static Faults f;
  return f;
}

// Works on a copy and stores it at the end, so one bad item leaves out as it was. The copy starts
// from out, so new faults add to those already set; empty items, as in "no-vesa,,no-mouse", are
// skipped.
bool parse_faults(const std::string& text, Faults& out) {
  Faults f = out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty() && !parse_fault(item, f)) return false;
  }
  out = f;
  return true;
}

// The order matters: settings and faults first, then power-on, then what is attached to the
// running machine, and last the checks that the run has input or an end.
void start(int argc, char** argv) {
  g_program_path = dos_program_name(argc > 0 ? argv[0] : nullptr);
  read_settings();
  if (const char* f = std::getenv("TARQ_FAULT"); f && !parse_faults(f, faults()))
    fail_start(std::string("unknown TARQ_FAULT ") + f);
  power_on_all();
  detail::install_signals();
  detail::audio_keep_no_stream();
  detail::opl3_keep_no_log();
  detail::mpu401_keep_no_log();
  if (const char* trace = std::getenv("TARQ_TRACE"); trace && *trace) trace_files(trace);
  if (const char* log = std::getenv("TARQ_SOUND_LOG"); log && *log) detail::sound_log_to(log);
  // When the window cannot open the run turns headless here, and the checks below see that
  // backend.
  if (detail::settings().backend == Backend::Window && !detail::window_start())
    detail::settings().backend = Backend::Headless;
  if (const char* card = std::getenv("TARQ_CARD"); card && *card && !plug_sound_card(card))
    fail_start(std::string("unknown TARQ_CARD ") + card);
  // Any non-empty value but exactly "0" turns it on, "no" included.
  if (const char* vds = std::getenv("TARQ_VDS"); vds && *vds && std::string(vds) != "0") set_vds(true);
  // Has to come before the sound decisions below, which ask the loaded script whether it keeps
  // sound.
  load_input_file();
  // A run whose script keeps no sound: no one hears the headless output.
  if (detail::settings().backend == Backend::Headless && script_given() && !detail::script_keeps_sound())
    keep_no_sound();
  if (detail::settings().backend == Backend::Window && detail::script_keeps_sound()) detail::audio_keep_window();
  // TARQ_MAX_TIME does not help here: a time limit without a script is accepted just when headless
  // was asked for by name.
  if (headless_by_default() && !script_given())
    fail_start("no display and no input script, nothing to play with: run it with a display (DISPLAY) "
               "or give TARQ_INPUT a script");
  // Asked for, a run without input still needs an end.
  if (detail::settings().backend == Backend::Headless && !script_given() && detail::settings().max_time_us == 0)
    fail_start("headless and no input script, nothing to play with: give TARQ_INPUT a script "
               "(or TARQ_MAX_TIME a safety stop)");
}

// Stops the window while the settings still tell that there is one, then goes back to default
// settings and no faults before power-on. The environment is not read again, and the title and
// program path stay.
void reset() {
  if (detail::settings().backend == Backend::Window) detail::window_stop();
  detail::sound_log_to("");
  detail::settings() = detail::Settings{};
  faults() = Faults{};
  power_on_all();
}

void show_last_words(const std::string& text) {
  std::fflush(stdout);
  if (detail::settings().backend == Backend::Window) detail::window_last_words(text);
}

// Stdout is flushed and pointed back before the process ends. The std:: on the last call is
// needed: a plain exit would name this function and recurse.
void exit(int code) {
  std::fflush(stdout);
  stdout_to_stderr(false);
  if (detail::settings().backend == Backend::Window) detail::window_stop();
  detail::sound_log_to("");
  std::exit(code);
}

Backend backend() { return detail::settings().backend; }

size_t heap_in_use() {
#ifdef TARQ_ASAN
  // Under the sanitizer malloc is replaced, so the C library's own figures would miss the
  // program's blocks.
  return __sanitizer_get_current_allocated_bytes();
#else
  // uordblks counts blocks inside malloc's arenas and hblkhd those big enough to get their own
  // mmap; without the second, large buffers would not show.
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// Names must match exactly, in lower case. An unknown one plugs nothing and returns false, which
// start() turns into a failed start.
bool plug_sound_card(const std::string& name) {
  if (name == "sb16") detail::plug_sb16();
  else if (name == "wss") detail::plug_wss();
  else if (name == "ess") detail::plug_ess();
  else if (name == "awe32") detail::plug_awe32();
  else if (name == "gus") detail::plug_gus_default();
  else return false;
  return true;
}

void set_title(const std::string& title) { g_title = title; }

const std::string& program_path() { return g_program_path; }

// Works on descriptors, so output that bypasses stdio moves too. The flush comes first so that
// text already buffered reaches the old target. Asking twice for the same state does nothing,
// which keeps the saved descriptor from being overwritten.
void stdout_to_stderr(bool on) {
  std::fflush(stdout);
  if (on && g_saved_stdout < 0) {
    g_saved_stdout = dup(1);
    dup2(2, 1);
  } else if (!on && g_saved_stdout >= 0) {
    dup2(g_saved_stdout, 1);
    close(g_saved_stdout);
    g_saved_stdout = -1;
  }
}

}  // namespace host
