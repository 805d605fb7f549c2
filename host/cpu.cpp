// The CPU's interrupt flag, the protected-mode vector table, and the
// delivery of interrupts at host calls on the program's own thread.
#include <algorithm>
#include <array>
#include <csignal>

#include "host/internal.h"

namespace host {

namespace {

int g_depth = 0;        // cli() nesting; interrupts on at 0
int g_isr_nesting = 0;  // handlers running
std::array<Isr, 256> g_vectors{};
bool g_delivering = false;
uint64_t g_last_pump = 0;
constexpr uint64_t kPumpUs = 10000;
// How far the devices have played; across a gap (the program held, or
// waiting, or the host itself stalled on the real clock) they catch up from
// one due event to the next.
uint64_t g_devices_us = 0;

// Poll loops on the real clock: queries close after each other with no
// interrupt between them. Counted loops of drivers (a few dozen reads) stay
// below the count; a program that waits passes it at once.
constexpr uint64_t kSpinGapUs = 50;
constexpr int kSpinQueries = 256;
uint64_t g_irqs_taken = 0;
struct Spin {
  uint64_t last_us = 0, irqs = 0;
  int count = 0;
  uint16_t port = 0;
  uint32_t value = 0;
};
Spin g_spin;

void (*g_break_handler)(int) = nullptr;
bool g_break_pending = false;
bool g_window_closed = false;
bool g_ended = false;
// Set by the signal handlers, taken at the next host call on the
// program's thread: a handler may run on any thread and between any two
// instructions of the program's.
volatile std::sig_atomic_t g_sigint = 0;
volatile std::sig_atomic_t g_sigend = 0;

void on_sigint(int) { g_sigint = 1; }
void on_sigend(int) { g_sigend = 1; }

// An end an ancestor had the process ignore (nohup's SIGHUP) stays ignored.
void catch_end(int signal) {
  if (std::signal(signal, on_sigend) == SIG_IGN) std::signal(signal, SIG_IGN);
}

// Each IRQ line without a handler of its own still gets its EOI.
template <int Line>
void default_irq() {
  if (Line >= 8) outp(0xA0, 0x20);
  outp(0x20, 0x20);
}

template <int... L>
void install_default_irqs(std::integer_sequence<int, L...>) {
  ((g_vectors[detail::irq_vector(L)] = &default_irq<L>), ...);
}

void deliver_pending() {
  int line;
  while (interrupts_enabled() && (line = detail::pic_pending()) >= 0) {
    detail::pic_acknowledge(line);
    ++g_irqs_taken;
    detail::run_isr(detail::irq_vector(line));
  }
}

// Timer ticks due by `until` one by one, so each runs its handler; with
// interrupts off the missed ones fold into the one the PIC keeps.
void deliver_timer(uint64_t until) {
  while (detail::pit_next_due() <= until) {
    raise_irq(0);
    detail::pit_fired();
    deliver_pending();
    if (!interrupts_enabled()) {
      while (detail::pit_next_due() <= until) detail::pit_fired();
      return;
    }
  }
}

// The devices brought up to the clock. Across a gap they play on from one
// due event (a timer tick, a card's interrupt) to the next, as an
// emulator's scheduler does, and what falls due is taken there, the clock
// reading its time, as a running CPU takes a board's interrupts while the
// program's own code stands: a card that asks for its data at each
// interrupt is served in time, not once for the gap.
void catch_up(uint64_t now) {
  // A step is a microsecond at least: a port access, which moves the clock
  // by one, has none before it and asks no device when it is due.
  while (g_devices_us + 1 < now) {
    const uint64_t t =
        std::max(g_devices_us + 1, std::min(detail::pit_next_due(), detail::devices_next_due(g_devices_us)));
    if (t >= now) break;
    g_devices_us = t;
    detail::read_clock_at(t);
    detail::advance_devices(t);
    deliver_timer(t);
    deliver_pending();
  }
  detail::read_clock_at(UINT64_MAX);
  g_devices_us = now;
  detail::advance_devices(now);
}

void run_break_handler() {
  if (!g_break_pending || in_interrupt()) return;
  if (!g_break_handler && g_ended) return;
  g_break_pending = false;
  if (g_break_handler) g_break_handler(kSigBreak);
}

// The pump rides on a wake for another event (a timer tick) once half its
// period has passed, so that it needs no wake of its own where the ticks
// come about as often: the pumps stay at most kPumpUs apart.
bool g_woke = false;

void pump_window() {
  if (detail::settings().backend != Backend::Window || in_interrupt()) return;
  uint64_t now = detail::clock_us();
  const uint64_t period = g_woke ? kPumpUs / 2 : kPumpUs;
  g_woke = false;
  if (now - g_last_pump < period) return;
  g_last_pump = now;
  detail::window_pump();
}

}  // namespace

void cli() { ++g_depth; }

void sti() {
  if (g_depth > 0) --g_depth;
  if (g_depth == 0) detail::service();
}

bool interrupts_enabled() { return g_depth == 0; }
bool in_interrupt() { return g_isr_nesting > 0; }

Isr get_pm_vector(uint8_t n) { return g_vectors[n]; }
void set_pm_vector(uint8_t n, Isr handler) { g_vectors[n] = handler; }
void call_int(uint8_t n) { detail::run_isr(n); }

void poll() {
  detail::note_query();
  detail::service();
}

void idle() {
  if (in_interrupt()) return;
  detail::idle_wait();
  detail::mouse_poll_starts();
  detail::service();
  detail::mouse_poll_returns();
}

void set_break_handler(void (*handler)(int)) { g_break_handler = handler; }
void signal_break() { g_break_pending = true; }

void signal_close() {
  g_window_closed = true;
  signal_break();
}

bool window_closed() { return g_window_closed; }

void refuse_close() { g_window_closed = g_ended; }

void signal_end() {
  g_ended = true;
  signal_close();
}

bool ended_from_outside() { return g_ended; }

namespace detail {

void service() {
  if (g_delivering) {
    // A handler's own host calls may take nested interrupts once it has
    // enabled them again, as on the real machine.
    if (interrupts_enabled()) deliver_pending();
    return;
  }
  g_delivering = true;
  if (g_sigint) {
    g_sigint = 0;
    signal_break();
  }
  if (g_sigend) {
    g_sigend = 0;
    signal_end();
  }
  // One reading for the whole delivery: what falls due while it runs comes
  // at the next, each at its time.
  const uint64_t now = clock_us();
  detail::script_feed(now);
  catch_up(now);
  deliver_timer(now);
  deliver_pending();
  g_delivering = false;
  run_break_handler();
  pump_window();
}

void note_query() {
  if (clock_is_virtual() || in_interrupt()) return;
  uint64_t now = clock_us();
  bool quiet = g_irqs_taken == g_spin.irqs && now - g_spin.last_us <= kSpinGapUs;
  g_spin.last_us = now;
  g_spin.irqs = g_irqs_taken;
  g_spin.count = quiet ? g_spin.count + 1 : 0;
  if (g_spin.count < kSpinQueries) return;
  g_spin.count = 0;
  sleep_until(next_event_us(now));
}

void note_read(uint16_t port, uint32_t value) {
  if (port == g_spin.port && value == g_spin.value) return note_query();
  g_spin.port = port;
  g_spin.value = value;
  g_spin.count = 0;
}

void woke() { g_woke = true; }

uint64_t next_event_us(uint64_t now, bool retrace) {
  uint64_t due = std::min({now + kPumpUs, pit_next_due(), script_next_us()});
  if (retrace) due = std::min(due, retrace_next_change(now));
  if (settings().backend == Backend::Window) due = std::min(due, g_last_pump + kPumpUs);
  return due;
}

void run_isr(uint8_t vector) {
  int saved = g_depth;
  g_depth = 1;
  ++g_isr_nesting;
  if (Isr h = g_vectors[vector]) h();
  --g_isr_nesting;
  g_depth = saved;
}

void cpu_power_on() {
  g_depth = 0;
  g_isr_nesting = 0;
  g_delivering = false;
  g_last_pump = 0;
  g_woke = false;
  g_devices_us = 0;
  g_irqs_taken = 0;
  g_spin = Spin{};
  g_break_handler = nullptr;
  g_break_pending = false;
  g_window_closed = false;
  g_ended = false;
  g_sigend = 0;
  g_vectors.fill(nullptr);
  install_default_irqs(std::make_integer_sequence<int, 16>{});
  g_vectors[0x08] = bios_int8;
  g_vectors[0x09] = bios_int9;
  g_vectors[irq_vector(12)] = mouse_deliver;
}

void install_signals() {
  std::signal(SIGINT, on_sigint);
  // A write past the file-size limit then fails with EFBIG, as on a full
  // disk, and the writer keeps what it had; the signal would end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  catch_end(SIGTERM);
  catch_end(SIGHUP);
}

}  // namespace detail

}  // namespace host
