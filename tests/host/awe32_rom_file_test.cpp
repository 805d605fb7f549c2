// The AWE32's sample ROM is built once a font and kept in a file beside the
// installation's settings, named by the font's content: a later start
// takes the file as it is; a damaged file is built anew, byte for byte as
// before; another font gets a file of its own, also one of the same size
// and time of change, and the folder keeps the newest four; an
// installation that takes no file keeps it in the user's cache, as does one
// that takes the lock but not the ROM (a full disk), and where nothing
// takes it the start says where it tried and why; a builder stopped while
// it holds the folder's lock keeps another start waiting a few seconds
// only, whatever time the lock bears; a start touches the lock as it takes
// it; a link or a pipe planted among the folder's files is neither written
// through nor waited on; and the file's reader refuses any byte changed or
// missing and any number out of range.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"
#include "tests/host/pitch.h"
#include "tests/host/tiny_font.h"

namespace awe32_rom_file_test {

namespace fs = std::filesystem;

constexpr uint16_t kData1 = 0xA20, kPointer = 0xE22;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// The ROM files in the folder (none where there is no folder).
std::vector<fs::path> RomFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code none;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, none))
    if (e.path().filename().string().starts_with("awe32rom-") && e.path().extension() == ".bin") files.push_back(e.path());
  return files;
}

ino_t Inode(const fs::path& file) {
  struct stat s {};
  return stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
}

// Files written beside a ROM or the font's memo and not renamed into place.
std::vector<fs::path> PartFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code none;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, none)) {
    const std::string name = e.path().filename().string();
    if (name.find(".bin.") != std::string::npos || name.find(".txt.") != std::string::npos) files.push_back(e.path());
  }
  return files;
}

// The machine started as the game starts it on the AWE32, headless.
void StartOnTheAwe32(const fs::path& root, const fs::path& font) {
  setenv("TARQ_ROOT", root.c_str(), 1);
  setenv("TARQ_HOST", "headless", 1);
  setenv("TARQ_MAX_TIME", "600000", 1);
  setenv("TARQ_CARD", "awe32", 1);
  setenv("TARQ_AWE32_ROMS", "", 1);
  setenv("TARQ_SOUNDFONT", font.c_str(), 1);
  unsetenv("TARQ_INPUT");
  char name[] = "game";
  char* argv[] = {name, nullptr};
  host::start(1, argv);
}

// In a fresh process on the installation at root with the font, after
// what `first` does there: the machine started as the game starts it on
// the AWE32, and whether program 0's middle C sounds from its
// ROM, and what the start said. (The test runs again in that process up to
// here: whatever changes a file happens in `first`.)
void PlugAndHearMiddleC(const fs::path& root, const fs::path& font, const std::function<void()>& first = [] {},
                        const testing::Matcher<const std::string&>& said = testing::_) {
  EXPECT_EXIT(
      {
        first();
        StartOnTheAwe32(root, font);
        const host::AweRomSample s = host::awe_rom_sample(host::awe_rom_program_sample(0, 60));
        host::outpw(kPointer, 0x34);  // SMALR
        host::outpw(kData1, uint16_t(s.start));
        host::outpw(kData1 + 2, uint16_t(s.start >> 16));
        host::outpw(kPointer, 0x3A);  // SMLD
        host::inpw(kData1);
        double sum = 0;
        for (uint32_t i = s.start; i <= s.end; ++i) sum += std::pow(double(int16_t(host::inpw(kData1))), 2);
        std::exit(std::sqrt(sum / double(s.end + 1 - s.start)) > 300 ? 0 : 1);
      },
      testing::ExitedWithCode(0), said);
}

// The folder made afresh with the tiny font in it: in the build's own
// folder, so that builds that test at once keep apart.
void FreshFolder(const fs::path& folder) {
  if (fs::exists(folder)) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(folder);
  fs::create_directories(folder);
  Write(folder / "tiny.sf2", TinyFont());
}

