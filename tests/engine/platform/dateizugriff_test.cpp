// The file callbacks and helpers, with and without the archive layer.
#include "engine/platform/dateizugriff.h"

#include <cstring>
#include <vector>

#include "engine/platform/protokoll.h"
#include "host/host.h"
#include "plattform.h"
#include "tools/formats/archivpacker.h"

namespace {

using Dateien = Plattform;

// The result is 0 for an archive name and -1 for any other, so it must not be used as a truth
// value. The ending needs its dot but nothing before it, and case does not matter. Each hit also
// prints a line with the name as it was passed.
TEST_F(Dateien, IstArchivName) {
  testing::internal::CaptureStdout();
  struct Fall {
    const char* name;
    int erwartet;
  } faelle[] = {{"a", -1}, {"ovx", -1}, {".ovx", 0}, {"X.OVX", 0}, {"x.ovz", -1}, {"DATEN.Ovx", 0}};
  for (const Fall& f : faelle) EXPECT_EQ(IstArchivName(f.name), f.erwartet) << f.name;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Archiv .ovx\nArchiv X.OVX\nArchiv DATEN.Ovx\n");
}

// Every byte of the buffer and none beside it, at the lengths where the
// rounds of words and the single bytes meet.
TEST(Verschluessele, EveryByteAndNoneBeside) {
  for (size_t laenge : {0, 1, 7, 8, 9, 63, 64, 65, 71, 72, 200}) {
    // One byte more on each side of the range, as a guard. The range itself starts at index 1, so
    // it also begins off a word boundary.
    std::vector<uint8_t> puffer(laenge + 2);
    for (size_t i = 0; i < puffer.size(); ++i) puffer[i] = static_cast<uint8_t>(i * 37);
    Verschluessele(puffer.data() + 1, laenge, 0xA7);
    for (size_t i = 0; i < puffer.size(); ++i) {
      const bool drin = i >= 1 && i <= laenge;
      // Inside the range the byte must be XORed with the key exactly once; the guards are XORed
      // with 0 and keep their value. At length 0 there are only the two guards, and neither may
      // change.
      EXPECT_EQ(puffer[i], static_cast<uint8_t>(i * 37) ^ (drin ? 0xA7 : 0)) << laenge << " " << i;
    }
  }
}

TEST_F(Dateien, LadeDateiTeil) {
  Schreibe("d.bin", "0123456789");
  char puffer[16] = {};
  // The arguments after the buffer are the length, the start and the key: 4 bytes from position 3
  // are "3456".
  EXPECT_EQ(LadeDateiTeil("D.BIN", puffer, 4, 3, 0), 4);
  EXPECT_EQ(std::string(puffer, 4), "3456");
  // Only "6789" is left from position 6, so 4 comes back instead of 8. A start past the end, a
  // negative length or start and a missing file all give 0.
  EXPECT_EQ(LadeDateiTeil("d.bin", puffer, 8, 6, 0), 4);
  EXPECT_EQ(LadeDateiTeil("d.bin", puffer, 4, 20, 0), 0);
  EXPECT_EQ(LadeDateiTeil("d.bin", puffer, -1, 0, 0), 0);
  EXPECT_EQ(LadeDateiTeil("d.bin", puffer, 4, -1, 0), 0);
  EXPECT_EQ(LadeDateiTeil("fehlt.bin", puffer, 4, 0, 0), 0);
  // The key is applied to the bytes after reading; the file on disk stays as it is.
  EXPECT_EQ(LadeDateiTeil("d.bin", puffer, 2, 0, 0x20), 2);
  EXPECT_EQ(puffer[0], '0' ^ 0x20);
  EXPECT_EQ(LiesDateiBereich("d.bin", puffer, 2, 8, 0x20), 2);
  EXPECT_EQ(puffer[1], '9' ^ 0x20);
  EXPECT_EQ(LiesDateiBereich("fehlt.bin", puffer, 2, 0, 0), 0);
}

TEST_F(Dateien, SchreibeDateiLaesstPufferUnveraendert) {
  char puffer[] = "geheim";
  EXPECT_EQ(SchreibeDatei("s.dat", puffer, 6, 0x5A), 6);
  // The bytes go to the disk XORed with the key, yet the caller's buffer must read as before, both
  // after a successful write and after the failed open further down.
  EXPECT_STREQ(puffer, "geheim");
  std::string inhalt = Lies("s.dat");
  ASSERT_EQ(inhalt.size(), 6u);
  EXPECT_EQ(inhalt[0], 'g' ^ 0x5A);
  EXPECT_EQ(SchreibeDatei("kein\\verz\\s.dat", puffer, 6, 0x5A), 0);
  EXPECT_STREQ(puffer, "geheim");
  EXPECT_EQ(DateiLaenge("s.dat"), 6);
  // -1 keeps a missing file apart from an empty one, whose length is 0.
  EXPECT_EQ(DateiLaenge("fehlt"), -1);
}

TEST_F(Dateien, FehlgeschlagenesSchliessenIstKeinErfolg) {
  // The Linux device /dev/full refuses written data as if the disk were full. Five bytes fit into
  // the stream's buffer, so the error first shows when closing flushes them. SchreibeDatei must
  // therefore look at the result of the close and report 0.
  std::filesystem::create_symlink("/dev/full", Pfad("VOLL.DAT"));
  char puffer[] = "daten";
  EXPECT_EQ(SchreibeDatei("voll.dat", puffer, 5, 0), 0);
}

TEST_F(Dateien, BereichUndPosition) {
  char a[] = "abcdef";
  EXPECT_EQ(SchreibeDateiBereich("b.dat", a, 6, 0, 0), 6);
  char x[] = "XY";
  // Two bytes are changed in place at position 2 with key 1; the file keeps its other four bytes
  // and its length. The buffer comes back unchanged here too.
  EXPECT_EQ(SchreibeDateiBereich("b.dat", x, 2, 2, 1), 2);
  EXPECT_STREQ(x, "XY");
  EXPECT_EQ(Lies("b.dat"), std::string("ab") + char('X' ^ 1) + char('Y' ^ 1) + "ef");
  // Positioning in a file that does not exist creates it; a negative position is refused with -1.
  EXPECT_EQ(SetzeDateiPosition("c.dat", 0), 0);
  EXPECT_TRUE(Existiert("c.dat"));
  EXPECT_EQ(SetzeDateiPosition("c.dat", -1), -1);
}

TEST_F(Dateien, IndexEintrag) {
  // Three offsets of four bytes, highest byte first, then the data. Record n runs from offset n to
  // offset n + 1: record 0 takes bytes 12 to 14, which is "abc", and record 1 runs from 15 to 15,
  // so it is empty but present. Record 2 has no following offset to end at and gives null, as does
  // a number far beyond the table.
  std::vector<uint8_t> datei{0, 0, 0, 12, 0, 0, 0, 15, 0, 0, 0, 15, 'a', 'b', 'c'};
  Schreibe("i.dat", datei);
  uint8_t* satz = LiesIndexEintrag("i.dat", 0, 0);
  ASSERT_NE(satz, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(satz), 3), "abc");
  EXPECT_NE(LiesIndexEintrag("i.dat", 1, 0), nullptr);
  EXPECT_EQ(LiesIndexEintrag("i.dat", 2, 0), nullptr);
  EXPECT_EQ(LiesIndexEintrag("i.dat", 0x10000 - 1, 0), nullptr);
}

