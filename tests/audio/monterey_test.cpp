// The Monterey driver against a fake card: a DSP that comes out of reset,
// takes the boot words, clears the first window byte once it runs, consumes
// its MIDI queue and reports finished play blocks through the message queue
// and its interrupt; behind the window its 64 KB of banked memory.
#include <array>
#include <vector>

#include "audiotest.h"
#include "audio/audio.h"
#include "audio/cards/monterey/monterey.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/waveout.h"
#include "audio/music/midi.h"
#include "host/host.h"

namespace {

constexpr uint16_t kPort = 0x290;

// Register writes are kept in reg_, so a later write can be read together with the earlier ones.
// Progress comes from the driver's own port accesses and from advance(). Neither bootWords nor
// running_ is ever cleared, so one object models a single boot and each test needs a fresh one.
class FakeMonterey : public host::Device {
 public:
  bool outOfReset = true;  // answers 12h after the reset pulse
  bool takesWords = true;
  bool consumes = true;    // the DSP reads its MIDI queue
  int bootWords = 0;
  std::vector<uint8_t> firstWord;
  std::vector<uint16_t> midi;
  std::vector<uint8_t> commands;
  std::vector<std::pair<uint16_t, uint8_t>> control;  // writes of P+0 and P+9
  std::array<uint8_t, 3> lastWord{};
  uint8_t bank = 0;
  std::array<std::vector<uint8_t>, 2> banks{std::vector<uint8_t>(0x8000, 0), std::vector<uint8_t>(0x8000, 0)};

  uint8_t read8(uint16_t port) override {
    switch (port - kPort) {
      case 0: return reg_[0];
      // 12h appears when the reset pulse has been seen and the test lets the DSP wake; any other
      // case reads 80h, which the driver has to take as not ready.
      case 1: return reset_ && outOfReset ? 0x12 : 0x80;
      case 2:
        // Draining on a status read lets a driver that waits here see the MIDI queue move, without
        // the test having to poll.
        Drain();
        return takesWords ? 0x02 : 0;
      // Reading P+7 acknowledges the interrupt, so the line drops here and Finish can raise it
      // again for the next block.
      case 7: host::lower_irq(Irq()); return 0;
      default: return 0xFF;
    }
  }
  void write8(uint16_t port, uint8_t v) override {
    int r = port - kPort;
    if (r < 0 || r > 14) return;
    if (r == 0 || r == 9) control.emplace_back(r, v);
    if (r == 1) {
      commands.push_back(v);
      Drain();
    }
    // A 24-bit word goes out as P+5, P+6, P+7, high byte first, and the write of P+7 completes it.
    // Words sent after the boot are counted in bootWords too, while firstWord keeps the very first
    // one.
    if (r == 7) {
      lastWord = {reg_[5], reg_[6], v};
      if (bootWords++ == 0) firstWord = {reg_[5], reg_[6], v};
    }
    // The pulse is a 1 followed by a 0. The test works because reg_[10] still holds the previous
    // value; reg_ is updated at the end of this function.
    if (r == 10) reset_ = reg_[10] == 1 && v == 0;
    if (r == 12) SwitchBank(v & 1);
    reg_[r] = v;
  }
  void advance(uint64_t) override {
    // The DSP runs after 512 words and signals it by zeroing the first window byte. That byte must
    // be nonzero beforehand, otherwise running_ stays false and no MIDI word is ever consumed.
    if (bootWords >= 512 && !running_ && host::peek8(Window()) != 0) {
      host::poke8(Window(), 0);
      running_ = true;
    }
    Drain();
  }

  // The DSP has played block k: its message, the bytes left of the next
  // block, and the interrupt.
  void Finish(uint16_t k, uint16_t left) {
    uint16_t tail = host::peek16(Window() + 0x7F26);
    // The message queue lies in bank 0 of the window and holds 32 words, so the tail goes from 1Fh
    // back to 0. The interrupt is raised last, when the message and the count are already in
    // place.
    host::poke16(Window() + 0x7260 + 2 * tail, k);
    host::poke16(Window() + 0x7F26, uint16_t(tail + 1 > 0x1F ? 0 : tail + 1));
    host::poke16(Window() + 0x7F40, left);
    host::raise_irq(Irq());
  }
  uint32_t Window() const { return 0xD0000; }