const std::string kNotKept = "the AWE32's sample ROM is built at every start";

// Said once, and nothing before or after it said again.
testing::Matcher<const std::string&> SaidOnce(const std::string& line) {
  return testing::Truly([line](const std::string& err) {
    const size_t at = err.find(line);
    return at != std::string::npos && err.find(line, at + 1) == std::string::npos;
  });
}

TEST(Awe32RomFileDeathTest, BuiltOnceAFontKeptAndBuiltAnewWhenDamaged) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  // In the build's own folder: builds that test at once keep apart.
  const fs::path root = fs::current_path() / "awe32_rom_file";
  const fs::path font = root / "tiny.sf2";
  PlugAndHearMiddleC(root, font, [&] { FreshFolder(root); });
  std::vector<fs::path> files = RomFiles(root);
  ASSERT_EQ(files.size(), 1u);
  const fs::path kept = files[0];
  const std::string built = Read(kept);
  const ino_t first = Inode(kept);

  // Started again: the file is read, not written.
  PlugAndHearMiddleC(root, font);
  EXPECT_EQ(Inode(kept), first);
  EXPECT_EQ(Read(kept), built);

  // A byte changed among the words: built anew (the reader's own test
  // refuses every field changed and the file cut), written beside the file
  // and renamed into place, not through a link planted where it is written
  // (the start's process id, which names it, is known only inside it).
  const fs::path victim = root / "victim";
  Write(victim, "victim");
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = built;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
  for (const Damage& d : {Damage{"a word changed", flipped}}) {
    SCOPED_TRACE(d.what);
    PlugAndHearMiddleC(root, font, [&] {
      Write(kept, d.bytes);
      Write(root / "damaged", std::to_string(Inode(kept)));
      fs::create_symlink(victim, kept.string() + "." + std::to_string(getpid()));
    });
    EXPECT_NE(std::to_string(Inode(kept)), Read(root / "damaged"));
    EXPECT_TRUE(Read(kept) == built);
    EXPECT_FALSE(fs::is_symlink(kept));
    EXPECT_TRUE(Read(victim) == "victim") << "written through the planted link";
  }

  // Another font's content (a bit of a sample in the middle): a file of its
  // own beside the first. The font's memo, a pipe that nobody writes
  // instead of a file, is not waited on.
  PlugAndHearMiddleC(root, font, [&] {
    alarm(60);  // waiting for ever, the start ends here
    fs::remove(root / "awe32rom-font.txt");
    ASSERT_EQ(mkfifo((root / "awe32rom-font.txt").c_str(), 0644), 0);
    std::string other = Read(font);
    other[other.size() / 2] = char(other[other.size() / 2] ^ 0x01);
    Write(font, other);
  });
  files = RomFiles(root);
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(Read(kept) == built);
  fs::remove_all(root);
}

// A font replaced by another of the same size whose time of change is set
// back to the first one's (touch -r): a file of its own. The folder keeps
// the newest four ROMs: beside four older ones, the two fonts' leave the
// newest two of those. (No check between the starts: each start's process
// runs the test again up to it.)
TEST(Awe32RomFileDeathTest, AFontSwappedUnderTheSameTimeGetsItsOwnAndTheNewestFourAreKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  const fs::path root = fs::current_path() / "awe32_rom_swapped";
  const fs::path font = root / "tiny.sf2";
  auto older = [&](int i) { return root / ("awe32rom-000000000000000" + std::to_string(i) + ".bin"); };
  PlugAndHearMiddleC(root, font, [&] {
    FreshFolder(root);
    for (int i = 1; i <= 4; ++i) {
      Write(older(i), "older");
      fs::last_write_time(older(i), fs::file_time_type::clock::now() - std::chrono::hours(5 - i));
    }
  });
  PlugAndHearMiddleC(root, font, [&] {
    struct stat was {};
    stat(font.c_str(), &was);
    std::string other = Read(font);
    other[other.size() / 2] = char(other[other.size() / 2] ^ 0x01);
    Write(font, other);
    const timespec times[2] = {was.st_atim, was.st_mtim};
    utimensat(AT_FDCWD, font.c_str(), times, 0);
  });
  EXPECT_EQ(RomFiles(root).size(), 4u);
  EXPECT_FALSE(fs::exists(older(1)));
  EXPECT_FALSE(fs::exists(older(2))) << "the swapped font's ROM was not built";
  EXPECT_TRUE(fs::exists(older(3)));
  fs::remove_all(root);
}

