// The card menus answered by a scripted user: the lines written for each
// card and its questions, environment shortcuts, the importers and probes
// taking questions away, and every way out that leaves the file alone.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "audiotest.h"
#include "menu_io.h"
#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/music/sequencer.h"
#include "audio/setup/card_menus.h"
#include "host/host.h"

namespace {

// Runs the menus with two kinds of scripted input: single keys, given to Run, and whole text
// lines, queued in User.lines for the questions that want a directory. What the user would have
// seen collects in User.printed.
class CardMenus : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    Fresh();
  }
  // A new user before the next run of a table; no file yet.
  void Fresh() {
    // Clears leftover keys, lines and printed text, so one case cannot answer the questions of the
    // next.
    User = ScriptedUser{};
    // The machine's own settings stay out of the answers.
    host::setenv("BLASTER", "");
    host::setenv("ULTRASND", "");
    host::setenv("ULTRADIR", "");
    std::filesystem::remove(root / "qxsound.cfg");
  }
  // Returns 1 when the configuration was written and 0 when the dialogue was left without writing.
  int Run(const std::string& keys, int flags = 24) {
    Type(keys);
    return RunCardMenus("C:\\qxsound.cfg", flags, ScriptedIo());
  }
  std::string File() const {
    std::ifstream in(root / "qxsound.cfg");
    // A missing file gets a text of its own, so it cannot be mistaken for an empty one.
    if (!in) return "<none>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The lines that end a configuration when 16-bit cards are offered. The Sound Blaster 2.0 case has
// no 16bit line and therefore spells out its ending.
std::string Closing(const char* midi, const char* wave, const char* fm = "128") {
  return std::string("fmspeed=") + fm + "\n16bit=1\nmidi=" + midi + "\nwave=" + wave + "\n";
}

// The BLASTER value is set before the run, and an empty one counts as not set; keys and lines are
// the answers, file the exact text expected.
struct MenuCase {
  const char* name;
  const char* blaster;
  int flags;
  const char* keys;
  std::vector<std::string> lines;
  std::string file;
};

// Flag bits change what is asked and written: 24 is 8 + 16, and with 8 alone the 16bit line is
// missing. Adding 1 offers the MT-32, 4 the Sound Canvas and 2 the MIDI input; 80 is 64 + 16, and
// the Gravis 16-bit question is gone. To trace one case, in CL and Enter the C picks the MPU-401,
// L means no sound card, and Enter takes port 330.
TEST_F(CardMenus, AnswersBecomeTheConfigurationLines) {
  const MenuCase cases[] = {
      {"no cards", "", 24, "M", {}, Closing("none", "none")},
      {"keys outside the menu are ignored", "", 24, "x1\x01m", {}, Closing("none", "none")},
      {"MPU-401 without sound card", "", 24, "CL\r", {}, "mpuio=330\n" + Closing("mpu401", "none")},
      {"Pro Audio Spectrum", "", 24, "B", {}, Closing("pas16", "pas16", "16")},
      {"MPU-401 with Pro Audio Spectrum", "", 24, "CB\r", {}, "mpuio=330\n" + Closing("mpu401", "pas16", "16")},
      {"Sound Blaster 2.0 defaults", "", 8, "A\r\r\r\r", {},
       "blaster=A220 D1 I7 T3\nawe=0\nfmspeed=128\nmidi=blaster\nwave=blaster\n"},
      {"Sound Blaster 16 defaults", "", 24, "AE\r\r\r\r", {},
       "blaster=A220 D1 H5 I5 T6\nawe=0\n" + Closing("blaster", "blaster")},
      {"AWE32", "", 24, "Af\r\r\r\r", {}, "blaster=A220 D1 H5 I5 T6\nawe=1\n" + Closing("blaster", "blaster")},
      {"Sound Blaster choices", "", 24, "ADCDO", {}, "blaster=A230 D3 I15 T4\nawe=0\n" + Closing("blaster", "blaster")},
      {"BLASTER with a type", "A220 I5 D1 T6", 24, "A", {}, "blaster=A220 I5 D1 T6\n" + Closing("blaster", "blaster")},
      {"BLASTER without a type", "A220 I5 D1", 24, "A\r", {}, "blaster=A220 I5 D1 t3\n" + Closing("blaster", "blaster")},
      {"BLASTER stays one line", "A220\nmidi=x T6", 24, "A", {}, "blaster=A220midi=x T6\n" + Closing("blaster", "blaster")},
      {"Windows Sound System by hand", "", 24, "E\r\rE", {""}, "wss_io=530\ndma=1\nirq=7\n" + Closing("wss", "wss")},
      {"Windows Sound System, Enter at the IRQ", "", 24, "EB\r\r", {""},
       "wss_io=604\ndma=1\nirq=7\n" + Closing("wss", "wss")},
      {"Audiotrix before the MPU-401 block", "", 24, "CF\r\r\rA\r", {},
       "wss_io=530\ndma=3\nirq=9\nmpuio=300\nmpuio=330\n" + Closing("mpu401", "audiotrix")},
      {"SoundMan Wave", "", 24, "F\r\r\r\r\r", {}, "blaster=A220 D1 I7 T1 H5 P330\n" + Closing("soundman", "soundman")},
      {"Gravis", "", 24, "D\r\r\r\r", {"C:\\NOPE", "c:\\ultra"},
       "ultrasnd=220,1,1,11,7\nultradir=C:\\ULTRA\nultramid=-c-l-m110\n" + Closing("gravis", "gravis")},
      {"Gravis 16-bit without the question", "", 80, "D\r\r\r", {"C:\\ULTRA"},
       "ultrasnd=220,1,1,11,7\nultradir=C:\\ULTRA\nultramid=-16-l-m110\n" + Closing("gravis", "gravis")},
      {"RAP-10 by hand", "", 24, "I\r\r\r", {""}, "mpuio=330\ndma=5\ndma1=6\nirq=9\n" + Closing("rap10", "rap10")},
      {"Monterey by hand", "", 24, "J\r\r\r", {""}, "io=290\nram=D000\nirq=10\n" + Closing("monterey", "monterey")},
      {"ISP-16 as Sound Blaster", "", 24, "K\r\r\r\r", {}, "blaster=A220 D1 I7 T4\n\nsbemul=1\n" + Closing("isp16", "isp16")},
      {"ISP-16 as codec", "", 24, "KB\r\r\r", {}, "wss_io=530\ndma=1\nirq=7\n" + Closing("isp16", "isp16")},
      {"ESS without an answering chip", "", 24, "CK\rB\r\r", {},
       "mpuio=330\nblaster=A230 D1 I7 T4\n" + Closing("mpu401", "ess")},
      {"ESS with BLASTER", "A240 I7 D1 T4", 24, "L", {}, "blaster=A240 I7 D1 T4\n" + Closing("ess", "ess")},
      {"synthesizer with MT-32", "", 25, "CL\rB", {}, "mpuio=330\nmpusynth=mt32\n" + Closing("mpu401", "none")},
      {"synthesizer with Sound Canvas", "", 28, "CL\rB", {}, "mpuio=330\nmpusynth=canvas\n" + Closing("mpu401", "none")},
      {"synthesizer with both", "", 29, "CL\rC", {}, "mpuio=330\nmpusynth=canvas\n" + Closing("mpu401", "none")},
      {"MIDI input", "", 26, "M\rE", {}, "mpuinio=330\nmpuinirq=5\n" + Closing("none", "none")},
  };
  // The Gravis question accepts a directory that holds this file. C:\NOPE has none, so that case
  // is asked again and takes its second line.
  Write("ultra/midi/ultramid.ini", "[x]\n");
  for (const MenuCase& c : cases) {
    Fresh();
    host::setenv("BLASTER", c.blaster);
    for (const std::string& l : c.lines) User.lines.push_back(l);
    EXPECT_EQ(Run(c.keys, c.flags), 1) << c.name;
    EXPECT_EQ(File(), c.file) << c.name;
    // A key left over means that a question the case counts on was not asked, even if the file
    // came out right.
    EXPECT_TRUE(User.keys.empty()) << c.name << ": keys left";
  }
}

// The synthesiser the menus name reaches the started MPU-401's sequencer:
// an MT-32 lends only channels 2-9 to a second song; numbers still count.
TEST_F(CardMenus, TheSynthesizerAnswerReachesTheStartedDriver) {
  // Channels count from 0 here, so 1 to 8 are the MT-32's channels 2 to 9. The last case puts a
  // numeric mpusynth line in front of the menu's file, which has none of its own.
  const struct {
    int flags;
    const char* keys;
    const char* line;
    uint8_t synth;
    int lowest, highest;  // channels a second song may borrow
  } cases[] = {
      {25, "CL\rA", "", 0, 0, 15},
      {25, "CL\rB", "", 1, 1, 8},
      {28, "CL\rB", "", 2, 0, 15},
      {24, "CL\r", "mpusynth=1\n", 1, 1, 8},
  };
  for (const auto& c : cases) {
    Fresh();
    ASSERT_EQ(Run(c.keys, c.flags), 1) << c.keys;
    std::string file = File();
    // The text the menu has just written is fed to the driver's start, so both sides must agree on
    // the spelling of the values.
    ASSERT_EQ(Start(c.line + file), 1) << file;
    EXPECT_EQ(Config.mpuSynth, c.synth) << file;
    std::vector<int> borrowed;
    // Resets every channel to idle, so that the synthesiser's rule alone limits what can be
    // borrowed.
    for (DeviceChannel& d : Channels) d = DeviceChannel{};
    // Each call takes one more channel until a negative number says that none is left.
    for (int ch; (ch = BorrowChannel()) >= 0;) borrowed.push_back(ch);
    // The two searches below read through the iterator they get, which is not allowed for an empty
    // list.
    ASSERT_FALSE(borrowed.empty()) << file;
    EXPECT_EQ(*std::max_element(borrowed.begin(), borrowed.end()), c.highest) << file;
    EXPECT_EQ(*std::min_element(borrowed.begin(), borrowed.end()), c.lowest) << file;
    Stop();
  }
}

TEST_F(CardMenus, EscAnywhereLeavesTheFileAsItWas) {
  const char* const ways[] = {"\x1B", "A\r\r\r\x1B", "CL\x1B", "E\r\r\x1B", "H\r\r\r\r\r\r\x1B", "K\r\r\x1B"};
  for (const char* keys : ways) {
    Fresh();
    Write("qxsound.cfg", "old\n");
    // Answers the text question on the Windows Sound System's route; the Sound Blaster and MPU-401
    // routes leave it unused.
    User.lines.push_back("");
    EXPECT_EQ(Run(keys), 0) << keys;
    EXPECT_EQ(File(), "old\n") << keys;
  }
}

// A configuration that cannot be put in place keeps the one before, and
// the new one written beside it goes.
TEST_F(CardMenus, AFailedReplaceKeepsTheOldFile) {
  Write("qxsound.cfg", "old\n");
  // Makes the host's rename fail, which is the step that puts the finished file in place of the
  // old one.
  host::faults().rename_fails = true;
  EXPECT_EQ(Run("M"), 0);
  host::faults().rename_fails = false;
  EXPECT_EQ(File(), "old\n");
  EXPECT_FALSE(std::filesystem::exists(root / "QXSOUND.$$$"));
  // The same answers succeed once renaming works again, so the earlier 0 came from the rename and
  // the failure left nothing in the way.
  EXPECT_EQ(Run("M"), 1);
  EXPECT_EQ(File(), Closing("none", "none"));
}

// The setup's line editor empties the line on Esc: the empty answer that
// follows leaves the Gravis question, where a directory typed next would
// have been asked for again and again.
TEST_F(CardMenus, AnEmptyGravisDirectoryLeavesWithoutAFile) {
  Write("ultra/midi/ultramid.ini", "[x]\n");
  User.lines = {"", "C:\\ULTRA"};
  EXPECT_EQ(Run("D\r\r\r"), 0);
  EXPECT_EQ(File(), "<none>");
  // One line is still queued: the directory was asked for once, and C:\ULTRA was not used as a
  // second answer.
  EXPECT_EQ(User.lines.size(), 1u);
}

TEST_F(CardMenus, EndOfInputEndsTheDialogueAsEsc) {
  EXPECT_EQ(Run("D\r\r\r"), 0);  // the Gravis directory is asked until lines run out
  EXPECT_EQ(File(), "<none>");
  // With no key at all, the first menu ends the same way.
  EXPECT_EQ(Run(""), 0);
}

TEST_F(CardMenus, SoundscapeThatDoesNotAnswerEndsWithoutAFile) {
  EXPECT_EQ(Run("H\r"), 0);
  EXPECT_EQ(File(), "<none>");
  // The codec port question was not printed, so the dialogue ended at the probe and not at a later
  // question for want of keys.
  EXPECT_TRUE(User.printed.find("Select Ensoniq Soundscape IO") == std::string::npos);
}

// The value read at port 334h decides whether the codec port is asked for. With 05h there are
// seven answers after the H, and the second picks the port: Enter for 530, D for F40. With 15h the
// port is 334 without a question, and six answers do.
TEST_F(CardMenus, SoundscapeProbeDecidesTheCodecPort) {
  struct Answer {
    uint8_t value;
    const char* keys;
    const char* codec;
  };
  const Answer answers[] = {{0x05, "H\r\r\r\r\r\r\r", "wss_io=530\n"}, {0x05, "H\rD\r\r\r\r\r", "wss_io=f40\n"},
                            {0x15, "H\r\r\r\r\r\r", "wss_io=334\n"}};
  for (const Answer& a : answers) {
    Fresh();
    // Ports without a fixed value read FFh, so the probe finds its answer at 334h alone.
    host::ScriptedDevice card(0xFF);
    card.set_fixed(0x334, a.value);
    host::map_ports(0x330, 0x337, &card);
    EXPECT_EQ(Run(a.keys), 1);
    EXPECT_EQ(File(), std::string("mpuio=330\n") + a.codec + "dma=1\nirq=7\nmpuinirq=2\nsbemul=1\noldirqs=0\n" +
                          Closing("soundscape", "soundscape"));
    // The device is a local of the loop and must leave the port map before it is destroyed.
    host::unmap_ports(&card);
  }
}

TEST_F(CardMenus, WssInterruptsTheBoardHasFreeAreMarked) {
  ASSERT_TRUE(host::plug_sound_card("wss"));
  User.lines.push_back("");
  EXPECT_EQ(Run("E\r\r\r"), 1);
  // With this board all four interrupts are free, so each carries the star.
  EXPECT_NE(User.printed.find("*  indicates available IRQ\nA. IRQ 7*  B. IRQ 9*  C. IRQ 10*  D. IRQ 11*\n"),
            std::string::npos);
  EXPECT_EQ(File(), "wss_io=530\ndma=1\nirq=7\n" + Closing("wss", "wss"));
}

// The two variables answer the DMA and IRQ questions, which leaves one Enter for the port. The
// empty line answers the text question before them.
TEST_F(CardMenus, EnvironmentAnswersTheWssQuestions) {
  host::setenv("WSS_DMA", "0");
  host::setenv("WSS_IRQ", "11");
  User.lines.push_back("");
  EXPECT_EQ(Run("E\r"), 1);
  EXPECT_EQ(File(), "wss_io=530\ndma=0\nirq=11\n" + Closing("wss", "wss"));
}

// The chip supplies the BLASTER values, I5 among them, so one Enter is enough where a silent chip
// leads to more questions.
TEST_F(CardMenus, EssThatAnswersIsNotAskedAbout) {
  ASSERT_TRUE(host::plug_sound_card("ess"));
  EXPECT_EQ(Run("L\r"), 1);
  EXPECT_EQ(File(), "blaster=A220 D1 I5 T4\n" + Closing("ess", "ess"));
}

// Goes through RunSoundSetup, with keys from the host's keyboard script and output in video
// memory, instead of the scripted reader and printer of the other tests.
TEST_F(CardMenus, GameBuildReadsTheKeyboardAndPrintsOnTheTextScreen) {
  std::string error;
  ASSERT_TRUE(host::load_script("key c\nkey l\nkey Enter\n", error)) << error;
  host::stdout_to_stderr(true);
  EXPECT_EQ(RunSoundSetup("C:\\qxsound.cfg", 24), 1);
  EXPECT_EQ(RunSoundSetup("C:\\qxsound.cfg", 24), 0);  // no key can come any more: as Esc
  host::stdout_to_stderr(false);
  EXPECT_EQ(File(), "mpuio=330\n" + Closing("mpu401", "none"));
  std::string screen;
  // A text cell is two bytes, character then attribute; stepping by two over 80 by 25 cells
  // collects the characters alone.
  for (uint32_t a = 0xB8000; a < 0xB8000 + 80 * 25 * 2; a += 2) screen += char(host::peek8(a));
  EXPECT_NE(screen.find("Select MPU401 IO Address (or ENTER for 330):"), std::string::npos);
}

// Each card is chosen with one letter, and its values come from the card's own settings file. The
// RAP-10's dma=67 holds two channels, 6 and 7. The Audiotrix file holds choice numbers, not
// values: codecirqsel=3 becomes IRQ 10 and mpu401addr=1 becomes port 370.
TEST_F(CardMenus, ImportedSettingsAskNothing) {
  Write("win/system.ini",
        "[boot]\n[sndsys.drv]\nIOAddress = 604\nInterrupt=9\nDMADac=0\n"
        "[RAP10.DRV]\nport=330\nint=10\ndma=67\n[Tahiti.drv]\nportaddr=290\nirqnum=11\nramaddr=D800\n");
  Write("trx/trxpro.ini", "codecsel=2\ncodecirqsel=3\ncodecdmasel=1\nmpu401addr=1\n");
  // The two paths differ on purpose: one ends in a backslash and the other does not, and both must
  // lead to the file.
  host::setenv("windir", "C:\\WIN");
  host::setenv("MEDIATRIX", "C:\\TRX\\");
  const std::pair<const char*, std::string> cases[] = {
      {"E", "wss_io=604\ndma=0\nirq=9\n" + Closing("wss", "wss")},
      {"I", "mpuio=330\ndma=6\ndma1=7\nirq=10\n" + Closing("rap10", "rap10")},
      {"J", "io=290\nram=D800\nirq=11\nbitmode=16\nextrawaitstates=0\n" + Closing("monterey", "monterey")},
      {"G", "wss_io=E80\ndma=0\nirq=10\nmpuio=370\n" + Closing("audiotrix", "audiotrix")},
  };
  for (const auto& [keys, file] : cases) {
    EXPECT_EQ(Run(keys), 1) << keys;
    EXPECT_EQ(File(), file) << keys;
  }
}

// A BLASTER that is set but empty is set all the same: every block that
// reads it writes its value as it is, and the Sound Blaster's asks only
// for the type it lacks.
class EmptyBlaster : public CardMenus {};

TEST_F(EmptyBlaster, IsTakenAsSetByEveryBlock) {
  // Must be in place before host::reset below, which takes the variable over from the machine's
  // environment.
  const EmptyVariable blaster("BLASTER");
  const struct {
    const char* keys;
    std::string file;
  } cases[] = {
      {"A\r", "blaster= t3\n" + Closing("blaster", "blaster")},
      {"F", "blaster=\n" + Closing("soundman", "soundman")},
      {"L", "blaster=\n" + Closing("ess", "ess")},
  };
  for (const auto& c : cases) {
    // Fresh will not do here: it sets BLASTER through host::setenv to an empty text, which counts
    // as not set.
    host::reset();  // the machine's own BLASTER, set and empty
    // The reset also calls for the test's directory to be set again, so that C: leads to the place
    // File reads from.
    host::set_root(root.string());
    User = ScriptedUser{};
    EXPECT_EQ(Run(c.keys), 1) << c.keys;
    EXPECT_EQ(File(), c.file) << c.keys;
  }
}

}  // namespace
