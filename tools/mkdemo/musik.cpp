// The music of the demo installation: an FM bank file with a few timbres
// for every program and the drums of channel 10, the patch list that names
// it (and a sampled cymbal and tubular bells), and the songs (town, intro,
// battle) for every music device as Standard MIDI Files composed here: a
// melody, a bass line, chords and drums over four bars, each song in its
// own key.
#include <cmath>
#include <string>
#include <vector>

#include "tools/mkdemo/mkdemo.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kDivision = 96;  // ticks per quarter note
constexpr uint8_t kDrums = 9;

// Register values of one two-operator FM instrument: modulator 20h, 40h,
// 60h, 80h, E0h; feedback/connection C0h; carrier 20h, 40h, 60h, 80h, E0h.
struct Klangfarbe {
  uint8_t mod[5];
  uint8_t c0;
  uint8_t car[5];
};

constexpr Klangfarbe kKlavier = {{0x01, 0x1A, 0xF2, 0x54, 0x00}, 0x0A, {0x01, 0x00, 0xF2, 0x56, 0x00}};
constexpr Klangfarbe kOrgel = {{0x21, 0x20, 0xF0, 0x07, 0x00}, 0x01, {0x21, 0x08, 0xF0, 0x07, 0x00}};
constexpr Klangfarbe kStreicher = {{0x21, 0x1C, 0x71, 0x15, 0x00}, 0x0C, {0x21, 0x04, 0x62, 0x16, 0x00}};
constexpr Klangfarbe kBass = {{0x01, 0x10, 0xF4, 0x38, 0x00}, 0x08, {0x01, 0x00, 0xF3, 0x38, 0x00}};
constexpr Klangfarbe kTrommel = {{0x00, 0x0B, 0xF8, 0xA6, 0x00}, 0x08, {0x00, 0x00, 0xF6, 0x97, 0x00}};
constexpr Klangfarbe kSnare = {{0x0F, 0x00, 0xF8, 0xB5, 0x00}, 0x0E, {0x02, 0x00, 0xF7, 0xB6, 0x00}};

void Record(Bytes& bank, const Klangfarbe& k, uint8_t note) {
  bank.push_back(0);  // two operators
  bank.push_back(note);
  bank.insert(bank.end(), k.mod, k.mod + 5);
  bank.push_back(k.c0);
  bank.insert(bank.end(), k.car, k.car + 5);
  bank.insert(bank.end(), 11, 0);
}

// 128 melodic records by family (keys, organs, strings, bass) and the drums
// from note 35 to 59: kicks low, snares and toms higher.
Bytes FmBank() {
  constexpr int kFirstDrum = 35, kDrumCount = 25;
  Bytes bank(40, 0);
  const char name[] = "Demo FM bank";
  std::copy(name, name + sizeof name - 1, bank.begin());
  bank[32] = 128;
  bank[34] = kDrumCount;
  bank[38] = kFirstDrum;
  for (int program = 0; program < 128; ++program) {
    int family = program / 8;
    const Klangfarbe& k = family == 2   ? kOrgel
                          : family == 4 ? kBass
                          : family >= 5 && family <= 7 ? kStreicher
                                                       : kKlavier;
    Record(bank, k, 0);
  }
  for (int d = 0; d < kDrumCount; ++d) {
    int note = kFirstDrum + d;
    bool kick = note <= 36;
    Record(bank, kick ? kTrommel : kSnare, uint8_t(kick ? 24 : 48 + d));
  }
  return bank;
}

// 8-bit mono samples at 22050 Hz as a WAV file.
constexpr int kSampleRate = 22050;

