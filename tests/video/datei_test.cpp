// The player's entry and its reading of files: empty lists, work memory
// too small, a missing file after a played one, repetition until an abort,
// the frame range, paths with and without a drive, and files that are cut
// short or carry wrong lengths, offsets and counts: each ends with its code
// and frees everything (checked after every case), never with a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "filmtest.h"
#include "video/animspieler.h"

namespace {

// Geoeffnet holds each path handed to the open hook, including failed attempts, so its size counts
// attempts. Offen counts successful opens less closes.
std::vector<std::string> Geoeffnet;
int Offen = 0;
// Notes the path before passing the call to the default access in Dateizugriff, so a missing file
// is recorded too, but only a file that did open raises Offen.
Datei* MerkeOeffnen(const char* pfad, const char* modus) {
  Geoeffnet.push_back(pfad);
  Datei* d = Dateizugriff.oeffnen(pfad, modus);
  if (d != nullptr) ++Offen;
  return d;
}
int MerkeSchliessen(Datei* d) {
  --Offen;
  return Dateizugriff.schliessen(d);
}

// Highest frame number the idle hook has reported; -1 means it has not reported one yet.
int HoechstesBild = -1;
void MerkeBild(int bild) { HoechstesBild = std::max(HoechstesBild, bild); }

class Liste : public Film {
 protected:
  // The base must run first: it resets the hooks, clears BeimLeerlauf and builds a new list, which
  // would undo what is set below it. The mode comes last because Modus writes its selector into
  // that new list.
  void SetUp() override {
    Film::SetUp();
    Geoeffnet.clear();
    Offen = 0;
    HoechstesBild = -1;
    Animrueckrufe.oeffnen = MerkeOeffnen;
    Animrueckrufe.schliessen = MerkeSchliessen;
    BeimLeerlauf = MerkeBild;
    ASSERT_EQ(Modus(1), 0);
  }
  void TearDown() override {
    EXPECT_EQ(Offen, 0);
    Film::TearDown();
  }
  // Three one-colour frames.
  std::vector<uint8_t> DreiBilder() {
    std::vector<uint8_t> m = Einfarbig(255, 0, 0);
    for (int i = 0; i < 2; ++i) {
      // The first pass gives (0, 0, 255), the second (0, 100, 255), so together with the red frame
      // no two are alike.
      const std::vector<uint8_t> b = Einfarbig(0, uint8_t(100 * i), 255);
      m.insert(m.end(), b.begin(), b.end());
    }
    return Filmdatei(3, 1500, m);
  }
};

TEST_F(Liste, LeereListeStartetUndRaeumtAuf) {
  // Two kinds of empty list: no array at all here, and through Spiele an array that holds nothing
  // but the closing null.
  Animliste.Namen = nullptr;
  EXPECT_EQ(SpieleAnim(&Animliste), 0);
  EXPECT_EQ(Spiele({}), 0);
  EXPECT_TRUE(Geoeffnet.empty());
}

TEST_F(Liste, ZuWenigArbeitsspeicherVorJederDatei) {
  Schreibe("A.ANM", DreiBilder());
  // One byte below the need fails before a file is opened; exactly kArbeitsbedarf is enough. The
  // two runs pin the limit from both sides.
  Animliste.Arbeitsgroesse = kArbeitsbedarf - 1;
  EXPECT_EQ(Spiele({"a.anm"}), AnimMalloc);
  EXPECT_STREQ(fehlertext, "Fehler: malloc");
  EXPECT_EQ(Animliste.Fehlercode, AnimMalloc);
  EXPECT_TRUE(Geoeffnet.empty());
  Animliste.Arbeitsgroesse = kArbeitsbedarf;
  EXPECT_EQ(Spiele({"a.anm"}), 0);
}

TEST_F(Liste, FehlendeZweiteDateiNachDerErsten) {
  Schreibe("A.ANM", DreiBilder());
  EXPECT_EQ(Spiele({"a.anm", "fehlt.anm"}), AnimFopen);
  EXPECT_STREQ(fehlertext, "Fehler: fopen");
  EXPECT_EQ(HoechstesBild, 3);  // the first file was played to its end
  EXPECT_EQ(Geoeffnet.size(), 2u);
}

TEST_F(Liste, WiederholungBisZumAbbruch) {
  Schreibe("A.ANM", DreiBilder());
  const int32_t wiederholen[] = {-1};
  // The list takes a writable pointer to one repeat count per file; -1 repeats without end, so
  // only the idle hook can stop this run.
  Animliste.Wiederholen = const_cast<int32_t*>(wiederholen);
  AbbruchNach = 1000;  // a pass takes about 140 idle calls
  EXPECT_EQ(Spiele({"a.anm"}), AnimAbbruch);
  EXPECT_STREQ(fehlertext, "Fehler: Abbruch");
  // The file is opened anew for each pass. At about 140 calls a pass, call 1000 falls in the
  // eighth, so more than three opens leaves a wide margin.
  EXPECT_GT(Geoeffnet.size(), 3u);
}

TEST_F(Liste, FehlertextWirdGekuerztUndAbgeschlossen) {
  Animliste.Fehlertextlaenge = 5;
  // Filled with x so that the terminator must come from the player. Five bytes hold four
  // characters and the null, hence "Fehl".
  std::fill(std::begin(fehlertext), std::end(fehlertext), 'x');
  EXPECT_EQ(Spiele({"fehlt.anm"}), AnimFopen);
  EXPECT_STREQ(fehlertext, "Fehl");
}

TEST_F(Liste, BildbereichWirdAufDieDateiGeklemmt) {
  Schreibe("A.ANM", DreiBilder());
  struct Fall {
    int32_t start, ende, sollStart, sollEnde;
  };
  // Three frames make 2 the last index. Start -4 is raised to 0, start 3 or 9 is lowered to 2, end
  // 7 is lowered to 2, and an end of -1 gives the last frame.
  const Fall faelle[] = {{0, -1, 0, 2}, {-4, 1, 0, 1}, {3, 7, 2, 2}, {9, -5, 2, 2}, {1, 2, 1, 2}};
  for (const Fall& f : faelle) {
    int32_t start[] = {f.start}, ende[] = {f.ende};
    Animliste.Startbilder = start;
    Animliste.Endbilder = ende;
    EXPECT_EQ(Spiele({"a.anm"}), 0);
    EXPECT_EQ(Anim.startBild, f.sollStart) << f.start << " " << f.ende;
    EXPECT_EQ(Anim.endBild, f.sollEnde) << f.start << " " << f.ende;
  }
}

TEST_F(Liste, VerzeichnisNurVorNamenOhneLaufwerk) {
  Schreibe("ANIM/A.ANM", DreiBilder());
  std::snprintf(Animliste.Zustand.Verzeichnis, sizeof Animliste.Zustand.Verzeichnis, "ANIM\\");
  EXPECT_EQ(Spiele({"a.anm", "C:\\ANIM\\A.ANM"}), 0);
  // Compares the exact strings the open hook received: the directory goes in front of the bare
  // name unchanged, and the path with a drive letter is left as it was.
  EXPECT_EQ(Geoeffnet, (std::vector<std::string>{"ANIM\\a.anm", "C:\\ANIM\\A.ANM"}));
}

// A file's bytes with one chunk header field changed: the chunk at `chunk`
// (0 = AN15) gets `wert` at byte `stelle` of the chunk.
std::vector<uint8_t> Aendere(std::vector<uint8_t> d, int chunk, size_t stelle, uint32_t wert) {
  size_t anfang = 0;
  // A chunk takes 8 bytes for id and length plus the little-endian length at byte 4. With the
  // 64-byte AN15 header the first frame chunk starts at 72. The top byte is widened before its
  // shift so that it cannot run into the sign bit of an int.
  for (int i = 0; i < chunk; ++i) anfang += 8 + (d[anfang + 4] | d[anfang + 5] << 8 | d[anfang + 6] << 16 | size_t(d[anfang + 7]) << 24);
  // The offset counts from the chunk's id, so 4 is the chunk length, 12 the header's own length,
  // and 8 + n the header field at n. Chunk 1 with offset 12 changes the file at byte 84.
  SetzeKopf32(d, anfang + stelle, wert);
  return d;
}

std::vector<uint8_t> Testbild(const std::vector<uint8_t>& kopf, const std::vector<uint8_t>& nutz) {
  return AnimChunk("BILD", kopf, nutz);
}

// Only size, codec and the field at 26 are set here. The fields at 14, 18 and 22 are left for each
// case to fill with values that do not fit its payload.
std::vector<uint8_t> BildKopf(int breite, int hoehe, int codec) {
  std::vector<uint8_t> k = AnimKopf(46);
  SetzeKopf16(k, 8, uint16_t(breite));
  SetzeKopf16(k, 10, uint16_t(hoehe));
  k[12] = uint8_t(codec);
  SetzeKopf16(k, 26, 0xFFFF);
  return k;
}

TEST_F(Liste, KaputteDateienEndenMitIhremCode) {
  const std::vector<uint8_t> gut = DreiBilder();
  // Takes 8 of the 16 bytes of the last chunk: the id and length of ENDE remain, but the header
  // they announce is gone.
  std::vector<uint8_t> abgeschnitten(gut.begin(), gut.end() - 8);
  std::vector<uint8_t> mitten(gut.begin(), gut.begin() + long(gut.size() / 2));
  std::vector<uint8_t> riesig = BildKopf(1000, 1000, 2);
  SetzeKopf32(riesig, 14, 0xFFFFFFF0);
  std::vector<uint8_t> ueberPlanes = BildKopf(640, 400, 3);
  std::vector<uint8_t> code2 = BildKopf(32, 32, 2);
  // Values near the top of 32 bits are negative when read as signed and wrap when added:
  // 0xFFFFFF00 + 0xFFFFFFFF gives 0xFFFFFEFF. A bounds check on the sum alone would not be enough.
  SetzeKopf32(code2, 14, 0xFFFFFF00);
  SetzeKopf32(code2, 18, 0xFFFFFFFF);
  SetzeKopf32(code2, 22, 0x7FFFFFFF);
  std::vector<uint8_t> code4 = BildKopf(64, 64, 4);
  SetzeKopf32(code4, 14, 0x10000);
  SetzeKopf32(code4, 37, 0xFFFFFFF0);
  std::vector<uint8_t> code3 = BildKopf(64, 64, 3);
  // 100000 and 99999 both lie far beyond the 300 bytes of payload that go with this header.
  SetzeKopf32(code3, 14, 100000);
  SetzeKopf32(code3, 18, 5);
  SetzeKopf32(code3, 22, 99999);
  const std::vector<uint8_t> voll(300, 0xFF), leer(0);
  // Built by hand because Filmdatei writes a 64-byte header. Frame count and rate keep their
  // places at 12 and 56; the rest of the 200 bytes must be passed over to find the frame behind
  // them.
  std::vector<uint8_t> langerKopf = AnimKopf(200);
  SetzeKopf32(langerKopf, 12, 1);
  SetzeKopf32(langerKopf, 56, 1500);
  std::vector<uint8_t> langesAn15 = AnimChunk("AN15", langerKopf, {});
  const std::vector<uint8_t> bildNachLangemKopf = Einfarbig(9, 9, 9);
  langesAn15.insert(langesAn15.end(), bildNachLangemKopf.begin(), bildNachLangemKopf.end());
  const std::vector<uint8_t> ende = AnimChunk("ENDE", AnimKopf(8), {});
  langesAn15.insert(langesAn15.end(), ende.begin(), ende.end());
  // Each table is larger than the player's area for it, and a normal frame follows, so the surplus
  // must be skipped for the chunks after it to be found.
  std::vector<uint8_t> grosseTabellen = AnimChunk("PALT", AnimKopf(12), std::vector<uint8_t>(40000, 3));
  const std::vector<uint8_t> bptr = AnimChunk("BPTR", AnimKopf(30), std::vector<uint8_t>(50000, 4));
  grosseTabellen.insert(grosseTabellen.end(), bptr.begin(), bptr.end());
  const std::vector<uint8_t> sptr = AnimChunk("SPTR", AnimKopf(12), std::vector<uint8_t>(45000, 5));
  grosseTabellen.insert(grosseTabellen.end(), sptr.begin(), sptr.end());
  const std::vector<uint8_t> nachTabellen = Einfarbig(1, 2, 3);
  grosseTabellen.insert(grosseTabellen.end(), nachTabellen.begin(), nachTabellen.end());

  struct Fall {
    const char* was;
    std::vector<uint8_t> datei;
    int code;
  };
  // Damage to the chunk structure itself, a cut or a wrong length, ends with AnimFread. Where the
  // chunks can still be walked and only values inside them are wrong, the film plays on and ends
  // with 0.
  const Fall faelle[] = {
      {"without ENDE", abgeschnitten, AnimFread},
      {"cut in a frame", mitten, AnimFread},
      {"header length below 8", Aendere(gut, 1, 12, 4), AnimFread},
      {"header longer than its chunk", Aendere(gut, 1, 12, 0x10000), AnimFread},
      {"chunk shorter than a header", Aendere(gut, 1, 4, 6), AnimFread},
      {"chunk length past the file", Aendere(gut, 1, 4, 0x7FFFFFF0), AnimFread},
      {"frame count far too high", Aendere(gut, 0, 8 + 12, 0x7FFFFFFF), 0},
      {"negative frame count", Aendere(gut, 0, 8 + 12, 0xFFFFFFFF), 0},
      {"lowest frame count", Aendere(gut, 0, 8 + 12, 0x80000000), 0},
      {"zero frame rate", Aendere(gut, 0, 8 + 56, 0), 0},
      {"huge frame, small payload", Filmdatei(1, 1500, Testbild(riesig, voll)), 0},
      {"widest and tallest frame", Filmdatei(1, 1500, Testbild(BildKopf(0xFFFF, 0xFFFF, 2), voll)), 0},
      {"frame too big for the planes", Filmdatei(1, 1500, Testbild(ueberPlanes, voll)), 0},
      {"payload over the frame buffer", Filmdatei(1, 1500, Testbild(BildKopf(32, 32, 2), std::vector<uint8_t>(300000))), 0},
      {"codec 2 sizes past the payload", Filmdatei(1, 1500, Testbild(code2, voll)), 0},
      {"codec 4 offsets past the payload", Filmdatei(1, 1500, Testbild(code4, voll)), 0},
      {"codec 3 sizes past the payload", Filmdatei(1, 1500, Testbild(code3, voll)), 0},
      {"codec 3 with an empty payload", Filmdatei(1, 1500, Testbild(BildKopf(64, 64, 3), leer)), 0},
      {"unknown codec", Filmdatei(1, 1500, Testbild(BildKopf(32, 32, 9), voll)), 0},
      {"zero-sized frame", Filmdatei(1, 1500, Testbild(BildKopf(0, 0, 2), voll)), 0},
      {"AN15 header longer than its buffer", langesAn15, 0},
      {"tables longer than their areas", Filmdatei(1, 1500, grosseTabellen), 0},
  };
  for (const Fall& f : faelle) {
    // The same name is written anew each round; opening the stream truncates it, so a short case
    // keeps no tail of a longer one before it.
    Schreibe("K.ANM", f.datei);
    EXPECT_EQ(Spiele({"k.anm"}), f.code) << f.was;
    // Checked inside the loop so that a leak is reported with its case; TearDown would see only
    // the sum.
    EXPECT_EQ(OffeneBloecke, 0) << f.was;
    EXPECT_EQ(Offen, 0) << f.was;
  }
}

TEST_F(Liste, LaengereKoepfeWerdenUebersprungenUndDieDatenFolgenDirekt) {
  // A file of long headers and the same frame: its colour reaches the screen.
  std::vector<uint8_t> k = BildKopf(32, 32, 2);
  k.resize(60, 0xEE);  // 14 bytes the player does not keep
  AnimSchreiber a;
  a.bits = 8;
  SchreibeAnimBild(a, std::vector<uint8_t>(32 * 32 * 3, 200), 32, 32, 2);
  // Drops the 8 bytes of id and length and the 46-byte header, which leaves the bare payload to go
  // behind the longer header.
  const std::vector<uint8_t> nutz(a.bytes.begin() + 8 + 46, a.bytes.end());
  // These fields describe the payload, so they are copied from the header written with it.
  SetzeKopf32(k, 14, Feld32(a.bytes.data() + 8, 14));
  SetzeKopf32(k, 18, Feld32(a.bytes.data() + 8, 18));
  SetzeKopf32(k, 22, Feld32(a.bytes.data() + 8, 22));
  SetzeKopf16(k, 26, 0xFFFF);
  Schreibe("L.ANM", Filmdatei(1, 1500, Testbild(k, nutz)));
  ASSERT_EQ(Spiele({"l.anm"}), 0);
  const host::Frame f = Schirm();
  // The middle pixel of the screen. The mask drops the low three bits of each channel, so 200 to
  // 207 all pass.
  EXPECT_EQ(f.pixels[size_t(240 * 640 + 320)] & 0xF8F8F8, 0xC8C8C8u & 0xF8F8F8);
}

TEST_F(Liste, FremdeChunksVorDemKopfBrechenAb) {
  std::vector<uint8_t> d = AnimChunk("XYZW", AnimKopf(8), {1, 2});
  const std::vector<uint8_t> rest = DreiBilder();
  d.insert(d.end(), rest.begin(), rest.end());
  Schreibe("X.ANM", d);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Spiele({"x.anm"}), AnimAbbruch);
  // The id prints as a little-endian number: X is 58 and stands lowest, W is 57 and stands
  // highest. The length is the 8-byte header plus two data bytes, 0x0a.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ChunkId:575a5958 ChunkLen:0000000a  BildIdx:0\n");

