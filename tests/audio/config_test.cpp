// qxsound.cfg into the device state: the reading rules, the conversion
// order, the card tables, and the start and stop of the drivers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/voices.h"
#include "audio/music/fmsynth.h"
#include "audio/setup/card_menus.h"
#include "audiotest.h"
#include "menu_io.h"
#include "host/host.h"
#include "host/recorder.h"

namespace {

struct Row {
  const char* cfg;
  int result;
  uint8_t irq, dma, dma16;
  uint16_t sbPort, awePort;
};

// Parsing rows run with no devices, so that nothing on the card changes
// what the file gave.
TEST_F(Audio, ConfigurationValuesFollowTheirOrder) {
  const Row rows[] = {
      {"midi=none\nwave=none\nblaster=A220 I5 D1 H5 T6\nirq=7\n", 1, 7, 1, 5, 0x220, 0x220},
      {"midi=none\nwave=none\nblaster=E620 A240\n", 1, 7, 1, 1, 0x240, 0x620},
      {"midi=none\nwave=none\nblaster=A240 E620\n", 1, 7, 1, 1, 0x240, 0x620},
      {"midi=none\nwave=none\nblaster=A220 D3\n", 1, 7, 3, 3, 0x220, 0x220},
      {"midi=none\nwave=none\nblaster=A220 I5 D1 H5 P330 E620 T6\ndma=3\ndma1=7\n", 1, 5, 3, 7, 0x220, 0x620},
      {"MIDI =NONE\r\nWave=None\r\n", 1, 7, 1, 0, 0x220, 0x620},
      {"midi=none\nwave= none\n", 0, 7, 1, 0, 0x220, 0x620},  // a blank before the name
      {"midi=none\nwa ve=none\n", 1, 7, 1, 0, 0x220, 0x620},  // blanks inside a key vanish
      {"midi=none\n\x1Awave=none\n", 0, 7, 1, 0, 0x220, 0x620},  // Ctrl-Z ends the file
      {"midi=none\nwave=none\nwave=sb\n", 0, 7, 1, 0, 0x220, 0x620},  // the last line wins
      {"wave=none\n", 0, 7, 1, 0, 0x220, 0x620},
      {"midi=opl\nwave=none\n", 0, 7, 1, 0, 0x220, 0x620},
  };
  // Lines are read in pieces of 78 characters: what follows is a line of its own.
  const std::string longLine = "midi=none\n" + std::string(78, ';') + "wave=none\n";
  for (const Row& r : rows) {
    Config.awePort = 0x620;
    EXPECT_EQ(Start(r.cfg), r.result) << r.cfg;
    EXPECT_EQ(Config.irq, r.irq) << r.cfg;
    EXPECT_EQ(Config.dma, r.dma) << r.cfg;
    EXPECT_EQ(Config.dma16, r.dma16) << r.cfg;
    EXPECT_EQ(Config.sbPort, r.sbPort) << r.cfg;
    EXPECT_EQ(Config.awePort, r.awePort) << r.cfg;
    Stop();
  }
  EXPECT_EQ(Start(longLine), 1);
  Stop();
  EXPECT_EQ(Start("midi=none\n" + std::string(77, ';') + "wave=none\n"), 0);
}

TEST_F(Audio, OptionValues) {
  ASSERT_EQ(Start("midi=none\nwave=none\nram= D000\ntune=-3\nfmspeed= 200\nmpuio=300\nawe=0\n"
                  "ultradir=c:\\a very long directory name\\that goes on and on past nineteen\n"
                  "16bit=0\n"),
            1);
  EXPECT_EQ(Config.ramSegment, 0u);  // "ram" skips no blanks
  EXPECT_EQ(Config.tune, -3);
  EXPECT_EQ(Config.fmSpeed, 200u);
  EXPECT_EQ(Config.mpuPort, 0x300);
  EXPECT_EQ(Config.mpuInPort, 0x300);
  EXPECT_EQ(Config.mpuIrq, 2);
  EXPECT_TRUE(Config.aweGiven);
  EXPECT_TRUE(Config.want16Bit);  // a flag whatever its value
  EXPECT_EQ(Config.ultraDir, "c:\\a very long directory name\\that goes on and on past nineteen");
  EXPECT_EQ(WaveDevice, 0);
  EXPECT_EQ(MidiDevice, 0);
}

// Numbers are read digit by digit with no range: a number beyond 32 bits
// keeps its low 32 bits, and a byte-sized field its low 8.
class ConfigNumbers : public Audio {};

TEST_F(ConfigNumbers, KeepTheirLowBits) {
  ASSERT_EQ(Start("midi=none\nwave=none\nfmspeed=4294967297\nirq=4294967298\nmpuio=1000330\n"
                  "dma=300\nram=1000000D0\n"),
            1);
  EXPECT_EQ(Config.fmSpeed, 1u);
  EXPECT_EQ(Config.irq, 2);
  EXPECT_EQ(Config.mpuPort, 0x330);
  EXPECT_EQ(Config.dma, 44);
  EXPECT_EQ(Config.ramSegment, 0xD0u);
}

// The FM speed scales every register write's delays; a huge value is held
// to sixteen times the default, whose delays on an OPL3 are 512 status
// reads a write rather than minutes.
class FmSpeed : public Audio {};

TEST_F(FmSpeed, IsHeldToSixteenTimesTheDefault) {
  for (const auto& [value, want] : {std::pair<const char*, uint32_t>{"2048", 2048}, {"2049", 2048},
                                    {"4000000000", 2048}, {"99999999999999", 2048}, {"16", 16}}) {
    ASSERT_EQ(Start(std::string("midi=none\nwave=none\nfmspeed=") + value + "\n"), 1);
    EXPECT_EQ(Config.fmSpeed, want) << value;
    Stop();
  }
  ASSERT_EQ(Start("midi=blaster\nwave=none\nblaster=A220 T6\nfmspeed=4000000000\n"), 1);
  host::trace_ports(true);
  host::clear_port_trace();
  WriteOplRegister(0x20, 0);
  const auto& trace = host::port_trace();
  const auto writes = std::count_if(trace.begin(), trace.end(), [](const host::PortAccess& a) {
    return a.write && a.port >= 0x220 && a.port <= 0x223;
  });
  const auto reads = std::count_if(trace.begin(), trace.end(), [](const host::PortAccess& a) {
    return !a.write && a.port >= 0x220 && a.port <= 0x223;
  });
  ASSERT_GT(writes, 0);
  EXPECT_EQ(reads, writes * 256);  // each half of a write waits 256 reads
  host::trace_ports(false);
}

// The flag that keeps the largest DMA buffers out of use follows the DOS
// version: a major version that is a multiple of 10.
TEST_F(Audio, DosVersionFlagFollowsTheHostsDos) {
  const struct {
    uint8_t major;
    bool flag;
  } rows[] = {{7, false}, {10, true}, {20, true}, {0, false}, {6, false}};
  for (const auto& r : rows) {
    host::set_dos_version(r.major, 0);
    ASSERT_EQ(Start("midi=none\nwave=none\n"), 1);
    EXPECT_EQ(Config.dosVersionFlag, r.flag) << int(r.major);
    Stop();
  }
  host::set_dos_version(7, 10);
  EXPECT_EQ(host::dos_version(), 0x0A07);
}

TEST_F(Audio, TheTuneLineIsRewrittenFromTheCurrentTune) {
  const struct {
    const char* file;
    int16_t tune;
    const char* rewritten;
  } rows[] = {
      {"midi=none\ntune=5\nwave=none\n", -3, "midi=none\ntune=-3\nwave=none\n"},
      {"tune=1\nmidi=none\n Tune = 2\n", 0, "midi=none\n"},
      {"midi=none\n", 7, "midi=none\ntune=7\n"},
      {"midi=none\n\x1Atune=1\n", 4, "midi=none\ntune=4\n"},  // Ctrl-Z ends the reading
  };
  for (const auto& r : rows) {
    Write("qxsound.cfg", r.file);
    Config.tune = r.tune;
    EXPECT_EQ(WriteTuneSetting("qxsound.cfg"), 1) << r.file;
    std::ifstream in(root / "qxsound.cfg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), r.rewritten) << r.file;
  }
  EXPECT_EQ(WriteTuneSetting("missing.cfg"), 0);
  Config.tune = 0;
}

TEST_F(Audio, MissingFileFailsWithoutTouchingACard) {
  EXPECT_EQ(StartSoundFromConfig("nothere.cfg", "C:\\GAME.EXE"), 0);
  EXPECT_EQ(Start("midi=none\nwave=none\n"), 1);
  EXPECT_TRUE(host::port_trace().empty());
}

// The Pro Audio Spectrum's driver is reset through its device before any
// card is touched; without the driver no file of the device's name appears.
TEST_F(Audio, AProAudioSpectrumStartResetsItsDriverFirst) {
  Recorder driver;
  host::install_char_device("MVPROAS", &driver);
  host::trace_ports(true);
  EXPECT_EQ(Start("midi=none\nwave=pas16\n"), 0) << "no card answers";
  EXPECT_EQ(driver.text, "RESET\n");
  EXPECT_EQ(Start("midi=none\nwave=blaster\nblaster=A220 I5 D1 T6\n"), 1);
  EXPECT_EQ(driver.text, "RESET\n") << "other cards leave it alone";
  Stop();
  host::install_char_device("MVPROAS", nullptr);
  EXPECT_EQ(Start("midi=none\nwave=pas16\n"), 0);
  EXPECT_FALSE(std::filesystem::exists(root / "MVPROAS"));
}

// The drivers the running configuration did not select are given up once:
// a later configuration that needs one fails to start while the selected
// ones still start; bit 1 gives up the reader and the card menus.
TEST_F(Audio, GivenUpDriversCannotBeReachedAgain) {
  const std::string fm = "midi=blaster\nwave=blaster\nblaster=A220 I5 D1 T6\nawe=0\n";
  const std::string mpu = "midi=mpu401\nwave=blaster\nblaster=A220 I5 D1 T6\nawe=0\n";
  ASSERT_EQ(Start(mpu), 1);
  Stop();
  ASSERT_EQ(Start(fm), 1);
  DiscardUnusedDrivers(1);
  for (uint32_t region : {kGusRegion, kMpuRegion, kWssRegion, kAweRegion, kEssRegion})
    EXPECT_TRUE(RegionDiscarded(region)) << region;
  EXPECT_FALSE(RegionDiscarded(kConfigReaderRegion));
  Stop();
  EXPECT_EQ(Start(mpu), 0) << "the MPU-401 was given up";
  EXPECT_EQ(Start(fm), 1);
  Stop();
  Discarded.regions = 0;
  DiscardUnusedDrivers(1);
  EXPECT_EQ(Discarded.regions, 0u) << "once a run";
  DiscardUnusedDrivers(2);
  EXPECT_EQ(Start(fm), 0) << "the reader was given up";
  User = ScriptedUser{};
  EXPECT_EQ(RunCardMenus("C:\\qxsound.cfg", 0, ScriptedIo()), 0);
  EXPECT_TRUE(User.printed.empty());
}

struct CardRow {
  const char* lines;
  uint8_t stereo;
  uint8_t mask;
  bool out16, autoInit;
  uint8_t dma, dma16;
};

// The sound card table: output form, mixer mask and DMA channels chosen by
// the card name and the Sound Blaster type.
TEST_F(Audio, SoundCardTable) {
  const CardRow rows[] = {
      {"wave=blaster\nblaster=A220 I5 D1 H5 T6\n16bit=1\n", 2, 0x1F, true, true, 5, 0},
      {"wave=blaster\nblaster=A220 I5 D1 H5 T6\n", 2, 0x1F, false, true, 1, 0},
      {"wave=blaster\nblaster=A220 I5 D1 T4\n16bit=1\n", 1, 0x1F, false, true, 1, 0},
      {"wave=blaster\nblaster=A220 I5 D1 T3\n", 0, 0x00, false, true, 1, 0},
      {"wave=blaster\nblaster=A220 I5 D1 T1\n", 0, 0x00, false, false, 1, 0},
      {"wave=blaster\nblaster=A220 I5 D1 T6\nnoauto=1\n", 2, 0x1F, false, false, 1, 0},
      {"wave=soundman\nblaster=A220 D1 H5\n16bit\n", 1, 0x1F, true, true, 5, 0},
      {"wave=ess\nblaster=A220 D1 H5\n16bit=1\nnoauto=1\n", 1, 0x1F, true, true, 1, 0},
      {"wave=pas16\nblaster=A220 D1 H5\n", 1, 0x1F, false, true, 1, 5},
      {"wave=wss\ndma=3\n", 1, 0x12, false, true, 3, 0},
      {"wave=audiotrix\n", 1, 0x1E, false, true, 1, 0},
      {"wave=gravis\n", 0, 0x06, false, false, 1, 0},
  };
  for (const CardRow& r : rows) {
    Start(std::string("midi=none\n") + r.lines);
    EXPECT_EQ(Config.stereo, r.stereo) << r.lines;
    EXPECT_EQ(Config.mixerMask, r.mask) << r.lines;
    EXPECT_EQ(Config.out16, r.out16) << r.lines;
    EXPECT_EQ(Config.autoInit, r.autoInit) << r.lines;
    EXPECT_EQ(Config.dma, r.dma) << r.lines;
    EXPECT_EQ(Config.dma16, r.dma16) << r.lines;
    Stop();
  }
}

// A malformed number reads as 0. A wave card on the timer's or the
// keyboard's line, or on none, is refused, and the BIOS tick goes on.
TEST_F(Audio, AWaveCardOnALineTheSystemOwnsIsRefused) {
  const struct {
    const char* lines;
    int result;
  } rows[] = {{"blaster=i=b\n", 0},
              {"blaster=A220 I1 D1 T6\n", 0},
              {"blaster=A220 D1 T6\nirq=16\n", 0},
              {"blaster=A220 I2 D1 T6\n", 1},
              {"blaster=A220 I15 D1 T6\n", 1}};
  for (const auto& r : rows) {
    EXPECT_EQ(Start(std::string("midi=none\nwave=blaster\n") + r.lines), r.result) << r.lines;
    const int32_t before = TicksSince(0);
    host::advance_us(200000);
    EXPECT_GE(TicksSince(before), 3) << r.lines;
    Stop();
  }
}

TEST_F(Audio, MusicCardTable) {
  struct M {
    const char* lines;
    bool fm, opl3, mpu;
    uint16_t fmPort;
    int started;  // no chip at the port: the start fails and deselects it
  } rows[] = {
      {"midi=blaster\nblaster=A220 T3\n", true, false, false, 0x228, 1},
      {"midi=blaster\nblaster=A220 T6\n", true, true, false, 0x220, 1},
      {"midi=blaster\nblaster=A240 T6\n", false, false, false, 0x240, 0},
      {"midi=pas16\n", true, true, false, 0x388, 1},
      {"midi=ess\nblaster=A260\n", false, false, false, 0x260, 0},
      {"midi=mpu401\n", false, false, true, 0, 1},
      {"midi=audiotrix\n", false, false, true, 0, 1},
  };
  for (const M& r : rows) {
    EXPECT_EQ(Start(std::string(r.lines) + "wave=blaster\n"), r.started) << r.lines;
    EXPECT_EQ(Config.fm, r.fm) << r.lines;
    EXPECT_EQ(Config.opl3, r.opl3) << r.lines;
    EXPECT_EQ(Config.mpu401, r.mpu) << r.lines;
    if (r.fmPort) {
      EXPECT_EQ(Config.fmPort, r.fmPort) << r.lines;
    }
    Stop();
  }
  EXPECT_TRUE(Config.audioTrix && Config.volumeOnController7);
}

TEST_F(Audio, CharacterHelpers) {
  const struct {
    int c, hex, digit, letter, blank;
  } rows[] = {{'0', 0, 1, 0, 0}, {'9', 9, 1, 0, 0}, {'a', 10, 0, 1, 0}, {'F', 15, 0, 1, 0},
              {'g', -1, 0, 1, 0}, {'Z', -1, 0, 1, 0}, {' ', -1, 0, 0, 1}, {'\t', -1, 0, 0, 1},
              {'\r', -1, 0, 0, 1}, {'\n', -1, 0, 0, 1}, {0, -1, 0, 0, 0}, {'-', -1, 0, 0, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(HexDigitValue(r.c), r.hex) << r.c;
    EXPECT_EQ(IsDigitChar(r.c), r.digit) << r.c;
    EXPECT_EQ(IsLetterChar(r.c), r.letter) << r.c;
    EXPECT_EQ(IsBlankChar(r.c), r.blank) << r.c;
  }
  EXPECT_EQ(DirectoryOf("C:\\TARQ\\GAME.EXE"), "C:\\TARQ\\");
  EXPECT_EQ(DirectoryOf("sub/game"), "sub/");
  EXPECT_EQ(DirectoryOf("GAME.EXE"), "");
}

}  // namespace