TEST_F(Dateien, DebugLogOhneArchivschicht) {
  // Set before the first open, so that both the open and the close leave a line in DebugAus.Vlk.
  // The value after fp: differs from run to run and is not compared.
  host::setenv("DEBUGAUS", "1");
  Schreibe("a.txt", "x");
  Datei* d = Dateizugriff.oeffnen("a.txt", "rb");
  Dateizugriff.schliessen(d);
  std::string log = Lies("DebugAus.Vlk");
  EXPECT_NE(log.find("open :Name:a.txt Typ:rb          0  fp:"), std::string::npos) << log;
  EXPECT_NE(log.find("close:         0  fp:"), std::string::npos) << log;
}

// An installation with the archive layer over an HD directory.
class MitArchiv : public Plattform {
 protected:
  void SetUp() override {
    Plattform::SetUp();
    // Three kinds of content: a long repeating text, a short text of lines, and bytes without a
    // pattern, which leave the coder little to shorten. A single coded file lies loose beside the
    // archive.
    std::vector<ArchivMitglied> m{{"BILDER\\MEER.PIZ", Wiederholtext(5000), DosDatum(1996, 5, 1), 0},
                                  {"TEXTE.TXT", Bytes("eins\nzwei\ndrei"), 0, 0},
                                  {"BILDER\\HAFEN.PIZ", Zufallsbytes(3000, 3), 0, 0}};
    std::vector<uint8_t> archiv;
    std::string fehler;
    ASSERT_TRUE(BaueArchiv(m, archiv, fehler)) << fehler;
    Schreibe("HD/DATEN.OVX", archiv);
    Schreibe("HD/LOSE/EINZ.DAT", BaueEinzeldatei(Wiederholtext(777), 0, 0));
    testing::internal::CaptureStdout();
    // Runs after both files are written, since the index takes in what the directory holds at this
    // moment.
    ASSERT_EQ(InitZugriff(nullptr, "HD", nullptr, nullptr), 0);
    ausgabe = testing::internal::GetCapturedStdout();
  }
  std::string ausgabe;
};