 private:
  std::array<uint8_t, 16> reg_{};
  bool reset_ = false, running_ = false;

  int Irq() const {
    // The low three bits of P+9 select the line: id 4 is IRQ 10 and id 3 is IRQ 9. Id 0 stands for
    // no line.
    constexpr int kLines[8] = {-1, 5, 7, 9, 10, 11, 12, 15};
    return kLines[reg_[9] & 7];
  }
  void SwitchBank(uint8_t b) {
    // The window always shows the current bank, so its contents are saved before the other bank is
    // copied in. Switching to the bank already mapped changes nothing.
    uint8_t* w = host::lin(Window());
    std::copy(w, w + 0x8000, banks[bank].begin());
    std::copy(banks[b].begin(), banks[b].end(), w);
    bank = b;
  }
  void Drain() {
    // The queue and its head and tail are in bank 0; with bank 1 mapped the same addresses hold
    // other data.
    if (!consumes || !running_ || bank != 0) return;
    uint16_t head = host::peek16(Window() + 0x7F14), tail = host::peek16(Window() + 0x7F16);
    while (head != tail && head <= 0x1FF) {
      midi.push_back(host::peek16(Window() + 0x6C60 + 2 * head));
      head = uint16_t(head + 1 > 0x1FF ? 0 : head + 1);
    }
    host::poke16(Window() + 0x7F14, head);
  }
};

class Monterey_ : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    ::Monterey = MontereyState{};
    Config.monterey = true;
    Config.wssPort = kPort;
    Config.irq = 10;
    std::vector<uint8_t> boot(kMontereyBootSize);
    for (size_t i = 0; i < boot.size(); ++i) boot[i] = uint8_t(i * 7);
    Write(kMontereyBootFile, boot);
    Write(kMontereyMemoryFile, std::vector<uint8_t>(kMontereyMemorySize, 0xA5));
    host::map_ports(kPort, kPort + 14, &card);
  }
  void TearDown() override {
    // The wave output is stopped first, while the card it plays through is still started.
    if (Wave.running) StopMontereyWave();
    StopMonterey();
    Audio::TearDown();
  }
  int Start() { return StartMonterey(""); }
  FakeMonterey card;
};

struct FailCase {
  const char* what;
  uint32_t ram;
  uint8_t irq;
  bool outOfReset, takesWords, bootFile;
};

// The missing boot file has to be the last case, because the file is deleted and not written again
// for a later one.
TEST_F(Monterey_, StartFailsCleanlyOnEveryFault) {
  const FailCase cases[] = {
      {"segment CC00", 0xCC00, 10, true, true, true}, {"IRQ 3", 0xD000, 3, true, true, true},
      {"DSP stays in reset", 0xD000, 10, false, true, true}, {"DSP takes no word", 0xD000, 10, true, false, true},
      {"no firmware", 0xD000, 10, true, true, false}};
  // Vector 72h belongs to IRQ 10, since the second interrupt controller starts at 70h with IRQ 8.
  host::Isr before = host::get_pm_vector(0x72);
  for (const FailCase& c : cases) {
    Config.ramSegment = c.ram;
    Config.irq = c.irq;
    card.outOfReset = c.outOfReset;
    card.takesWords = c.takesWords;
    if (!c.bootFile) host::dos_remove(kMontereyBootFile);
    EXPECT_EQ(Start(), 0) << c.what;
    EXPECT_EQ(host::open_locks(), 0) << c.what;
    EXPECT_EQ(host::get_pm_vector(0x72), before) << c.what;
    EXPECT_FALSE(::Monterey.started);
  }
}

