#include "audio/music/midifile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/core/interrupttime.h"
#include "audio/core/soundmemory.h"
#include "audio/music/midi.h"
#include "host/host.h"

uint8_t* PatchUseTable = nullptr;

namespace {

constexpr uint8_t kDrumChannel = 9;
constexpr uint32_t kLongestDelta = 0x0FFFFFFF;  // four bytes of variable length

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

struct Event {
  enum Kind { Channel, Tempo, SysEx, Skip, EndOfTrack, Broken } kind = Broken;
  uint8_t status = 0;
  uint8_t data[2] = {};
  const uint8_t* begin = nullptr;  // system exclusive: the bytes to copy
  const uint8_t* end = nullptr;

  bool NoteOn() const { return kind == Channel && (status & 0xF0) == 0x90 && data[1] > 0; }
};

// One event at p (the delta time already read); p moves behind it.
Event ReadEvent(const uint8_t*& p, const uint8_t* end, uint8_t& running) {
  Event e;
  if (p >= end) return e;
  const uint8_t* begin = p;
  uint8_t b = *p;
  if (b == 0xFF || b == 0xF0 || b == 0xF7) {
    ++p;
    uint8_t type = 0;
    if (b == 0xFF) {
      if (p >= end) return e;
      type = *p++;
    }
    const uint8_t* lengthBegin = p;
    uint32_t size = ReadVarLen(p, end);
    // Departs: a length that is missing, cut off or beyond the chunk ends the track here, as skipping by it would read past the chunk.
    if (p == lengthBegin || (p[-1] & 0x80) || size > uint32_t(end - p)) return e;
    p += size;
    e.begin = begin;
    e.end = p;
    if (b != 0xFF) e.kind = Event::SysEx;
    else if (type == 0x2F) e.kind = Event::EndOfTrack;
    else if (type == 0x51) e.kind = Event::Tempo;
    else e.kind = Event::Skip;
    return e;
  }
  if (b >= 0xF0) {  // system common and real time: dropped with their data
    int skip = b == 0xF2 ? 2 : b == 0xF3 ? 1 : 0;
    if (end - p <= skip) return e;
    p += 1 + skip;
    e.kind = Event::Skip;
    return e;
  }
  if (b & 0x80) {
    running = b;
    ++p;
  }
  int n = DataBytes(running);
  if (end - p < n) return e;
  // Departs: data bytes keep their low 7 bits, as one with bit 7 set would mark past the patch-use table and reach the device as a status byte.
  for (int i = 0; i < n; ++i) e.data[i] = *p++ & 0x7F;
  e.status = running;
  e.kind = Event::Channel;
  return e;
}

struct Track {
  std::vector<uint8_t> data;
  size_t pos = 0;
  uint64_t tick = 0;  // of the event at pos
  uint8_t status = 0x90;
  bool finished = false;
};

// The stream being written into a buffer of fixed size.
struct Output {
  uint8_t* buffer = nullptr;
  size_t capacity = 0, size = 0;
  bool overflow = false;
  uint64_t lastTick = 0;
  uint64_t endTick = 0;  // of the last track's end
  int lastStatus = -1;