// Reads a whole file through the access table. An empty result stands for a file that could not be
// opened as well as for one without content.
std::vector<uint8_t> LiesGanz(const char* name) {
  Datei* d = Dateizugriff.oeffnen(name, "rb");
  if (!d) return {};
  std::vector<uint8_t> aus(static_cast<size_t>(Dateizugriff.laenge(d)));
  aus.resize(Dateizugriff.lesen(aus.data(), 1, aus.size() + 100, d));
  Dateizugriff.schliessen(d);
  return aus;
}

// Through the archive layer too, a write whose close fails (its last
// bytes never reached the disk) is no success.
using SchliessenImArchiv = MitArchiv;

TEST_F(SchliessenImArchiv, FehlgeschlagenesSchliessenIstKeinErfolg) {
  // The write is redirected into the HD directory, so the link has to lie there and not in the
  // working directory.
  std::filesystem::create_symlink("/dev/full", Pfad("HD/VOLL.DAT"));
  char puffer[] = "daten";
  EXPECT_EQ(SchreibeDatei("voll.dat", puffer, 5, 0), 0);
  EXPECT_EQ(SchreibeDateiBereich("voll.dat", puffer, 5, 0, 0), 0);
}

TEST_F(MitArchiv, MitgliederUndEinzeldateien) {
  // The index has room for 104 entries of 22 bytes: the three members, the loose file and 100
  // spare ones for files written later. The archive itself takes no entry.
  EXPECT_EQ(ausgabe, "Archiv DATEN.OVX\n" + std::to_string(3920 + 22 * 104) + " Byte fuer ZugriffsSpeicher\n");
  EXPECT_EQ(LiesGanz("bilder\\meer.piz"), Wiederholtext(5000));
  EXPECT_EQ(LiesGanz("BILDER\\HAFEN.PIZ"), Zufallsbytes(3000, 3));
  // The loose file is stored coded behind its own header; reading through the table delivers the
  // plain 777 bytes.
  EXPECT_EQ(LiesGanz("LOSE\\EINZ.DAT"), Wiederholtext(777));
  EXPECT_EQ(DateiLaenge("TEXTE.TXT"), 14);
  EXPECT_EQ(LiesGanz("NICHTDA.TXT").size(), 0u);
}

TEST_F(MitArchiv, TextMitgliedEndetAnSeinerLaenge) {
  Datei* d = Dateizugriff.oeffnen("TEXTE.TXT", "rt");
  ASSERT_NE(d, nullptr);
  char zeile[80];
  std::vector<std::string> zeilen;
  while (Dateizugriff.zeileLesen(zeile, sizeof zeile, d)) zeilen.push_back(zeile);
  // The last line has no line feed and still comes back, and the reading stops there instead of
  // running on into the archive's next member.
  EXPECT_EQ(zeilen, (std::vector<std::string>{"eins\n", "zwei\n", "drei"}));
  Dateizugriff.schliessen(d);
}