TEST_F(Monterey_, StartBootsTheDspAndPrimesTheSynthesiser) {
  Config.bitMode = 8;
  Config.extraWaitStates = 2;
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(card.bootWords, 512);
  EXPECT_EQ(card.firstWord, (std::vector<uint8_t>{0, 7, 14}));
  // Queue descriptors in the shared memory, as the DSP addresses them.
  const uint16_t descriptors[5][2] = {{0x7600, 0x17}, {0x7618, 0x17}, {0x7630, 0x1FF}, {0x7830, 0xFF}, {0x7930, 0x1F}};
  // The DSP counts in 16-bit words from 4000h, so window offset 6C60h is 4000h + 6C60h / 2 =
  // 7630h, the MIDI queue. The second word is the last index: 1FFh for 512 entries. Head and tail
  // follow at +4 and +6 of each descriptor.
  for (int q = 0; q < 5; ++q) {
    EXPECT_EQ(MontereyWord(0x7F00 + 8 * q), descriptors[q][0]) << q;
    EXPECT_EQ(MontereyWord(0x7F02 + 8 * q), descriptors[q][1]) << q;
  }
  EXPECT_EQ(MontereyWord(0x7F44), 0x7FFF);
  EXPECT_EQ(MontereyWord(0x7F40 + 70), 44100);
  EXPECT_EQ(MontereyWord(0x100), 0xA5A5) << "the shared-memory image";
  // The interrupt id protocol for IRQ 10, then the interrupt enabled.
  const std::vector<std::pair<uint16_t, uint8_t>> control = {{0, 0x02}, {9, 4}, {0, 0x00}, {0, 0x01}};
  EXPECT_EQ(card.control, control);
  EXPECT_EQ(host::get_pm_vector(0x72), MontereyInterruptEntry);
  // Two opening words and 1800 rounds of 14 make 25202 words through a queue of 512, so the start
  // depends on the DSP reading along.
  ASSERT_EQ(card.midi.size(), 2u + 1800u * 14u);
  EXPECT_EQ(card.midi[0], 0xFE00);
  EXPECT_EQ(card.midi[1], 0xFFF4);
  // One round on the second channel: program 1, volume and expression at 127, then note 40h with
  // velocity 0 and its note-off, so nothing is heard.
  const std::vector<uint16_t> round = {0xC1, 0x01, 0xB1, 0x07, 0x7F, 0xB1, 0x0B, 0x7F, 0x91, 0x40, 0x00, 0x81, 0x40, 0x00};
  EXPECT_EQ(std::vector<uint16_t>(card.midi.begin() + 2, card.midi.begin() + 16), round);
  EXPECT_EQ(std::vector<uint16_t>(card.midi.end() - 14, card.midi.end()), round);
}

TEST_F(Monterey_, InterruptTwoIsHookedAsNineAndEverythingGoesBackAtStop) {
  Config.irq = 2;
  host::Isr old71 = host::get_pm_vector(0x71), old1F = host::get_pm_vector(0x1F);
  uint32_t oldReal = host::get_rm_vector(0x71);
  uint8_t oldMask = host::inp(0xA1);
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(card.control[1], (std::pair<uint16_t, uint8_t>{9, 3}));
  EXPECT_EQ(host::get_pm_vector(0x71), MontereyInterruptEntry);
  EXPECT_EQ(host::get_pm_vector(0x1F), MontereyInterruptEntry);
  EXPECT_NE(host::get_rm_vector(0x71), oldReal);
  // Bit 1 of the second controller's mask is IRQ 9; a cleared bit lets the interrupt through.
  EXPECT_EQ(host::inp(0xA1) & 0x02, 0);
  StopMonterey();
  EXPECT_EQ(host::get_pm_vector(0x71), old71);
  EXPECT_EQ(host::get_pm_vector(0x1F), old1F);
  EXPECT_EQ(host::get_rm_vector(0x71), oldReal);
  EXPECT_EQ(host::inp(0xA1), oldMask);
  EXPECT_EQ(host::open_locks(), 0);
}

TEST_F(Monterey_, OnlyAWordIntoAnEmptyQueueTellsTheDsp) {
  ASSERT_EQ(Start(), 1);
  card.consumes = false;
  card.commands.clear();
  const uint8_t note[] = {0x90, 0x3C, 0x64};
  SendMontereyMidi(note, 3);
  // The first byte finds the queue empty and sends 9Ah; the other two find words waiting and send
  // nothing.
  EXPECT_EQ(card.commands, (std::vector<uint8_t>{0x9A}));
  card.consumes = true;
  card.midi.clear();
  SendMontereyMidi(note, 1);
  host::poll();  // the DSP reads its queue by itself
  EXPECT_EQ(card.midi, (std::vector<uint16_t>{0x90, 0x3C, 0x64, 0x90}));
}