  void Put(uint8_t b) {
    if (size < capacity) buffer[size++] = b;
    else overflow = true;
  }
  void PutVarLen(uint32_t v) {
    uint8_t groups[4];
    int n = 0;
    do {
      groups[n++] = v & 0x7F;
      v >>= 7;
    } while (v && n < 4);
    while (n > 1) Put(uint8_t(groups[--n] | 0x80));
    Put(groups[0]);
  }
  // Departs: a delta beyond four bytes of variable length stops at their largest, as the sequencer reads no more.
  void Write(const Event& e, uint64_t tick) {
    PutVarLen(uint32_t(std::min<uint64_t>(tick - lastTick, kLongestDelta)));
    lastTick = tick;
    // A tempo and a system-exclusive block are copied whole.
    if (e.kind == Event::Tempo || e.kind == Event::SysEx) {
      for (const uint8_t* q = e.begin; q < e.end; ++q) Put(*q);
      lastStatus = -1;
      return;
    }
    if (e.status != lastStatus) Put(e.status);
    lastStatus = e.status;
    for (int i = 0; i < DataBytes(e.status); ++i) Put(e.data[i]);
  }
};

// Whether the pass writes the event: 1 everything but the sounding
// note-ons, 2 the melodic note-ons, 3 the drum note-ons.
bool Wanted(const Event& e, int pass) {
  if (e.kind == Event::Tempo || e.kind == Event::SysEx) return pass == 1;
  if (e.kind != Event::Channel) return false;
  if (!e.NoteOn()) return pass == 1;
  bool drum = (e.status & 0x0F) == kDrumChannel;
  return pass == (drum ? 3 : 2);
}

void Mark(const Event& e) {
  if (!PatchUseTable) return;
  if ((e.status & 0xF0) == 0xC0) PatchUseTable[e.data[0]] = 1;
  else if (e.NoteOn()) PatchUseTable[128 + e.data[0]] = 1;
}

// Walks the track's events up to tick t; the last pass keeps its place.
void Walk(Track& track, int pass, uint64_t t, Output& out) {
  bool keep = pass == 3;
  const uint8_t* begin = track.data.data();
  const uint8_t* end = begin + track.data.size();
  const uint8_t* p = begin + track.pos;
  uint64_t tick = track.tick;
  uint8_t running = track.status;
  while (tick <= t) {
    Event e = ReadEvent(p, end, running);
    bool last = e.kind == Event::Broken || e.kind == Event::EndOfTrack || p >= end;
    if (Wanted(e, pass)) {
      if (pass != 2) Mark(e);
      out.Write(e, t);
    }
    if (last) {
      if (keep) {
        track.finished = true;
        out.endTick = std::max(out.endTick, t);
      }
      return;
    }
    tick += ReadVarLen(p, end);
    if (keep) {
      track.pos = size_t(p - begin);
      track.tick = tick;
      track.status = running;
    }
  }
}

void Merge(std::vector<Track>& tracks, Output& out) {
  uint64_t t = 0;
  for (;;) {
    for (int pass = 1; pass <= 3; ++pass)
      for (Track& track : tracks)
        if (!track.finished) Walk(track, pass, t, out);
    bool any = false;
    for (const Track& track : tracks) {
      if (track.finished) continue;
      t = any ? std::min(t, track.tick) : track.tick;
      any = true;
    }
    if (!any) return;
  }
}

bool ReadWhole(FILE* f, std::vector<uint8_t>& block, uint32_t size) {
  block.resize(size);
  return std::fread(block.data(), 1, size, f) == size;
}

// The announced tracks, each chunk read whole with its first delta time.
bool ReadTracks(FILE* f, long fileSize, int count, std::vector<Track>& tracks) {
  tracks.resize(size_t(count));
  for (Track& track : tracks) {
    uint8_t head[8];
    if (std::fread(head, 1, 8, f) != 8 || std::string(head, head + 4) != "MTrk") return false;
    uint32_t size = Be32(head + 4);
    if (size == 0 || size > uint32_t(fileSize - std::ftell(f)) || !ReadWhole(f, track.data, size)) return false;
    const uint8_t* p = track.data.data();
    track.tick = ReadVarLen(p, p + size);
    track.pos = size_t(p - track.data.data());
    track.finished = track.pos >= size;
  }
  return true;
}

uint8_t* ReadOpenMidiFile(FILE* f, uint16_t* division, int32_t* length, int32_t* lastTick) {
  std::fseek(f, 0, SEEK_END);
  long fileSize = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  uint8_t head[8];
  if (fileSize <= 0 || uint32_t(fileSize) > kMaxMidiFile) return nullptr;
  if (std::fread(head, 1, 8, f) != 8 || std::string(head, head + 4) != "MThd") return nullptr;
  uint32_t headerSize = Be32(head + 4);
  std::vector<uint8_t> header;
  // Departs: a header body shorter than its three words is refused, as they would be read past it.
  if (headerSize < 6 || headerSize > uint32_t(fileSize) || !ReadWhole(f, header, headerSize)) return nullptr;
  int count = Be16(header.data() + 2);
  uint16_t ticksPerQuarter = Be16(header.data() + 4);
  if (count > kMaxTracks) return nullptr;
  std::vector<Track> tracks;
  if (!ReadTracks(f, fileSize, count, tracks)) return nullptr;
  Output out;
  out.capacity = size_t(fileSize) * 2;
  out.buffer = static_cast<uint8_t*>(SoundAlloc(uint32_t(out.capacity)));
  if (!out.buffer) return nullptr;
  Merge(tracks, out);
  uint64_t last = out.lastTick;
  // Departs: the end event waits for the last track's end, as at the last event it dropped the song's closing rest and a song played again came in early.
  out.PutVarLen(uint32_t(std::min<uint64_t>(out.endTick - std::min(out.endTick, last), kLongestDelta)));
  for (uint8_t b : {0xFF, 0x2F, 0x00}) out.Put(b);
  if (out.overflow) {
    SoundFree(out.buffer);
    return nullptr;
  }
  auto* stream = static_cast<uint8_t*>(SoundRealloc(out.buffer, uint32_t(out.size)));
  if (!stream) {
    SoundFree(out.buffer);
    return nullptr;
  }
  *division = ticksPerQuarter;
  *length = int32_t(out.size);
  *lastTick = int32_t(std::min<uint64_t>(last, INT32_MAX));
  return stream;
}

// The library's own song of PlaySongFile.
struct PrivateSong {
  uint8_t* data = nullptr;
  int32_t length = 0;
  uint16_t handle = kNoHandle;
} g_private;

}  // namespace

