// Instrument patches of the board: the patch-name file that maps MIDI
// programs and drum notes to patch files, the patch table and program map,
// the reader of patch files, and loading all patches at start or those of
// each song with eviction of the ones the song does not use.
#include "audio/cards/gus/patches.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/start.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/soundmemory.h"
#include "audio/core/soundnotice.h"
#include "basis/bytefolge.h"

GusPatchEntry* GusPatches = nullptr;
int GusPatchCount = 0;
bool GusDiscardBeforeNeeded = false;
uint8_t GusProgramMap[256];

namespace {

constexpr int kLineLimit = 79;
constexpr uint32_t kHeaderBytes = 129, kInstrumentBytes = 63, kLayersAt = 192;
constexpr uint32_t kLayerBytes = 47, kWaveBytes = 96;
constexpr uint32_t kTransferMax = 32768, kTransferMin = 512;
constexpr int kPatchOpen = 16, kPatchShort = 14, kPatchOld = 15, kPatchLayers = 17;

std::string g_ultradir;

struct IniEntry {
  int number = 0;
  int substitute[4] = {};
  std::string name;
};

int ReadDecimal(const std::string& line, size_t i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return int(ReadDigits(line, i, 10, 100000));
}

// Position after the k-th comma, or npos.
size_t AfterComma(const std::string& line, int k) {
  size_t i = 0;
  for (int c = 0; c < k; ++c) {
    i = line.find(',', i);
    if (i == std::string::npos) return i;
    ++i;
  }
  return i;
}

// An entry line: "p, s0, s1, s2, s3, name". A field whose comma is missing
// reads as 0 and a missing name as none: a blank line is patch 0 without a
// name. A name longer than 8 characters is said once, however many lines
// name it.
bool ParseIniLine(const std::string& line, IniEntry& e, std::vector<std::string>& saidNames) {
  if (!line.empty() && line[0] == '#') return false;
  e.number = ReadDecimal(line, 0);
  for (int k = 0; k < 4; ++k) {
    size_t at = AfterComma(line, k + 1);
    e.substitute[k] = at == std::string::npos ? 0 : ReadDecimal(line, at);
  }
  size_t at = AfterComma(line, 5);
  if (at != std::string::npos) at = line.find_first_not_of(" \t,", at);
  if (at != std::string::npos) {
    e.name = line.substr(at, 8);
    std::string written = line.substr(at);
    if (written.size() > 8 && std::find(saidNames.begin(), saidNames.end(), written) == saidNames.end()) {
      saidNames.push_back(written);
      GusNotice("ULTRAMID.INI names the patch " + written + ", longer than 8 characters: read as " + e.name);
    }
  }
  // Departs: an entry numbered above 255 is no entry, as it would write past the program map's 256 places.
  return e.number <= 255;
}

FILE* OpenIni(const std::string& name, const std::string& ultradir) {
  const std::string candidates[3] = {name, GusSwitches.dir.empty() ? std::string() : GusSwitches.dir + name,
                                     ultradir + "\\midi\\" + name};
  for (const std::string& c : candidates)
    if (!c.empty())
      if (FILE* f = host::dos_fopen(c.c_str(), "r")) return f;
  return nullptr;
}

std::vector<IniEntry> ReadIniEntries(FILE* f) {
  std::vector<IniEntry> entries;
  std::vector<std::string> saidNames;
  std::string line;
  for (int c = std::fgetc(f);; c = std::fgetc(f)) {
    if (c == EOF || c == '\n') {
      IniEntry e;
      // The end of the file after a line's end is no line of its own.
      if ((c == '\n' || !line.empty()) && ParseIniLine(line, e, saidNames)) entries.push_back(e);
      line.clear();
      if (c == EOF) break;
    } else if (c != '\r' && line.size() < size_t(kLineLimit)) {
      line += char(c);
    }
  }
  return entries;
}

std::string PatchName(const GusPatchEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }
std::string FileName(const GusPatchEntry& e) { return PatchName(e) + ".pat"; }

uint32_t ImageOf(uint32_t a) { return ((a >> 7) & 0x1FFF) << 16 | (a & 0x7F) << 9; }

void SetImage(uint16_t (&image)[2], uint32_t a, uint32_t fraction) {
  uint32_t v = ImageOf(a);
  image[0] = uint16_t(v >> 16);
  image[1] = uint16_t((v & 0xFFFF) + fraction * 32);
}

void ComputeImages(GusWave& w) {
  bool wide = w.modes & kWave16;
  auto at = [&](uint32_t offset) { return wide ? GusAddress16(w.address + offset) : w.address + offset; };
  SetImage(w.startImage, at(0), 0);
  SetImage(w.loopStartImage, at(w.loopStart), w.fractions & 0x0F);
  SetImage(w.loopEndImage, at(w.loopEnd), w.fractions >> 4);
  SetImage(w.endImage, at(w.size - (wide ? 2 : 1)), 0);
  uint32_t ratio = (GusOutputRate() * 512 + w.sampleRate / 2) / w.sampleRate;
  w.rateRatio = uint16_t(std::min<uint32_t>(ratio, 0xFFFF));
}

bool LoopsForward(const GusWave& w) { return (w.modes & kWaveLoop) && !(w.modes & kWaveBidi); }

// Where a loop may end at the latest: a forward loop with the data, the
// voice only interpolating toward the sample there; a ping-pong loop on the
// data's last byte, the voice turning on it.
uint32_t LoopEndLimit(const GusWave& w) { return LoopsForward(w) ? w.size : w.size - 1; }

// The wave header's fields; why the wave is damaged, or nullptr.
const char* ReadWaveHeader(const uint8_t* h, GusWave& w) {
  w = GusWave{};
  w.fractions = h[7];
  w.size = LiesLe32(h + 8);
  w.loopStart = LiesLe32(h + 12);
  w.loopEnd = LiesLe32(h + 16);
  w.sampleRate = LiesLe16(h + 20);
  w.lowFreq = LiesLe32(h + 22);
  w.highFreq = LiesLe32(h + 26);
  w.rootFreq = LiesLe32(h + 30);
  w.balance = h[36] & 0x0F;
  std::memcpy(w.envRate, h + 37, 6);
  std::memcpy(w.envOffset, h + 43, 6);
  w.tremoloSweep = h[49];
  w.tremoloRate = h[50];
  w.tremoloDepth = h[51];
  w.vibratoSweep = h[52];
  w.vibratoRate = h[53];
  w.vibratoDepth = h[54];
  w.modes = h[55];
  w.scaleFreq = LiesLe16(h + 56);
  w.scaleFactor = LiesLe16(h + 58);
  // Departs: a wave of rate 0 or root 0 is refused as damaged, as the rate ratio and the note's frequency divide by them.
  if (w.sampleRate == 0) return "a wave's sample rate is 0";
  if (w.rootFreq == 0) return "a wave's root frequency is 0";
  // Departs: a wave without one whole sample is refused as damaged, as its end would lie before its start.
  if (w.size < ((w.modes & kWave16) ? 2u : 1u)) return "a wave holds no sample";
  // Departs: a looping wave whose loop starts past its data is refused as damaged, as its voice would loop through other waves' memory.
  if ((w.modes & kWaveLoop) && w.loopStart >= w.size) return "a wave's loop starts past its end";
  // Departs: a loop end beyond the wave's data is held to the data's end (a ping-pong loop's to its last byte), as the voice would loop through other waves' memory (a 16-bit one ending on its bank's end through the whole bank).
  w.loopEnd = std::min(w.loopEnd, LoopEndLimit(w));
  return nullptr;
}

struct PatchRead {
  FILE* file = nullptr;
  GusPatchEntry* entry = nullptr;
  GusWave* table = nullptr;
  int waveCount = 0, loaded = 0;
  uint8_t* buffer = nullptr;
  uint32_t bufferSize = 0;
  // A measuring pass reads the headers only and adds up the board memory
  // the waves take, their blocks' headers included, to say why a patch
  // found no room.
  bool measure = false;
  uint64_t needed = 0, largest = 0;
  long fileEnd = 0;
  const char* damage = nullptr;  // why the file was refused as damaged
};

constexpr const char* kCutShort = "the file is cut short";

int Damaged(PatchRead& r, const char* why) {
  r.damage = why;
  return kPatchShort;
}

void FreeWaveMemory(GusWave* table, int count) {
  for (int i = 0; i < count; ++i)
    if (table[i].address) GusMemFree(table[i].address);
}

bool ReadBytes(FILE* f, uint8_t* out, uint32_t n) { return std::fread(out, 1, n, f) == n; }

// After a forward loop that ends with the wave's data, the board gets a
// copy of the loop's first sample (unit bytes) behind the data.
void CopyLoopStartAfter(const GusWave& w, uint32_t unit) {
  uint32_t from = w.address + (w.loopStart & ~(unit - 1));
  for (uint32_t i = 0; i < unit; ++i) GusPoke(w.address + w.size + i, GusPeek(from + i));
}

// The data of one wave onto the board; 0 or an error. An upload that does
// not end in time is not the loader's concern: the load goes on.
int LoadWaveData(PatchRead& r, GusWave& w) {
  bool reduce = (w.modes & kWave16) && !GusSwitches.keep16;
  uint32_t stored = reduce ? w.size / 2 : w.size;
  uint32_t unit = (w.modes & kWave16) && !reduce ? 2 : 1;
  // Departs: a forward loop that ends with the wave's data gets the loop's first sample copied behind the data, as the voice interpolates the loop's last sample toward what lies there: the block's unused rest, the next block's header or absent memory.
  uint32_t copy = LoopsForward(w) && (reduce ? w.loopEnd / 2 : w.loopEnd) >= stored ? unit : 0;
  if (r.measure) {
    uint64_t block = stored + copy > kGusBank ? stored + copy : GusBlockBytes(stored + copy);
    r.needed += block;
    r.largest = std::max(r.largest, block);
    // A size the file does not hold is a file cut short, however large.
    bool held = std::fseek(r.file, long(w.size), SEEK_CUR) == 0 && std::ftell(r.file) <= r.fileEnd;
    return held ? 0 : Damaged(r, kCutShort);
  }
  w.address = GusMemAlloc(stored + copy);
  if (!w.address) return kGusNoMemory;
  uint8_t mode = uint8_t(((w.modes & kWave16) && !reduce ? 0x40 : 0) | (w.modes & kWaveUnsigned ? 0x80 : 0));
  uint32_t target = w.address;
  for (uint32_t left = w.size; left > 0;) {
    uint32_t n = std::min(left, r.bufferSize);
    WaitGusUpload();
    if (!ReadBytes(r.file, r.buffer, n)) return Damaged(r, kCutShort);
    uint32_t m = n;
    if (reduce) {
      m = n / 2;
      for (uint32_t i = 0; i < m; ++i) r.buffer[i] = r.buffer[2 * i + 1];
    }
    GusUpload(r.buffer, m, target, mode, 1);
    WaitGusUpload();
    target += m;
    left -= n;
  }
  if (reduce) {
    // An odd 16-bit size halves down: the loop stays within the stored bytes.
    w.size = stored;
    w.modes &= uint8_t(~kWave16);
    w.loopStart = std::min(w.loopStart / 2, stored - 1);
    w.loopEnd = std::min(w.loopEnd / 2, LoopEndLimit(w));
  }
  if (copy) CopyLoopStartAfter(w, unit);
  ComputeImages(w);
  return 0;
}

int ReadLayers(PatchRead& r, int layers) {
  uint8_t h[kWaveBytes];
  for (int layer = 0; layer < layers; ++layer) {
    if (!ReadBytes(r.file, h, kLayerBytes)) return Damaged(r, kCutShort);
    if (h[0]) {  // a duplicate plays the layer before it
      if (layer > 0) {
        r.entry->firstWave[layer] = r.entry->firstWave[layer - 1];
        r.entry->waveCount[layer] = r.entry->waveCount[layer - 1];
      }
      continue;
    }
    int n = h[6];
    // Departs: layers of more waves than the header counts refuse the patch as damaged, as their waves would be written past the wave table.
    if (n > r.waveCount - r.loaded) return Damaged(r, "its layers hold more waves than its header counts");
    r.entry->firstWave[layer] = r.table + r.loaded;
    r.entry->waveCount[layer] = uint16_t(n);
    for (int i = 0; i < n; ++i) {
      if (!ReadBytes(r.file, h, kWaveBytes)) return Damaged(r, kCutShort);
      GusWave& w = r.table[r.loaded];
      if (const char* why = ReadWaveHeader(h, w)) return Damaged(r, why);
      ++r.loaded;
      if (int e = LoadWaveData(r, w)) return e;
    }
  }
  return 0;
}

void ForgetLayers(GusPatchEntry& e) {
  for (int l = 0; l < kGusLayers; ++l) {
    e.firstWave[l] = nullptr;
    e.waveCount[l] = 0;
  }
}

int ReadGusPatchData(PatchRead& r, const std::string& file, int layers) {
  r.file = host::dos_fopen(file.c_str(), "rb");
  if (!r.file) return kPatchOpen;
  r.loaded = 0;
  r.damage = nullptr;
  for (int i = 0; i < r.waveCount; ++i) r.table[i] = GusWave{};
  ForgetLayers(*r.entry);
  EnterGusCritical();
  r.fileEnd = std::fseek(r.file, 0, SEEK_END) == 0 ? std::ftell(r.file) : 0;
  int e = std::fseek(r.file, kLayersAt, SEEK_SET) != 0 ? Damaged(r, kCutShort) : ReadLayers(r, layers);
  LeaveGusCritical();
  std::fclose(r.file);
  if (e) FreeWaveMemory(r.table, r.loaded);
  return e;
}

// The first candidate file whose header passes; empty when none, with
// why the last candidate found was refused (16 when none was found) and,
// when too many, its layers.
std::string FindPatchFile(const GusPatchEntry& e, uint8_t header[192], int& why, int& layers) {
  std::string base = FileName(e);
  std::vector<std::string> candidates;
  if (!GusSwitches.dir.empty()) candidates.push_back(GusSwitches.dir + base);
  candidates.push_back(".\\" + base);
  candidates.push_back(g_ultradir + "\\midi\\" + base);
  why = kPatchOpen;
  for (const std::string& c : candidates) {
    int result = ReadGusPatchHeader(c, header);
    if (result == 0) return c;
    if (result == kPatchOpen) continue;
    why = result;
    layers = header[151];
  }
  return {};
}

// Why the entry did not load is said once; the result goes back as it is.
int Refuse(GusPatchEntry& e, int result, const std::string& why) {
  if (!e.said) GusNotice(why);
  e.said = 1;
  return result;
}

std::string WhyNotFound(const GusPatchEntry& e, int why, int layers) {
  if (PatchName(e).empty()) return "ULTRAMID.INI has an entry that names no patch file";
  if (why == kPatchOpen) return FileName(e) + " not found";
  if (why == kPatchOld) return FileName(e) + " is older than version 110";
  if (why == kPatchLayers)
    return FileName(e) + " has " + std::to_string(layers) + " layers, more than the " + std::to_string(kGusLayers) +
           " a patch plays here";
  return FileName(e) + " is not a GF1 patch the board can play";
}

// Why a patch found no room, from its waves against the board (measured):
// one larger than a bank, all together more than the board, or the room the
// others take.
std::string WhyNoRoom(const PatchRead& r) {
  const GusPatchEntry& e = *r.entry;
  const uint32_t board = GusMemTotal();
  if (r.largest > kGusBank)
    return FileName(e) + " holds a wave of " + Kilobytes(r.largest) + ", more than a bank of " + Kilobytes(kGusBank);
  if (r.needed > board) return FileName(e) + " needs " + Kilobytes(r.needed) + ", more than the board's " + Kilobytes(board);
  return "no room left on the board for " + FileName(e) + " (" + Kilobytes(r.needed) + ")";
}

// A patch that found no room is measured first: a wave larger than the file
// holds is a damaged file, not one too large.
std::string WhyNotLoaded(PatchRead& r, const std::string& file, int layers, int result) {
  if (result == kGusNoMemory) {
    r.measure = true;
    result = ReadGusPatchData(r, file, layers);
    if (result == 0) return WhyNoRoom(r);
  }
  if (result == kPatchOpen) return FileName(*r.entry) + " cannot be opened";
  return FileName(*r.entry) + " is damaged" + (r.damage ? std::string(": ") + r.damage : std::string());
}

uint8_t* AllocTransfer(uint32_t& size, uint16_t& selector) {
  for (size = kTransferMax; size >= kTransferMin; size /= 2) {
    uint8_t* p = AllocDosMemory(size, &selector);
    if (!p) continue;
    if (LockMemory(p, size)) return p;
    FreeDosMemory(selector);
  }
  return nullptr;
}

void DropWaveTable(GusPatchEntry& e) {
  if (!e.table) return;
  UnlockMemory(e.table, uint32_t(sizeof(GusWave) * e.wavesLoaded));
  SoundFree(e.table);
  e.table = nullptr;
  e.wavesLoaded = 0;
}

}  // namespace

