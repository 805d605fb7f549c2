// The AWE32's sample ROM is built once a font and kept in a file beside the
// installation's settings, named by the font's content: a later start
// takes the file as it is; a damaged file is built anew, byte for byte as
// before; another font gets a file of its own; and the file's reader
// refuses any byte changed or missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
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

// The ROM files in the folder.
std::vector<fs::path> RomFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with("awe32rom-") && e.path().extension() == ".bin") files.push_back(e.path());
  return files;
}

ino_t Inode(const fs::path& file) {
  struct stat s {};
  return stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
}

// In a fresh process on the installation at root with the font, after
// what `first` does there: the card plugged, and whether program 0's middle
// C sounds from its ROM. (The test runs again in that process up to here:
// whatever changes a file happens in `first`.)
void PlugAndHearMiddleC(const fs::path& root, const fs::path& font, const std::function<void()>& first = [] {}) {
  EXPECT_EXIT(
      {
        first();
        host::reset();
        host::set_root(root.string());
        host::setenv("TARQ_AWE32_ROMS", "");
        host::setenv("TARQ_SOUNDFONT", font.string());
        host::plug_sound_card("awe32");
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
      testing::ExitedWithCode(0), "");
}

TEST(Awe32RomFileDeathTest, BuiltOnceAFontKeptAndBuiltAnewWhenDamaged) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  // In the build's own folder: builds that test at once keep apart.
  const fs::path root = fs::current_path() / "awe32_rom_file";
  const fs::path font = root / "tiny.sf2";
  PlugAndHearMiddleC(root, font, [&] {
    fs::remove_all(root);
    fs::create_directories(root);
    Write(font, TinyFont());
  });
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
  // refuses every field changed and the file cut).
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
    });
    EXPECT_NE(std::to_string(Inode(kept)), Read(root / "damaged"));
    EXPECT_TRUE(Read(kept) == built);
  }

  // Another font's content (a bit of a sample in the middle): a file of its
  // own beside the first.
  PlugAndHearMiddleC(root, font, [&] {
    std::string other = Read(font);
    other[other.size() / 2] = char(other[other.size() / 2] ^ 0x01);
    Write(font, other);
  });
  files = RomFiles(root);
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(Read(kept) == built);
  fs::remove_all(root);
}

// A small ROM through the file's bytes and back; then each field of the
// file changed, and the file cut, is refused.
TEST(Awe32RomFile, EveryChangedOrMissingByteIsRefused) {
  host::detail::AweRom rom{std::vector<uint16_t>(0x200000, 0), {}, {}, "1 \"Empty\""};
  uint32_t at = host::kAweRomFirst;
  for (int i = 0; i < host::kAweRomSamples; ++i) {
    const uint32_t start = at + host::kAweRomLead, end = start + 63;
    rom.samples.push_back({start, end, end - 15, end});
    at = end + 1 + host::kAweRomTail;
    rom.words[start] = uint16_t(i);
  }
  for (int i = 0; i < host::kAweRomProgramSamples; ++i) rom.envelopes.push_back({1, 2, 92, 950, 75, 300});
  constexpr uint64_t kFont = 0x123456789ABCDEFull;
  const std::string bytes = host::detail::awe_rom_bytes(rom, kFont);
  host::detail::AweRom back;
  ASSERT_TRUE(host::detail::awe_rom_from_bytes(bytes, kFont, back));
  EXPECT_EQ(back.words, rom.words);
  EXPECT_EQ(back.silent, rom.silent);
  ASSERT_EQ(back.samples.size(), rom.samples.size());
  EXPECT_EQ(back.samples[700].loop_start, rom.samples[700].loop_start);
  EXPECT_EQ(back.envelopes[639].decay_ms, 950);
  EXPECT_FALSE(host::detail::awe_rom_from_bytes(bytes, kFont + 1, back)) << "another font";
  // The magic, the recipe, the counts, a sample's address, an envelope,
  // the text, a word, the hash at the end.
  const size_t header = 8 + 4 + 8 + 16, samples = header + 16 * host::kAweRomSamples;
  for (size_t i : {size_t(0), size_t(8), size_t(20), size_t(24), header + 5, samples + 3, samples + 24 * 639 + 20,
                   samples + 24 * host::kAweRomProgramSamples + 2, bytes.size() - 100, bytes.size() - 1}) {
    std::string changed = bytes;
    changed[i] = char(changed[i] ^ 0x01);
    EXPECT_FALSE(host::detail::awe_rom_from_bytes(changed, kFont, back)) << "byte " << i;
  }
  for (size_t length : {size_t(0), size_t(7), header, bytes.size() - 1})
    EXPECT_FALSE(host::detail::awe_rom_from_bytes(bytes.substr(0, length), kFont, back)) << length << " bytes";
  EXPECT_FALSE(host::detail::awe_rom_from_bytes(bytes + "x", kFont, back));
}

}  // namespace awe32_rom_file_test