uint32_t ReadVarLen(const uint8_t*& p, const uint8_t* end) {
  uint32_t v = 0;
  for (int i = 0; i < 4 && p < end; ++i) {
    uint8_t b = *p++;
    v = v << 7 | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  return v;
}

uint8_t* ReadMidiFile(const char* name, uint16_t* division, int32_t* length, int32_t* lastTick) {
  FILE* f = name ? host::dos_fopen(name, "rb") : nullptr;
  if (!f) return nullptr;
  uint8_t* stream = ReadOpenMidiFile(f, division, length, lastTick);
  std::fclose(f);
  return stream;
}

int LoadSongFile(const char* name, uint8_t** stream, int32_t* length, int32_t* division, int32_t* lastTick) {
  if (!name) return 0;
  *stream = nullptr;
  std::string file = name;
  size_t slash = file.rfind('\\');
  if (file.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) file += ".mid";
  if (file.size() > size_t(kMaxSongName)) return 0;
  uint16_t ticksPerQuarter = 0;
  uint8_t* s = ReadMidiFile(file.c_str(), &ticksPerQuarter, length, lastTick);
  if (!s) return 0;
  if (!LockMemory(s, uint32_t(*length))) {
    SoundFree(s);
    return 0;
  }
  *stream = s;
  *division = ticksPerQuarter;
  return 1;
}

void FreePrivateSong() {
  if (!g_private.data) return;
  // Departs: the song stops before its stream is freed, as the sequencer would read the freed stream.
  StopSong(g_private.handle);
  UnlockMemory(g_private.data, uint32_t(g_private.length));
  SoundFree(g_private.data);
  g_private = PrivateSong{};
}

uint16_t PlaySongFile(const char* name, int32_t startOffset) {
  FreePrivateSong();
  int32_t division = 0, lastTick = 0;
  if (!name || !LoadSongFile(name, &g_private.data, &g_private.length, &division, &lastTick)) return 0;
  g_private.handle = PlaySong(g_private.data, g_private.length, startOffset, division);
  return g_private.handle;
}
