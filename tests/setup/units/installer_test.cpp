// The installer services: the install path check, the copy list copied
// into the install tree with dates and progress, the ini template, and the
// copy that fails half-way.
#include "setup/installer.h"

#include "engine/graphics/zeichnen.h"
#include "engine_fixture.h"
#include "engine/platform/videokonfig.h"

namespace setup_test {
namespace {

TEST(InstallPath, Codes) {
  const int32_t size = InstallSize;
  InstallSize = 1;  // any disk has that much room
  struct Case {
    const char *path, *cut, *drive;
    int code;
  };
  const Case cases[] = {
      {"D:\\GAMES\\", "D:\\GAMES", "D", PathAcceptable},
      {"D:\\GAMES\\ABCDEFG.TXT", "D:\\GAMES\\ABCDEFG.TXT", "D", PathAcceptable},
      {"D:\\GAMES\\ABCDEFGH", "D:\\GAMES\\ABCDEFGH", "D", PathAcceptable},
      {"D:GAMES", "D:GAMES", "D", PathNoBackslash},
      {"D:\\ABCDEFGH.TXT", "D:\\ABCDEFGH.TXT", "D", PathNameTooLong},
      {"D:\\GAMES\\A.TEXT", "D:\\GAMES\\A.TEXT", "D", PathExtensionTooLong},
      {"DD:\\GAMES", "DD:\\GAMES", "DD", PathBadDrive},
      {"A:\\GAMES", "A:\\GAMES", "A", PathNoSpace},
      {"d:\\games\\ x", "d:\\games", "d", PathNoSpace},  // only upper-case drive letters have a number
  };
  for (const Case& c : cases) {
    std::string path = c.path, drive;
    EXPECT_EQ(CheckInstallPath(path, drive), c.code) << c.path;
    EXPECT_EQ(path, c.cut) << c.path;
    EXPECT_EQ(drive, c.drive) << c.path;
  }
  InstallSize = 2000000000;
  std::string path = "D:\\GAMES", drive;
  EXPECT_EQ(CheckInstallPath(path, drive), FreeDiskSpace(4) < InstallSize ? PathNoSpace : PathAcceptable);
  InstallSize = size;
  EXPECT_EQ(NumberToDrive(4), "D");
  EXPECT_EQ(NumberToDrive(2), "C");
  EXPECT_EQ(DriveToNumber("Z:"), 26);
  EXPECT_EQ(DriveToNumber("z:"), -1);
  EXPECT_EQ(DriveToNumber("B:"), -1);
}

class Installer : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start();
    saved = InstallSize;
  }
  void TearDown() override {
    InstallSize = saved;
    Engine::TearDown();
  }
  int32_t saved = 0;
};

TEST_F(Installer, CopyListIntoTheInstallTree) {
  InstallSize = kInstallMinimal;
  WriteText(dir / "instmin.scr",
            ">CD=.\r\nreadme.txt\r\n\r\n>CD\\DATA=DATA\r\nbig.dat\r\n..\\secret\r\n>=SAVE\r\nloose.txt\r\n");
  WriteText(dir / "CD/README.TXT", "read me");
  WriteText(dir / "CD/DATA/BIG.DAT", std::string(5000, 'b'));
  WriteText(dir / "LOOSE.TXT", "loose");
  WriteText(dir / "secret", "no");
  CreateInstallDirs("C:\\GAMES");
  EXPECT_TRUE(fs::is_directory(dir / "GAMES" / "VELQUORI"));
  InstallByScript("C:\\GAMES\\VELQUORI");
  const fs::path inst = dir / "GAMES" / "VELQUORI";
  EXPECT_EQ(ReadText(inst / "README.TXT"), "read me");
  EXPECT_EQ(ReadText(inst / "DATA" / "BIG.DAT"), std::string(5000, 'b'));
  EXPECT_EQ(ReadText(inst / "SAVE" / "LOOSE.TXT"), "loose");
  EXPECT_FALSE(fs::exists(dir / "GAMES" / "SECRET"));
  EXPECT_FALSE(fs::exists(inst / "SECRET"));
  // The bar of the last file has grown to its full 120 pixels.
  EXPECT_EQ(LiesPixel(100 + 119, 83 + 3 * FontHoehe()), Farbe(2));
}

// A copy list is read as its first 20000 bytes; the install tree is made
// below the part up to the path's first backslash, which stays as it is.
class InstallerListen : public Installer {};

TEST_F(InstallerListen, TheFirst20000BytesAndTheLevelsBelowTheFirst) {
  InstallSize = kInstallMinimal;
  std::string liste = ">CD=.\r\nfrueh.txt\r\n";
  while (liste.size() < 20000) liste += "fehlt.txt\r\n";
  liste += "spaet.txt\r\n";
  WriteText(dir / "instmin.scr", liste);
  WriteText(dir / "CD/FRUEH.TXT", "f");
  WriteText(dir / "CD/SPAET.TXT", "s");
  fs::create_directories(dir / "INST");
  InstallByScript("INST");
  EXPECT_TRUE(fs::exists(dir / "INST" / "FRUEH.TXT"));
  EXPECT_FALSE(fs::exists(dir / "INST" / "SPAET.TXT"));
  CreateInstallDirs("SPIELE");
  EXPECT_FALSE(fs::exists(dir / "SPIELE"));
  CreateInstallDirs("C:\\GAMES");
  EXPECT_TRUE(fs::is_directory(dir / "GAMES" / "VELQUORI"));
}

