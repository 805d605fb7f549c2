// The card settings importers on small settings files, and the text
// operations the card menus share with them.
#include "audiotest.h"
#include "menu_io.h"
#include "audio/setup/importers.h"
#include "host/host.h"

namespace {

TEST(TextOperations, HexDecimalAndStrip) {
  // At least three digits are expected, and just the low 16 bits: 50h gives "050", 12345h gives
  // "2345".
  const std::pair<uint32_t, const char*> hex[] = {
      {0x220, "220"}, {0xE80, "E80"}, {0xD000, "D000"}, {0x50, "050"}, {0, "000"}, {0x12345, "2345"}};
  for (const auto& [n, text] : hex) {
    std::string s = "x";
    AppendHex(s, n);
    EXPECT_EQ(s, std::string("x") + text);
  }
  std::string d = "n=";
  AppendDecimal(d, -42);
  EXPECT_EQ(d, "n=-42");
  std::string line = " IoAddress =\t53a ; comment\r\n";
  // Blanks, the tab, the comment from the semicolon on and the line end all have to go, and the
  // letters turn upper case.
  StripUpper(line);
  EXPECT_EQ(line, "IOADDRESS=53A");
}

class Importers : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    // User is global, so keys, lines or printed text left by an earlier test would otherwise carry
    // over into this one.
    User = ScriptedUser{};
  }
  // Holds a pointer to User.warningPassed. SetUp assigns to User in place, so the pointer stays
  // good and a test can change the flag later.
  MenuIo io = ScriptedIo();
};

TEST_F(Importers, IniValuesAreFoundWhateverTheirCaseAndOnlyInTheirSection) {
  Write("sys.ini",
        "[Other]\nkey=1\n[Sect.Drv]\n Key = -1f \n Dec = 12x\n[Next]\nlate=5\n\x1A\n[Sect.Drv]\nafter=1\n");
  int32_t v = 0;
  // The fourth argument chooses the base: true reads "-1f" as -1Fh, while the decimal read of
  // "12x" below stops at the x and gives 12.
  EXPECT_EQ(ReadIniValue("sys.ini", "[SECT.DRV]", "key", true, &v), 1);
  EXPECT_EQ(v, -0x1F);
  EXPECT_EQ(ReadIniValue("sys.ini", "[sect.drv]", "DEC", false, &v), 1);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(ReadIniValue("sys.ini", "[SECT.DRV]", "late", false, &v), 0);  // the next section ends it
  EXPECT_EQ(ReadIniValue("sys.ini", "[NEXT]", "after", false, &v), 0);     // Ctrl-Z ends the file
  EXPECT_EQ(ReadIniValue("none.ini", "[SECT.DRV]", "key", false, &v), 0);
  Write("long.ini", "[A]\nX=123456789012345678901234567890\nY=FFFFFFFFFFFF\n");
  EXPECT_EQ(ReadIniValue("long.ini", "[A]", "X", false, &v), 1);  // too many digits: no crash
  EXPECT_EQ(ReadIniValue("long.ini", "[A]", "Y", true, &v), 1);
  // Twelve F digits do not fit 32 bits; the value left is all ones, which is -1 as a signed
  // number.
  EXPECT_EQ(v, -1);
}

TEST_F(Importers, SystemIniIsAskedForWhenWindirHasNone) {
  Write("win/system.ini", "[RAP10.DRV]\nPORT=330\nINT=5\nDMA=5\n");
  host::setenv("windir", "C:\\EMPTY");
  // Neither C:\EMPTY nor the first answer leads to a system.ini, so a second line is taken. Both
  // must be used up, which the queue's size of 0 confirms below.
  User.lines = {"C:\\ALSOEMPTY", "c:\\win"};
  std::string out;
  EXPECT_EQ(ImportRap10Drv(io, out), 1);
  // The single DMA=5 yields two settings, dma and dma1.
  EXPECT_EQ(out, "mpuio=330\ndma=5\ndma1=5\nirq=5\n");
  EXPECT_EQ(User.lines.size(), 0u);
  User.lines = {"\x1B"};
  out.clear();
  EXPECT_EQ(ImportRap10Drv(io, out), 0);  // Esc: manual configuration
  host::setenv("windir", "");
  User.lines = {""};
  EXPECT_EQ(ImportSndsysDrv(io, out), 0);
  // The text was cleared before the two failed imports, so this covers both: a failure must leave
  // nothing behind.
  EXPECT_EQ(out, "");
}

