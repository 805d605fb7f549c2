// MIDI files from arbitrary bytes: a file the reader takes gives a stream of
// well-formed events that ends with the end event, and the sequencer plays
// it to its end (or for a while) without a music device.
#include <cstring>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/music/midifile.h"
#include "audio/music/sequencer.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"

namespace {

// Walks the stream; false at the first event the sequencer could misread.
bool WellFormed(const uint8_t* p, const uint8_t* end) {
  int running = -1;
  while (p < end) {
    ReadVarLen(p, end);
    if (p >= end || (p[-1] & 0x80)) return false;
    uint8_t b = *p;
    if (b == 0xFF) {
      if (end - p == 3 && p[1] == 0x2F && p[2] == 0x00) return true;
      if (end - p < 3 || p[1] != 0x51) return false;
    }
    if (b == 0xFF || b == 0xF0 || b == 0xF7) {
      p += b == 0xFF ? 2 : 1;
      uint32_t length = ReadVarLen(p, end);
      if ((p[-1] & 0x80) || length > uint32_t(end - p)) return false;
      p += length;
      running = -1;
    } else {
      if (b >= 0xF0) return false;
      if (b & 0x80) {
        running = b;
        ++p;
      } else if (running < 0) {
        return false;
      }
      int n = (running & 0xE0) == 0xC0 ? 1 : 2;
      if (end - p < n) return false;
      for (int i = 0; i < n; ++i)
        if (*p++ & 0x80) return false;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  LegeEingabe("SONG.MID", daten, groesse);
  static uint8_t used[256];
  PatchUseTable = used;
  uint8_t* stream = nullptr;
  int32_t length = 0, division = 0, lastTick = 0;
  if (!LoadSongFile("SONG.MID", &stream, &length, &division, &lastTick)) return 0;
  // The end event comes after the rest that follows the last note.
  if (length < 4 || std::memcmp(stream + length - 3, "\xFF\x2F\x00", 3) != 0) __builtin_trap();
  if (division < 0 || lastTick < 0) __builtin_trap();
  if (!WellFormed(stream, stream + length)) __builtin_trap();
  Config.noMusic = true;
  HostTimerCount = 9321;
  SequencerMayRun = 1;
  uint16_t song = PlaySong(stream, length, 0, division);
  for (int i = 0; i < 1000 && GetSongPosition(song) != kSongEnded; ++i) {
    MusicTimer.globalTicks += 997;
    SequencerTick();
  }
  StopSong(song);
  UnlockMemory(stream, uint32_t(length));
  SpeicherFrei(stream);
  return 0;
}