// Departs: what the driver refuses, or reads otherwise than the file says, is also named on the console; the result stays as given, and what the player is told of it is left open.
void GusNotice(const std::string& text) {
  std::string line = "UltraSound: " + text + "\n";
  host::dos_write_stdout(line.data(), line.size());
}

std::string GusPatchFileName(const GusPatchEntry& e) { return FileName(e); }

int ReadGusPatchHeader(const std::string& file, uint8_t header[192]) {
  FILE* f = host::dos_fopen(file.c_str(), "rb");
  if (!f) return kPatchOpen;
  int result = 0;
  if (!ReadBytes(f, header, kHeaderBytes) || std::memcmp(header, "GF1PATCH", 8) != 0) result = kPatchShort;
  else if (std::strncmp(reinterpret_cast<const char*>(header + 8), "110", 4) < 0) result = kPatchOld;
  else if (!ReadBytes(f, header + kHeaderBytes, kInstrumentBytes)) result = kPatchShort;
  // Departs: a patch of more layers than an entry holds is refused, where the choice is left open.
  else if (header[151] > kGusLayers) result = kPatchLayers;
  std::fclose(f);
  return result;
}

int ReadUltramidIni(const std::string& name, int memoryClass, const std::string& ultradir) {
  if (ultradir.empty()) return kGusNoDirectory;
  g_ultradir = ultradir;
  FILE* f = OpenIni(name, ultradir);
  if (!f) return kGusNoConfig;
  std::vector<IniEntry> entries = ReadIniEntries(f);
  std::fclose(f);
  std::vector<int> own(256, -1), index(entries.size(), -1);
  int count = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const IniEntry& e = entries[i];
    if (GusSwitches.preload && e.substitute[memoryClass] != e.number) continue;
    index[i] = count++;
    own[size_t(e.number)] = index[i];
  }
  if (count == 0) return kGusNoConfig;
  FreeGusPatchTable();
  GusPatches = static_cast<GusPatchEntry*>(SoundAlloc(uint32_t(sizeof(GusPatchEntry) * size_t(count))));
  if (!GusPatches) return kGusNoDirectory;
  LockMemory(GusPatches, uint32_t(sizeof(GusPatchEntry) * size_t(count)));
  GusPatchCount = count;
  for (int i = 0; i < count; ++i) GusPatches[i] = GusPatchEntry{};
  std::fill(std::begin(GusProgramMap), std::end(GusProgramMap), 0xFF);
  for (size_t i = 0; i < entries.size(); ++i) {
    const IniEntry& e = entries[i];
    if (index[i] >= 0) std::memcpy(GusPatches[index[i]].name, e.name.data(), e.name.size());
    int target = GusSwitches.preload ? e.substitute[memoryClass] : e.number;
    int mapped = target >= 0 && target <= 255 ? own[size_t(target)] : -1;
    GusProgramMap[e.number] = mapped < 0 ? 0xFF : uint8_t(mapped);
  }
  return 0;
}