TEST_F(Monterey_, AFullQueueThatDoesNotMoveDropsTheByte) {
  ASSERT_EQ(Start(), 1);
  card.consumes = false;
  std::vector<uint8_t> bytes(513, 0x7F);
  SendMontereyMidi(bytes.data(), int(bytes.size()));  // returns: the DSP never reads
  card.consumes = true;
  card.midi.clear();
  host::poll();
  // One of the 512 slots stays free, because head equal to tail means empty. Of 513 bytes the last
  // two are dropped.
  EXPECT_EQ(card.midi.size(), 511u);
}

struct BlockCase {
  uint16_t message, left;
  int32_t position;
  uint16_t playTail;
};

TEST_F(Monterey_, FinishedBlocksMoveThePlayPosition) {
  ASSERT_EQ(StartMontereyWave(""), 1);
  EXPECT_EQ(card.commands.back(), 0x92);
  // A job is eight words, so two of them put the tail at 10h.
  EXPECT_EQ(MontereyWord(0x7F06), 0x10) << "jobs 0 and 1 queued";
  // Word 16 opens the third job slot. Block 2 begins at byte 2 x 2400h = 4800h, which is word
  // 2400h for the DSP.
  EXPECT_EQ(MontereyWord(0x6C00 + 16 * 2), 0x4000 + 0x2400);
  EXPECT_EQ(host::peek8(card.Window() + 0x2400), 0x80) << "8-bit silence";
  EXPECT_EQ(Mix.size, kMontereyRing);
  // The position is the start of the block after the finished one plus what has been played of it.
  // Message 1 with 2000h left gives 4800h + (2400h - 2000h) = 4C00h. Messages 7 and 0102h name no
  // block and leave position and tail alone. Each valid message queues one more job, moving the
  // tail by 8 and from 10h back to 0, as the queue has 18h words.
  const BlockCase cases[] = {{0, 0x2400, 0x2400, 0x00}, {1, 0x2000, 0x4C00, 0x08}, {7, 0x2000, 0x4C00, 0x08},
                             {0x0102, 0x2000, 0x4C00, 0x08}, {2, 0x2400, 0, 0x10}, {2, 0x0400, 0x2000, 0x00}};
  for (const BlockCase& c : cases) {
    card.Finish(c.message, c.left);
    host::poll();
    EXPECT_EQ(GetMontereyPlayPosition(), c.position) << c.message;
    EXPECT_EQ(MontereyWord(0x7F06), c.playTail) << c.message;
  }
  EXPECT_EQ(MontereyWord(0x7F24), MontereyWord(0x7F26)) << "every message taken";
  host::poke16(card.Window() + 0x7F26, 0x40);  // a tail outside the queue ends the service
  host::raise_irq(10);
  host::poll();
  EXPECT_EQ(GetMontereyPlayPosition(), 0x2000);
  StopMontereyWave();
  EXPECT_EQ(card.commands.back(), 0x93);
  EXPECT_FALSE(Wave.running);
}

TEST_F(Monterey_, VolumesGoToTheStatusBlockTheSynthesiserAndTheDsp) {
  ASSERT_EQ(Start(), 1);
  card.midi.clear();
  SetMontereyVolume(1, 100);
  EXPECT_EQ(MontereyWord(0x7F44), 100 << 8);
  EXPECT_EQ(MontereyWord(0x7F46), 100 << 8);
  SetMontereyVolume(2, 90);
  EXPECT_EQ(card.midi, (std::vector<uint16_t>{0xF0, 0x00, 0x00, 0x65, 0x20, 0x00, 0x09, 90, 0xF7}));
  card.commands.clear();
  SetMontereyVolume(3, 40);
  EXPECT_EQ(host::peek8(card.Window() + 0x7F40 + 58), 40);
  EXPECT_EQ(host::peek8(card.Window() + 0x7F40 + 59), 40);
  // P+5 to P+7 carry the number of the changed setting, 3 here and 2 for the next volume; each is
  // followed by command 9Ch.
  EXPECT_EQ(card.lastWord, (std::array<uint8_t, 3>{0, 0, 3}));
  SetMontereyVolume(4, 20);
  EXPECT_EQ(host::peek8(card.Window() + 0x7F40 + 56), 20);
  EXPECT_EQ(card.lastWord, (std::array<uint8_t, 3>{0, 0, 2}));
  EXPECT_EQ(card.commands, (std::vector<uint8_t>{0x9C, 0x9C}));
}

