// The Soundscape driver against a fake gate array and host port: the
// identification, the interrupt codes, the routing by gate array type, the
// stop, the synthesiser volume, and a voice heard through the codec model.
#include <array>

#include "audiotest.h"
#include "audio/audio.h"
#include "audio/cards/soundscape/soundscape.h"
#include "audio/cards/wss/wss.h"
#include "audio/core/config.h"
#include "host/host.h"

namespace {

// Gate array (B+4 index, B+5 data) with the identification answered at
// index F5h, and the host port (B+2 status, B+3 data) of the card's
// processor, which answers one byte after every second byte it takes.
class GateArray : public host::Device {
 public:
  explicit GateArray(uint8_t id) : id_(id) {}
  std::array<uint8_t, 256> reg{};
  std::vector<uint8_t> taken;  // bytes the processor took
  std::vector<std::pair<uint8_t, uint8_t>> gateWrites;
  bool answers = true;

  uint8_t read8(uint16_t port) override {
    switch (port - 0x330) {
      case 2: return uint8_t((answers ? 0x02 : 0) | (pending_ ? 0x01 : 0));
      // Taking the answer clears the waiting bit in the status port, so a second read without new
      // bytes sent finds nothing waiting.
      case 3: pending_ = false; return 0xAA;
      case 4: return index_ == 0xF5 ? id_ : index_;
      case 5: return reg[index_];
      default: return 0xFF;
    }
  }
  void write8(uint16_t port, uint8_t v) override {
    switch (port - 0x330) {
      case 3:
        taken.push_back(v);
        // The answer becomes due on each even byte and stays due until it is read. After 88h, 04h,
        // 7Fh with no read in between, it still waits although the count is odd.
        pending_ = taken.size() % 2 == 0 || pending_;
        break;
      case 4: index_ = v; break;
      case 5:
        reg[index_] = v;
        gateWrites.emplace_back(index_, v);
        break;
      default: break;
    }
  }