void FreeGusPatchTable() {
  if (!GusPatches) return;
  for (int i = 0; i < GusPatchCount; ++i) {
    if (GusPatches[i].flags & kPatchLoaded) FreeGusPatch(GusPatches[i]);
    DropWaveTable(GusPatches[i]);
  }
  UnlockMemory(GusPatches, uint32_t(sizeof(GusPatchEntry) * size_t(GusPatchCount)));
  SoundFree(GusPatches);
  GusPatches = nullptr;
  GusPatchCount = 0;
}

int LoadGusPatch(int index) {
  if (index < 0 || index >= GusPatchCount) return 1;
  GusPatchEntry& e = GusPatches[index];
  if (e.flags & kPatchLoaded) {
    e.flags &= uint8_t(~(kPatchNeeded | kPatchDiscardable));
    return 0;
  }
  uint8_t header[192];
  int why = 0, layersFound = 0;
  std::string file = FindPatchFile(e, header, why, layersFound);
  if (file.empty()) return Refuse(e, 1, WhyNotFound(e, why, layersFound));
  PatchRead r;
  r.entry = &e;
  r.waveCount = LiesLe16(header + 85);
  // A table of at least one wave: a header that counts none still gets a block.
  r.table = static_cast<GusWave*>(SoundAlloc(uint32_t(sizeof(GusWave) * size_t(std::max(r.waveCount, 1)))));
  if (!r.table) return 5;
  uint16_t selector = 0;
  r.buffer = AllocTransfer(r.bufferSize, selector);
  if (!r.buffer) {
    SoundFree(r.table);
    return 5;
  }
  int layers = header[151];
  int result = ReadGusPatchData(r, file, layers);
  if (result == kGusNoMemory) {
    EvictDiscardablePatches();
    result = ReadGusPatchData(r, file, layers);
  }
  UnlockMemory(r.buffer, r.bufferSize);
  FreeDosMemory(selector);
  if (result) {
    std::string said = WhyNotLoaded(r, file, layers, result);
    ForgetLayers(e);
    SoundFree(r.table);
    return Refuse(e, 2, said);
  }
  e.table = r.table;
  e.wavesLoaded = uint16_t(r.loaded);
  LockMemory(e.table, uint32_t(sizeof(GusWave) * e.wavesLoaded));
  e.layers = uint16_t(layers);
  e.flags = uint8_t((e.flags & ~(kPatchNeeded | kPatchDiscardable)) | kPatchLoaded);
  return 0;
}