TEST_F(Monterey_, MusicAndAVoicePlayThroughTheCardFromTheConfiguration) {
  host::Isr before = host::get_pm_vector(0x72);
  ASSERT_EQ(Audio::Start("midi=monterey\nwave=monterey\nio=290\nirq=10\nram=D000\n"), 1);
  EXPECT_EQ(MidiDevice, 2);
  EXPECT_EQ(MixerMask, 0x06);
  card.midi.clear();
  const uint8_t data[2] = {0x3C, 0x64};
  SendMidiMessage(0x90, 3, data);
  EXPECT_EQ(card.midi, (std::vector<uint16_t>{0x93, 0x3C, 0x64}));
  static uint8_t square[4096];
  for (size_t i = 0; i < sizeof square; ++i) square[i] = (i / 25) % 2 ? 0x60 : 0xA0;
  // A block is 2400h bytes, so 2000h left puts the play position at 400h, where the count below
  // begins.
  host::poke16(card.Window() + 0x7F40, 0x2000);  // 1 KB of block 0 played
  ASSERT_NE(StartVoice(square, sizeof square, 127, 0, 64, 1, 8, 0), kNoHandle);
  int loud = 0;
  for (uint32_t i = 0x400; i < 0x2400; ++i) loud += host::peek8(card.Window() + i) != 0x80;
  EXPECT_GT(loud, 4000) << "the voice is mixed into the window ahead of the card";
  Stop();
  EXPECT_FALSE(::Monterey.started);
  EXPECT_EQ(host::get_pm_vector(0x72), before);
}

TEST_F(Monterey_, ACardStartedForSoundAloneStopsWithIt) {
  host::Isr before = host::get_pm_vector(0x72);
  ASSERT_EQ(Audio::Start("midi=none\nwave=monterey\nio=290\nirq=10\n"), 1);
  EXPECT_TRUE(::Monterey.started);
  // The synthesiser is primed even when no music device is chosen.
  EXPECT_EQ(card.midi.size(), 2u + 1800u * 14u);
  Stop();
  EXPECT_FALSE(::Monterey.started);
  EXPECT_EQ(host::get_pm_vector(0x72), before);
  EXPECT_EQ(host::open_locks(), 0);
}

TEST_F(Monterey_, ASongsSystemExclusiveGoesIntoTheQueue) {
  ASSERT_EQ(Start(), 1);
  // The card was started directly and not through StartMidiDevice, so the sequencer's two flags
  // are set by hand, and cleared again before the test ends.
  MessageDriven = SequencerMayRun = 1;
  card.midi.clear();
  // F0h is sent itself and its length byte is left out; an F7h event sends just its data, here the
  // single 7Fh. All events lie at tick 0, so one sequencer tick plays them.
  const std::vector<uint8_t> song = {0x00, 0xF0, 0x03, 0x41, 0x10, 0xF7, 0x00, 0xF7, 0x01, 0x7F,
                                     0x00, 0xFF, 0x2F, 0x00};
  ASSERT_NE(PlaySong(song.data(), int32_t(song.size()), 0, 96), kNoHandle);
  SequencerTick();
  StopMusicTimer();
  MessageDriven = SequencerMayRun = 0;
  host::poll();
  EXPECT_EQ(card.midi, (std::vector<uint16_t>{0xF0, 0x41, 0x10, 0xF7, 0x7F}));
}

}  // namespace