TEST_F(Installer, CopyKeepsDateAndTime) {
  WriteText(dir / "SRC/A.TXT", "abc");
  FILE* f = host::dos_fopen("SRC\\A.TXT", "rb+");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(host::dos_set_ftime(f, 0x2101, 0x5000), 0);
  std::fclose(f);
  fs::create_directories(dir / "DST");
  EXPECT_EQ(CopyFileWithProgress("SRC\\", "DST\\", "A.TXT"), 0);
  f = host::dos_fopen("DST\\A.TXT", "rb");
  ASSERT_NE(f, nullptr);
  uint16_t date = 0, time = 0;
  EXPECT_EQ(host::dos_get_ftime(f, date, time), 0);
  std::fclose(f);
  EXPECT_EQ(date, 0x2101);
  EXPECT_EQ(time, 0x5000);
  EXPECT_EQ(CopyFileWithProgress("SRC\\", "DST\\", "NONE.TXT"), 1);
  EXPECT_EQ(CopyFileWithProgress("SRC\\", "NODIR\\", "A.TXT"), 1);
}

TEST_F(Installer, CopyFailingHalfWayLeavesNoTarget) {
  // The target is a device that takes no byte: the copy fails after its
  // first blocks were read.
  WriteText(dir / "SRC/BIG.DAT", std::string(5000, 'x'));
  fs::create_directories(dir / "DST");
  fs::create_symlink("/dev/full", dir / "DST/BIG.DAT");
  EXPECT_EQ(CopyFileWithProgress("SRC\\", "DST\\", "BIG.DAT"), 1);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "DST/BIG.DAT")));
  EXPECT_EQ(ReadText(dir / "SRC/BIG.DAT").size(), 5000u);
}

// The path's drive becomes the current drive first, then the path the
// current directory: a path that names no folder (or leaves the
// installation) changes the drive alone, a drive letter outside C to Z
// the directory alone.
class InstallDir : public Installer {};

TEST_F(InstallDir, DriveThenDirectory) {
  fs::create_directories(dir / "GAMES" / "VELQUORI");
  WriteText(dir / "GAMES/VELQUORI/HERE.TXT", "here");
  const std::string before = host::root();
  struct Case {
    const char* path;
    int drive;
    bool changed;  // the directory
  };
  const Case cases[] = {
      {"E:\\NOWHERE\\", 4, false},
      {"D:\\GAMES\\VELQUORI\\HERE.TXT", 3, false},
      {"C:\\..\\", 2, false},
      {"F:\\GAMES\\VELQUORI\\", 5, true},
      {"g:\\GAMES\\VELQUORI", 2, true},
  };
  for (const Case& c : cases) {
    host::dos_set_drive(2);
    ChangeToInstallDir(c.path);
    EXPECT_EQ(host::dos_get_drive(), c.drive) << c.path;
    EXPECT_EQ(host::root() != before, c.changed) << c.path;
    EXPECT_EQ(host::dos_exists("HERE.TXT"), c.changed) << c.path;
    host::set_root(before);
  }
}

TEST_F(Installer, IniFromTheTemplate) {
  fs::create_directories(dir / "GAMES" / "VELQUORI");
  WriteText(dir / "GAMES/VELQUORI/tarq.ini", "old");
  // No template for the start size: the ini file stays.
  WriteInstallScript("C:\\GAMES", "CDROM");
  EXPECT_EQ(ReadText(dir / "GAMES/VELQUORI/tarq.ini"), "old");

  InstallSize = kInstallMedium;
  VideoKonfig.Flicker = 1;
  VideoKonfig.Farbtiefe = 32;
  WriteText(dir / "i_vqmit.scr", "[ANIM.CFG]\r\n>pfad<ANIM\\\r\n[VIDEO.CFG]\r\nResolution = >Resolution<\r\n"
                                 "Farbtiefe = >Farbtiefe<\r\nRGB_Tausch = >RGB_Tausch<\r\n"
                                 "Breitbildschirm = >Breitbildschirm<\r\nFlicker = >Flicker<\r\n");
  // The source path names the current drive.
  host::dos_set_drive(3);
  WriteInstallScript("C:\\GAMES", "CDROM");
  EXPECT_EQ(ReadText(dir / "GAMES/VELQUORI/tarq.ini"),
            "[ANIM.CFG]\r\nD:\\CDROM\\ANIM\\\r\n[VIDEO.CFG]\r\nResolution = 1\r\nFarbtiefe = 8\r\nRGB_Tausch = 0\r\n"
            "Breitbildschirm = 1\r\nFlicker = 1\r\n");
}

}  // namespace
}  // namespace setup_test