TEST_F(Importers, MissingKeysAppendNothing) {
  // Each section has some usable keys, yet the text must stay empty. An importer that appended as
  // it read would leave the settings of half a card.
  Write("win/system.ini", "[SNDSYS.DRV]\nIOADDRESS=530\nDMADAC=1\n[TAHITI.DRV]\nPORTADDR=290\nIRQNUM=5\n");
  host::setenv("windir", "C:\\WIN");
  std::string out;
  EXPECT_EQ(ImportSndsysDrv(io, out), 0);
  EXPECT_EQ(ImportTahitiDrv(io, out), 0);
  EXPECT_EQ(out, "");
}

TEST_F(Importers, MontereyNoteOnlyAfterTheWindowsWarning) {
  Write("win/system.ini", "[TAHITI.DRV]\nPORTADDR=3E0\nIRQNUM=15\nRAMADDR=E800\nbitmode=8\nextrawaitstates=2\n");
  host::setenv("windir", "C:\\WIN");
  std::string out;
  EXPECT_EQ(ImportTahitiDrv(io, out), 1);
  EXPECT_EQ(out, "io=3E0\nram=E800\nirq=15\nbitmode=8\nextrawaitstates=2\n");
  EXPECT_EQ(User.printed, "");
  User.warningPassed = 1;
  EXPECT_EQ(ImportTahitiDrv(io, out), 1);
  EXPECT_NE(User.printed.find("vmsmpud.386"), std::string::npos);
}

TEST_F(Importers, Isp16ModeChoosesTheSection) {
  // MODE=0 takes the [DAC] values, though [CODEC] is filled in as well: 240, 5 and 3 become A240
  // I5 D3. The second file has MODE=1 and takes E80, 10 and 0 from [CODEC].
  Write("isp/isp16.cfg",
        "[COMMON]\nMODE=0\n[DAC]\nPORT1=240\nIRQ1=5\nDRQ1=3\n[CODEC]\nPORT2=E80\nIRQ2=10\nDRQ2=0\n");
  std::string out;
  // The file is already there, so the failure comes from the variable alone.
  EXPECT_EQ(ImportIsp16Cfg(out), 0);  // ISP16 unset
  host::setenv("ISP16", "C:\\ISP");
  EXPECT_EQ(ImportIsp16Cfg(out), 1);
  EXPECT_EQ(out, "sbemul=1\nblaster=A240 I5 D3 T4\n");
  Write("isp/isp16.cfg", "[COMMON]\nMODE=1\n[CODEC]\nPORT2=E80\nIRQ2=10\nDRQ2=0\n");
  out.clear();
  EXPECT_EQ(ImportIsp16Cfg(out), 1);
  EXPECT_EQ(out, "wss_io=E80\ndma=0\nirq=10\n");
}

// A variable that is set but empty counts as set: an empty windir names no
// directory, so nothing is asked; an empty ISP16 names the isp16.cfg at the
// root.
class EmptyEnvironment : public Importers {};

TEST_F(EmptyEnvironment, CountsAsSet) {
  const EmptyVariable windir("windir"), isp16("ISP16");
  host::reset();  // the machine holds no values of its own for them
  // Follows the reset, so that the importer looks for isp16.cfg under the directory this test
  // writes to.
  host::set_root(root.string());
  Write("isp16.cfg", "[COMMON]\nMODE=1\n[CODEC]\nPORT2=E80\nIRQ2=10\nDRQ2=0\n");
  std::string out;
  EXPECT_EQ(ImportSndsysDrv(io, out), 0);
  EXPECT_EQ(User.printed, "");
  EXPECT_EQ(ImportIsp16Cfg(out), 1);
  EXPECT_EQ(out, "wss_io=E80\ndma=0\nirq=10\n");
}

// One settings file and what it should give; the ports, DMA and IRQ are compared just for cases
// whose result is not 0.
struct TrxCase {
  const char* directory;
  const char* file;
  int result;
  uint16_t port, mpu;
  uint8_t dma, irq;
};