// An installation that takes no file (read-only to the user who plays; as
// root, played as nobody): the ROM is kept in the user's cache
// (XDG_CACHE_HOME) and read there by the next start, which says nothing of
// it; where the cache takes none either, the start builds it, says so once
// and plays. A lock file planted in the installation as a link is not
// followed.
TEST(Awe32RomFileDeathTest, AnInstallationThatTakesNoFileKeepsItInTheUsersCache) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  const fs::path root = fs::current_path() / "awe32_rom_read_only";
  const fs::path font = root / "tiny.sf2", cache = root / "cache", closed = root / "closed";
  const bool as_root = geteuid() == 0;
  auto as_player = [as_root](const fs::path& cache_home) {
    return [as_root, cache_home] {
      setenv("XDG_CACHE_HOME", cache_home.c_str(), 1);
      if (as_root) {
        ASSERT_EQ(setresgid(65534, 65534, 65534), 0);
        ASSERT_EQ(setresuid(65534, 65534, 65534), 0);
        prctl(PR_SET_DUMPABLE, 1);  // the leak checker looks at the process after it
      }
    };
  };
  const auto unwritable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  auto fresh = [&] {
    FreshFolder(root);
    fs::create_directories(cache);
    fs::create_directories(closed);
    fs::create_symlink(cache / "planted", root / "awe32rom.lock");
    if (as_root) {
      ASSERT_EQ(chown(cache.c_str(), 65534, 65534), 0);
    }
    fs::permissions(root, unwritable, fs::perm_options::remove);
    fs::permissions(closed, unwritable, fs::perm_options::remove);
    as_player(cache)();
  };
  PlugAndHearMiddleC(root, font, fresh, testing::Not(testing::HasSubstr(kNotKept)));
  std::vector<fs::path> files = RomFiles(cache / "tarq");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(RomFiles(root).empty());
  EXPECT_FALSE(fs::exists(cache / "planted")) << "created through the planted lock";
  const ino_t first = Inode(files[0]);
  PlugAndHearMiddleC(root, font, as_player(cache), testing::Not(testing::HasSubstr(kNotKept)));
  EXPECT_EQ(Inode(files[0]), first) << "read, not built again";

  PlugAndHearMiddleC(root, font, as_player(closed), SaidOnce(kNotKept));
  fs::permissions(root, fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(closed, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(root);
}

// A builder stopped while it holds the folder's lock (SIGSTOP) keeps a
// second start waiting only while the lock file stands still for a few
// seconds: the start then builds the ROM itself, keeps it and plays. So
// also where the lock bears a time ahead of the clock (the clock set back
// while the builder ran).
TEST(Awe32RomFileDeathTest, AStoppedBuilderKeepsAnotherStartWaitingAFewSecondsOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  const fs::path root = fs::current_path() / "awe32_rom_stopped";
  struct Stop {
    const char* what;
    time_t ahead;  // of the clock, the lock's time of change
  };
  for (const Stop& stop : {Stop{"the lock as the builder left it", 0}, Stop{"the lock an hour ahead", 3600}}) {
    SCOPED_TRACE(stop.what);
    PlugAndHearMiddleC(root, root / "tiny.sf2", [&] {
      FreshFolder(root);
      // Waiting for ever, the start ends here.
      alarm(60);
      const pid_t builder = fork();
      if (builder == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // goes with the start
        const int lock = open((root / "awe32rom.lock").c_str(), O_CREAT | O_RDWR, 0644);
        flock(lock, LOCK_EX);
        const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + stop.ahead, 0}};
        if (stop.ahead) futimens(lock, times);
        raise(SIGSTOP);
        _exit(0);
      }
      int status = 0;
      waitpid(builder, &status, WUNTRACED);
    });
    EXPECT_EQ(RomFiles(root).size(), 1u);
  }
  fs::remove_all(root);
}

