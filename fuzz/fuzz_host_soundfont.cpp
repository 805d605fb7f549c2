// The host's SoundFont reader from arbitrary bytes: whatever the file
// holds, FluidSynth reads it or refuses it, and the notes the AWE32's ROM
// asks for come out finite and of the length asked for, or empty.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_eingabe.h"
#include "host/host.h"
#include "host/internal.h"

namespace {

// The reader opens the file by its path, outside the DOS root.
const std::string& FontDatei() {
  static const std::string pfad = [] {
    const std::string p = FuzzWurzel() + "/gm.sf2";
    host::setenv("TARQ_SOUNDFONT", p);
    return p;
  }();
  return pfad;
}

}  // namespace

// FluidSynth, and libinstpatch and GLib behind it, keep or leak a few blocks
// on nearly every damaged font (fuzz/lsan.supp), so after each such input
// libFuzzer saw more allocations than frees and ran a whole LeakSanitizer
// scan: some 110 inputs a second instead of thousands, until it gave up
// after a thousand scans. That check is off from the start here; the
// sanitizer's own at the process's end still fails the run on a leak of
// ours, and a -detect_leaks on the command line still decides.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args(*argv, *argv + *argc);
  static char flag[] = "-detect_leaks=0";
  args.insert(args.begin() + 1, flag);
  args.push_back(nullptr);
  *argc = int(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::ofstream(FontDatei(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const std::vector<host::detail::SoundFontNote> wanted = {{0, 0, 60, 256}, {0, 33, 40, 256}, {128, 0, 42, 256}};
  std::vector<host::detail::SoundFontSound> out;
  if (!host::detail::soundfont_notes(wanted, out).empty()) return 0;
  if (out.size() != wanted.size()) __builtin_trap();
  for (size_t i = 0; i < out.size(); ++i) {
    if (!out[i].samples.empty() && out[i].samples.size() != wanted[i].frames) __builtin_trap();
    for (float v : out[i].samples)
      if (!std::isfinite(v)) __builtin_trap();
  }
  return 0;
}