template <typename Sample>
Bytes MonoWav(int frames, Sample sample) {
  Bytes data;
  for (int i = 0; i < frames; ++i) data.push_back(uint8_t(128 + int(std::lround(sample(i) * 127))));
  auto put32 = [](Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  Bytes wav = {'R', 'I', 'F', 'F'};
  put32(wav, uint32_t(36 + data.size()));
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(wav, 16);
  wav.insert(wav.end(), {1, 0, 1, 0});
  put32(wav, kSampleRate);
  put32(wav, kSampleRate);
  wav.insert(wav.end(), {1, 0, 8, 0, 'd', 'a', 't', 'a'});
  put32(wav, uint32_t(data.size()));
  wav.insert(wav.end(), data.begin(), data.end());
  return wav;
}

// A cymbal for drum note 42, played as a sample while the card's wave
// output runs: decaying noise.
Bytes Becken() {
  uint32_t state = 777;
  return MonoWav(kSampleRate / 3, [&](int i) {
    state = state * 1103515245u + 12345u;
    double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
    return noise * std::exp(-12.0 * i / kSampleRate) * 0.5;
  });
}

// A tubular bell for program 14: A4 (440 Hz) with its octave, dying away
// over a second; mono, so that an AWE32 takes it into its memory.
Bytes Roehre() {
  const double pi = std::acos(-1.0);
  return MonoWav(kSampleRate, [&](int i) {
    double t = double(i) / kSampleRate;
    return std::exp(-3.0 * t) * (0.6 * std::sin(2 * pi * 440 * t) + 0.2 * std::sin(2 * pi * 880 * t));
  });
}

// One track's events, written with their absolute ticks in order.
struct Spur {
  Bytes bytes;
  int zuletzt = 0;

  void Zeit(int tick) {
    uint32_t delta = uint32_t(tick - zuletzt);
    zuletzt = tick;
    uint8_t groups[4];
    int n = 0;
    do {
      groups[n++] = delta & 0x7F;
      delta >>= 7;
    } while (delta);
    while (n > 1) bytes.push_back(uint8_t(groups[--n] | 0x80));
    bytes.push_back(groups[0]);
  }
  void Ereignis(int tick, std::initializer_list<uint8_t> e) {
    Zeit(tick);
    bytes.insert(bytes.end(), e);
  }
  void Note(int tick, int dauer, uint8_t kanal, int note, uint8_t staerke) {
    Ereignis(tick, {uint8_t(0x90 | kanal), uint8_t(note), staerke});
    Ereignis(tick + dauer, {uint8_t(0x80 | kanal), uint8_t(note), 0});
  }
  Bytes Fertig(int ende) {
    Ereignis(ende, {0xFF, 0x2F, 0x00});
    return bytes;
  }
};

// Four bars at a tempo in quarter notes a minute; every track writes its
// events in time order.
Bytes Lied(int tonart, int tempo) {
  constexpr int kTakt = 4 * kDivision;
  constexpr int kTakte = 4;
  const int melodie[] = {0, 4, 7, 4, 5, 9, 12, 9, 7, 11, 14, 11, 12, 7, 4, 0};
  const int akkorde[kTakte][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
  const int bass[kTakte] = {0, 5, 7, 0};

  Spur steuer;
  uint32_t mikro = uint32_t(60000000 / tempo);
  steuer.Ereignis(0, {0xFF, 0x51, 0x03, uint8_t(mikro >> 16), uint8_t(mikro >> 8), uint8_t(mikro)});
  steuer.Ereignis(0, {0xFF, 0x03, 0x04, 'D', 'e', 'm', 'o'});

  Spur oben;
  oben.Ereignis(0, {0xC0, 0});
  oben.Ereignis(0, {0xB0, 7, 110});
  oben.Ereignis(0, {0xB0, 10, 40});
  for (int i = 0; i < 16; ++i) oben.Note(i * kDivision, kDivision - 8, 0, 72 + tonart + melodie[i], 100);

  Spur unten;
  unten.Ereignis(0, {0xC1, 33});
  unten.Ereignis(0, {0xB1, 10, 64});
  unten.Ereignis(0, {0xC2, 48});
  unten.Ereignis(0, {0xB2, 7, 80});
  unten.Ereignis(0, {0xB2, 10, 90});
  for (int t = 0; t < kTakte; ++t) {
    int beginn = t * kTakt;
    unten.Note(beginn, kTakt / 2 - 8, 1, 36 + tonart + bass[t], 110);
    unten.Note(beginn + kTakt / 2, kTakt / 2 - 8, 1, 43 + tonart + bass[t], 100);
  }
  Spur akkord;
  for (int t = 0; t < kTakte; ++t) {
    for (int n : akkorde[t]) akkord.Ereignis(t * kTakt, {0x92, uint8_t(60 + tonart + n), 70});
    for (int n : akkorde[t]) akkord.Ereignis((t + 1) * kTakt - 4, {0x92, uint8_t(60 + tonart + n), 0});
  }
  Spur schlag;
  for (int beat = 0; beat < kTakte * 4; ++beat) {
    int tick = beat * kDivision;
    schlag.Note(tick, 24, kDrums, beat % 2 == 0 ? 36 : 38, beat % 4 == 0 ? 120 : 90);
    schlag.Note(tick + kDivision / 2, 24, kDrums, 42, 70);
  }

  int ende = kTakte * kTakt;
  std::vector<Bytes> spuren = {steuer.Fertig(ende), oben.Fertig(ende), unten.Fertig(ende), akkord.Fertig(ende),
                               schlag.Fertig(ende)};
  Bytes datei = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(spuren.size()), 0, kDivision};
  for (const Bytes& s : spuren) {
    datei.insert(datei.end(), {'M', 'T', 'r', 'k'});
    uint32_t n = uint32_t(s.size());
    datei.insert(datei.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    datei.insert(datei.end(), s.begin(), s.end());
  }
  return datei;
}

}  // namespace

void ErzeugeMusik(Demo& demo) {
  const std::string sound = std::string(kDemoSound) + "/";
  demo.Schreibe(sound + "DEMO.FM", FmBank());
  demo.Schreibe(sound + "BECKEN.WAV", Becken());
  demo.Schreibe(sound + "ROEHRE.WAV", Roehre());
  demo.Schreibe("wav.txt",
                "; The demo's patch list: the FM bank, a sampled cymbal, and tubular\r\n"
                "; bells on any music device (into the AWE32's memory there).\r\n"
                "f0 SOUND\\DEMO.FM\r\n"
                "d42 v90 SOUND\\BECKEN.WAV\r\n"
                "i14 x SOUND\\ROEHRE.WAV\r\n");
  demo.Schreibe("qxinitpf.txt", "wav.txt NULL\r\n");
  const std::string musik = std::string(kDemoMusik) + "/";
  // The FM synthesiser plays the .mid files, every other music device the
  // .mpu files of the same name; the battle's second song is for those only.
  const struct {
    const char* name;
    int tonart, tempo;
    bool fm;
  } lieder[] = {{"TH1", 0, 120, true},     {"TH2", 5, 108, true},      {"TH3", -3, 132, true},
                {"TH4", 2, 96, true},      {"TH5", 7, 112, false},     {"TH6", -5, 100, false},
                {"INTRO", -2, 84, true},   {"SCHLACHT", 1, 144, true}, {"SCHLACH2", 3, 152, false}};
  for (const auto& l : lieder) {
    const Bytes lied = Lied(l.tonart, l.tempo);
    if (l.fm) demo.Schreibe(musik + l.name + ".MID", lied);
    demo.Schreibe(musik + l.name + ".MPU", lied);
  }
}