// Both members lie in the same archive and are read in turn, 7 bytes at a time. Each open file
// must keep its own position and decoder state, or the pieces of one would turn up in the other.
TEST_F(MitArchiv, ZweiMitgliederAbwechselnd) {
  Datei* a = Dateizugriff.oeffnen("BILDER\\MEER.PIZ", "rb");
  Datei* b = Dateizugriff.oeffnen("BILDER\\HAFEN.PIZ", "rb");
  std::vector<uint8_t> ea, eb;
  uint8_t stueck[7];
  for (;;) {
    size_t na = Dateizugriff.lesen(stueck, 1, 7, a);
    ea.insert(ea.end(), stueck, stueck + na);
    size_t nb = Dateizugriff.lesen(stueck, 1, 7, b);
    eb.insert(eb.end(), stueck, stueck + nb);
    // The shorter member ends first and then keeps returning 0 while the longer one is still being
    // read.
    if (na == 0 && nb == 0) break;
  }
  Dateizugriff.schliessen(a);
  Dateizugriff.schliessen(b);
  EXPECT_EQ(ea, Wiederholtext(5000));
  EXPECT_EQ(eb, Zufallsbytes(3000, 3));
}

TEST_F(MitArchiv, Positionieren) {
  Datei* d = Dateizugriff.oeffnen("BILDER\\MEER.PIZ", "rb");
  std::vector<uint8_t> text = Wiederholtext(5000);
  uint8_t puffer[10];
  // The last argument counts as in fseek: 0 from the start, 1 from the current position, 2 from
  // the end.
  EXPECT_EQ(Dateizugriff.position(d, 4000, 0), 0);
  ASSERT_EQ(Dateizugriff.lesen(puffer, 1, 10, d), 10u);
  EXPECT_TRUE(std::equal(puffer, puffer + 10, text.begin() + 4000));
  // After ten bytes from 4000 the position is 4010, so 3000 back leads to 1010. Going backwards in
  // coded data means decoding from the start again.
  EXPECT_EQ(Dateizugriff.position(d, -3000, 1), 0);
  ASSERT_EQ(Dateizugriff.lesen(puffer, 1, 10, d), 10u);
  EXPECT_TRUE(std::equal(puffer, puffer + 10, text.begin() + 1010));
  EXPECT_EQ(Dateizugriff.position(d, -2, 2), 0);
  EXPECT_EQ(Dateizugriff.lesen(puffer, 1, 10, d), 2u);
  // Going past the end is no error; only the read after it returns 0.
  EXPECT_EQ(Dateizugriff.position(d, 9000, 0), 0);
  EXPECT_EQ(Dateizugriff.lesen(puffer, 1, 10, d), 0u);
  Dateizugriff.schliessen(d);
}

TEST_F(MitArchiv, GeschriebeneDateiWirdGefunden) {
  // The directories are made beforehand because writing a file does not create the directory it
  // names.
  for (const char* v : {"HD/BILDER", "HD/AAA", "HD/ZZZ"}) std::filesystem::create_directories(Pfad(v));
  char daten[] = "neu geschrieben";
  // The archive holds a member of this very name. The loose file just written must take its place
  // for the next read, without a new start.
  EXPECT_EQ(SchreibeDatei("BILDER\\MEER.PIZ", daten, 15, 0), 15);
  EXPECT_EQ(LiesGanz("BILDER\\MEER.PIZ"), Bytes("neu geschrieben"));
  EXPECT_EQ(Lies("HD/BILDER/MEER.PIZ"), "neu geschrieben");
  // A new directory goes to its sorted place; every other file stays reachable.
  EXPECT_EQ(SchreibeDatei("AAA\\X.SAV", daten, 3, 0), 3);
  // AAA sorts before the existing directories and ZZZ after them. Files refer to their directory
  // by number, so an insertion at the front must raise the numbers in the existing entries; the
  // two reads of old files below would otherwise miss.
  EXPECT_EQ(SchreibeDatei("ZZZ\\Y.SAV", daten, 4, 0), 4);
  EXPECT_EQ(LiesGanz("AAA\\X.SAV").size(), 3u);
  EXPECT_EQ(LiesGanz("ZZZ\\Y.SAV").size(), 4u);
  EXPECT_EQ(LiesGanz("BILDER\\HAFEN.PIZ"), Zufallsbytes(3000, 3));
  EXPECT_EQ(LiesGanz("LOSE\\EINZ.DAT"), Wiederholtext(777));
  const Archivindex* index = Zugriff.index;
  // The order that must survive each insertion: files by directory number, then by the 8 bytes of
  // the packed name, and directories by their 6 bytes. It is strict, so no name stands twice.
  for (int i = 1; i < index->anzahl; ++i) {
    const Dateisatz& a = index->saetze[i - 1];
    const Dateisatz& b = index->saetze[i];
    EXPECT_TRUE(a.verz < b.verz || (a.verz == b.verz && std::memcmp(a.name.b, b.name.b, 8) < 0));
  }
  for (int i = 1; i < index->verzAnzahl; ++i) {
    EXPECT_LT(std::memcmp(index->verzeichnisse[i - 1].b, index->verzeichnisse[i].b, 6), 0);
  }
}