int LoadPatchForMapEntry(int mapIndex) {
  if (mapIndex < 0 || mapIndex > 255 || GusProgramMap[mapIndex] == 0xFF) return 0;
  return LoadGusPatch(GusProgramMap[mapIndex]);
}

void PreloadGusPatches() {
  for (int i = 0; i < GusPatchCount; ++i)
    if (!(GusPatches[i].flags & kPatchLoaded)) LoadGusPatch(i);
}

void LoadNeededPatches() {
  if (GusDiscardBeforeNeeded) {
    GusDiscardBeforeNeeded = false;
    MarkAllPatchesDiscardable();
  }
  for (int i = 0; i < GusPatchCount; ++i)
    if (GusPatches[i].flags & kPatchNeeded) LoadGusPatch(i);
}

void MarkAllPatchesDiscardable() {
  for (int i = 0; i < GusPatchCount; ++i) GusPatches[i].flags |= kPatchDiscardable;
}

void EvictDiscardablePatches() {
  for (int i = 0; i < GusPatchCount; ++i) {
    GusPatchEntry& e = GusPatches[i];
    if ((e.flags & (kPatchLoaded | kPatchDiscardable)) != (kPatchLoaded | kPatchDiscardable)) continue;
    DisableInterrupts();
    FreeGusPatch(e);
    e.flags &= uint8_t(~(kPatchLoaded | kPatchDiscardable));
    DropWaveTable(e);
    EnableInterrupts();
  }
}

void FreeGusPatch(GusPatchEntry& entry) {
  EnterGusCritical();
  StopGusPatchVoices(entry);
  FreeWaveMemory(entry.table, entry.wavesLoaded);
  for (int i = 0; i < entry.wavesLoaded; ++i) entry.table[i].address = 0;
  entry.layers = 0;
  LeaveGusCritical();
}
