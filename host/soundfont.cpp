// The General MIDI SoundFont of the distribution (the larger FluidR3 when
// installed, else TimGM6mb) or the file TARQ_SOUNDFONT names, and the sound
// of one of its notes read from it: the zone that a preset plays for a key
// and velocity, rendered at 22050 Hz as that zone's sample would sound.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "basis/bytefolge.h"
#include "host/internal.h"

namespace host::detail {

namespace {

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                       "/usr/share/sounds/sf2/TimGM6mb.sf2"};
constexpr int kRate = 22050;

// SoundFont 2 generators used here.
enum : uint16_t {
  kStartOffset = 0, kEndOffset = 1, kLoopStartOffset = 2, kLoopEndOffset = 3, kStartCoarse = 4,
  kEndCoarse = 12, kInstrument = 41, kKeyRange = 43, kVelRange = 44, kLoopStartCoarse = 45,
  kAttenuation = 48, kLoopEndCoarse = 50, kCoarseTune = 51, kFineTune = 52, kSampleId = 53,
  kSampleModes = 54, kScaleTuning = 56, kRootKey = 58, kGenerators = 61
};

struct Chunk {
  uint64_t offset = 0;  // of the data in the file
  uint32_t size = 0;
};

struct SampleHeader {
  uint32_t start, end, loopStart, loopEnd, rate;
  uint8_t pitch;
  int8_t correction;
};

using Gens = std::array<int32_t, kGenerators>;
using Set = std::array<bool, kGenerators>;

bool Id(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

class Font {
 public:
  explicit Font(const std::string& path) : file_(path, std::ios::binary) {}

  // Reads the chunk tree; false when it is no SoundFont 2.
  bool open() {
    uint8_t head[12];
    if (!read(0, head, 12) || !Id(head, "RIFF") || !Id(head + 8, "sfbk")) return false;
    file_.seekg(0, std::ios::end);
    const uint64_t end = std::min<uint64_t>(8 + uint64_t(LiesLe32(head + 4)), uint64_t(file_.tellg()));
    for (uint64_t at = 12; at + 12 <= end;) {
      uint8_t list[12];
      if (!read(at, list, 12)) return false;
      const uint64_t size = LiesLe32(list + 4);
      if (Id(list, "LIST") && size >= 4 && size <= end - at - 8) walk(at + 12, at + 8 + size);
      at += 8 + size + (size & 1);
    }
    return smpl_.size && load_tables();
  }

  // The note as the preset's zone plays it, at 22050 Hz (a looped sample
  // repeats its loop to the end); empty when the preset has no zone for it.
  std::vector<float> note(int bank, int program, int key, int velocity, size_t frames) {
    Gens g{};
    Set set{};
    int sample = -1;
    if (!find(bank, program, key, velocity, g, set, sample)) return {};
    const SampleHeader& h = samples_[size_t(sample)];
    auto at = [&](int fine, int coarse) { return g[size_t(fine)] + 32768 * g[size_t(coarse)]; };
    const int64_t start = int64_t(h.start) + at(kStartOffset, kStartCoarse);
    const int64_t end = int64_t(h.end) + at(kEndOffset, kEndCoarse);
    const int64_t loopStart = int64_t(h.loopStart) + at(kLoopStartOffset, kLoopStartCoarse) - start;
    const int64_t loopEnd = int64_t(h.loopEnd) + at(kLoopEndOffset, kLoopEndCoarse) - start;
    if (start < 0 || end <= start || uint64_t(end) > smpl_.size / 2 || h.rate == 0) return {};
    std::vector<int16_t> data(size_t(end - start));
    std::vector<uint8_t> raw(2 * data.size());
    if (!read(smpl_.offset + uint64_t(2 * start), raw.data(), raw.size())) return {};
    for (size_t i = 0; i < data.size(); ++i) data[i] = int16_t(LiesLe16(raw.data() + 2 * i));
    const bool looped = (g[kSampleModes] & 1) && loopStart >= 0 && loopEnd > loopStart + 1 && loopEnd <= int64_t(data.size());
    const int root = set[kRootKey] && g[kRootKey] >= 0 ? g[kRootKey] : h.pitch;
    const double cents = (set[kScaleTuning] ? g[kScaleTuning] : 100) * (key - root) + 100.0 * g[kCoarseTune] +
                         g[kFineTune] + h.correction;
    const double step = std::exp2(cents / 1200) * h.rate / kRate;
    // A tuning far outside the keyboard gives no usable step (inf, or NaN through the loop).
    if (!std::isfinite(step) || step > double(data.size())) return {};
    const double gain = std::pow(10.0, -std::max(0, g[kAttenuation]) / 200.0) / 32768.0;
    std::vector<float> out(frames, 0.0f);
    double x = 0;
    for (size_t i = 0; i < frames; ++i, x += step) {
      if (looped && x >= double(loopEnd)) x = double(loopStart) + std::fmod(x - double(loopStart), double(loopEnd - loopStart));
      if (x + 1 >= double(data.size())) break;
      const size_t k = size_t(x);
      const double f = x - double(k);
      out[i] = float(gain * (data[k] * (1 - f) + data[k + 1] * f));
    }
    return out;
  }

 private:
  std::ifstream file_;
  Chunk smpl_, phdr_, pbag_, pgen_, inst_, ibag_, igen_, shdr_;
  std::vector<uint8_t> pdta_[7];
  std::vector<SampleHeader> samples_;

  bool read(uint64_t offset, uint8_t* out, size_t n) {
    file_.clear();
    file_.seekg(std::streamoff(offset));
    file_.read(reinterpret_cast<char*>(out), std::streamsize(n));
    return file_.good();
  }

  // The chunks of a list [at, end), which lies inside the file.
  void walk(uint64_t at, uint64_t end) {
    const struct {
      const char* id;
      Chunk* chunk;
    } wanted[] = {{"smpl", &smpl_}, {"phdr", &phdr_}, {"pbag", &pbag_}, {"pgen", &pgen_},
                  {"inst", &inst_}, {"ibag", &ibag_}, {"igen", &igen_}, {"shdr", &shdr_}};
    while (at + 8 <= end) {
      uint8_t head[8];
      if (!read(at, head, 8)) return;
      const uint64_t size = LiesLe32(head + 4);
      for (const auto& w : wanted)
        if (Id(head, w.id) && size <= end - at - 8) *w.chunk = {at + 8, uint32_t(size)};
      at += 8 + size + (size & 1);
    }
  }

  bool load_tables() {
    const Chunk* chunks[] = {&phdr_, &pbag_, &pgen_, &inst_, &ibag_, &igen_, &shdr_};
    const uint32_t records[] = {38, 4, 4, 22, 4, 4, 46};
    for (int i = 0; i < 7; ++i) {
      if (chunks[i]->size < records[i] || chunks[i]->size % records[i]) return false;
      pdta_[i].resize(chunks[i]->size);
      if (!read(chunks[i]->offset, pdta_[i].data(), chunks[i]->size)) return false;
    }
    for (size_t at = 0; at + 46 <= pdta_[6].size(); at += 46) {
      const uint8_t* p = pdta_[6].data() + at;
      samples_.push_back({LiesLe32(p + 20), LiesLe32(p + 24), LiesLe32(p + 28), LiesLe32(p + 32), LiesLe32(p + 36),
                          p[40], int8_t(p[41])});
    }
    return true;
  }

  size_t count(int table, size_t record) const { return pdta_[table].size() / record; }
  uint16_t word(int table, size_t record, size_t index, size_t offset) const {
    return LiesLe16(pdta_[table].data() + index * record + offset);
  }

  // The zones [first, last) of a preset (table 0, bags 1) or an instrument
  // (table 3, bags 4).
  bool zones(int table, size_t record, size_t bagOffset, size_t index, uint16_t& first, uint16_t& last) const {
    if (index + 1 >= count(table, record)) return false;
    first = word(table, record, index, bagOffset);
    last = word(table, record, index + 1, bagOffset);
    return first <= last && last < count(table + 1, 4);
  }

  // The generators of zone z (bags table b, generators b + 1) into g;
  // false when the key or velocity is out of its ranges. The zone's last
  // generator, when it is terminal (instrument or sample), goes to terminal.
  bool apply(int b, uint16_t z, int key, int velocity, Gens& g, Set& set, int terminal, int& found) const {
    const size_t first = word(b, 4, z, 0), last = word(b, 4, z + 1u, 0);
    if (first > last || last > count(b + 1, 4)) return false;
    for (size_t i = first; i < last; ++i) {
      const uint16_t op = word(b + 1, 4, i, 0);
      const uint8_t* amount = pdta_[b + 1].data() + 4 * i + 2;
      if (op == kKeyRange && (key < amount[0] || key > amount[1])) return false;
      if (op == kVelRange && (velocity < amount[0] || velocity > amount[1])) return false;
      if (op == terminal) found = LiesLe16(amount);
      if (op >= kGenerators || op == kKeyRange || op == kVelRange || op == terminal) continue;
      const int16_t v = int16_t(LiesLe16(amount));
      g[op] = v;
      set[op] = true;
    }
    return true;
  }

  // The first zone of the list [first, last) from zone z on that matches,
  // the list's global zone under it; z becomes that zone.
  bool match(int b, uint16_t first, uint16_t& z, uint16_t last, int key, int velocity, int terminal, Gens& g,
             Set& set, int& found) const {
    Gens global{}, head{};
    Set globalSet{}, headSet{};
    int target = -1;
    if (first < last && apply(b, first, key, velocity, head, headSet, terminal, target) && target < 0)
      global = head, globalSet = headSet;
    for (z = std::max<uint16_t>(z, first); z < last; ++z) {
      Gens local = global;
      Set localSet = globalSet;
      target = -1;
      if (!apply(b, z, key, velocity, local, localSet, terminal, target) || target < 0) continue;
      g = local;
      set = localSet;
      found = target;
      return true;
    }
    return false;
  }

  // The preset's first zone whose instrument has a zone for the key and
  // velocity: a drum kit's zones name instruments of a few keys each.
  bool find(int bank, int program, int key, int velocity, Gens& g, Set& set, int& sample) const {
    for (size_t p = 0; p + 1 < count(0, 38); ++p) {
      if (word(0, 38, p, 20) != program || word(0, 38, p, 22) != bank) continue;
      uint16_t first, last;
      if (!zones(0, 38, 24, p, first, last)) return false;
      Gens pg{};
      Set pset{};
      int instrument = -1;
      for (uint16_t z = first; match(1, first, z, last, key, velocity, kInstrument, pg, pset, instrument); ++z) {
        uint16_t ifirst, ilast, iz = 0;
        if (!zones(3, 22, 20, size_t(instrument), ifirst, ilast) ||
            !match(4, ifirst, iz, ilast, key, velocity, kSampleId, g, set, sample) ||
            size_t(sample) >= samples_.size())
          continue;
        // The preset's tunings and attenuation add to the instrument's.
        for (int op : {kCoarseTune, kFineTune, kAttenuation}) g[size_t(op)] += pg[size_t(op)];
        return true;
      }
      return false;
    }
    return false;
  }
};

}  // namespace

std::string soundfont_path() {
  if (const char* f = host::getenv("TARQ_SOUNDFONT")) return f;
  for (const char* f : kSoundFonts)
    if (std::filesystem::exists(f)) return f;
  return "";
}

std::string soundfont_notes(const std::vector<SoundFontNote>& wanted, std::vector<std::vector<float>>& out) {
  const std::string path = soundfont_path();
  if (path.empty()) return "no General MIDI SoundFont (install timgm6mb-soundfont or set TARQ_SOUNDFONT)";
  Font font(path);
  if (!font.open()) return "cannot read the SoundFont " + path;
  out.clear();
  for (const SoundFontNote& n : wanted) out.push_back(font.note(n.bank, n.program, n.key, n.velocity, n.frames));
  return "";
}

}  // namespace host::detail
