// Each card the setup program offers and this machine models, as a user
// meets it: set up through the setup program's sound menus, the engine
// started on that installation as the game starts it plays an effect (the
// bell at its pitch) and the town song (heard on both sides, the sides
// not alike; on the AWE32 its first chord at its pitch). And the snags on
// the way: the Gravis prompt leaves, closing the window takes each
// program's own quit, a video driver that shows nothing is refused.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>

#include "engine/platform/modul.h"
#include "engine/sound/sound.h"
#include "engine/start/start.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "host/host.h"
#include "host/pitch.h"
#include "setup/units/engine_fixture.h"

namespace karten {
namespace {

using setup_test::ReadText;
namespace fs = std::filesystem;

std::string Click(int x, int y) {
  return "scale 4\nmove " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\nclick left\nwait 200\n";
}
const std::string kKey = "wait 100\nkey Space\nwait 300\n";
// Ok of the Video Setup dialog, the two notices, the sound question.
const std::string kToTheSoundWindow =
    "wait 500\n" + Click(160, 172) + kKey + kKey + Click(245, 165 + 150 - 45 + 5) + "wait 300\n";
// No to the test video, and the closing message.
const std::string kToTheEnd = Click(395, 165 + 250 - 45 + 5) + kKey + "wait 300\n";

// Keys typed in the sound window: letters, '\r' Enter, '\x1B' Esc.
std::string Keys(const std::string& keys) {
  std::string s;
  for (char c : keys) {
    const std::string name = c == '\r' ? "Enter" : c == '\x1B' ? "Esc" : std::string(1, c);
    s += "key " + name + "\nwait 300\n";
  }
  return s;
}

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t x : s) sum += double(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

struct Karte {
  const char* name;
  const char* plug;     // TARQ_CARD, empty for the Sound Blaster 16 alone
  const char* blaster;  // BLASTER for the setup; nullptr keeps the machine's
  const char* keys;     // in the sound window
  const char* line;     // a line the menus write
  bool notes = false;   // the town song's first chord is checked at its pitch
};

// The first bar of the town song (th1, C major): the chord C4 E4 G4 held
// under the melody and the bass.
constexpr double kFirstChord[] = {261.63, 329.63, 392.00};

class KartenGehoert : public setup_test::Root {
 protected:
  void SetUp() override {
    Root::SetUp();
    demo = dir;
    fs::copy(TARQ_SETUP_DEMO, demo, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // A program of the build tree in the installation, headless on the
  // virtual clock, with the script and the environment given.
  int Run(const std::string& program, const std::string& script, const std::string& env = "") {
    std::ofstream(demo / "input.txt") << script;
    const std::string command = "cd " + demo.string() + " && " + env +
                                " TARQ_HOST=headless TARQ_CLOCK=virtual TARQ_MAX_TIME=120000 TARQ_INPUT=input.txt " +
                                TARQ_BINARY_DIR + "/" + program + " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(demo / "output.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The card set up through the menus, then the engine started with sound
  // on the installation: the bell, then the town song.
  void Hoere(const Karte& k) {
    SCOPED_TRACE(k.name);
    fs::remove(demo / "qxsound.cfg");
    std::string env = std::string("TARQ_CARD=") + k.plug;
    if (k.blaster) env += std::string(" BLASTER='") + k.blaster + "'";
    ASSERT_EQ(Run("setup/setup", kToTheSoundWindow + Keys(k.keys) + kToTheEnd, env), 0) << output;
    const std::string config = ReadText(demo / "qxsound.cfg");
    ASSERT_NE(config.find(k.line), std::string::npos) << config;
    Starte(k);
  }

  // The engine started on the installation as it is, with the card
  // plugged: the bell, then the town song.
  void Starte(const Karte& k) {
    host::reset();
    host::set_root(demo.string());
    if (*k.plug) {
      ASSERT_TRUE(host::plug_sound_card(k.plug));
    }
    testing::internal::CaptureStdout();
    const int start = InitModul(StartSound, "tarq.ini");
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(start, 0) << log;
    ASSERT_EQ(InitMusik(), 0);

    host::advance_us(200000);
    const std::vector<int16_t>& out = host::audio_captured();
    size_t from = out.size();
    const int32_t bell = LadeSound("GLOCKE.WAV");
    ASSERT_NE(bell, 0);
    ASSERT_EQ(SpieleSound(bell), 0);
    host::advance_us(500000);
    const std::vector<int16_t> left = Side(out, from, out.size(), 0);
    EXPECT_GT(Rms(left), 1000.0);
    ExpectPitch(left, 0, left.size(), 440, host::output_rate());
    host::advance_us(1500000);  // the bell has died away
    SoundFrei(bell);

    InitKlangslots();
    Einstellungen.Musikschalter = 1;
    StarteStadtmusik();
    host::advance_us(500000);
    from = out.size();
    host::advance_us(2000000);
    const std::vector<int16_t> links = Side(out, from, out.size(), 0), rechts = Side(out, from, out.size(), 1);
    std::vector<int16_t> unterschied(links.size());
    for (size_t i = 0; i < links.size(); ++i) unterschied[i] = int16_t((links[i] - rechts[i]) / 2);
    EXPECT_GT(Rms(links), 300.0);
    EXPECT_GT(Rms(rechts), 300.0);
    EXPECT_GT(Rms(unterschied), 0.05 * Rms(links));
    if (k.notes) {
      std::vector<int16_t> mitte(links.size());
      for (size_t i = 0; i < links.size(); ++i) mitte[i] = int16_t((links[i] + rechts[i]) / 2);
      for (double f : kFirstChord) ExpectPitch(mitte, 0, 3 * mitte.size() / 4, f, host::output_rate());
    }
    StoppeMusik();
    ExitMusik();
    EXPECT_EQ(ExitModul(), 0);
  }

  fs::path demo;
  std::string output;
};

TEST_F(KartenGehoert, SoundBlaster16) {
  // A BLASTER without the card's type: the menus ask it.
  Hoere({"Sound Blaster 16", "", "A220 I5 D1 H5", "ae", "blaster=A220 I5 D1 H5 t6\n"});
}

TEST_F(KartenGehoert, WindowsSoundSystem) {
  Hoere({"Windows Sound System", "wss", nullptr, "e\r\r\re", "wss_io=530\ndma=1\nirq=7\n"});
}

TEST_F(KartenGehoert, EssAudioDrive) { Hoere({"ESS AudioDrive", "ess", nullptr, "l", "wave=ess\n"}); }

// A demo written on a machine with the ESS in the Sound Blaster 16's place
// is set up for the ESS from the start, without the setup program.
TEST_F(KartenGehoert, EssWithTheDemosOwnSettings) {
  fs::remove_all(demo);
  const std::string command = "TARQ_CARD=ess " + std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " +
                              demo.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(ReadText(demo / "qxsound.cfg").find("wave=ess"), std::string::npos);
  Starte({"ESS AudioDrive", "ess", nullptr, "", ""});
}

// The AWE32 chosen as the Sound Blaster's type: the effects through its
// Sound Blaster 16, the music on the EMU8000 from its ROM's General MIDI
// sounds.
TEST_F(KartenGehoert, Awe32) {
  if (std::string why = NoSoundFont(); !why.empty()) GTEST_SKIP() << why;
  Hoere({"Sound Blaster AWE32", "awe32", "A220 I5 D1 H5", "af", "blaster=A220 I5 D1 H5 t6\n", true});
}

TEST_F(KartenGehoert, Mpu401) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  Hoere({"MPU-401 beside the Sound Blaster", "", nullptr, "ca\r", "mpuio=330\n"});
}

// Esc empties the line of the Gravis directory; Enter on it leaves the
// menus without a file, and the setup goes on to its end.
TEST_F(KartenGehoert, GravisPromptLeavesOnEsc) {
  const std::string before = ReadText(demo / "qxsound.cfg");
  EXPECT_EQ(Run("setup/setup", kToTheSoundWindow + Keys("d\r\r\r\x1B\r") + kToTheEnd, ""),
            0)
      << output;
  EXPECT_EQ(ReadText(demo / "qxsound.cfg"), before);
}

// Closing the window is each program's own quit: the launcher's Quit
// (code 10), the game's quit with its banner, the setup's end.
TEST_F(KartenGehoert, ClosingTheWindowQuits) {
  EXPECT_EQ(Run("launcher/launcher", "wait 1000\nclose\nwait 500\n"), 10) << output;
  EXPECT_NE(output.find("4. Quit !"), std::string::npos) << output;
  EXPECT_EQ(Run("game/game", "wait 3000\nclose\nwait 500\n", "TARQ_SEED=1"), 1) << output;
  EXPECT_NE(output.find("ERROR:  Programm normal beendet!"), std::string::npos) << output;
  EXPECT_EQ(output.find("ProgrammAbbruch"), std::string::npos) << output;
  EXPECT_EQ(Run("setup/setup", "wait 1000\nclose\nwait 500\n"), 0) << output;
  EXPECT_EQ(output.find("ProgrammAbbruch"), std::string::npos) << output;
}

// With no display, asked for a window, SDL would fall back to a driver
// that draws nowhere: the programs say so and end as without a display.
TEST_F(KartenGehoert, AVideoDriverThatShowsNothingIsRefused) {
  for (const char* program : {"launcher/launcher", "game/game", "setup/setup"}) {
    const std::string command = "cd " + demo.string() +
                                " && env -u DISPLAY -u TARQ_INPUT TARQ_HOST=window SDL_VIDEODRIVER=offscreen "
                                "TARQ_CLOCK=virtual TARQ_MAX_TIME=5000 " +
                                TARQ_BINARY_DIR + "/" + program + " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(demo / "output.txt");
    ASSERT_TRUE(WIFEXITED(status)) << program;
    EXPECT_EQ(WEXITSTATUS(status), 2) << program << "\n" << output;
    EXPECT_NE(output.find("no display"), std::string::npos) << program << "\n" << output;
  }
}

}  // namespace
}  // namespace karten
