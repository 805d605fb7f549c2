/*
 * Plays MIDI notes on an OPL2 or OPL3 chip. PlayMidiNote finds the instrument record; Sound takes
 * a voice or a pair for it, loads the registers and keys the note on. FmVoices remembers which
 * note owns a voice and which record its registers hold, and voice choice, release and silencing
 * all work from that table. StartFmSynth has to run before any note, since it sets the write
 * delays and clears the table. A released voice stays marked as releasing until FmReleaseStep,
 * called repeatedly, silences it.
 */
#include "audio/music/fmsynth.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio.h"
#include "audio/cards/pas/pas.h"
#include "audio/core/config.h"
#include "audio/core/soundmemory.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/midi_monitor.h"
#include "audio/music/patchlist.h"
#include "audio/music/sequencer.h"
#include "basis/bytefolge.h"
#include "host/host.h"

FmVoice FmVoices[kFmVoices];
FmBank FmBanks[kFmBankSlots];

namespace {

// Offset of a voice's first operator within its bank; the second lies 3 higher. Voice 4 has offset
// 9, so its two level registers are 49h and 4Ch.
constexpr uint8_t kOperatorOffset[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
constexpr uint16_t kFNumber[12] = {345, 365, 387, 410, 435, 460, 488, 517, 547, 580, 615, 651};
// Distance from a semitone's F-number to the next, used for bends in between. The last, 39, leads
// from 651 to 690, twice the 345 that starts the octave.
constexpr uint16_t kFNumberStep[12] = {20, 22, 23, 25, 25, 28, 29, 30, 33, 35, 36, 39};
constexpr int kOpl2Order[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// Voices 15-17 and 6-8 belong to no pair and come first, so two-operator notes leave the pairs
// whole as long as possible. The pairs follow from last to first, while ChooseFourOp searches from
// the first.
constexpr int kOpl3Order[18] = {17, 16, 15, 8, 7, 6, 14, 11, 13, 10, 12, 9, 5, 2, 4, 1, 3, 0};
// The index of a pair is also its bit in Chip.fourOpMask. The second voice is the first plus 3,
// which WriteRecordByte and Sound rely on.
constexpr int kPairs[6][2] = {{0, 3}, {1, 4}, {2, 5}, {9, 12}, {10, 13}, {11, 14}};
// Register bases of the eleven values of a half record.
constexpr uint8_t kHalfBases[11] = {0x20, 0x40, 0x60, 0x80, 0xE0, 0xC0, 0x23, 0x43, 0x63, 0x83, 0xE3};
constexpr uint8_t kPanLeft = 0x10, kPanRight = 0x20, kPanBoth = 0x30;
constexpr uint8_t kKeyOn = 0x20;

struct {
  // Added to the port; 2 selects the second bank. WriteOplBank sets it for one write and puts 0
  // back, so a plain WriteOplRegister reaches the first bank.
  int bankOffset = 0;
  int delayIndex = 1, delayValue = 1;
  uint8_t fourOpMask = 0;
} Chip;

bool Opl3() { return Config.opl3; }
int VoiceCount() { return Opl3() ? kFmVoices : 9; }

void Delay(int reads) {
  for (int i = 0; i < reads; ++i) host::inp(Config.fmPort);
}

// The Pro Audio Spectrum's driver keeps the last FM write of each bank.
void MirrorIntoPas(uint8_t reg, uint8_t value) {
  if (!Config.pas) return;
  if (uint8_t* table = PasStateTable()) {
    int at = Chip.bankOffset ? 6 : 4;
    table[at] = reg;
    table[at + 1] = value;
  }
}

void VoiceRegister(int voice, uint8_t reg, uint8_t value) { WriteOplBank(reg, value, voice >= 9 ? 1 : 0); }
int Index(int voice) { return voice % 9; }
uint8_t OperatorRegister(int voice, uint8_t base) {
  // The C0h registers exist once per voice, the others once per operator. Voice 13 has index 4, so
  // base C0h gives C4h and base 43h gives 4Ch.
  return uint8_t(base + (base >= 0xC0 && base < 0xD0 ? Index(voice) : kOperatorOffset[Index(voice)]));
}

bool FourOp(const uint8_t* record) { return record[0] != 0; }

// Total-level record bytes of the four operators, and whether each is a
// carrier whose level follows the note's loudness.
constexpr int kLevelBytes[4] = {3, 9, 14, 20};
// Bit 0 of bytes 7 and 18 chooses how the operators are connected. With both bits clear only the
// last of four operators is heard; with both set, operators 0, 2 and 3 are. Scaling a modulator
// would change the timbre instead of the loudness.
bool Carrier(const uint8_t* record, int op) {
  bool c1 = record[7] & 1;
  if (!FourOp(record)) return op == 1 || (op == 0 && c1);
  bool c2 = record[18] & 1;
  switch (op) {
    case 0: return c1;
    case 1: return !c1 && c2;
    case 2: return c1 && c2;
    default: return true;
  }
}

// The low six bits attenuate, so they are turned into loudness, scaled and turned back; the top
// two bits pass unchanged. Value 10h at level 128: loudness 47, scaled 47 * 128 / 256 + 1 = 24,
// new attenuation 39. Level 0 still leaves a loudness of 1.
uint8_t ScaledLevel(uint8_t value, int level) {
  int loudness = 63 - (value & 0x3F);
  int scaled = std::min(loudness * level / 256 + 1, 63);
  return uint8_t((value & 0xC0) | (63 - scaled));
}

// The record's byte for a register, with the level and the pan applied.
uint8_t RecordValue(const uint8_t* record, int at, int level, uint8_t pan) {
  uint8_t v = record[at];
  if (at == 7 || at == 18) return Opl3() ? uint8_t((v & ~kPanBoth) | pan) : v;
  for (int op = 0; op < 4; ++op)
    if (at == kLevelBytes[op] && Carrier(record, op)) return ScaledLevel(v, level);
  return v;
}

// The voice that a byte of the record programs, and its register.
void WriteRecordByte(int voice, int at, uint8_t value) {
  // Bytes 2-12 program the voice itself and 13-23 the voice 3 higher. Byte 20 gives half 1 and
  // index 7, base 43h: the second operator's level of the pair's second voice.
  int half = at >= 13 ? 1 : 0;
  int target = voice + 3 * half;
  VoiceRegister(target, OperatorRegister(target, kHalfBases[at - 2 - 11 * half]), value);
}

int RecordEnd(const uint8_t* record) { return FourOp(record) ? 24 : 13; }

void WriteRecord(int voice, const uint8_t* record, int level, uint8_t pan) {
  for (int at = 2; at < RecordEnd(record); ++at) WriteRecordByte(voice, at, RecordValue(record, at, level, pan));
}

// Modulators are written too, with their plain value, because Silence has turned down all
// operators of the record. The pan of 0 has no effect here, as no level byte is a pan byte.
void WriteLevels(int voice, const uint8_t* record, int level) {
  for (int op = 0; op < (FourOp(record) ? 4 : 2); ++op)
    WriteRecordByte(voice, kLevelBytes[op], RecordValue(record, kLevelBytes[op], level, 0));
}

void WritePan(int voice, const uint8_t* record, uint8_t pan) {
  WriteRecordByte(voice, 7, RecordValue(record, 7, 0, pan));
  if (FourOp(record)) WriteRecordByte(voice, 18, RecordValue(record, 18, 0, pan));
}

// Sets the attenuation of the operators to its maximum and leaves the other registers alone. The
// voice therefore keeps its record, and the next note of the same record needs just its levels
// again. With a four-operator record this reaches both voices of the pair.
void Silence(int voice) {
  const uint8_t* record = FmVoices[voice].instrument;
  if (!record) {
    VoiceRegister(voice, OperatorRegister(voice, 0x40), 0x3F);
    VoiceRegister(voice, OperatorRegister(voice, 0x43), 0x3F);
    return;
  }
  for (int op = 0; op < (FourOp(record) ? 4 : 2); ++op)
    WriteRecordByte(voice, kLevelBytes[op], uint8_t(record[kLevelBytes[op]] | 0x3F));
}

void KeyOff(int voice) {
  // The stored key lacks the key-on bit, so writing it back starts the release at an unchanged
  // pitch. The second voice of a pair is keyed through the first.
  if (FmVoices[voice].role != 2) VoiceRegister(voice, uint8_t(0xB0 + Index(voice)), FmVoices[voice].key);
}

void Free(FmVoice& v) {
  v.channel = -1;
  v.held = false;
  v.releasing = false;
}

// Loses the note; the release starts now.
void Release(int voice) {
  KeyOff(voice);
  FmVoice& v = FmVoices[voice];
  v.channel = -1;
  v.held = false;
  v.releasing = true;
  v.releaseStart = TicksSince(0);
}

bool Protected(int channel) { return channel >= 0 && Channels[channel].a[kProtection] != 0; }

int PairOf(int voice) {
  for (int k = 0; k < 6; ++k)
    if (kPairs[k][0] == voice || kPairs[k][1] == voice) return k;
  return -1;
}

void SetPairMode(int k, bool on) {
  // All six pairs share one register, so the mask is kept here and written whole: joining pair 3
  // sets bit 8 and leaves the others as they are.
  if (on) Chip.fourOpMask = uint8_t(Chip.fourOpMask | 1 << k);
  else Chip.fourOpMask = uint8_t(Chip.fourOpMask & ~(1 << k));
  WriteOplBank(0x04, Chip.fourOpMask, 1);
  FmVoices[kPairs[k][0]].role = on ? 1 : 0;
  FmVoices[kPairs[k][1]].role = on ? 2 : 0;
}

// A voice of a four-operator pair taken for a two-operator note frees the
// pair. The first voice's registers no longer hold its record whole.
// Departs: the first voice forgets its record whichever voice breaks the pair, as a later note of that record would write its levels alone over the other half's registers.
void BreakPair(int voice) {
  int k = PairOf(voice);
  int first = kPairs[k][0], second = kPairs[k][1];
  // Silencing comes before the record is forgotten, as the record tells Silence to reach both
  // halves. The partner is freed because its note has lost two of its operators.
  Silence(first);
  Free(FmVoices[voice == first ? second : first]);
  FmVoices[first].instrument = nullptr;
  SetPairMode(k, false);
}

// The monitor's line of a voice, in its row.
void TraceVoice(int voice, const char* label) {
  const FmVoice& v = FmVoices[voice];
  PrintMidiTrace(voice + 2, label, v.channel, v.note, v.velocity, voice);
}

// A voice taken from a sounding note.
void TraceStolen(int voice, const char* overflow, int channel) {
  TraceVoice(voice, "FM off");
  PrintMidiTrace(1, overflow, channel, FmVoices[voice].channel, voice, 0);
}

int TakeTwoOp(int voice) {
  FmVoice& v = FmVoices[voice];
  if (v.role != 0) BreakPair(voice);
  v.releasing = false;
  return voice;
}

// Tries an idle voice, then a releasing one, then one held by sustain, and last steals a sounding
// note. Lower channels take precedence: the victim is the unprotected voice with the highest
// channel, and a note on channel 9 gets -1 if that channel is 8 or less. Among equals the later in
// the search order is taken.
int ChooseTwoOp(int channel) {
  const int* order = Opl3() ? kOpl3Order : kOpl2Order;
  int n = VoiceCount();
  for (int i = 0; i < n; ++i)
    if (FmVoices[order[i]].channel < 0 && !FmVoices[order[i]].releasing) return TakeTwoOp(order[i]);
  for (int i = 0; i < n; ++i) {
    if (FmVoices[order[i]].channel >= 0) continue;
    Silence(order[i]);
    return TakeTwoOp(order[i]);
  }
  for (int i = 0; i < n; ++i) {
    const FmVoice& v = FmVoices[order[i]];
    if (!v.held || Protected(v.channel)) continue;
    KeyOff(order[i]);
    Silence(order[i]);
    return TakeTwoOp(order[i]);
  }
  int best = -1;
  for (int i = 0; i < n; ++i) {
    const FmVoice& v = FmVoices[order[i]];
    if (!Protected(v.channel) && (best < 0 || v.channel >= FmVoices[best].channel)) best = order[i];
  }
  if (best < 0 || FmVoices[best].channel < channel) return -1;
  TraceStolen(best, "overflow (Voice stolen)", channel);
  Silence(best);
  return TakeTwoOp(best);
}

bool PairWhere(int k, bool (*test)(const FmVoice&)) {
  return test(FmVoices[kPairs[k][0]]) && test(FmVoices[kPairs[k][1]]);
}

// The pair taken for a four-operator note: its held voices keyed off, and
// both voices silenced (all) or those still releasing.
int TakePair(int k, bool all) {
  for (int voice : kPairs[k]) {
    FmVoice& v = FmVoices[voice];
    if (v.held) KeyOff(voice);
    if (all || v.releasing) Silence(voice);
    Free(v);
  }
  // The mode register is written only when the pair is not joined yet; a pair stays joined after
  // its note ends.
  if (!(Chip.fourOpMask & 1 << k)) SetPairMode(k, true);
  return kPairs[k][0];
}

// Follows the same ranking as ChooseTwoOp, but both voices of a pair must pass the test. The first
// two passes differ in whether a release may be cut short.
int ChooseFourOp(int channel) {
  for (int k = 0; k < 6; ++k)
    if (PairWhere(k, [](const FmVoice& v) { return v.channel < 0 && !v.releasing; })) return TakePair(k, false);
  for (int k = 0; k < 6; ++k)
    if (PairWhere(k, [](const FmVoice& v) { return v.channel < 0; })) return TakePair(k, false);
  for (int k = 0; k < 6; ++k)
    if (PairWhere(k, [](const FmVoice& v) { return (v.channel < 0 || v.held) && !Protected(v.channel); }))
      return TakePair(k, true);
  // A pair qualifies when each voice is held or plays no lower than the best
  // key so far; the last to qualify is taken, with the lower of its channels
  // as key (a voice without a note counts 255).
  int best = -1, bestKey = -1;
  for (int k = 0; k < 6; ++k) {
    if (!PairWhere(k, [](const FmVoice& v) { return !Protected(v.channel); })) continue;
    bool qualifies = true;
    int key = 255;
    for (int voice : kPairs[k]) {
      const FmVoice& v = FmVoices[voice];
      int ch = v.channel < 0 ? 255 : v.channel;
      qualifies = qualifies && (v.held || ch >= bestKey);
      key = std::min(key, ch);
    }
    if (qualifies) {
      best = k;
      bestKey = key;
    }
  }
  // The lower channel of the pair decides: one playing channels 5 and 9 has key 5 and yields to a
  // new note on channel 5 or below.
  if (best < 0 || bestKey < channel) return -1;
  for (int voice : kPairs[best]) TraceStolen(voice, "overflow (4Op Voice stolen)", channel);
  return TakePair(best, true);
}

const uint8_t* Lookup(int program, int note, int bank, int channel) {
  // An OPL2 uses the even slots alone, so bank 5 is read as 4; LoadFmBank loads no odd slot for
  // it.
  if (!Opl3()) bank &= ~1;
  const FmBank& b = FmBanks[bank & 15];
  if (!b.buffer) return nullptr;
  const uint8_t* record = nullptr;
  if (channel == kDrumChannel) {
    // Drum records are chosen by note instead of program: with a first drum of 35, note 36 takes
    // the second record. Notes outside the range have none.
    int j = note - b.firstDrum;
    if (j >= 0 && j < b.drumCount) record = b.drums + kFmRecord * j;
    // Departs: a program beyond the bank's melodic records finds none, a choice left open.
  } else if (program < b.melodicCount) {
    record = b.melodic + kFmRecord * program;
  }
  if (!record || record[0] == 0xFF) return nullptr;
  // Departs: four-operator records are refused on an OPL2, which has no such voices: they would program another voice's registers.
  if (!Opl3() && FourOp(record)) return nullptr;
  return record;
}

const uint8_t* ChannelInstrument(int note, int channel) {
  const DeviceChannel& c = Channels[channel];
  return Lookup(c.a[kProgram], note, c.a[kFmBank], channel);
}

// Byte 1 is the fixed pitch of a drum, but a transposition for other channels. The sum wraps at
// 256, so F4h lowers by an octave: 60 becomes 48.
int Pitch(const uint8_t* record, int note, int channel) {
  return channel == kDrumChannel ? record[1] : uint8_t(note + record[1]);
}

void KeyOn(int voice, const uint8_t* record, int note, int channel) {
  FmVoice& v = FmVoices[voice];
  uint16_t fnumber = 0;
  NoteFrequency(Pitch(record, note, channel), Channels[channel].bendFine, &v.key, &fnumber);
  // The low F-number bits go first, since the write to B0h carries the key-on bit and starts the
  // note.
  VoiceRegister(voice, uint8_t(0xA0 + Index(voice)), uint8_t(fnumber));
  VoiceRegister(voice, uint8_t(0xB0 + Index(voice)), uint8_t(v.key | kKeyOn));
}

void Sound(const uint8_t* record, int note, int channel, int velocity, int level, uint8_t pan) {
  int voice = FourOp(record) ? ChooseFourOp(channel) : ChooseTwoOp(channel);
  if (voice < 0) {
    PrintMidiTrace(1, "overflow ", channel, note, velocity, 0);
    return;  // dropped
  }
  // Both voices of a pair carry the note, so that searches by channel and note find them and
  // neither looks idle.
  for (int part = 0; part < (FourOp(record) ? 2 : 1); ++part) {
    FmVoice& v = FmVoices[voice + 3 * part];
    v.channel = int8_t(channel);
    v.note = uint8_t(note);
    v.velocity = uint8_t(velocity);
    v.held = false;
    v.releasing = false;
  }
  FmVoice& v = FmVoices[voice];
  // When the registers still hold this record, the pan is written if it changed, and the levels
  // always, because of the new loudness and an earlier Silence.
  if (v.instrument == record) {
    if (v.pan != pan) WritePan(voice, record, pan);
    WriteLevels(voice, record, level);
  } else {
    v.instrument = record;
    // The second voice's registers now hold the other half of this record, so what it had before
    // must not count as loaded.
    if (FourOp(record)) FmVoices[voice + 3].instrument = nullptr;
    WriteRecord(voice, record, level, pan);
  }
  v.pan = pan;
  KeyOn(voice, record, note, channel);
  TraceVoice(voice, "FM \x0E  ");
}

// A record whose operator settings are all zero in these registers counts as empty, and
// PlayMidiNote reports the note as invalid.
bool Audible(const uint8_t* record) {
  for (int at : {2, 3, 4, 5, 8, 9, 10, 11})
    if (record[at]) return true;
  return false;
}

void FreeBank(int slot) {
  FmBank& b = FmBanks[slot];
  if (!b.buffer) return;
  // Departs: no voice keeps a record of the freed bank, as a later note would compare with it and write from it.
  for (FmVoice& v : FmVoices)
    if (v.instrument >= b.buffer && v.instrument < b.buffer + b.size) v.instrument = nullptr;
  UnlockMemory(b.buffer, b.size);
  SoundFree(b.buffer);
  b = FmBank{};
}

int ReadBank(FILE* f, int slot) {
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  uint8_t head[kFmBankHeader];
  // Departs: a file shorter than its header and the records it announces is refused and the rest of a longer one is not read, as lookups would read past the buffer and a file's size must not reach the allocator.
  if (size < kFmBankHeader || std::fread(head, 1, sizeof head, f) != sizeof head) return 0;
  uint16_t melodic = LiesLe16(head + 32);
  uint8_t drums = head[34];
  // Header plus 24 bytes a record: 128 melodic and 47 drum records need 40 + 24 * 175 = 4240
  // bytes.
  uint32_t need = kFmBankHeader + uint32_t(kFmRecord) * (melodic + drums);
  if (uint32_t(size) < need) return 0;
  auto* buffer = static_cast<uint8_t*>(SoundAlloc(need));
  if (!buffer) return 0;
  std::copy(head, head + kFmBankHeader, buffer);
  bool ok = std::fread(buffer + kFmBankHeader, 1, need - kFmBankHeader, f) == need - kFmBankHeader;
  if (!ok || !LockMemory(buffer, need)) {
    SoundFree(buffer);
    return 0;
  }
  // The slot is filled in only after reading and locking have succeeded, so a failed load leaves
  // it empty for Lookup.
  FmBank& b = FmBanks[slot];
  b.buffer = buffer;
  b.size = need;
  b.melodic = buffer + kFmBankHeader;
  b.drums = b.melodic + kFmRecord * melodic;
  b.melodicCount = melodic;
  b.firstDrum = head[38];
  b.drumCount = drums;
  return 1;
}

}  // namespace

void WriteOplRegister(uint8_t reg, uint8_t value) {
  uint16_t port = uint16_t(Config.fmPort + Chip.bankOffset);
  host::outp(port, reg);
  // The chip needs time after the register number and again after the value; reads of its port
  // provide the wait.
  Delay(Chip.delayIndex);
  host::outp(uint16_t(port + 1), value);
  Delay(Chip.delayValue);
  MirrorIntoPas(reg, value);
}

void WriteOplBank(uint8_t reg, uint8_t value, int bank) {
  Chip.bankOffset = bank ? 2 : 0;
  WriteOplRegister(reg, value);
  Chip.bankOffset = 0;
}

int DetectOpl() {
  auto flags = [] { return host::inp(Config.fmPort) & 0xE0; };
  auto waitFor = [&](int wanted) {
    for (int i = 0; i < 64; ++i)
      if (flags() == wanted) return true;
    return false;
  };
  // Both timers are stopped and their flags cleared, then timer 1 is started from FFh, so it
  // overflows after one step. A chip then shows C0h: the common flag and that of timer 1.
  WriteOplBank(0x01, 0x00, 0);
  WriteOplBank(0x04, 0x60, 0);
  WriteOplBank(0x04, 0x80, 0);
  if (!waitFor(0x00)) return 1;
  WriteOplBank(0x02, 0xFF, 0);
  WriteOplBank(0x04, 0x21, 0);
  if (!waitFor(0xC0)) return 2;
  WriteOplBank(0x04, 0x60, 0);
  WriteOplBank(0x04, 0x80, 0);
  return 0;
}

int StartFmSynth() {
  // An fmSpeed of 256 keeps the basic counts; 128 halves the OPL3's 32 reads to 16. The delays
  // must be set before DetectOpl, whose writes already use them.
  auto delay = [](int reads) { return std::max(int(reads * Config.fmSpeed / 256), 1); };
  Chip.delayIndex = delay(Opl3() ? 32 : 12);
  Chip.delayValue = delay(Opl3() ? 32 : 84);
  Chip.bankOffset = 0;
  if (DetectOpl() != 0) {
    Config.fm = Config.opl3 = false;
    return 0;
  }
  if (Opl3()) {
    WriteOplBank(0x01, 0x00, 0);
    // OPL3 mode has to be on before the four-operator register of the second bank is used.
    WriteOplBank(0x05, 0x01, 1);
    WriteOplBank(0x04, 0x00, 1);
  } else {
    WriteOplBank(0x01, 0x20, 0);
  }
  Chip.fourOpMask = 0;
  WriteOplBank(0xBD, 0xC0, 0);
  WriteOplBank(0x08, 0x40, 0);
  for (FmVoice& v : FmVoices) v = FmVoice{};
  return 1;
}

void StopFmSynth() {
  if (!Opl3()) return;
  WriteOplBank(0x04, 0x00, 1);
  WriteOplBank(0x05, 0x00, 1);
}

// Velocity 100, volume 100 and expression 127 give (100 + 150) * 127 / 157 = 202. With all three
// at 127 the result is 256, which is capped to 255 for ScaledLevel.
int FmLevel(int velocity, int channel) {
  const DeviceChannel& c = Channels[channel & 15];
  return std::min((velocity + c.volume * 3 / 2) * c.expression / 157, 255);
}

void NoteFrequency(int note, int32_t bend, uint8_t* key, uint16_t* fnumber) {
  // Rounds down, so that the fine part is never negative. A bend of -1024 on note 60 gives whole
  // -1 and fine 3072: semitone 11 of the octave below, F-number 651 + 384 * 39 / 512 = 680, block
  // 3 and key 14.
  int32_t whole = bend >= 0 ? bend / 4096 : -((-bend + 4095) / 4096);
  int fine = int(bend - whole * 4096);
  int s = uint8_t(note + whole);
  int octave = s / 12, semitone = s % 12;
  int block = std::min(octave > 0 ? octave - 1 : 0, 7);
  *fnumber = uint16_t(kFNumber[semitone] + (fine / 8) * kFNumberStep[semitone] / 512);
  *key = uint8_t(block * 4 + (*fnumber >> 8));
}

void PlayMidiNote(int note, int channel, int velocity) {
  // A sampled note takes precedence; FM plays when that gives no handle.
  if (Wave.running && PlaySampledNote(note, channel, velocity, 128) != kNoHandle) return;
  const uint8_t* record = ChannelInstrument(note, channel);
  if (!record || !Audible(record)) {
    PrintMidiTrace(1, "Invalid note ", channel, note, Channels[channel].a[kProgram], 0);
    return;
  }
  int level = FmLevel(velocity, channel);
  if (!Opl3()) return Sound(record, note, channel, velocity, level, 0);
  int p = Channels[channel].a[kPan];
  if (p <= 16) return Sound(record, note, channel, velocity, level, kPanLeft);
  if (p >= 111) return Sound(record, note, channel, velocity, level, kPanRight);
  if (p >= 48 && p <= 79) return Sound(record, note, channel, velocity, level, kPanBoth);
  // The chip can only switch an output on or off, so positions in between use two voices, one per
  // side, with the farther side quieter. Pan 32 plays the right at 16/32 of the level and the left
  // in full.
  Sound(record, note, channel, velocity, p < 63 ? level * (p - 16) / 32 : level, kPanRight);
  Sound(record, note, channel, velocity, p > 64 ? level * (111 - p) / 32 : level, kPanLeft);
}

void FmNoteRelease(int note, int channel) {
  bool sustain = Channels[channel].a[kSustain] != 0;
  // The search does not stop at the first match, as a panned note or a pair occupies several
  // voices. Under sustain they keep their channel and stay keyed on until FmReleaseHeld.
  for (int i = 0; i < VoiceCount(); ++i) {
    FmVoice& v = FmVoices[i];
    if (v.channel != channel || v.note != note) continue;
    TraceVoice(i, sustain ? "FM hld" : "FM ___");
    if (sustain) v.held = true;
    else Release(i);
  }
}

void FmReleaseHeld(int channel) {
  for (int i = 0; i < VoiceCount(); ++i)
    if (FmVoices[i].channel == channel && FmVoices[i].held) Release(i);
}

void FmAllNotesOff(int channel) {
  for (int i = 0; i < VoiceCount(); ++i) {
    FmVoice& v = FmVoices[i];
    if (v.channel != channel) continue;
    TraceVoice(i, "FM    ");
    KeyOff(i);
    // The first voice's four-operator record silences both halves, so the second is skipped. No
    // release phase follows here.
    if (v.role != 2) Silence(i);
    Free(v);
  }
}

void FmReleaseStep() {
  for (int i = 0; i < VoiceCount(); ++i) {
    FmVoice& v = FmVoices[i];
    // A release lasts until more than kFmReleaseTicks have passed, so the voice goes quiet on the
    // seventh tick, after roughly 0.4 seconds.
    if (v.channel >= 0 || !v.releasing || TicksSince(v.releaseStart) <= kFmReleaseTicks) continue;
    TraceVoice(i, "FM off");
    if (v.role != 2) Silence(i);
    v.releasing = false;
  }
}

void FmSilenceAll() {
  for (int i = 0; i < VoiceCount(); ++i)
    if (FmVoices[i].channel >= 0) Release(i);
  // This second pass also catches voices that were already releasing before the call.
  for (int i = 0; i < VoiceCount(); ++i) {
    FmVoice& v = FmVoices[i];
    if (!v.releasing) continue;
    if (v.role != 2) Silence(i);
    v.releasing = false;
  }
}

void FmUpdateLevels(int channel) {
  for (int i = 0; i < VoiceCount(); ++i) {
    const FmVoice& v = FmVoices[i];
    if (v.channel == channel && v.role != 2 && v.instrument) WriteLevels(i, v.instrument, FmLevel(v.velocity, channel));
  }
}

void FmUpdatePitch(int channel) {
  for (int i = 0; i < VoiceCount(); ++i) {
    const FmVoice& v = FmVoices[i];
    if (v.channel != channel || v.role == 2) continue;
    // The key is already on, so KeyOn moves the pitch without starting the envelope again.
    if (const uint8_t* record = ChannelInstrument(v.note, channel)) KeyOn(i, record, v.note, channel);
  }
}

int LoadFmBank(const char* path, int slot) {
  if (!Config.fm) return 1;
  if (slot < 0 || slot >= kFmBankSlots) return 0;
  // The old bank goes first, so a missing or unreadable file leaves the slot empty. Skipping an
  // odd slot on an OPL2 still counts as success.
  FreeBank(slot);
  if (!Opl3() && (slot & 1)) return 1;
  FILE* f = path ? host::dos_fopen(path, "rb") : nullptr;
  if (!f) return 0;
  int ok = ReadBank(f, slot);
  std::fclose(f);
  return ok;
}

void FreeFmBanks() {
  for (int slot = 0; slot < kFmBankSlots; ++slot) FreeBank(slot);
}
