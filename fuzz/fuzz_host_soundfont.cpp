// The host's SoundFont reader from arbitrary bytes: whatever the file
// holds, it is read or refused, and the notes the AWE32's ROM asks for come
// out finite and of the length asked for, or empty. Every input is read;
// the notes, which cost the reading many times over, are played from one
// input in sixteen.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::ofstream(FontDatei(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const bool play = size > 0 && data[size - 1] % 16 == 0;
  std::vector<host::detail::SoundFontNote> wanted;
  if (play) wanted = {{0, 0, 60, 256}, {0, 33, 40, 256}, {128, 0, 42, 256}};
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