// A start that holds the lock is at work from the moment it takes it, also
// where it only reads its ROM: a lock left an hour ago by a start before
// bears its time.
TEST(Awe32RomFileDeathTest, AStartTouchesTheLockAsItTakesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  const fs::path root = fs::current_path() / "awe32_rom_touched";
  const fs::path lock = root / "awe32rom.lock";
  PlugAndHearMiddleC(root, root / "tiny.sf2", [&] { FreshFolder(root); });
  PlugAndHearMiddleC(root, root / "tiny.sf2", [&] {
    fs::last_write_time(lock, fs::file_time_type::clock::now() - std::chrono::hours(1));
  });
  EXPECT_EQ(RomFiles(root).size(), 1u);
  EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(lock), std::chrono::minutes(1));
  fs::remove_all(root);
}

// The folder on a file system of its own that holds 1 MB, in this process's
// own view of the mounts: as root, else as root of a user namespace of its
// own where the system allows one.
bool SmallDisk(const fs::path& folder) {
  const std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
  if (geteuid() != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    Write("/proc/self/setgroups", "deny");
    Write("/proc/self/uid_map", "0 " + uid + " 1");
    Write("/proc/self/gid_map", "0 " + gid + " 1");
  } else if (unshare(CLONE_NEWNS) != 0) {
    return false;
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tarq", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
}

// Whether a process here can mount one, tried in a child.
bool CanMountSmallDisk(const fs::path& folder) {
  const pid_t child = fork();
  if (child == 0) _exit(SmallDisk(folder) ? 0 : 1);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process that has ended: its id names no process (until the system
// gives it to another, long after).
pid_t GoneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// An installation that takes the lock and the font's memo but not the ROM
// (a directory at its name, a full disk): the ROM is kept in the user's
// cache, whole, and the next start reads it there and builds nothing.
// Where the cache refuses it too (the game started under a limit of 1 MB a
// file, as `ulimit -f 1024` sets it), the start is not ended by the limit:
// it names each folder it tried and why, and plays. No part of a ROM is
// left in either folder; parts that starts killed while they wrote left
// there are removed, a part whose writer runs stays.
TEST(Awe32RomFileDeathTest, AFolderThatTakesTheLockButNotTheRomLeavesItToTheNext) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  const fs::path base = fs::current_path() / "awe32_rom_refused";
  const fs::path font = base / "tiny.sf2", root = base / "installation", cache = base / "cache";
  const fs::path kept = cache / "tarq";
  // The name the font's ROM is kept under, from a start that kept it.
  PlugAndHearMiddleC(base, font, [&] { FreshFolder(base); });
  ASSERT_EQ(RomFiles(base).size(), 1u);
  const fs::path name = RomFiles(base)[0].filename();
  const bool mountable = CanMountSmallDisk(base);
  if (!mountable) std::fprintf(stderr, "a full disk not tried: this system mounts no file system for a test\n");
  const std::string too_large = std::strerror(EFBIG);
  // A part of this test's process, which runs while the start does.
  const std::string running = name.string() + "." + std::to_string(getpid());
  struct Refusal {
    const char* what;
    bool tried;
    std::function<void()> in_start;  // in each start, before it starts the machine
    bool cache_takes;
    bool own_disk;  // the start's installation on a disk this process does not see
  };
  const Refusal refusals[] = {
      {"a directory at the ROM's name", true, [&] { fs::create_directory(root / name); }, true, false},
      {"a full disk", mountable, [&] { ASSERT_TRUE(SmallDisk(root)); }, true, true},
      {"files of 1 MB at most", true,
       [] {
         const rlimit most{1 << 20, 1 << 20};
         setrlimit(RLIMIT_FSIZE, &most);
       },
       false, false},
  };
  for (const Refusal& r : refusals) {
    if (!r.tried) continue;
    SCOPED_TRACE(r.what);
    auto start = [&] {
      setenv("XDG_CACHE_HOME", cache.c_str(), 1);
      r.in_start();
    };
    PlugAndHearMiddleC(
        root, font,
        [&] {
          fs::remove_all(root);
          fs::remove_all(cache);
          fs::create_directories(root);
          start();
          fs::create_directories(kept);
          const std::string gone = name.string() + "." + std::to_string(GoneProcess());
          for (const fs::path& folder : {root, kept}) {
            Write(folder / gone, "part");
            Write(folder / ("awe32rom-font.txt." + std::to_string(GoneProcess())), "part");
            Write(folder / (name.string() + "." + std::to_string(getppid())), "part");
          }
        },
        r.cache_takes ? testing::Matcher<const std::string&>(testing::Not(testing::HasSubstr(kNotKept)))
                      : testing::AllOf(SaidOnce(kNotKept), testing::HasSubstr(root.string() + " (" + too_large + ")"),
                                       testing::HasSubstr(kept.string() + " (" + too_large + ")")));
    EXPECT_EQ(RomFiles(kept).size(), r.cache_takes ? 1u : 0u);
    if (r.own_disk) EXPECT_THAT(PartFiles(root), testing::IsEmpty());
    else EXPECT_THAT(PartFiles(root), testing::ElementsAre(root / running));
    EXPECT_THAT(PartFiles(kept), testing::ElementsAre(kept / running));
    if (!r.cache_takes) continue;
    const ino_t first = Inode(kept / name);
    PlugAndHearMiddleC(root, font, start, testing::Not(testing::HasSubstr(kNotKept)));
    EXPECT_EQ(Inode(kept / name), first) << "read, not built again";
  }
  fs::remove_all(base);
}

constexpr uint64_t kFont = 0x123456789ABCDEFull;

// A ROM of short samples, each its own first word.
host::detail::AweRom SmallRom() {
  host::detail::AweRom rom{std::vector<uint16_t>(0x200000, 0), {}, {}, "1 \"Empty\""};
  uint32_t at = host::kAweRomFirst;
  for (int i = 0; i < host::kAweRomSamples; ++i) {
    const uint32_t start = at + host::kAweRomLead, end = start + 63;
    rom.samples.push_back({start, end, end - 15, end});
    at = end + 1 + host::kAweRomTail;
    rom.words[start] = uint16_t(i);
  }
  for (int i = 0; i < host::kAweRomSamples; ++i)
    rom.envelopes.push_back({1, 2, 92, 950, 75, 300, -40, 60, 9000, 300, 1840});
  return rom;
}

// A small ROM through the file's bytes and back; then each field of the
// file changed, and the file cut, is refused.
TEST(Awe32RomFile, EveryChangedOrMissingByteIsRefused) {
  const host::detail::AweRom rom = SmallRom();
  const std::string bytes = host::detail::awe_rom_bytes(rom, kFont);
  host::detail::AweRom back;
  ASSERT_TRUE(host::detail::awe_rom_from_bytes(bytes, kFont, back));
  EXPECT_EQ(back.words, rom.words);
  EXPECT_EQ(back.silent, rom.silent);
  ASSERT_EQ(back.samples.size(), rom.samples.size());
  EXPECT_EQ(back.samples[700].loop_start, rom.samples[700].loop_start);
  EXPECT_EQ(back.envelopes[700].decay_ms, 950);
  EXPECT_EQ(back.envelopes[639].decay_key_ms, -40);
  EXPECT_EQ(back.envelopes[639].tail_cb, 60);
  EXPECT_EQ(back.envelopes[639].tail_decay_ms, 9000);
  EXPECT_EQ(back.envelopes[639].tail_sustain_cb, 300);
  EXPECT_EQ(back.envelopes[639].tail_hold_ms, 1840);
  EXPECT_FALSE(host::detail::awe_rom_from_bytes(bytes, kFont + 1, back)) << "another font";
  // The magic, the recipe, the counts, a sample's address, an envelope,
  // the text, a word, the hash at the end.
  // A sample is four addresses and its keys, an envelope eleven numbers.
  const size_t header = 8 + 4 + 8 + 16, samples = header + 24 * host::kAweRomSamples;
  for (size_t i : {size_t(0), size_t(8), size_t(20), size_t(24), header + 5, samples + 3, samples + 44 * 700 + 20,
                   samples + 44 * 639 + 40, samples + 44 * host::kAweRomSamples + 2, bytes.size() - 100,
                   bytes.size() - 1}) {
    std::string changed = bytes;
    changed[i] = char(changed[i] ^ 0x01);
    EXPECT_FALSE(host::detail::awe_rom_from_bytes(changed, kFont, back)) << "byte " << i;
  }
  for (size_t length : {size_t(0), size_t(7), header, bytes.size() - 1})
    EXPECT_FALSE(host::detail::awe_rom_from_bytes(bytes.substr(0, length), kFont, back)) << length << " bytes";
  EXPECT_FALSE(host::detail::awe_rom_from_bytes(bytes + "x", kFont, back));
}

// A file whose hash holds (as one crafted would) with a number of an
// envelope or a sample's address at the ends of its range and of its type:
// taken within the range, refused beyond it, and read without overflow.
TEST(Awe32RomFile, NumbersAtTheEndsOfTheirRangeAreTakenOrRefused) {
  using Envelope = host::AweRomEnvelope;
  struct Field {
    const char* what;
    int Envelope::*member;
    int least, most;
  };
  constexpr int kLongest = 102000;
  const Field fields[] = {
      {"delay", &Envelope::delay_ms, 0, kLongest},         {"attack", &Envelope::attack_ms, 0, kLongest},
      {"hold", &Envelope::hold_ms, 0, kLongest},           {"decay", &Envelope::decay_ms, 0, kLongest},
      {"sustain", &Envelope::sustain_cb, 0, 1440},         {"release", &Envelope::release_ms, 0, kLongest},
      {"decay by key", &Envelope::decay_key_ms, -kLongest, kLongest},
      {"second voice's level", &Envelope::tail_cb, 0, host::kAweRomMostQuieter},
      {"second voice's decay", &Envelope::tail_decay_ms, 0, kLongest},
      {"second voice's sustain", &Envelope::tail_sustain_cb, 0, 1440},
      {"second voice's hold", &Envelope::tail_hold_ms, 0, kLongest},
  };
  host::detail::AweRom back;
  for (const Field& f : fields)
    for (const int v : {INT_MIN, f.least - 1, f.least, f.most, f.most + 1, INT_MAX}) {
      host::detail::AweRom rom = SmallRom();
      rom.envelopes[700].*f.member = v;
      const bool taken = host::detail::awe_rom_from_bytes(host::detail::awe_rom_bytes(rom, kFont), kFont, back);
      EXPECT_EQ(taken, v >= f.least && v <= f.most) << f.what << " " << v;
      if (taken) {
        EXPECT_EQ(back.envelopes[700].*f.member, v) << f.what;
      }
    }
  for (uint32_t host::AweRomSample::*address : {&host::AweRomSample::start, &host::AweRomSample::end,
                                                 &host::AweRomSample::loop_start, &host::AweRomSample::loop_end})
    for (const uint32_t v : {0u, UINT32_MAX}) {
      host::detail::AweRom rom = SmallRom();
      rom.samples[host::kAweRomSamples - 1].*address = v;
      EXPECT_FALSE(host::detail::awe_rom_from_bytes(host::detail::awe_rom_bytes(rom, kFont), kFont, back)) << v;
    }
}

}  // namespace awe32_rom_file_test