TEST_F(Importers, TrxproSelectionsPickFromTheTables) {
  // Selections are table positions, not values: codecsel=1 means port 604h and codecirqsel=4 means
  // IRQ 11. Keys that are absent fall back to 530h, 330h, DMA 3 and IRQ 9. A 0 for the IRQ or DMA
  // selection fails, and so do codecsel=4 and codecirqsel=5.
  const TrxCase cases[] = {
      {"C:\\TRX\\", "CodecSel =1\r\ncodecirqsel=4\ncodecdmasel=3\nMPU401ADDR=1\n", 1, 0x604, 0x370, 3, 11},
      {"C:\\TRX\\", "other=9\n", 1, 0x530, 0x330, 3, 9},
      {"C:\\TRX\\", "codecsel= 2\n\x1A\ncodecirqsel=0\n", 1, 0x530, 0x330, 3, 9},  // no leading digit; Ctrl-Z ends
      {"C:\\TRX\\", "codecirqsel=0\n", 0, 0, 0, 0, 0},
      {"C:\\TRX\\", "codecdmasel=0\n", 0, 0, 0, 0, 0},
      {"C:\\TRX\\", "codecsel=4\n", 0, 0, 0, 0, 0},
      {"C:\\TRX\\", "codecirqsel=5\n", 0, 0, 0, 0, 0},
      {"C:\\TRX", "codecsel=1\n", 0, 0, 0, 0, 0},  // runs into C:\TRXtrxpro.ini
  };
  for (const TrxCase& c : cases) {
    Write("trx/trxpro.ini", c.file);
    // Fresh variables for each case keep one file's results out of the next. The MPU port, DMA and
    // IRQ start at 0, so the fallback values have to come from the importer.
    uint16_t port = 0x530, mpu = 0;
    uint8_t dma = 0, irq = 0;
    ASSERT_EQ(ImportTrxproIni(c.directory, &port, &dma, &irq, &mpu), c.result) << c.file;
    if (!c.result) continue;
    EXPECT_EQ(port, c.port) << c.file;
    EXPECT_EQ(mpu, c.mpu) << c.file;
    EXPECT_EQ(dma, c.dma) << c.file;
    EXPECT_EQ(irq, c.irq) << c.file;
  }
  uint16_t port = 0, mpu = 0;
  uint8_t dma = 0, irq = 0;
  // A null directory has to be refused before any path is built from it.
  EXPECT_EQ(ImportTrxproIni(nullptr, &port, &dma, &irq, &mpu), 0);
}

// Import puts the scripted card at 330h-337h and runs the importer into the members. They are not
// cleared between calls, so a test that imports twice must not read values after a failure.
class Sndscape : public Importers {
 protected:
  int Import() {
    host::map_ports(0x330, 0x337, &card);
    return ImportSndscapeIni("C:\\SS", &codec, &dma, &irq, &mpu, &mpuIrq, &sb, &product);
  }
  host::ScriptedDevice card{0xFF};
  uint16_t codec = 0, mpu = 0;
  uint8_t dma = 0, irq = 0, mpuIrq = 0, sb = 0, product = 0;
};

TEST_F(Sndscape, SettingsAndTheCardsAnswer) {
  Write("ss/SNDSCAPE.INI",
        "[Ensoniq]\nProduct=SoundFX\nPort=330\nWavePort=534\nDMA=1\nIRQ=2\nSBIRQ=5\nSBEnable=false\n");
  // The answer at 334h, Port plus 4, tells the cards apart. The tests vary its high digit: 0 is an
  // older card, 2 a newer one, and F makes the import fail.
  card.set_fixed(0x334, 0x05);
  ASSERT_EQ(Import(), 1);
  EXPECT_EQ(product, 1);
  EXPECT_EQ(mpu, 0x330);
  // On the older card the codec comes from WavePort, four below it: 534h gives 530h.
  EXPECT_EQ(codec, 0x530);
  EXPECT_EQ(dma, 1);
  // IRQ 2 is reported as 9, the line that takes its place on an AT bus; IRQ goes to the MPU and
  // SBIRQ to the codec.
  EXPECT_EQ(mpuIrq, 9);
  EXPECT_EQ(irq, 5);
  EXPECT_EQ(sb, 0);
}

TEST_F(Sndscape, NewerCardGivesItsCodecBesideTheMpuPort) {
  Write("ss/SNDSCAPE.INI", "Product=Soundscape\nPort=330\nDMA=3\nIRQ=7\nSBIRQ=2\nSBEnable=true\n");
  card.set_fixed(0x334, 0x25);
  ASSERT_EQ(Import(), 1);
  // No WavePort is given here: the codec address is Port plus 4, 330h + 4 = 334h.
  EXPECT_EQ(codec, 0x334);
  EXPECT_EQ(irq, 9);
  EXPECT_EQ(product, 0);
  EXPECT_EQ(sb, 1);
}

TEST_F(Sndscape, BlanksAroundTheSignOrNoAnswerFail) {
  Write("ss/SNDSCAPE.INI", "Product=x\nPort = 330\nDMA=3\nIRQ=7\nSBIRQ=5\nSBEnable=true\n");
  card.set_fixed(0x334, 0x05);
  EXPECT_EQ(Import(), 0);
  Write("ss/SNDSCAPE.INI", "Product=x\nPort=330\nDMA=3\nIRQ=7\nSBIRQ=5\nSBEnable=true\n");
  card.set_fixed(0x334, 0xF5);
  EXPECT_EQ(Import(), 0);
  card.set_fixed(0x334, 0x05);
  EXPECT_EQ(Import(), 0);  // an older card needs WavePort
}

}  // namespace
