// Until the MIDI reader, the sequencer, the MIDI output and the patch list
// are built: no music device starts, no song loads or plays, a patch list
// loads nothing. The library's shutdown still frees what the wave side holds.
#include "audio/audio.h"
#include "audio/core/waveout.h"
#include "audio/music/midi.h"
#include "host/host.h"

uint8_t* PatchUseTable = nullptr;
uint8_t SequencerMayRun = 0;
uint8_t SongsPlaying = 0;

int StartMidiDevice(const char*) { return 0; }
void StopMidiDevice(const char*) {}
void SequencerTick() {}
void ResetMidiChannels() {}

// A null first list frees what was loaded and succeeds; an existing list is
// reported as not loaded in full (2), a missing one fails (0).
int LoadPatchList(const char* first, const char*) {
  if (first == nullptr) return 1;
  FILE* f = host::dos_fopen(first, "rt");
  if (!f) return 0;
  std::fclose(f);
  return 2;
}

void FreeSoundMemory() {
  LoadPatchList(nullptr, nullptr);
  FreeWaveBuffers();
}

int LoadSongFile(const char*, uint8_t** data, int32_t*, int32_t*, int32_t*) {
  if (data) *data = nullptr;
  return 0;
}
void LoadSongPatches() {}
uint16_t PlaySong(const uint8_t*, int32_t, int32_t, int32_t) { return kKeinHandle; }
int32_t GetSongPosition(uint16_t) { return kSongEnde; }
void StopSong(uint16_t) {}
void SetChannelVolumeScale(int, int) {}