 private:
  uint8_t id_, index_ = 0;
  bool pending_ = false;
};

class Soundscape_ : public Audio {
 protected:
  // The driver keeps its state in globals, so both structures start fresh here and no test sees
  // the type or codec shadow left by the one before.
  void SetUp() override {
    Audio::SetUp();
    ::Wss = WssState{};
    ::Soundscape = SoundscapeState{};
    ASSERT_TRUE(host::plug_sound_card("wss"));  // the codec at 530h
    Config.soundscape = Config.wss = true;
  }
  void Plug(GateArray& card) { host::map_ports(0x332, 0x335, &card); }
};

struct IdCase {
  uint8_t id;
  int found, type;
};

TEST_F(Soundscape_, IdentificationGivesTheGateArrayType) {
  // The accepted ids end in 5 and their high digit picks the type: 0 gives 0, 1 and 7 give 1, 8
  // gives 2. F5h ends in 5 too and is still refused; 04h differs from 05h only in its low digit.
  const IdCase cases[] = {{0x05, 1, 0}, {0x15, 1, 1}, {0x75, 1, 1}, {0x85, 1, 2},
                          {0xF5, 0, 0}, {0x04, 0, 0}, {0xFF, 0, 0}};
  for (const IdCase& c : cases) {
    GateArray card(c.id);
    Plug(card);
    ::Soundscape.type = 0;
    EXPECT_EQ(DetectSoundscape(), c.found) << int(c.id);
    if (c.found) {
      EXPECT_EQ(::Soundscape.type, c.type) << int(c.id);
    }
    // The host was given the address of a card local to this pass, so it is unmapped before the
    // card goes out of scope.
    host::unmap_ports(&card);
  }
}

TEST_F(Soundscape_, NoCardAndSilentProcessorFindNothing) {
  EXPECT_EQ(DetectSoundscape(), 0);  // open bus reads FFh
  GateArray card(0x05);
  card.answers = false;
  Plug(card);
  EXPECT_EQ(DetectSoundscape(), 0);
  // Only data port writes are recorded, so an index selected during the attempt would not show
  // here.
  EXPECT_TRUE(card.gateWrites.empty());
  EXPECT_EQ(SetSoundscapeVolume(100), -1);
}

struct IrqCase {
  uint32_t oldIrqs;
  int irq;
  uint8_t code;
};

TEST_F(Soundscape_, InterruptCodesFollowTheOldIrqsSetting) {
  // The setting swaps the codes of 5 and 7, and code 3 stands for 10 without it and for 2 with it.
  const IrqCase cases[] = {{0, 9, 0}, {0, 5, 1}, {0, 7, 2}, {0, 10, 3},
                           {1, 9, 0}, {1, 5, 2}, {1, 7, 1}, {1, 2, 3}};
  for (const IrqCase& c : cases) {
    Config.oldIrqs = c.oldIrqs;
    EXPECT_EQ(SoundscapeIrqCode(c.irq), c.code) << c.oldIrqs << " " << c.irq;
  }
}

TEST_F(Soundscape_, TypeOneIsRoutedAndPutBackAtStop) {
  GateArray card(0x15);
  // Known contents show what the routing keeps: FFh comes back as DFh, with bit 5 cleared.
  card.reg[9] = 0xFF;
  card.reg[6] = 0x00;
  Plug(card);
  Config.irq = 5;
  Config.dma = 1;
  Config.mpuIrq = 9;
  Config.sbEmul = 1;
  ASSERT_EQ(DetectSoundscape(), 1);
  EXPECT_EQ(card.taken, (std::vector<uint8_t>{0x89, 0x04}));
  // Compared as a list, so the order counts and an extra write fails. The last value is 89h | 10h
  // | 02h = 9Bh.
  const std::vector<std::pair<uint8_t, uint8_t>> routing = {
      {3, 0x20}, {4, 0xF0}, {9, 0xDF}, {5, 0x50}, {6, 0x89 | 1 << 4 | 1 << 1}};
  EXPECT_EQ(card.gateWrites, routing);
  uint8_t v = 0;
  ASSERT_TRUE(ReadWssRegister(10, v));
  // Bit 1 of codec register 10 enables its interrupt; the stop has to clear it again.
  EXPECT_EQ(v & 0x02, 0x02);
  ASSERT_TRUE(ReadWssRegister(6, v));
  EXPECT_EQ(v, 0);
  card.gateWrites.clear();
  card.reg[4] = 0xFF;
  StopSoundscape();
  // Register 6 goes from 9Bh to 1Bh, losing bit 7, and register 4 gets F3h | 04h = F7h.
  const std::vector<std::pair<uint8_t, uint8_t>> back = {{6, 0x09 | 1 << 4 | 1 << 1}, {4, 0xF3 | 1 << 2}, {3, 0x90}};
  EXPECT_EQ(card.gateWrites, back);
  ASSERT_TRUE(ReadWssRegister(10, v));
  EXPECT_EQ(v & 0x02, 0);
}

TEST_F(Soundscape_, TypeZeroGetsItsRoutingBackAndTypeTwoNoRoutingAtAll) {
  GateArray zero(0x05);
  // Differs from the 80h expected after the stop, so the check cannot pass on the preset.
  zero.reg[6] = 0xC3;
  Plug(zero);
  ASSERT_EQ(DetectSoundscape(), 1);
  StopSoundscape();
  EXPECT_EQ(zero.reg[6], 0x80);
  host::unmap_ports(&zero);
  GateArray two(0x85);
  Plug(two);
  ASSERT_EQ(DetectSoundscape(), 1);
  StopSoundscape();
  EXPECT_TRUE(two.gateWrites.empty());
  uint8_t v = 0xEE;
  ASSERT_TRUE(ReadWssRegister(7, v));
  EXPECT_EQ(v, 0);
}

TEST_F(Soundscape_, MusicLevelGoesToTheProcessor) {
  GateArray card(0x85);
  Plug(card);
  SetMixerVolume(2, 200);
  // The mixer path limits 200 to 127 (7Fh), while the direct call below keeps the low seven bits:
  // 90h becomes 10h.
  EXPECT_EQ(card.taken, (std::vector<uint8_t>{0x88, 0x04, 0x7F}));
  EXPECT_EQ(SetSoundscapeVolume(0x90), 0);
  EXPECT_EQ(card.taken.back(), 0x10);
}

TEST_F(Soundscape_, AVoiceIsHeardThroughTheCodec) {
  GateArray card(0x15);
  Plug(card);
  host::outp(0x530, 0x0A);  // the gate array's routing as the codec model sees it: IRQ 7, DMA 1
  ASSERT_EQ(Start("midi=none\nwave=soundscape\nmpuio=330\nwss_io=530\nirq=7\ndma=1\n"), 1);
  // Bits 1, 2 and 4: the codec's channels 1 and 4 plus channel 2 for the processor.
  EXPECT_EQ(MixerMask, 0x16);
  host::advance_us(200000);
  std::vector<int16_t> heard = HalfSecondOfSquareWave();
  EXPECT_NEAR(double(heard.size()), 2 * 22050 * 0.5, 500);
  EXPECT_GT(Rms(heard, 0, heard.size()), 1000.0);
  Stop();
  EXPECT_EQ(card.reg[3], 0x90);
}

}  // namespace