// Update and append count as writes (the code's choice: opened as reads
// through the index, their data would be lost): a save written whole, two
// bytes changed in place, two bytes appended; each lands in the HD
// directory and the next read through the index finds it whole.
TEST_F(MitArchiv, AendernUndAnhaengenLandenImHdVerzeichnis) {
  char daten[] = "abcdef";
  EXPECT_EQ(SchreibeDatei("SPIEL.SAV", daten, 6, 0), 6);
  char xy[] = "XY";
  // The start and the length are both 2, so "cd" becomes "XY" and the file keeps its 6 bytes.
  EXPECT_EQ(SchreibeDateiBereich("SPIEL.SAV", xy, 2, 2, 0), 2);
  EXPECT_EQ(LiesGanz("SPIEL.SAV"), Bytes("abXYef"));
  Datei* d = Dateizugriff.oeffnen("SPIEL.SAV", "ab");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Dateizugriff.schreiben("gh", 1, 2, d), 2u);
  // Closed before the length is checked: only then are the last bytes sure to be on the disk and
  // the entry up to date.
  EXPECT_EQ(Dateizugriff.schliessen(d), 0);
  EXPECT_EQ(LiesGanz("SPIEL.SAV"), Bytes("abXYefgh"));
  EXPECT_EQ(DateiLaenge("SPIEL.SAV"), 8);
  EXPECT_EQ(Lies("HD/SPIEL.SAV"), "abXYefgh");
  EXPECT_FALSE(Existiert("SPIEL.SAV"));
  // A read mode still reads the member out of the archive.
  EXPECT_EQ(LiesGanz("BILDER\\MEER.PIZ"), Wiederholtext(5000));
}

// Two new files are open at once and written in turn. Each has to count its own bytes, 5 + 2 and
// 2, and each close must enter the right length under the right name.
TEST_F(MitArchiv, ZweiSchreibdateienZugleich) {
  Datei* a = Dateizugriff.oeffnen("EINS.SAV", "wb");
  Datei* b = Dateizugriff.oeffnen("ZWEI.SAV", "wb");
  Dateizugriff.schreiben("12345", 1, 5, a);
  Dateizugriff.schreiben("ab", 1, 2, b);
  Dateizugriff.schreiben("67", 1, 2, a);
  EXPECT_EQ(Dateizugriff.schliessen(a), 0);
  EXPECT_EQ(Dateizugriff.schliessen(b), 0);
  int ia = SucheArchivDatei(Zugriff.index, "EINS.SAV");
  int ib = SucheArchivDatei(Zugriff.index, "ZWEI.SAV");
  ASSERT_GE(ia, 0);
  ASSERT_GE(ib, 0);
  EXPECT_EQ(Zugriff.index->saetze[ia].laenge, 7u);
  EXPECT_EQ(Zugriff.index->saetze[ib].laenge, 2u);
  // A file written by the program is entered without flags and with date 0.
  EXPECT_EQ(Zugriff.index->saetze[ia].flags, 0);
  EXPECT_EQ(Zugriff.index->saetze[ia].datum, 0);
}

// The save's rename and removal lie in the HD directory, not in the working
// directory, which holds files of the same names; the rename replaces the
// older file and the next read through the index finds the new one.
class DateiverschiebungImHd : public MitArchiv {
 protected:
  void SetUp() override {
    MitArchiv::SetUp();
    std::filesystem::create_directories(Pfad("HD/SAVE"));
    // Decoys with the same names in the working directory. Should a rename or removal miss the HD
    // directory, it would hit one of these and the text would no longer match.
    for (const char* name : {"SAVE/SAVE001.SAV", "SAVE/SAVE001.NEU"}) Schreibe(name, "im Arbeitsverzeichnis");
    char alt[] = "alt";
    ASSERT_EQ(SchreibeDatei("SAVE\\SAVE001.SAV", alt, 3, 0), 3);
    char neu[] = "neu geschrieben";
    ASSERT_EQ(SchreibeDatei("SAVE\\SAVE001.NEU", neu, 15, 0), 15);
  }
  void ArbeitsverzeichnisUnberuehrt() {
    for (const char* name : {"SAVE/SAVE001.SAV", "SAVE/SAVE001.NEU"}) {
      EXPECT_EQ(Lies(name), "im Arbeitsverzeichnis") << name;
    }
  }
};

