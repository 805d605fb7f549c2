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
constexpr int kPatchOpen = 16, kPatchShort = 14, kPatchOld = 15;

std::string g_ultradir;

struct IniEntry {
  int number = 0;
  int substitute[4] = {};
  std::string name;
};

// What the patch-name file says of each program and drum note: the entry
// whose patch is its own (-1 none), its substitutes by memory class, and
// the entry the file maps it to.
struct IniNumber {
  int own = -1;
  int substitute[4] = {};
  uint8_t mapped = 0xFF;
};
IniNumber g_numbers[256];
int g_memoryClass = 0;

// Departs: a patch the driver cannot use is named on the console with the reason; it fell silent without a word.
void Notice(const std::string& text) {
  std::string line = "UltraSound: " + text + "\n";
  host::dos_write_stdout(line.data(), line.size());
}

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

// An entry line: "p, s0, s1, s2, s3, name". Lines without a name are
// skipped, so a blank line cannot take over program 0.
bool ParseIniLine(const std::string& line, IniEntry& e) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return false;
  e.number = ReadDecimal(line, 0);
  for (int k = 0; k < 4; ++k) {
    size_t at = AfterComma(line, k + 1);
    if (at == std::string::npos) return false;
    e.substitute[k] = ReadDecimal(line, at);
  }
  size_t at = AfterComma(line, 5);
  if (at == std::string::npos) return false;
  at = line.find_first_not_of(" \t,", at);
  if (at == std::string::npos) return false;
  size_t end = line.find_last_not_of(" \t") + 1;
  e.name = line.substr(at, std::min<size_t>(end - at, 8));
  if (end - at > 8)
    Notice("ULTRAMID.INI names the patch " + line.substr(at, end - at) + ", longer than 8 characters: read as " +
           e.name);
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
  std::string line;
  for (int c = std::fgetc(f);; c = std::fgetc(f)) {
    if (c == EOF || c == '\n') {
      IniEntry e;
      if (ParseIniLine(line, e)) entries.push_back(e);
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

// The wave header's fields; false for a wave the driver cannot play.
bool ReadWaveHeader(const uint8_t* h, GusWave& w) {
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
  if (w.modes & kWave16) w.size &= ~1u;
  if (w.sampleRate == 0 || w.rootFreq == 0 || w.size < 4) return false;
  w.loopStart = std::min(w.loopStart, w.size - 1);
  w.loopEnd = std::min(w.loopEnd, w.size - 1);
  return true;
}

struct PatchRead {
  FILE* file = nullptr;
  long fileSize = 0;
  GusPatchEntry* entry = nullptr;
  GusWave* table = nullptr;
  int waveCount = 0, loaded = 0;
  uint8_t* buffer = nullptr;
  uint32_t bufferSize = 0;
  // A measuring pass reads the headers only and adds up the board memory
  // the waves take, their blocks' headers included.
  bool measure = false;
  uint32_t needed = 0, largest = 0;
};

void FreeWaveMemory(GusWave* table, int count) {
  for (int i = 0; i < count; ++i)
    if (table[i].address) GusMemFree(table[i].address);
}

bool ReadBytes(FILE* f, uint8_t* out, uint32_t n) { return std::fread(out, 1, n, f) == n; }

// The data of one wave onto the board; 0 or an error.
int LoadWaveData(PatchRead& r, GusWave& w) {
  bool reduce = (w.modes & kWave16) && !GusSwitches.keep16;
  uint32_t stored = reduce ? w.size / 2 : w.size;
  if (r.measure) {
    uint32_t block = GusBlockBytes(stored);
    r.needed += block;
    r.largest = std::max(r.largest, block);
    return std::fseek(r.file, long(w.size), SEEK_CUR) != 0 ? kPatchShort : 0;
  }
  w.address = GusMemAlloc(stored);
  if (!w.address) return kGusNoMemory;
  uint8_t mode = uint8_t(((w.modes & kWave16) && !reduce ? 0x40 : 0) | (w.modes & kWaveUnsigned ? 0x80 : 0));
  uint32_t target = w.address;
  for (uint32_t left = w.size; left > 0;) {
    uint32_t n = std::min(left, r.bufferSize);
    if (WaitGusUpload()) return kGusBusy;
    if (!ReadBytes(r.file, r.buffer, n)) return kPatchShort;
    uint32_t m = n;
    if (reduce) {
      m = n / 2;
      for (uint32_t i = 0; i < m; ++i) r.buffer[i] = r.buffer[2 * i + 1];
    }
    GusUpload(r.buffer, m, target, mode, 1);
    if (WaitGusUpload()) {
      // The buffer is read again only once the board no longer takes from it.
      AbortGusUpload();
      return kGusBusy;
    }
    target += m;
    left -= n;
  }
  if (reduce) {
    w.loopStart /= 2;
    w.loopEnd /= 2;
    w.size = stored;
    w.modes &= uint8_t(~kWave16);
  }
  ComputeImages(w);
  return 0;
}

int ReadLayers(PatchRead& r, int layers) {
  uint8_t h[kWaveBytes];
  for (int layer = 0; layer < layers; ++layer) {
    if (!ReadBytes(r.file, h, kLayerBytes)) return kPatchShort;
    if (h[0]) {  // a duplicate plays the layer before it
      if (layer > 0) {
        r.entry->firstWave[layer] = r.entry->firstWave[layer - 1];
        r.entry->waveCount[layer] = r.entry->waveCount[layer - 1];
      }
      continue;
    }
    int n = h[6];
    if (n > r.waveCount - r.loaded) return kPatchShort;
    r.entry->firstWave[layer] = r.table + r.loaded;
    r.entry->waveCount[layer] = uint16_t(n);
    for (int i = 0; i < n; ++i) {
      if (!ReadBytes(r.file, h, kWaveBytes)) return kPatchShort;
      GusWave& w = r.table[r.loaded];
      if (!ReadWaveHeader(h, w) || long(w.size) > r.fileSize - std::ftell(r.file)) return kPatchShort;
      ++r.loaded;
      if (int e = LoadWaveData(r, w)) return e;
    }
  }
  return 0;
}

int ReadGusPatchData(PatchRead& r, const std::string& file, int layers) {
  r.file = host::dos_fopen(file.c_str(), "rb");
  if (!r.file) return kPatchOpen;
  std::fseek(r.file, 0, SEEK_END);
  r.fileSize = std::ftell(r.file);
  r.loaded = 0;
  for (int i = 0; i < r.waveCount; ++i) r.table[i] = GusWave{};
  for (int l = 0; l < kGusLayers; ++l) {
    r.entry->firstWave[l] = nullptr;
    r.entry->waveCount[l] = 0;
  }
  EnterGusCritical();
  int e = std::fseek(r.file, kLayersAt, SEEK_SET) != 0 ? kPatchShort : ReadLayers(r, layers);
  LeaveGusCritical();
  std::fclose(r.file);
  if (e) FreeWaveMemory(r.table, r.loaded);
  return e;
}

// The first candidate file whose header passes; empty when none, with
// why the last candidate found was refused (16 when none was found).
std::string FindPatchFile(const GusPatchEntry& e, uint8_t header[192], int& why) {
  std::string base = FileName(e);
  std::vector<std::string> candidates;
  if (!GusSwitches.dir.empty()) candidates.push_back(GusSwitches.dir + base);
  candidates.push_back(".\\" + base);
  candidates.push_back(g_ultradir + "\\midi\\" + base);
  why = kPatchOpen;
  for (const std::string& c : candidates) {
    int result = ReadGusPatchHeader(c, header);
    if (result == 0) return c;
    if (result != kPatchOpen) why = result;
  }
  return {};
}

// The entry can never load: said once, and later loads give up at once.
int Refuse(GusPatchEntry& e, int result, const std::string& why) {
  e.refused = uint8_t(result);
  Notice(why);
  return result;
}

int RefuseFile(GusPatchEntry& e, int why) {
  if (why == kPatchOpen) return Refuse(e, 1, FileName(e) + " not found");
  if (why == kPatchOld) return Refuse(e, 1, FileName(e) + " is older than version 110");
  return Refuse(e, 1, FileName(e) + " is not a GF1 patch the board can play");
}

// The patch's waves against the board: none larger than a bank, all
// together not larger than the board; 0 or 2 (refused).
int CheckPatchSize(GusPatchEntry& e, const PatchRead& r) {
  const uint32_t board = GusMemTotal();
  if (r.largest > kGusBank)
    return Refuse(e, 2,
                  FileName(e) + " holds a wave of " + Kilobytes(r.largest) + ", more than a bank of " + Kilobytes(kGusBank));
  if (r.needed > board)
    return Refuse(e, 2, FileName(e) + " needs " + Kilobytes(r.needed) + ", more than the board's " + Kilobytes(board));
  return 0;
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

int ReadGusPatchHeader(const std::string& file, uint8_t header[192]) {
  FILE* f = host::dos_fopen(file.c_str(), "rb");
  if (!f) return kPatchOpen;
  int result = 0;
  if (!ReadBytes(f, header, kHeaderBytes) || std::memcmp(header, "GF1PATCH", 8) != 0) result = kPatchShort;
  else if (std::strncmp(reinterpret_cast<const char*>(header + 8), "110", 4) < 0) result = kPatchOld;
  else if (!ReadBytes(f, header + kHeaderBytes, kInstrumentBytes)) result = kPatchShort;
  // A patch without waves or with more layers than an entry holds is not one the driver plays.
  else if (LiesLe16(header + 85) == 0 || header[151] == 0 || header[151] > kGusLayers) result = kPatchShort;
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
  g_memoryClass = memoryClass;
  std::fill(std::begin(g_numbers), std::end(g_numbers), IniNumber{});
  std::vector<int> index(entries.size(), -1);
  int count = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const IniEntry& e = entries[i];
    std::copy(std::begin(e.substitute), std::end(e.substitute), g_numbers[e.number].substitute);
    if (GusSwitches.preload && e.substitute[memoryClass] != e.number) continue;
    index[i] = count++;
    g_numbers[e.number].own = index[i];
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
    int mapped = target >= 0 && target <= 255 ? g_numbers[target].own : -1;
    GusProgramMap[e.number] = mapped < 0 ? 0xFF : uint8_t(mapped);
    g_numbers[e.number].mapped = GusProgramMap[e.number];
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
  if (e.refused) return e.refused;
  uint8_t header[192];
  int why = 0;
  std::string file = FindPatchFile(e, header, why);
  if (file.empty()) return RefuseFile(e, why);
  PatchRead r;
  r.entry = &e;
  r.waveCount = LiesLe16(header + 85);
  r.table = static_cast<GusWave*>(SoundAlloc(uint32_t(sizeof(GusWave) * size_t(r.waveCount))));
  if (!r.table) return 5;
  uint16_t selector = 0;
  r.buffer = AllocTransfer(r.bufferSize, selector);
  if (!r.buffer) {
    SoundFree(r.table);
    return 5;
  }
  int layers = header[151];
  r.measure = true;
  int result = ReadGusPatchData(r, file, layers);
  r.measure = false;
  if (result) result = Refuse(e, 2, FileName(e) + " is damaged");
  else result = CheckPatchSize(e, r);
  if (!result) result = ReadGusPatchData(r, file, layers);
  if (result == kGusNoMemory) {
    EvictDiscardablePatches();
    result = ReadGusPatchData(r, file, layers);
    if (result == kGusNoMemory) Notice("no room left on the board for " + FileName(e) + " (" + Kilobytes(r.needed) + ")");
  }
  UnlockMemory(r.buffer, r.bufferSize);
  FreeDosMemory(selector);
  if (result) {
    SoundFree(r.table);
    return 2;
  }
  e.table = r.table;
  e.wavesLoaded = uint16_t(r.loaded);
  LockMemory(e.table, uint32_t(sizeof(GusWave) * e.wavesLoaded));
  e.layers = uint16_t(layers);
  e.flags = uint8_t((e.flags & ~(kPatchNeeded | kPatchDiscardable)) | kPatchLoaded);
  return 0;
}

namespace {

std::string NumberName(int n) {
  return n < 128 ? "program " + std::to_string(n) : "drum note " + std::to_string(n - 128);
}

bool InTable(int entry) { return entry >= 0 && entry < GusPatchCount; }
bool Loaded(int entry) { return InTable(entry) && (GusPatches[entry].flags & kPatchLoaded); }

// Departs: a program whose patch cannot load plays the substitute a smaller board takes; it fell silent.
// The entry of the first substitute, from the board's memory class down, that is loaded (or loads when asked
// to) and is not the map's own; -1 when none.
int SubstituteEntry(int n, bool load) {
  for (int k = g_memoryClass; k >= 0; --k) {
    int s = g_numbers[n].substitute[k];
    int e = s >= 0 && s <= 255 ? g_numbers[s].own : -1;
    if (e < 0 || e == g_numbers[n].mapped) continue;
    if (Loaded(e) || (load && LoadGusPatch(e) == 0)) return e;
  }
  return -1;
}

// The program plays the entry; a change from the file's own is said.
void Remap(int n, int entry) {
  if (GusProgramMap[n] == entry) return;
  GusProgramMap[n] = uint8_t(entry);
  if (entry != g_numbers[n].mapped)
    Notice(NumberName(n) + " plays " + FileName(GusPatches[entry]) + " in its place");
}

}  // namespace

int LoadPatchForMapEntry(int mapIndex) {
  if (mapIndex < 0 || mapIndex > 255 || !InTable(g_numbers[mapIndex].mapped)) return 0;
  int own = g_numbers[mapIndex].mapped;
  int result = LoadGusPatch(own);
  int substitute = result ? SubstituteEntry(mapIndex, true) : -1;
  Remap(mapIndex, substitute < 0 ? own : substitute);
  return substitute < 0 ? result : 0;
}

// Departs: the patches a smaller board keeps load first, so that what does not fit is what the file can spare.
void PreloadGusPatches() {
  std::vector<bool> tried(size_t(GusPatchCount), false);
  for (int k = 0; k <= g_memoryClass; ++k)
    for (int n = 0; n < 256; ++n) {
      int e = g_numbers[n].own;
      if (e < 0 || g_numbers[n].substitute[k] != n || tried[size_t(e)]) continue;
      tried[size_t(e)] = true;
      LoadGusPatch(e);
    }
  for (int n = 0; n < 256; ++n) {
    int own = g_numbers[n].mapped;
    if (!InTable(own) || Loaded(own)) continue;
    int substitute = SubstituteEntry(n, false);
    if (substitute >= 0) Remap(n, substitute);
  }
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
