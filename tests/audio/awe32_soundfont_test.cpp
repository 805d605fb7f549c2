// The AWE32's sample memory: slot layout, SoundFont banks refused for each
// fault of their header or preset data, a bank uploaded, converted and
// played from its slot, the upload filter, WAV samples as banks, generator
// conversion, the freeing of a slot, and banks named by a patch list; banks
// a patch list names that the card refuses, the distribution's SoundFonts
// among them, say why.
#include <cstring>
#include <functional>
#include <memory>

#include "audio/audio.h"
#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/cards/awe32/soundfont.h"
#include "audio/core/config.h"
#include "audio/music/patchlist.h"
#include "audiotest.h"
#include "awe32_fake.h"
#include "tests/host/pitch.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped, so
// signed samples are cast to uint16_t before they come here.
void Put16(Bytes& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
// The low word goes first, which with Put16 gives four little-endian bytes, as RIFF sizes need.
void Put32(Bytes& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
// Empty parts add nothing, which is how SoundFontFile leaves out a chunk without a second code
// path.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Copies exactly four characters and no closing zero, so the literal must have at least four.
Bytes Id(const char* id) { return Bytes(id, id + 4); }
// Builds a zeroed table record from pairs of offset and value. Each value is written as four
// little-endian bytes, cut at the record's end, so a 16-bit field also clears the two bytes after
// it. Fields must therefore be given in rising offsets: {0, 41}, {2, 1} gives 29 00 01 00, while
// the reverse order would wipe the 1.
Bytes Record(std::initializer_list<std::pair<int, uint32_t>> fields, size_t size) {
  Bytes r(size, 0);
  for (auto [at, value] : fields)
    for (int i = 0; i < 4 && at + i < int(size); ++i) r[size_t(at + i)] = uint8_t(value >> (8 * i));
  return r;
}

// One preset (program 5, bank 0) with one zone of instrument 0, whose one
// zone plays sample 0 looped from the bank's sample data.
struct Bank {
  uint16_t major = 1, minor = 0;
  bool withIfil = true;
  Bytes irom;
  bool withIrom = false;
  // The id of the first chunk in the sample list; a case changes it to make that chunk
  // unrecognisable.
  const char* names = "snam";
  std::vector<int16_t> samples = std::vector<int16_t>(100, 1000);
  // Added to the size the RIFF header states, while the bytes of the file stay the same; infoExtra
  // does this for the INFO list and may be negative.
  int riffExtra = 0;
  int infoExtra = 0;
  // Runs on the preset tables before they are wrapped into chunks, so an edit may change bytes,
  // rename a table or remove one.
  std::function<void(std::vector<std::pair<const char*, Bytes>>&)> presetEdit;
};

// Each index table ends in a closing record that bounds the range of the one before it. The
// closing ibag entry is 2 because the instrument zone has two generators, 54 (loop mode) and 53
// (sample number). With 100 sample words the sample runs from 0 to 99 and loops from 10 to 70,
// numbers the playing test looks for in the chip's registers.
std::vector<std::pair<const char*, Bytes>> PresetChunks(uint32_t sampleWords) {
  Bytes phdr = Cat({Record({{20, 5}, {22, 0}, {24, 0}}, 38), Record({{24, 1}}, 38)});
  Bytes pbag = Cat({Record({{0, 0}}, 4), Record({{0, 1}}, 4)});
  Bytes pgen = Record({{0, 41}, {2, 0}}, 4);
  Bytes inst = Cat({Record({{20, 0}}, 22), Record({{20, 1}}, 22)});
  Bytes ibag = Cat({Record({{0, 0}}, 4), Record({{0, 2}}, 4)});
  Bytes igen = Cat({Record({{0, 54}, {2, 1}}, 4), Record({{0, 53}, {2, 0}}, 4)});
  Bytes shdr = Cat({Record({{0, 0}, {4, sampleWords - 1}, {8, 10}, {12, sampleWords - 30}}, 16), Record({}, 16)});
  return {{"phdr", phdr}, {"pbag", pbag}, {"pmod", {}}, {"pgen", pgen}, {"inst", inst},
          {"ibag", ibag}, {"imod", {}},   {"igen", igen}, {"shdr", shdr}};
}

Bytes SoundFontFile(const Bank& b) {
  Bytes ifil;
  Put16(ifil, b.major);
  Put16(ifil, b.minor);
  Bytes info = Cat({Id("INFO"), b.withIfil ? Chunk("ifil", ifil) : Bytes{}, Chunk("INAM", {'x', 0})});
  if (b.withIrom) info = Cat({info, Chunk("irom", b.irom)});
  Bytes infoList = Cat({Id("LIST"), {}, info});
  Bytes size;
  // The sum is made in int so that a negative infoExtra shortens the stated size by that much.
  Put32(size, uint32_t(int(info.size()) + b.infoExtra));
  infoList = Cat({Id("LIST"), size, info});
  Bytes data;
  for (int16_t s : b.samples) Put16(data, uint16_t(s));
  Bytes sdta = Cat({Id("sdta"), Chunk(b.names, {'a', 'b'}), Chunk("smpl", data)});
  // The tables get the real sample count, so a case that resizes the samples still has a sample
  // header that matches them.
  auto chunks = PresetChunks(uint32_t(b.samples.size()));
  if (b.presetEdit) b.presetEdit(chunks);
  Bytes pdta = Id("pdta");
  for (auto& [id, body] : chunks) pdta = Cat({pdta, Chunk(id, body)});
  Bytes body = Cat({Id("sfbk"), infoList, Chunk("LIST", sdta), Chunk("LIST", pdta)});
  Bytes riff = Id("RIFF");
  // Written last because it covers the finished body; riffExtra then makes the claim differ from
  // the file's true length.
  Put32(riff, uint32_t(int(body.size()) + b.riffExtra));
  return Cat({riff, body});
}

class Awe32Banks : public Awe32 {
 protected:
  // Sizes are in bytes, one for each slot from slot 0 on, whereas AweSlotStart counts 16-bit
  // words: a size of 1000 makes a slot of 500 words.
  void Layout(std::vector<uint32_t> sizes) { ASSERT_EQ(SetAweSlots(uint16_t(sizes.size()), sizes.data()), 0); }
  // The loader's order: header, sample blocks, preset data; the first
  // failing step's result.
  uint16_t Load(const Bytes& file, uint16_t slot) {
    AweBankRequest r;
    r.slot = slot;
    r.fileData = file.data();
    // The header step sees at most the first 8192 bytes, while fileSize tells it the whole length
    // to check the RIFF size against.
    r.fileDataSize = uint32_t(std::min<size_t>(file.size(), 8192));
    r.fileSize = uint32_t(file.size());
    // A header error ends the load before any sample block is sent, and its code is the test's
    // result.
    if (uint16_t e = LoadSoundFontBank(r)) return e;
    for (int i = 0; i < r.blocks; ++i) {
      r.fileData = file.data() + r.sampleOffset + 8192 * i;
      // The last block is cut to what the file still holds. It may run on into the preset data
      // behind the samples; the request itself knows how many words belong to the bank.
      r.fileDataSize = uint32_t(std::min<size_t>(8192, file.size() - r.sampleOffset - 8192 * i));
      EXPECT_EQ(UploadSoundFontBlock(r), 0);
    }
    EXPECT_EQ(UploadSoundFontBlock(r), 1) << "all words are there";
    r.presetData = file.data() + r.presetOffset;
    // A refusal of the preset data becomes 10, a value apart from the header step's codes, so a
    // case shows which step refused the bank.
    return uint16_t(ConvertSoundFontPresets(r) ? 10 : 0);
  }
};

// The edit turns the plain bank into the case's bank; result is what Load returns for it in the
// given slot.
struct HeaderCase {
  const char* name;
  std::function<void(Bank&)> edit;
  uint16_t slot, result;
};

// The results are 0 for a loaded bank, 2 for a wrong version or structure, 3 for a slot too small,
// and 4 for a bad slot number or a foreign sample ROM. Slot 2 has 400 bytes, thus 200 words, and
// 50 words lie in front of the samples: 150 samples fill it exactly, 160 would need 210.
TEST_F(Awe32Banks, BankHeadersAreCheckedAgainstFileAndCard) {
  Layout({0, 1000, 400});
  const HeaderCase cases[] = {
      {"plain bank", [](Bank&) {}, 1, 0},
      {"version 2.01", [](Bank& b) { b.major = 2, b.minor = 1; }, 1, 2},
      {"version 1.01", [](Bank& b) { b.minor = 1; }, 1, 2},
      {"this card's ROM", [](Bank& b) { b.withIrom = true, b.irom = {1, 2, 3, 4}; }, 1, 0},
      {"another ROM", [](Bank& b) { b.withIrom = true, b.irom = {1, 2, 3, 5}; }, 1, 4},
      {"empty irom", [](Bank& b) { b.withIrom = true, b.irom = {}; }, 1, 0},
      {"irom of 2 bytes", [](Bank& b) { b.withIrom = true, b.irom = {1, 2}; }, 1, 2},
      {"no snam", [](Bank& b) { b.names = "snax"; }, 1, 2},
      {"INFO list longer than its chunks", [](Bank& b) { b.infoExtra = 2; }, 1, 2},
      {"INFO list shorter than its chunks", [](Bank& b) { b.infoExtra = -2; }, 1, 2},
      {"RIFF beyond the file", [](Bank& b) { b.riffExtra = 4; }, 1, 2},
      {"slot 64", [](Bank&) {}, 64, 4},
      {"slot too small", [](Bank& b) { b.samples.resize(160); }, 2, 3},
      {"slot just big enough", [](Bank& b) { b.samples.resize(150); }, 2, 0},
  };
  for (const HeaderCase& c : cases) {
    // A new bank for each case keeps the edits from adding up; the slot layout stays and slot 1 is
    // loaded over again.
    Bank b;
    c.edit(b);
    EXPECT_EQ(Load(SoundFontFile(b), c.slot), c.result) << c.name;
  }
}

class Awe32BanksAsWritten : public Awe32Banks {};

// The INFO list's ifil is checked where it is: a bank without one loads.
TEST_F(Awe32BanksAsWritten, ABankWithoutAnIfilLoads) {
  Layout({0, 1000});
  Bank b;
  // The INFO size is computed from the chunks really present, so the list stays consistent and the
  // missing ifil is the one difference.
  b.withIfil = false;
  EXPECT_EQ(Load(SoundFontFile(b), 1), 0);
}

struct PresetCase {
  const char* name;
  std::function<void(std::vector<std::pair<const char*, Bytes>>&)> edit;
};

// These banks pass the header and upload steps and fail in the conversion, hence the 10.
TEST_F(Awe32Banks, PresetDataWithBadIndicesOrChunksIsRefused) {
  Layout({0, 1000});
  // The explicit Bytes& return type matters: without it the lambda would return a copy and the
  // edits would be lost. An unknown name gives the first table.
  auto chunk = [](std::vector<std::pair<const char*, Bytes>>& c, const char* id) -> Bytes& {
    for (auto& [name, body] : c)
      if (!std::strcmp(name, id)) return body;
    return c.front().second;
  };
  // The offsets hit single fields of the tables. Byte 2 of pgen is the instrument number and byte
  // 6 of igen the sample number in its second record. Byte 4 of ibag is the closing zone's index,
  // 3 where two generators exist. Byte 24 of phdr makes the preset start at zone 2 though the
  // closing record says 1. Byte 4 of shdr puts the sample's end at 200 in a bank of 100 words.
  // Entry 2 is pmod and entry 4 is inst.
  const PresetCase cases[] = {
      {"instrument past the last", [&](auto& c) { chunk(c, "pgen")[2] = 1; }},
      {"sample past the last", [&](auto& c) { chunk(c, "igen")[6] = 3; }},
      {"zone index past the generators", [&](auto& c) { chunk(c, "ibag")[4] = 3; }},
      {"preset zones falling", [&](auto& c) { chunk(c, "phdr")[24] = 2; }},
      {"sample beyond the uploaded words", [&](auto& c) { chunk(c, "shdr")[4] = 200; }},
      {"record cut short", [&](auto& c) { chunk(c, "pbag").pop_back(); }},
      {"unknown chunk", [](auto& c) { c[2].first = "xmod"; }},
      {"missing table", [](auto& c) { c.erase(c.begin() + 4); }},
  };
  for (const PresetCase& c : cases) {
    Bank b;
    b.presetEdit = c.edit;
    EXPECT_EQ(Load(SoundFontFile(b), 1), 10) << c.name;
    // The samples are already in the card's memory by now, but the slot must not offer a bank
    // whose presets were refused.
    EXPECT_EQ(AweSlots[1], nullptr) << c.name;
  }
}

class Awe32BankOfNoPreset : public Awe32Banks {};

// A bank whose tables hold their closing records alone loads into its
// slot, where no note finds a zone.
TEST_F(Awe32BankOfNoPreset, LoadsAndPlaysNothing) {
  Layout({0, 1000});
  Bank b;
  // Replaces the whole list. Every index in the closing records is 0, so the ranges they bound are
  // empty.
  b.presetEdit = [](std::vector<std::pair<const char*, Bytes>>& c) {
    c = {{"phdr", Record({}, 38)}, {"pbag", Record({}, 4)}, {"pmod", {}}, {"pgen", Record({}, 4)},
         {"inst", Record({}, 22)}, {"ibag", Record({}, 4)}, {"imod", {}}, {"igen", Record({}, 4)},
         {"shdr", Record({}, 16)}};
  };
  ASSERT_EQ(Load(SoundFontFile(b), 1), 0);
  // The slot counts as loaded even without presets, which sets this result apart from a refused
  // bank.
  EXPECT_NE(AweSlots[1], nullptr);
  AweZoneParams z[4];
  EXPECT_EQ(FindAweZones(1, 0, 0, 60, 100, z), 0);
}

// Slots 0 and 1 are empty, so a bank number taken for the wrong slot would show up here. The
// registers then prove that the note reads slot 2's memory.
TEST_F(Awe32Banks, BankInSlotTwoAnswersBankTwoAndPlaysFromItsMemory) {
  Layout({0, 0, 1000});
  Bank b;
  ASSERT_EQ(Load(SoundFontFile(b), 2), 0);
  uint32_t slot = AweSlotStart[2];
  // The 50 words before the samples are silent; word 49 is the last of them.
  EXPECT_EQ(fake->Memory(slot + 49), 0);
  EXPECT_EQ(fake->Memory(slot + 50), 1250) << "the filter lifts the edge";
  EXPECT_EQ(fake->Memory(slot + 60), 1000);
  // The arguments are value, controller and channel. Controller 0 selects the bank, and it comes
  // before the program change because that call looks the program up in the selected bank.
  ASSERT_EQ(AweControlChange(2, 0, 3), 0);
  ASSERT_EQ(AweProgramChange(5, 3), 0);
  EXPECT_EQ(AweChannels[3].slot, 2);
  ASSERT_EQ(AweNoteOn(100, 60, 3), 0);
  // Searches for the voice whose owner is channel 3 in the high byte and key 60 in the low one;
  // the assertion ends the test instead of running past voice 29.
  int v = 0;
  while (AweVoices[v].owner != (3 << 8 | 60)) ASSERT_LT(++v, 30);
  // Play begins 46 words ahead of the first sample, at word 4 of the slot, still within the silent
  // lead.
  EXPECT_EQ(fake->Dword(uint16_t(kAweCcca + v)) & 0xFFFFFF, slot + 50 - 46);
  EXPECT_EQ(fake->Dword(uint16_t(kAwePsst + v)) & 0xFFFFFF, slot + 50 + 10);
  // The loop end is 70 in the sample header, and the register holds one more than that.
  EXPECT_EQ(fake->Dword(uint16_t(kAweCsl + v)) & 0xFFFFFF, slot + 50 + 70 + 1);
  AweControlChange(0, 0, 3);
  EXPECT_EQ(AweProgramChange(5, 3), 1) << "the file's bank 0 is bank 2 here";
}

struct FilterCase {
  const char* name;
  uint8_t bits;
  Bytes data;
  std::vector<uint16_t> words;  // from slot start + 50
};

// Checks the words from the first sample on, plus the silent one behind the last. In the step case
// the two edges rise from 1000 to 1250 while the words between equal neighbours stay 1000. The
// 8-bit case shows unsigned input: 0x80 is silence and becomes 0, 0x00 becomes 0x8000. Overflowing
// results stop at 0x7FFF or 0x8000 instead of wrapping.
TEST_F(Awe32Banks, UploadFilterDelaysRaisesAndSaturates) {
  Layout({0, 2000});
  auto words16 = [](std::initializer_list<int16_t> s) {
    Bytes b;
    for (int16_t x : s) Put16(b, uint16_t(x));
    return b;
  };
  const FilterCase cases[] = {
      {"step", 16, words16({1000, 1000, 1000, 1000}), {1250, 1000, 1000, 1250, 0}},
      {"saturation", 16, words16({32767, -32768, 0, 0}), {0x7FFF, 0x8000, 0, 0, 0}},
      {"8-bit", 8, {0x80, 0x00, 0x80, 0xFF}, {0, 0x8000, 64, 0x7FFF, 0}},
  };
  for (const FilterCase& c : cases) {
    AweWaveRequest w;
    w.slot = 1;
    w.bits = c.bits;
    w.rate = 22050;
    w.samples = 4;
    w.data = c.data.data();
    // The check comes first because it prepares the request; the upload then sends the words, and
    // a second upload returns 1 since none are left.
    ASSERT_EQ(CheckAweWave(w), 0) << c.name;
    ASSERT_EQ(UploadAweWave(w), 0) << c.name;
    EXPECT_EQ(UploadAweWave(w), 1) << c.name;
    for (size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(fake->Memory(AweSlotStart[1] + 50 + uint32_t(i)), c.words[i]) << c.name << " word " << i;
  }
}

// The samples take words 50 to 1049. The last one borders on silence and is raised to 1250 like
// the first, and the words behind it must be cleared, whatever the memory held before.
TEST_F(Awe32Banks, LongSampleReachesItsLastWordInTheTail) {
  Layout({0, 2200});
  Bytes data;
  for (int i = 0; i < 1000; ++i) Put16(data, 1000);
  AweWaveRequest w;
  w.slot = 1;
  w.rate = 44100;
  w.samples = 1000;
  w.data = data.data();
  ASSERT_EQ(CheckAweWave(w), 0);
  EXPECT_EQ(w.blocks, 2);
  ASSERT_EQ(UploadAweWave(w), 0);
  uint32_t s = AweSlotStart[1];
  EXPECT_EQ(fake->Memory(s + 1048), 1000);
  EXPECT_EQ(fake->Memory(s + 1049), 1250);
  for (uint32_t a = s + 1050; a < s + 1060; ++a) EXPECT_EQ(fake->Memory(a), 0);
}

// The root pitch is in hundredths of a semitone, so an octave is 1200.
struct WaveCase {
  uint32_t rate;
  int32_t rootPitch;
};

// The pitch falls by 1200 for each doubling of the rate, with 7200 at 22050 Hz. For 8000 Hz, 1200
// times log2(22050 / 8000) is about 1755, which gives 8955. No data is uploaded: the preset is
// built from the checked request alone.
TEST_F(Awe32Banks, WaveSamplesBecomeOnePresetBanksAtTheirOwnPitch) {
  Layout({0, 400});
  const WaveCase cases[] = {{8000, 8955}, {11025, 8400}, {22050, 7200}, {44100, 6000}, {16000, 7755}};
  for (const WaveCase& c : cases) {
    AweWaveRequest w;
    w.slot = 1;
    w.rate = c.rate;
    w.samples = 100;
    ASSERT_EQ(CheckAweWave(w), 0);
    ASSERT_EQ(BuildAweWavePreset(w), 0);
    ASSERT_NE(AweSlots[1], nullptr) << c.rate;
    AweZoneParams z[4];
    ASSERT_EQ(FindAweZones(1, 0, 0, 60, 100, z), 1) << c.rate;
    EXPECT_EQ(z[0].g[55], c.rootPitch) << c.rate;
    EXPECT_EQ(z[0].start, AweSlotStart[1] + 50);
    // 100 samples from word 50 end at word 149, and the loop ends three words before that.
    EXPECT_EQ(z[0].end, AweSlotStart[1] + 149);
    EXPECT_EQ(z[0].loopEnd, AweSlotStart[1] + 146);
  }
}

struct CheckCase {
  const char* name;
  std::function<void(AweWaveRequest&)> edit;
  uint16_t result;
};

// The slot's 200 bytes are 100 words; less the 50 in front, 50 samples fit and 51 are refused with
// 3. Each case spoils one field of a request that would otherwise pass.
TEST_F(Awe32Banks, WaveChecksRefuseWhatTheSlotCannotTake) {
  Layout({0, 200});
  const CheckCase cases[] = {
      {"fits", [](AweWaveRequest&) {}, 0},
      {"slot 64", [](AweWaveRequest& w) { w.slot = 64; }, 4},
      {"kind", [](AweWaveRequest& w) { w.kind = 0x102; }, 1},
      {"stereo", [](AweWaveRequest& w) { w.channels = 2; }, 2},
      {"no rate", [](AweWaveRequest& w) { w.rate = 0; }, 2},
      {"too long", [](AweWaveRequest& w) { w.samples = 51; }, 3},
  };
  for (const CheckCase& c : cases) {
    AweWaveRequest w;
    w.slot = 1;
    w.rate = 22050;
    w.samples = 50;
    c.edit(w);
    EXPECT_EQ(CheckAweWave(w), c.result) << c.name;
  }
}

// There are 64 slots, 0 to 63, so 65 sizes give 1. The memory holds 0x40000 words, and a size of
// two bytes more gives 2.
TEST_F(Awe32Banks, SlotLayoutMustFitTheMemory) {
  std::vector<uint32_t> sizes(65, 0);
  EXPECT_EQ(SetAweSlots(65, sizes.data()), 1);
  sizes[0] = 0x40000 * 2 + 2;
  EXPECT_EQ(SetAweSlots(1, sizes.data()), 2);
  sizes[0] = 1000;
  sizes[1] = 500;
  ASSERT_EQ(SetAweSlots(2, sizes.data()), 0);
  EXPECT_EQ(AweSlotStart[1], kAweRamStart + 500);
  EXPECT_EQ(AweSlotStart[2], kAweRamStart + 750);
  // Entry 64 is the end of the last slot. Slots without a size are empty and start where the used
  // memory ends: 500 + 250 = 750 words.
  EXPECT_EQ(AweSlotStart[64], kAweRamStart + 750);
}

// A voice belongs to a slot by its current address, not by its owner. Voices 0 and 2 both point
// into slot 1, but voice 2 is reserved and has to stay so; voice 1 plays from slot 2.
TEST_F(Awe32Banks, FreeingASlotStopsOnlyItsVoices) {
  Layout({0, 400, 400});
  AweVoices[0].owner = 0x0140;
  AweVoices[1].owner = 0x0141;
  AweVoices[2].owner = kAweReserved;
  fake->Set(uint16_t(kAweCcca + 0), AweSlotStart[1] + 60);
  fake->Set(uint16_t(kAweCcca + 1), AweSlotStart[2] + 60);
  fake->Set(uint16_t(kAweCcca + 2), AweSlotStart[1] + 60);
  EXPECT_EQ(FreeAweSlot(1), 0);
  EXPECT_EQ(AweVoices[0].owner, kAweFree);
  EXPECT_EQ(AweVoices[1].owner, 0x0141);
  EXPECT_EQ(AweVoices[2].owner, kAweReserved);
  EXPECT_EQ(FreeAweSlot(64), 1);
}

struct ParameterCase {
  int scale, value, generator, result;
};

// Covers the limits (300 becomes 127, -300 becomes -127), the scale factor (4 times 100 gives 400)
// and generators whose amount passes unchanged, such as 1234 for 35.
TEST(Awe32Parameters, AmountsBecomeTheChipsUnits) {
  const ParameterCase cases[] = {
      {1, 300, 5, 127},     {1, -300, 6, -127},   {1, 50, 8, 100},       {1, -15, 9, -1},
      {1, 725, 21, 0x7C18}, {4, 725, 33, 0x7060}, {1, 6, 26, 127},       {1, 12000, 34, 1},
      {1, 100, 34, 62},     {1, 1000, 27, 117},   {1, 0, 28, 127},       {1, 23757, 38, 1},
      {1, 50000, 30, 0},   {1, 75, 29, 100},     {1, 200, 37, 127},     {4, 100, 36, 400},
      {1, 1234, 35, 1234},  {1, 7, 51, 7},
  };
  for (const ParameterCase& c : cases)
    EXPECT_EQ(ConvertAweParameter(c.scale, c.value, c.generator), c.result)
        << c.scale << " " << c.value << " " << c.generator;
}


TEST_F(Awe32Banks, BlockUploadWritesWhatTheWholeUploadWrites) {
  Layout({0, 30000, 30000});
  Bytes data(10000);
  // Neighbouring points differ, so a word lost, doubled or filtered without its neighbour at a
  // block's edge shows in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  AweWaveRequest whole;
  whole.slot = 1;
  whole.bits = 8;
  whole.rate = 11025;
  whole.samples = 10000;
  whole.data = data.data();
  ASSERT_EQ(CheckAweWave(whole), 0);
  ASSERT_EQ(UploadAweWave(whole), 0);
  AweWaveRequest blocks = whole;
  blocks.slot = 2;
  // The copy was taken from a request already uploaded, so the check has to prepare it anew for
  // slot 2.
  ASSERT_EQ(CheckAweWave(blocks), 0);
  int calls = 0;
  for (size_t at = 0; at <= data.size(); at += 8192, ++calls) {
    blocks.data = data.data() + std::min(at, data.size());
    if (UploadAweWaveBlock(blocks)) break;
  }
  // 10000 bytes make blocks of 8192 and 1808. A call that returned 1 early would break out of the
  // loop with a lower count.
  EXPECT_EQ(calls, 2);
  // 10060 words are the 50 in front, the 10000 samples and the first 10 of the tail.
  for (uint32_t k = 0; k < 10060; ++k)
    ASSERT_EQ(fake->Memory(AweSlotStart[2] + k), fake->Memory(AweSlotStart[1] + k)) << k;
}

}  // namespace

namespace {

// Bank lines of a patch list go into the slots after the empty slot 0; a
// bank the card refuses takes no slot and fails the list.
TEST_F(Awe32Banks, PatchListBanksFillTheSlotsInOrder) {
  Config.awe = true;
  Bank broken;
  broken.riffExtra = 100;  // claims more than the file holds
  Write("bad.sf2", SoundFontFile(broken));
  Write("good.sf2", SoundFontFile(Bank{}));
  // The number after the b does not choose the slot: b4 lands in slot 1 and B5 in slot 2. The
  // semicolon makes the b3 line a comment, and a capital B works too.
  Write("list.txt", "b1 bad.sf2\r\nb2 missing.sf2\r\n;b3 good.sf2\r\nb4 good.sf2\r\nB5 good.sf2\r\n");
  // The 2 reports the failed lines, yet the good banks of the same list are loaded, as the slots
  // below show.
  EXPECT_EQ(LoadPatchList("list.txt", nullptr), 2);
  EXPECT_EQ(PatchCount, 0) << "banks are not patches";
  ASSERT_NE(AweSlots[1], nullptr);
  ASSERT_NE(AweSlots[2], nullptr);
  EXPECT_EQ(AweSlots[3], nullptr);
  EXPECT_EQ(AweSlotStart[1], AweSlotStart[0]);
  // The bank has 200 bytes of samples, but its slot takes a full 8192-byte block and 160 bytes
  // more, which is 4176 words.
  EXPECT_EQ(AweSlotStart[2] - AweSlotStart[1], (8192u + 160) / 2);
  EXPECT_EQ(AweSlotStart[3], AweSlotStart[2] + (8192u + 160) / 2);
  ASSERT_EQ(AweControlChange(2, 0, 3), 0);
  ASSERT_EQ(AweProgramChange(5, 3), 0);
  ASSERT_EQ(AweNoteOn(100, 60, 3), 0);
  int v = 0;
  while (AweVoices[v].owner != (3 << 8 | 60)) ASSERT_LT(++v, 30);
  EXPECT_EQ(fake->Dword(uint16_t(kAwePsst + v)) & 0xFFFFFF, AweSlotStart[2] + 50 + 10);

  Write("list.txt", "b1 good.sf2\r\n");
  EXPECT_EQ(LoadPatchList("list.txt", nullptr), 1);
  EXPECT_NE(AweSlots[1], nullptr);
  EXPECT_EQ(AweSlots[2], nullptr) << "a new list frees the banks of the last";
  // A null name loads no list and clears the last one; it runs while Config.awe is still set,
  // before the flag goes back for later tests.
  LoadPatchList(nullptr, nullptr);
  Config.awe = false;
}

class AweUserBanks : public Awe32Banks {
 protected:
  void SetUp() override {
    Awe32Banks::SetUp();
    Config.awe = true;
    CollectNotices();
  }
  // The banks are freed while Config.awe is still on and the base fixture is still up.
  void TearDown() override {
    LoadPatchList(nullptr, nullptr);
    Config.awe = false;
    Awe32Banks::TearDown();
  }
  // The list "b1 <name>": its result, and no bank in slot 1.
  int LoadBankLine(const std::string& name) {
    Write("list.txt", "b1 " + name + "\r\n");
    // Drops the notices of earlier lines, so the caller compares just those of this load.
    Notices.clear();
    int result = LoadPatchList("list.txt", nullptr);
    EXPECT_EQ(AweSlots[1], nullptr) << name;
    return result;
  }
};

// The General MIDI SoundFonts of the distribution are of version 2.01,
// which the card's loader refuses; the line says so.
TEST_F(AweUserBanks, ASoundFontOfVersionTwoIsRefusedWithItsVersion) {
  int fonts = 0;
  for (const char* font : kGmSoundFonts) {
    if (!std::filesystem::exists(font)) continue;
    ++fonts;
    // The link is removed first because create_symlink fails on an existing name. One fixed name
    // lets every font give the same notice text.
    std::filesystem::remove(root / "GM.SF2");
    std::filesystem::create_symlink(font, root / "GM.SF2");
    EXPECT_EQ(LoadBankLine("GM.SF2"), 2) << font;
    EXPECT_EQ(Notices,
              std::vector<std::string>{"GM.SF2: a SoundFont of version 2.01; the card takes banks of version 1.00 only"})
        << font;
  }
  if (fonts == 0) GTEST_SKIP() << NoSoundFont();
}

// Each bank the card refuses: one line with the file and the reason.
TEST_F(AweUserBanks, EveryRefusedBankSaysWhy) {
  Bank big;
  // 300000 samples are 600000 bytes, and 600000 / 1024 is about 585.9, shown in the notice as 586
  // KB.
  big.samples.assign(300000, 1000);  // 600 KB of samples for a card of 512 KB
  Bank rom;
  rom.withIrom = true, rom.irom = {1, 2, 3, 5};
  Bank cut;
  cut.riffExtra = 100;
  Write("big.sf2", SoundFontFile(big));
  Write("rom.sf2", SoundFontFile(rom));
  Write("cut.sf2", SoundFontFile(cut));
  // A WAV file under a bank's name: the contents decide, not the extension.
  Write("wave.sf2", WavFile(1, 1, 22050, 8, 1, std::vector<uint8_t>(100, 0x80)));
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"big.sf2", "big.sf2: its samples take 586 KB, more than the 512 KB of sample memory left on the card"},
      {"rom.sf2", "rom.sf2: the bank is made for another sample ROM than the card's"},
      {"cut.sf2", "cut.sf2: damaged: its header is not that of a SoundFont 1.00 bank"},
      {"wave.sf2", "wave.sf2: not a SoundFont bank"},
      {"missing.sf2", "missing.sf2: the bank cannot be opened"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadBankLine(c.name), 2) << c.name;
    EXPECT_EQ(Notices, std::vector<std::string>{c.line}) << c.name;
  }
}

}  // namespace
