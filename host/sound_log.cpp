// The window's sound log (TARQ_SOUND_LOG): what the sound queue and the
// sound server's stream do, one line an event, so that a player or a
// maintainer can see it without a debugger. The device's thread, which
// must never wait for the disk, puts each line into a ring of its own; the
// program's thread writes them out as it hands over its sound. Unset, an
// event costs the load of one flag.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "host/internal.h"

namespace host::detail {

namespace {

// Lines waiting for the program's thread: a few seconds' worth of events
// even on a desktop that stalls the program; more are counted and dropped.
constexpr size_t kWaiting = 256, kLineChars = 200;

struct Line {
  char text[kLineChars];
};

struct Log {
  FILE* file = nullptr;
  std::atomic<bool> on{false};
  Line lines[kWaiting];
  std::atomic<size_t> put{0}, written{0};
  std::atomic<size_t> dropped{0};
  // The device's thread: the time of the first line (us), from which the
  // lines count their seconds.
  uint64_t first_us = 0;
  bool begun = false;
};

Log journal;

}  // namespace

void sound_log_to(const std::string& path) {
  if (journal.file) {
    sound_log_write();
    std::fclose(journal.file);
  }
  journal.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  journal.put.store(0);
  journal.written.store(0);
  journal.dropped.store(0);
  journal.begun = false;
  journal.on.store(journal.file != nullptr, std::memory_order_release);
  if (!journal.file) return;
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  if (const std::tm* tm = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", tm);
  std::fprintf(journal.file, "# the window's sound, %s; seconds from its first event\n", when);
  std::fflush(journal.file);
}

void sound_log(uint64_t now_us, const char* format, ...) {
  if (!journal.on.load(std::memory_order_acquire)) return;
  const size_t put = journal.put.load(std::memory_order_relaxed);
  if (put - journal.written.load(std::memory_order_acquire) >= kWaiting) {
    journal.dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (!journal.begun) journal.first_us = now_us, journal.begun = true;
  char* text = journal.lines[put % kWaiting].text;
  const int stamp = std::snprintf(text, kLineChars, "%10.3f ", double(int64_t(now_us - journal.first_us)) / 1e6);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + stamp, kLineChars - size_t(stamp), format, args);
  va_end(args);
  journal.put.store(put + 1, std::memory_order_release);
}

void sound_log_write() {
  if (!journal.file) return;
  const size_t put = journal.put.load(std::memory_order_acquire);
  size_t written = journal.written.load(std::memory_order_relaxed);
  if (written == put) return;
  for (; written != put; ++written) std::fprintf(journal.file, "%s\n", journal.lines[written % kWaiting].text);
  journal.written.store(written, std::memory_order_release);
  if (const size_t dropped = journal.dropped.exchange(0, std::memory_order_relaxed))
    std::fprintf(journal.file, "           (%zu lines dropped: the program's thread wrote none meanwhile)\n", dropped);
  std::fflush(journal.file);
}

}  // namespace host::detail