  std::vector<uint8_t> spaeter = DreiBilder();
  const std::vector<uint8_t> fremd = AnimChunk("XYZW", AnimKopf(8), {1, 2});
  // Byte 72 is the end of AN15, 8 + 64, so the unknown chunk now stands between the file header
  // and the first frame. There it is skipped, unless DebugStufe is 1.
  spaeter.insert(spaeter.begin() + 72, fremd.begin(), fremd.end());
  Schreibe("Y.ANM", spaeter);
  EXPECT_EQ(Spiele({"y.anm"}), 0);
  Animliste.Zustand.DebugStufe = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Spiele({"y.anm"}), AnimAbbruch);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ChunkId:575a5958"), std::string::npos);
}

TEST_F(Liste, PaletteGelesenOderUebersprungenAberImmerVermerkt) {
  // The test owns the work memory, so it outlasts Spiele and the palette can be compared after the
  // film has ended.
  std::vector<uint8_t> arbeit(921600);
  Animliste.Zustand.Arbeitspuffer = arbeit.data();
  std::vector<uint8_t> palette(33536);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
  Schreibe("P.ANM", Filmdatei(0, 1500, AnimChunk("PALT", AnimKopf(12), palette)));
  ASSERT_EQ(Spiele({"p.anm"}), 0);
  EXPECT_TRUE(Anim.paletteGeaendert);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), Anim.palette));
  Animliste.Zustand.PaletteIgnorieren = 1;
  ASSERT_EQ(Spiele({"p.anm"}), 0);
  EXPECT_TRUE(Anim.paletteGeaendert);
  EXPECT_FALSE(std::equal(palette.begin(), palette.end(), Anim.palette));
  // Byte 765 of the file's palette is 765 * 7 mod 256 = 235, so 63 cannot have come from the file.
  EXPECT_EQ(Anim.palette[3 * 255], 63);  // the grey ramp stands
}

}  // namespace