TEST_F(DateiverschiebungImHd, UmbenennenErsetztDieAlteDatei) {
  // 0 means success, as with the DOS call. The target already exists and is replaced, and the
  // index must then serve the new content under the old name.
  EXPECT_EQ(BenenneDateiUm("SAVE\\SAVE001.NEU", "SAVE\\SAVE001.SAV"), 0);
  EXPECT_EQ(Lies("HD/SAVE/SAVE001.SAV"), "neu geschrieben");
  EXPECT_FALSE(Existiert("HD/SAVE/SAVE001.NEU"));
  EXPECT_EQ(LiesGanz("SAVE\\SAVE001.SAV"), Bytes("neu geschrieben"));
  ArbeitsverzeichnisUnberuehrt();
  // A file that is not there: the DOS error, and nothing moves.
  EXPECT_NE(BenenneDateiUm("SAVE\\FEHLT.NEU", "SAVE\\SAVE001.SAV"), 0);
  EXPECT_EQ(Lies("HD/SAVE/SAVE001.SAV"), "neu geschrieben");
  ArbeitsverzeichnisUnberuehrt();
}

TEST_F(DateiverschiebungImHd, LoeschenTrifftDieDateiImHdVerzeichnis) {
  EXPECT_EQ(LoescheDatei("SAVE\\SAVE001.NEU"), 0);
  EXPECT_FALSE(Existiert("HD/SAVE/SAVE001.NEU"));
  EXPECT_EQ(Lies("HD/SAVE/SAVE001.SAV"), "alt");
  // The second removal has to fail: the file in the HD directory is gone, and the one of the same
  // name in the working directory must not be taken in its place.
  EXPECT_NE(LoescheDatei("SAVE\\SAVE001.NEU"), 0);
  ArbeitsverzeichnisUnberuehrt();
}

TEST_F(MitArchiv, NachExitZugriffNurNochDateien) {
  ExitZugriff();
  EXPECT_EQ(LiesGanz("BILDER\\MEER.PIZ").size(), 0u);
  EXPECT_EQ(LiesGanz("HD\\TEXTE.TXT").size(), 0u);
  EXPECT_EQ(LiesGanz("HD\\DATEN.OVX").size(), Lies("HD/DATEN.OVX").size());
}

TEST_F(MitArchiv, BilddekoderLiestDurchDieTabelle) {
  std::vector<uint8_t> bild = Wiederholtext(2000);
  // The member's content is already LZSS data before it is packed. The archive layer has to hand
  // it out in that form, and LzssLies then decodes it to the picture.
  std::vector<ArchivMitglied> m{{"BILD.PZZ", LzssKodiereDaten(bild.data(), bild.size()), 0, 0}};
  std::vector<uint8_t> archiv;
  std::string fehler;
  ASSERT_TRUE(BaueArchiv(m, archiv, fehler));
  Schreibe("HD/BILD.OVX", archiv);
  testing::internal::CaptureStdout();
  // A second start while the first index is still up; it is needed because BILD.OVX was written
  // after the first one.
  ASSERT_EQ(InitZugriff(nullptr, "HD", nullptr, nullptr), 0);
  testing::internal::GetCapturedStdout();
  Datei* d = Dateizugriff.oeffnen("BILD.PZZ", "rb");
  ASSERT_NE(d, nullptr);
  std::vector<uint8_t> aus(2000);
  // Resets the decoder for a new stream. It belongs before the first read only: the two calls
  // below continue one stream, 1500 and then 500 bytes.
  LzssStart();
  EXPECT_EQ(LzssLies(aus.data(), 1, 1500, d), 1500);
  EXPECT_EQ(LzssLies(aus.data() + 1500, 1, 500, d), 500);
  EXPECT_EQ(aus, bild);
  Dateizugriff.schliessen(d);
}

// The second pair of directories only supplements the first: with neither CD nor HD given, the
// start refuses with -1.
TEST(Zugriff, OhneCdUndHdKeineArchivschicht) { EXPECT_EQ(InitZugriff(nullptr, nullptr, "x", "y"), -1); }

}  // namespace
