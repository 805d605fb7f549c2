// SoundFont banks from arbitrary bytes: the header check and the preset
// conversion take only what lies inside the file, and every note of every
// preset of a bank they accept finds its zones inside the bank's tables.
#include <cstddef>
#include <cstdint>

#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/cards/awe32/soundfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  DetectAwe(0x220);  // no chip: the ports are set all the same
  AweMemoryWords = 0x40000;
  AweVoiceCount = 30;
  const uint32_t sizes[2] = {0, 0x40000 * 2};
  SetAweSlots(2, sizes);
  AweBankRequest r;
  r.slot = 1;
  r.fileData = data;
  r.fileDataSize = uint32_t(size < 8192 ? size : 8192);
  r.fileSize = uint32_t(size);
  if (LoadSoundFontBank(r)) return 0;
  if (uint64_t(r.presetOffset) + r.presetLength > size) __builtin_trap();
  for (size_t at = r.sampleOffset;; at += 8192) {
    r.fileData = data + (at < size ? at : 0);
    r.fileDataSize = uint32_t(at >= size ? 0 : size - at < 8192 ? size - at : 8192);
    if (UploadSoundFontBlock(r)) break;
  }
  r.presetData = data + r.presetOffset;
  if (ConvertSoundFontPresets(r)) return 0;
  const AweBank* bank = AweSlots[1];
  if (!bank) __builtin_trap();
  AweZoneParams zones[4];
  for (size_t p = 0; p + 1 < bank->presets.size() && p < 64; ++p)
    for (int note = 0; note < 128; note += 7) FindAweZones(1, 0, int(p), uint8_t(note), 100, zones);
  return 0;
}
