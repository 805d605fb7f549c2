// The launcher's sample layer and sound-card table over a recording audio
// device: the table file, the layer's start, sample files, voices and
// volumes, the sample list, the mixer levels, and the engine start with the
// sound flag, where the stubbed device keeps the layer stopped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/engine/modul.h"
#include "launcher/engine/samples.h"
#include "launcher/engine/soundkarten.h"
#include "launcher/engine/speicher.h"
#include "launcher_engine.h"

namespace {

// The device's lambdas capture nothing, so the log and the values they hand out live at file
// scope. Samples::SetUp resets them before each test.
std::vector<std::string> aufrufe;
int32_t naechsterHandle = 0;
int kartenformat = 1;
// Indexed by card type, not by slot: each entry is the mask of mixer channels that type offers.
uint32_t faehigkeiten[kKartenslots];

// Three numbers are written even when fewer are given, so a call with one argument reads "Puffer 4
// 0 0".
std::string Text(const char* name, long a = 0, long b = 0, long c = 0) {
  return std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
}

// Every operation is logged; handles count up from 1 (the output 100).
const SampleGeraetDaten kAufnahme = {
    [](int g, int s, int r, int f, int) -> int32_t {
      // The fourth number is the output format; the fifth argument is not logged.
      aufrufe.push_back(Text("Ausgabe", g, s, r) + " " + std::to_string(f));
      return 100;
    },
    [](uint32_t) { return kartenformat; },
    [](void*, uint32_t l, int, int) -> int32_t {
      // The right side of a record follows the left, so the first loaded sample owns handles 1 and
      // 2 and the second 3 and 4.
      aufrufe.push_back(Text("Sample", l));
      return ++naechsterHandle;
    },
    [](void*, uint32_t l) { aufrufe.push_back(Text("Puffer", l)); },
    [](int32_t s, int w) { aufrufe.push_back(Text("Wert", s, w)); },
    [](int32_t, int n) -> int32_t { return 200 + n; },
    [](int32_t s, int t) { aufrufe.push_back(Text("Tonhoehe", s, t)); },
    [](int32_t s, int n) { aufrufe.push_back(Text("Nummer", s, n)); },
    [](int32_t s, int32_t sample) { aufrufe.push_back(Text("Start", s, sample)); },
    [](int32_t s, int d) { aufrufe.push_back(Text("Daempfung", s, d)); },
    [](int32_t s) { aufrufe.push_back(Text("Stopp", s)); },
    [](int32_t s) { aufrufe.push_back(Text("Frei", s)); },
    [](int32_t a) { aufrufe.push_back(Text("Zu", a)); },
    [](uint32_t karte) { return karte < kKartenslots ? faehigkeiten[karte] : 0u; },
    [](int slot, int) -> int32_t { return slot == 13 ? 0 : 300 + slot; },
    [](int32_t m, uint32_t k, int l, int r) { aufrufe.push_back(Text("Pegel", m, k, l) + " " + std::to_string(r)); },
    [](int32_t m) { aufrufe.push_back(Text("An", m)); },
    [](int32_t m) { aufrufe.push_back(Text("MixerZu", m)); },
};

// Builds a 64-byte header followed by the data. The length field is passed separately from the
// data, so a test can claim more bytes than the file holds.
std::vector<uint8_t> Samplefile(uint32_t laenge, uint32_t zweiKanaele, const std::vector<uint8_t>& daten,
                                const char* version = "V0.9") {
  std::vector<uint8_t> f(64, 0);
  std::copy_n("SAMP", 4, f.begin());
  // Exactly four characters are copied, without the terminating zero.
  std::copy_n(version, 4, f.begin() + 4);
  // Both fields are stored low byte first: a length of 5 becomes 05 00 00 00.
  for (int i = 0; i < 4; ++i) {
    f[8 + i] = uint8_t(laenge >> (8 * i));
    f[24 + i] = uint8_t(zweiKanaele >> (8 * i));
  }
  f.insert(f.end(), daten.begin(), daten.end());
  return f;
}

// Replaces the stub that the base fixture installs with the recording device, so this must come
// after LauncherEngine::SetUp. The layer itself is not started here, since several tests start it
// with arguments of their own.
class Samples : public LauncherEngine {
 protected:
  void SetUp() override {
    LauncherEngine::SetUp();
    aufrufe.clear();
    naechsterHandle = 0;
    kartenformat = 1;
    for (auto& f : faehigkeiten) f = 0;
    SampleGeraet = kAufnahme;
    InitMemAlt();
  }
  // Clears the log after the start, so expectations begin with the first call the test itself
  // causes and do not contain the "Ausgabe" entry.
  void Starte(int kanaele = 8) {
    ASSERT_EQ(InitSamples(0, kanaele, 22050, 1), 0);
    aufrufe.clear();
  }
};

// The voice count is rounded up to a power of two, so 3 channels give 4 voices. The shift is its
// base-2 logarithm but at least 1: 1 and 2 voices both give 1, 8 voices give 3. Device 255
// succeeds without starting anything, even with 0 channels, while 0 or 9 channels on device 0 give
// error 1.
TEST_F(Samples, StartResults) {
  struct Fall {
    int geraet, kanaele, ergebnis, stimmen, shift;
    bool gestartet;
  };
  for (const Fall& f : {Fall{0, 0, 1, 0, 0, false}, Fall{0, 9, 1, 0, 0, false}, Fall{255, 0, 0, 0, 0, false},
                        Fall{0, 1, 0, 1, 1, true}, Fall{0, 2, 0, 2, 1, true}, Fall{0, 3, 0, 4, 2, true},
                        Fall{0, 8, 0, 8, 3, true}}) {
    // Also runs before the first start and after refused ones, so stopping a layer that is not
    // running has to be harmless.
    ExitSamples();
    EXPECT_EQ(InitSamples(f.geraet, f.kanaele, 22050, 1), f.ergebnis) << f.kanaele;
    EXPECT_EQ(SamplesGestartet, f.gestartet) << f.kanaele;
    if (!f.gestartet) continue;
    EXPECT_EQ(SampleZustand.stimmen, f.stimmen);
    EXPECT_EQ(SampleZustand.shift, f.shift);
    EXPECT_EQ(SampleZustand.ausgabe, 100);
  }
}

TEST_F(Samples, TheStubbedDeviceLeavesTheLayerStopped) {
  SampleGeraet = kStubGeraet;
  EXPECT_EQ(InitSamples(0, 8, 20000, 1), 3);
  EXPECT_FALSE(SamplesGestartet);
  EXPECT_EQ(SampleListe, nullptr);
  EXPECT_EQ(LoadSample("A.SAM"), nullptr);
}

// Request 1 on a card reporting 1 opens format 8. The same request gives 7 once the card reports
// 0, and request 0 gives 7 with the card still at 0. Each ExitSamples in between closes output
// 100.
TEST_F(Samples, FormatFollowsTheRequestAndTheCard) {
  InitSamples(0, 2, 11025, 1);
  kartenformat = 0;
  ExitSamples();
  InitSamples(0, 2, 11025, 1);
  ExitSamples();
  InitSamples(0, 2, 11025, 0);
  EXPECT_EQ(aufrufe, (std::vector<std::string>{"Ausgabe 0 2 11025 8", "Zu 100 0 0", "Ausgabe 0 2 11025 7",
                                               "Zu 100 0 0", "Ausgabe 0 2 11025 7"}));
}

TEST_F(Samples, TheDirectoryComesFromSoundCfg) {
  // The file must exist before Starte, because the directory is read at the start. The blank line
  // and the comment line are passed over, the blanks and the trailing comment around KLANG are cut
  // off, and a backslash is added.
  Schreibe("Sound.cfg", "\r\n; samples\r\n  KLANG   ; where they lie\r\n");
  Schreibe("KLANG/A.SAM", Samplefile(4, 0, {1, 2, 3, 4}));
  Starte();
  EXPECT_STREQ(SampleVerzeichnis, "KLANG\\");
  EXPECT_NE(LoadSample("A.SAM"), nullptr);
}

TEST_F(Samples, OneChannelGivesBothSidesOneBuffer) {
  Schreibe("A.SAM", Samplefile(4, 0, {1, 2, 3, 4}));
  Starte();
  SampleRecord* s = LoadSample("A.SAM");
  ASSERT_NE(s, nullptr);
  // Both device samples are made at the full 4 bytes, although the record keeps only one buffer of
  // its own. The second buffer pointer stays null, which tells one-channel records apart from
  // split ones.
  EXPECT_EQ(aufrufe, (std::vector<std::string>{"Sample 4 0 0", "Sample 4 0 0", "Puffer 4 0 0", "Puffer 4 0 0",
                                               "Wert 1 100 0", "Wert 2 100 0"}));
  EXPECT_EQ(std::vector<uint8_t>(s->puffer[0], s->puffer[0] + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(s->puffer[1], nullptr);
  // The header built here carries no rate; the value expected is the one Starte passed to
  // InitSamples.
  EXPECT_EQ(s->rate, 22050);
  int t, l, r;
  EXPECT_EQ(GetSampleParams(s, &t, &l, &r), 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(l, 255);
  EXPECT_EQ(r, 255);
}

// Bytes alternate left and right: of 1 2 3 4 5 the left buffer gets 1 3 and the right 2 4. The
// fifth byte has no partner and is dropped, and both buffers hold a zero after their two bytes.
TEST_F(Samples, TwoChannelsAreSplitAndAnOddByteIsDropped) {
  Schreibe("B.SAM", Samplefile(5, 1, {1, 2, 3, 4, 5}));
  Starte();
  SampleRecord* s = LoadSample("B.SAM");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->puffer[0][0], 1);
  EXPECT_EQ(s->puffer[0][1], 3);
  EXPECT_EQ(s->puffer[1][0], 2);
  EXPECT_EQ(s->puffer[1][1], 4);
  EXPECT_EQ(s->puffer[0][2], 0);
  EXPECT_EQ(s->puffer[1][2], 0);
}

TEST_F(Samples, BadFilesAreRefusedWithoutKeepingMemory) {
  Schreibe("V.SAM", Samplefile(4, 0, {1, 2, 3, 4}, "V1.0"));
  Schreibe("K.SAM", std::vector<uint8_t>{'S', 'A', 'M', 'P'});
  // Adding the 64-byte header to this length would wrap in 32 bits to 0x30, so the cut to the
  // file's 3 bytes has to work without such a sum.
  Schreibe("L.SAM", Samplefile(0xFFFFFFF0u, 0, {1, 2, 3}));
  Starte();
  // Counted after the start, since the sample list takes a block of its own. The three refused
  // files must bring the count back to exactly this number.
  int bloecke = SpeicherStatistikAlt();
  EXPECT_EQ(LoadSample("V.SAM"), nullptr);
  EXPECT_EQ(LoadSample("K.SAM"), nullptr);
  EXPECT_EQ(LoadSample("FEHLT.SAM"), nullptr);
  EXPECT_EQ(SpeicherStatistikAlt(), bloecke);
  // A length beyond the file is cut to what the file holds.
  SampleRecord* s = LoadSample("L.SAM");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->laenge, 3u);
}

// Pair p plays on voices 2p and 2p + 1, so eight voices allow pairs 0 to 3. The rows agree with 2p
// cut to 8 bits: -1 and 127 both give 254, which is out of range, while 128 gives 256, cut to 0,
// and plays as pair 0.
TEST_F(Samples, VoicePairs) {
  Schreibe("A.SAM", Samplefile(2, 0, {1, 2}));
  Starte();
  SampleRecord* s = LoadSample("A.SAM");
  struct Fall {
    int paar, links;  // the left voice's number, -1: nothing starts
  };
  for (const Fall& f : {Fall{0, 0}, Fall{3, 6}, Fall{-1, -1}, Fall{4, -1}, Fall{127, -1}, Fall{128, 0}}) {
    // Stops what the previous row started, and the log is cleared only afterwards, so no "Stopp"
    // entry gets into the comparison.
    StopSample(s);
    aufrufe.clear();
    PlaySampleRecord(s, f.paar);
    if (f.links < 0) {
      EXPECT_TRUE(aufrufe.empty()) << f.paar;
      continue;
    }
    // The recording device returns 200 + n as the handle of voice n. For pair 3 that is 206 on the
    // left and 207 on the right, starting sample handles 1 and 2.
    const int l = 200 + f.links, r = l + 1;
    EXPECT_EQ(aufrufe, (std::vector<std::string>{Text("Tonhoehe", l), Text("Nummer", l, f.links), Text("Start", l, 1),
                                                 Text("Tonhoehe", r), Text("Nummer", r, f.links + 1),
                                                 Text("Start", r, 2)}))
        << f.paar;
  }
  PlaySampleRecord(nullptr, 0);
  // A zero-filled record that LoadSample did not make. Playing it must do nothing, and FreeSample
  // must not release it, since it lies on the stack.
  SampleRecord falsch{};
  PlaySampleRecord(&falsch, 0);
  FreeSample(&falsch);
}

TEST_F(Samples, VolumesGiveAttenuationsWhilePlaying) {
  Schreibe("A.SAM", Samplefile(2, 0, {1, 2}));
  Starte();  // eight voices: device shift 3
  SampleRecord* s = LoadSample("A.SAM");
  aufrufe.clear();
  // The record is not playing, so the values are only stored and the device hears nothing. The
  // shifts match the bits a volume needs: 127 takes 7, and the right side, left at 255 by the -1,
  // takes 8.
  SetSampleVolume(s, 500, 127, -1);
  EXPECT_TRUE(aufrufe.empty());
  EXPECT_EQ(s->shift[0], 7);
  EXPECT_EQ(s->shift[1], 8);
  PlaySampleRecord(s, 0);
  aufrufe.clear();
  testing::internal::CaptureStdout();
  // The pitch is kept but still sent again as 500 with each side. The two sides do not treat
  // silence alike: volume 0 gives attenuation 7 on the left and 11 on the right.
  SetSampleVolume(s, kTonhoeheBleibt, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ShiftLi:7\nShiftRe:11\n");
  EXPECT_EQ(aufrufe, (std::vector<std::string>{Text("Tonhoehe", 200, 500), Text("Daempfung", 200, 7),
                                               Text("Tonhoehe", 201, 500), Text("Daempfung", 201, 11)}));
  testing::internal::CaptureStdout();
  // Full volume leaves just the device shift of 3 as attenuation. With -1 for the right side only
  // the left line is printed, and the right volume stays 0.
  SetSampleVolume(s, kTonhoeheBleibt, 255, -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ShiftLi:3\n");
  int t, l, r;
  GetSampleParams(s, &t, &l, &r);
  EXPECT_EQ(t, 500);
  EXPECT_EQ(l, 255);
  EXPECT_EQ(r, 0);
}

TEST_F(Samples, ListRemovesAndExitFreesTheListed) {
  Schreibe("A.SAM", Samplefile(2, 0, {1, 2}));
  Starte();
  int leer = SpeicherStatistikAlt();
  SampleRecord* a = LoadSample("A.SAM");
  SampleRecord* b = LoadSample("A.SAM");
  SampleListeAdd(a);
  SampleListeAdd(a);
  SampleListeAdd(b);
  SampleListeAdd(a);
  // Removal fills the gap with the last entry and moves on. From a a b a, index 0 takes the last a
  // and stays unchecked, index 1 takes b, and a b remains.
  SampleListeRemove(a);
  // The entry moved into a freed place is not looked at again.
  ASSERT_EQ(SampleAnzahl, 2);
  EXPECT_EQ(SampleListe[0], a);
  EXPECT_EQ(SampleListe[1], b);
  // Adds past the capacity are dropped without an error, so the count stops at the maximum.
  for (int i = 0; i < kSampleListeMax + 5; ++i) SampleListeAdd(b);
  EXPECT_EQ(SampleAnzahl, kSampleListeMax);
  // Records listed more than once are freed once.
  PlaySampleRecord(a, 1);
  aufrufe.clear();
  ExitSamples();
  // Handles 3 and 4 belong to b, which is freed first although a stands at index 0. Voices 202 and
  // 203 of pair 1 are stopped before a's samples 1 and 2 are freed, and the output closes last.
  EXPECT_EQ(aufrufe, (std::vector<std::string>{Text("Frei", 3), Text("Frei", 4), Text("Stopp", 202),
                                               Text("Stopp", 203), Text("Frei", 1), Text("Frei", 2), Text("Zu", 100)}));
  // The starting count included the list's own block, which ExitSamples returns as well; hence one
  // less.
  EXPECT_EQ(SpeicherStatistikAlt(), leer - 1);  // the samples and the list are gone
  EXPECT_FALSE(SamplesGestartet);
}

// Freeing takes every entry of the record out of the list, unlike SampleListeRemove, which can
// leave one behind. A leftover entry would make ExitSamples free the same record twice; the log
// shows only b's handles 3 and 4.
TEST_F(Samples, AFreedSampleLeavesTheList) {
  Schreibe("A.SAM", Samplefile(2, 0, {1, 2}));
  Starte();
  int leer = SpeicherStatistikAlt();
  SampleRecord* a = LoadSample("A.SAM");
  SampleRecord* b = LoadSample("A.SAM");
  for (SampleRecord* s : {a, a, b, a}) SampleListeAdd(s);
  FreeSample(a);
  ASSERT_EQ(SampleAnzahl, 1);
  EXPECT_EQ(SampleListe[0], b);
  aufrufe.clear();
  ExitSamples();
  EXPECT_EQ(aufrufe, (std::vector<std::string>{Text("Frei", 3), Text("Frei", 4), Text("Zu", 100)}));
  EXPECT_EQ(SpeicherStatistikAlt(), leer - 1);
}

// Builds on the sample fixture because the mixer tests need its recording device and capability
// masks.
class Kartentabelle : public Samples {};

// A missing file returns -1 and leaves the table zeroed, whereas an empty one returns 0 and still
// fills in the default ports and hard_dep 255. Without a name, VelkPlim.cfg is read here.
TEST_F(Kartentabelle, MissingAndEmptyFiles) {
  EXPECT_EQ(ReadSoundCardTable(nullptr), -1);
  EXPECT_EQ(SoundCardTable[0].ioaddr, 0);
  Schreibe("VelkPlim.cfg", "");
  EXPECT_EQ(ReadSoundCardTable(nullptr), 0);
  EXPECT_EQ(SoundCardTable[0].ioaddr, 0x220);
  EXPECT_EQ(SoundCardTable[8].ioaddr, 0x388);
  EXPECT_EQ(SoundCardTable[13].ioaddr, 0x336);
  EXPECT_EQ(SoundCardTable[13].hard_dep, 255);
  EXPECT_EQ(SoundCardTable[13].cardtype, 0u);
}

TEST_F(Kartentabelle, WrittenEntriesReadBack) {
  // In the structure lock comes before hard_dep, but in the file hard_dep is written first: the 2
  // here is lock and the 9 is hard_dep.
  SoundCardTable[3] = SoundCardSlot{0x530, 0xDEADBEEF, 7, 1, 10, 5, 2, 9};
  // Card type 0 marks a slot that is not written. After reading back, 0x260 is the slot's default
  // port, and the interrupt 5 is gone.
  SoundCardTable[5] = SoundCardSlot{0x260, 0, 5, 1, 5, 5, 0, 0};
  ASSERT_EQ(WriteSoundCardTable("KARTEN.CFG"), 0);
  auto bytes = Lies("KARTEN.CFG");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "Index:      3\nioaddr:         530\ncardtype:  deadbeef\ncardint:          7\ncarddma:          1\n"
            "cardint16:        a\ncarddma16:        5\nhard_dep:         9\nlock:             2\n\n");
  std::memset(SoundCardTable, 0, sizeof SoundCardTable);
  ASSERT_EQ(ReadSoundCardTable("KARTEN.CFG"), 0);
  const SoundCardSlot s = SoundCardTable[3];
  EXPECT_EQ(s.ioaddr, 0x530);
  EXPECT_EQ(s.cardtype, 0xDEADBEEFu);
  EXPECT_EQ(s.cardint16, 10);
  EXPECT_EQ(s.lock, 2);
  EXPECT_EQ(s.hard_dep, 9);
  EXPECT_EQ(SoundCardTable[5].ioaddr, 0x260);
  EXPECT_EQ(SoundCardTable[5].cardint, 0);
}

// Values are found by their position, so labels such as "Nr" or "port" do not matter. Entry 20
// lies outside the table and is read past with all its lines. In entry 1 "zz" is no number and
// ends the whole reading: the three values before it are kept, later fields hold their defaults,
// and entry 2 is never reached.
TEST_F(Kartentabelle, ACutEntryEndsTheReadingAndForeignSlotsAreSkipped) {
  Schreibe("VelkPlim.cfg",
           "Index: 20\na 1\nb 2\nc 3\nd 4\ne 5\nf 6\ng 7\nh 8\n\n"
           "Nr 1\nport 2a0\ntyp 44\nirq 9\ndma zz\n\n"
           "Index: 2\nport 2b0\ntyp 45\nirq 9\ndma 1\nirq16 1\ndma16 1\nhd 1\nlk 1\n");
  ASSERT_EQ(ReadSoundCardTable(nullptr), 0);
  const SoundCardSlot eins = SoundCardTable[1];
  EXPECT_EQ(eins.ioaddr, 0x2A0);
  EXPECT_EQ(eins.cardtype, 0x44u);
  EXPECT_EQ(eins.cardint, 9);
  EXPECT_EQ(eins.carddma, 0);
  EXPECT_EQ(eins.hard_dep, 255);
  EXPECT_EQ(SoundCardTable[2].cardtype, 0u);
  // Port 1 stood only in the entry for slot 20, so finding it anywhere would mean that entry had
  // landed in the table.
  for (const SoundCardSlot& s : SoundCardTable) EXPECT_NE(s.ioaddr, 1);
}

// Hexadecimal values at and past 32 bits are held at their end and then
// cut to their field's bits, as %x reads them within 32 bits; a sign and
// "0x" are taken as %x takes them.
class KartentabelleGrenzen : public Samples {};

TEST_F(KartentabelleGrenzen, WerteAnDenEnden) {
  Schreibe("VelkPlim.cfg",
           "Index: 4\nport 123456\ntyp ffffffffffffffffffffffff\nirq -1\ndma 0x0F\nirq16 +A\n"
           "dma16 100000000\nhd 1ff\nlk ffffffff\n");
  ASSERT_EQ(ReadSoundCardTable(nullptr), 0);
  const SoundCardSlot s = SoundCardTable[4];
  EXPECT_EQ(s.ioaddr, 0x3456);
  EXPECT_EQ(s.cardtype, 0xFFFFFFFFu);
  EXPECT_EQ(s.cardint, 0xFFFF);
  EXPECT_EQ(s.carddma, 0x0F);
  EXPECT_EQ(s.cardint16, 0x0A);
  // Hexadecimal 100000000 is one past 32 bits. It is first held at FFFFFFFF and then cut to FFFF;
  // cutting alone would have given 0.
  EXPECT_EQ(s.carddma16, 0xFFFF);
  EXPECT_EQ(s.hard_dep, 0xFF);
  EXPECT_EQ(s.lock, 0xFF);
}

TEST_F(Kartentabelle, MixerLevelsOnOneOrTwoDevices) {
  // Slot 2 opens mixer 302. Nothing in the log comes from a second mixer, so 14 adds no device.
  WaehleKartenslot(2, 14);
  std::vector<std::string> erwartet;
  // The repeats are part of the expectation: channels 2 and 4 are set once, the others twice. Left
  // and right get the same level, and each setting is followed by "An".
  for (auto [kanal, l] : std::vector<std::pair<int, int>>{{1, 220}, {1, 220}, {2, 255}, {4, 220}, {8, 0}, {8, 0},
                                                          {16, 0}, {16, 0}, {32, 100}, {32, 100}, {64, 140},
                                                          {64, 140}}) {
    erwartet.push_back(Text("Pegel", 302, kanal, l) + " " + std::to_string(l));
    erwartet.push_back(Text("An", 302));
  }
  EXPECT_EQ(aufrufe, erwartet);
  aufrufe.clear();
  GibKartenslotFrei();
  EXPECT_EQ(aufrufe, (std::vector<std::string>{Text("MixerZu", 302)}));
}

TEST_F(Kartentabelle, ALevelGoesToTheFirstDeviceThatHasTheChannel) {
  SoundCardTable[0].cardtype = 1;
  SoundCardTable[1].cardtype = 2;
  // Card type 1 sits in slot 0 and type 2 in slot 1, so mixer 300 offers channel bit 1 and mixer
  // 301 bits 2 and 4.
  faehigkeiten[1] = 0x01;
  faehigkeiten[2] = 0x06;
  WaehleKartenslot(0, 1);
  struct Fall {
    uint32_t kanal;
    int ergebnis;
    int mixer;  // 0: no level set
  };
  // The rows fit two separate conditions. 90 comes back if some device shares a bit with the
  // request, but a level is set only where the device's whole mask is contained in it. So 2
  // returns 90 without a level, 6 reaches mixer 301, 0x81 reaches 300 despite its extra bit, and
  // 0x88 matches nothing and returns 0.
  for (const Fall& f : {Fall{1, 90, 300}, Fall{2, 90, 0}, Fall{6, 90, 301}, Fall{0x81, 90, 300}, Fall{0x88, 0, 0},
                        Fall{128, 0, 0}}) {
    aufrufe.clear();
    EXPECT_EQ(PruefeKartenslot(f.kanal, 90), f.ergebnis) << f.kanal;
    if (f.mixer) {
      EXPECT_EQ(aufrufe, (std::vector<std::string>{Text("Pegel", f.mixer, f.kanal, 90) + " 90", Text("An", f.mixer)}));
    } else {
      EXPECT_TRUE(aufrufe.empty()) << f.kanal;
    }
  }
}

// Gestartet calls Installation before InitModulAlt, so the flags set here still reach the start.
// Velkoran.ini names the table file, which therefore replaces the default VelkPlim.cfg.
class SoundStart : public Gestartet {
 protected:
  void Installation() override {
    startflags = 4;
    Schreibe("Velkoran.ini", "[Plim.cfg]\r\nKARTEN.CFG\r\n");
    Schreibe("KARTEN.CFG", "Index: 4\na 240\nb 16\nc 5\nd 1\ne 5\nf 5\ng ff\nh 0\n");
  }
};

// The stub device makes the sample layer refuse to start, yet the engine start itself has to
// succeed, as the fixture asserts. Slot 4 comes from the file with type 16 read as hexadecimal,
// while slot 0, which the file does not name, has its default port.
TEST_F(SoundStart, ReadsTheTableAndTheStubbedLayerStaysStopped) {
  EXPECT_EQ(SoundCardTable[4].cardtype, 0x16u);
  EXPECT_EQ(SoundCardTable[0].ioaddr, 0x220);
  EXPECT_FALSE(SamplesGestartet);
  EXPECT_EQ(SampleListe, nullptr);
}

}  // namespace
