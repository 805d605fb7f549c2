// The archive index: precedence between equal names, lookup, the header
// and block layout, damaged archives, names that do not fit 8.3, and the
// member reader without the index.
#include "engine/platform/archiv.h"

#include <cstring>

#include "engine/platform/archivdatei.h"
#include "engine/platform/dateizugriff.h"
#include "host/host.h"
#include "plattform.h"
#include "tools/formats/archivpacker.h"

namespace {

class Archiv : public Plattform {
 protected:
  // Builds the archive in memory and writes it below the test directory. The ASSERT ends only this
  // helper; the test that called it goes on after a failure.
  void Packe(const std::string& pfad, const std::vector<ArchivMitglied>& m) {
    std::vector<uint8_t> archiv;
    std::string fehler;
    ASSERT_TRUE(BaueArchiv(m, archiv, fehler)) << fehler;
    Schreibe(pfad, archiv);
  }
  // The access directories as InitZugriff takes them, quietly.
  int Starte(const char* cd, const char* hd, const char* cd2 = nullptr, const char* hd2 = nullptr) {
    // Held back from the test output and kept in ausgabe, because several tests check the messages
    // of the start.
    testing::internal::CaptureStdout();
    int r = InitZugriff(cd, hd, cd2, hd2);
    ausgabe = testing::internal::GetCapturedStdout();
    return r;
  }
  // Reads a file through the access table, so the answer comes from the index when one is up and
  // from the plain file system otherwise. "<fehlt>" stands for a file that could not be opened,
  // which keeps it apart from an empty one.
  std::string Inhalt(const char* name) {
    Datei* d = Dateizugriff.oeffnen(name, "rb");
    if (!d) return "<fehlt>";
    std::string s(static_cast<size_t>(Dateizugriff.laenge(d)), 0);
    // Cut to the bytes really read, so a short read shows up as a shorter text in the comparison.
    s.resize(Dateizugriff.lesen(s.data(), 1, s.size(), d));
    Dateizugriff.schliessen(d);
    return s;
  }
  // Moves a file's time back from now by whole years of 365 days: 1999 means 27 x 365 days ago.
  // The result is good for older or newer, not for an exact calendar day. It has to run before
  // Starte, which takes the files into the index.
  void SetzeZeit(const std::string& rel, int jahr) {
    auto t = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * (2026 - jahr));
    std::filesystem::last_write_time(Pfad(rel), t);
  }
  std::string ausgabe;
};

ArchivMitglied M(const std::string& pfad, const std::string& text, uint16_t datum = 0) {
  return {pfad, Bytes(text), datum, 0};
}

TEST_F(Archiv, Vorrang) {
  // HD loose beats a CD member; in CD a loose file beats a member; two
  // loose files of one role: the newer wins; a newer member of the same
  // archive role loses to nothing but older members.
  Packe("CD/A.OVX", {M("BILDER\\X.PIT", "cd-archiv"), M("BILDER\\Y.PIT", "cd-archiv"),
                     M("Z.PIT", "cd-archiv-alt", DosDatum(1990, 1, 1))});
  // Z.PIT lies in two archives of the CD directory; only the members' own dates, 1990 and 1995,
  // tell them apart.
  Packe("CD/B.OVX", {M("Z.PIT", "cd-archiv-neu", DosDatum(1995, 1, 1))});
  Schreibe("HD/BILDER/X.PIT", "hd-lose");
  Schreibe("CD/BILDER/Y.PIT", "cd-lose");
  Schreibe("CD/NEU.TXT", "cd-neu");
  Schreibe("HD2/NEU.TXT", "hd2-alt");
  Schreibe("HD2/ALT.TXT", "hd2-neu");
  Schreibe("CD2/ALT.TXT", "cd2");
  // Only this copy is aged, which lets the CD file win for NEU.TXT. For ALT.TXT both times stay as
  // written, and the HD2 copy is expected.
  SetzeZeit("HD2/NEU.TXT", 1999);
  ASSERT_EQ(Starte("CD", "HD", "CD2", "HD2"), 0);
  EXPECT_EQ(Inhalt("BILDER\\X.PIT"), "hd-lose");
  EXPECT_EQ(Inhalt("BILDER\\Y.PIT"), "cd-lose");
  EXPECT_EQ(Inhalt("Z.PIT"), "cd-archiv-neu");
  EXPECT_EQ(Inhalt("NEU.TXT"), "cd-neu");
  EXPECT_EQ(Inhalt("ALT.TXT"), "hd2-neu");
}

TEST_F(Archiv, GleicheRolleNeuereLoseDatei) {
  Schreibe("HD/A/X.TXT", "alt");
  Schreibe("HD/B/X.TXT", "anderes verzeichnis");
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  EXPECT_EQ(Inhalt("A\\X.TXT"), "alt");
  EXPECT_EQ(Inhalt("b\\x.txt"), "anderes verzeichnis");
  EXPECT_EQ(Inhalt("X.TXT"), "<fehlt>");
}

TEST_F(Archiv, SuchenUndPfade) {
  Packe("HD/D.OVX", {M("BILD\\A.PIZ", "a"), M("B.TXT", "b")});
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  Archivindex* index = Zugriff.index;
  // The directory was passed as "HD"; the index keeps it with the closing backslash, ready to have
  // a file name appended.
  EXPECT_EQ(index->zugriff[WertHD], "HD\\");
  int a = SucheArchivDatei(index, "bild\\a.piz");
  ASSERT_GE(a, 0);
  ArchivPfad pfad;
  ASSERT_NE(BaueArchivPfad(index, a, pfad), nullptr);
  // For a member, art is 2 and the path comes in two parts: archivPfad names the archive on disk
  // and pfad the member inside it. A member without a directory gets its bare name, with no
  // leading backslash.
  EXPECT_EQ(pfad.art, 2);
  EXPECT_EQ(pfad.archivPfad, "HD\\D.OVX");
  EXPECT_EQ(pfad.pfad, "BILD\\A.PIZ");
  int b = SucheArchivDatei(index, "B.TXT");
  ASSERT_GE(b, 0);
  BaueArchivPfad(index, b, pfad);
  EXPECT_EQ(pfad.pfad, "B.TXT");
  // Three ways to miss: a byte that no packed name can hold, a directory the index does not know,
  // and a member's name given without its directory. Each has to give -1, not a neighbouring
  // entry.
  EXPECT_EQ(SucheArchivDatei(index, "BILD\\\xE4.PIZ"), -1);
  EXPECT_EQ(SucheArchivDatei(index, "NICHT\\A.PIZ"), -1);
  EXPECT_EQ(SucheArchivDatei(index, "A.PIZ"), -1);
}

TEST_F(Archiv, NamenAusserhalbVon83WerdenUebersprungen) {
  Schreibe("HD/LANGERNAME.TXT", "1");
  Schreibe("HD/ZWEI.PUNKT.TXT", "2");
  Schreibe("HD/LANGE.ENDUNG", "3");
  Schreibe("HD/GUT.TXT", "4");
  Schreibe("HD/UNTERVERZ9/A.TXT", "5");
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  // Five files are written and one counts. The others fall out for ten letters before the dot, for
  // a second dot, for an ending of six letters, and for a directory name of ten letters, which
  // takes its well-named A.TXT along.
  EXPECT_EQ(Zugriff.index->anzahl, 1);
  EXPECT_GE(SucheArchivDatei(Zugriff.index, "GUT.TXT"), 0);
  // Not in the index, but still reached as a plain file.
  EXPECT_EQ(Inhalt("HD\\LANGERNAME.TXT"), "1");
  std::string n;
  PackName p;
  // The refusals one by one: a name of ten letters, two dots, an ending of four letters, and
  // nothing before the dot.
  EXPECT_FALSE(PackeName("LANGERNAME.TXT", p));
  EXPECT_FALSE(PackeName("A.B.C", p));
  EXPECT_FALSE(PackeName("A.TEXT", p));
  EXPECT_FALSE(PackeName(".TXT", p));
  // Packing folds letters to upper case, so unpacking gives "A-B_C~1.T$T" and not the spelling
  // that went in. Digits and the signs - _ ~ $ survive the round trip.
  EXPECT_TRUE(PackeName("a-b_c~1.t$t", p));
  EXPECT_TRUE(EntpackeName(p, n));
  EXPECT_EQ(n, "A-B_C~1.T$T");
}

TEST_F(Archiv, BeschaedigteArchiveWerdenUebersprungen) {
  Packe("HD/GUT.OVX", {M("A.TXT", "gut")});
  std::vector<uint8_t> gut = Bytes(Lies("HD/GUT.OVX"));
  // Each call changes a fresh copy of the good archive, so every damaged file differs from it in
  // the one way named and must be refused for that alone.
  auto kaputt = [&](const char* name, auto aendern) {
    std::vector<uint8_t> b = gut;
    aendern(b);
    Schreibe(std::string("HD/") + name, b);
  };
  kaputt("MAGIE.OVX", [](std::vector<uint8_t>& b) { b[0] = 'X'; });
  kaputt("VERZ.OVX", [](std::vector<uint8_t>& b) { b[12] = 33; });
  kaputt("ANZAHL.OVX", [](std::vector<uint8_t>& b) { b[8] = 0xFF; b[9] = 0xFF; });
  // The entries begin at byte 208 and open with the directory number, so this sends the first one
  // to directory 5, which the archive does not have.
  kaputt("INDEX.OVX", [](std::vector<uint8_t>& b) { b[208] = 5; });
  kaputt("KURZ.OVX", [](std::vector<uint8_t>& b) { b.resize(100); });
  // Byte 12 of an entry is the highest byte of its data offset; 0x7F there points far past the end
  // of the file.
  kaputt("OFFSET.OVX", [](std::vector<uint8_t>& b) { b[208 + 12] = 0x7F; });
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  // The damaged archives do not turn up as loose files either: their names end in .OVX, and A.TXT
  // of the good one remains the only entry.
  EXPECT_EQ(Zugriff.index->anzahl, 1);
  EXPECT_EQ(Inhalt("A.TXT"), "gut");
}

// One entry that cannot be right (a directory the archive lacks, data past
// the file's end, a length past 2 GB, a number no name packs to) drops the
// whole archive: its good member is not served either.
using Archivpruefung = Archiv;

TEST_F(Archivpruefung, EinFalscherEintragVerwirftDasGanzeArchiv) {
  Packe("HD/GUT.OVX", {M("A.TXT", "gut"), M("B.TXT", "auch gut")});
  const std::vector<uint8_t> gut = Bytes(Lies("HD/GUT.OVX"));
  const size_t b = 208 + kEintragGroesse;  // the second entry in the header
  struct Fall {
    const char* name;
    // Byte positions inside the second entry: the directory number at 0, the last byte of the
    // packed name at 8, the highest byte of the offset at 9 + 3 and that of the length at 13 + 3.
    // 0x80 in the last makes the length at least 2 GB.
    size_t stelle;
    uint8_t wert;
  } faelle[] = {{"verzeichnis", b, 1}, {"offset", b + 9 + 3, 0x10},
                {"laenge", b + 13 + 3, 0x80}, {"name", b + 8, 0xFF}};
  for (const Fall& f : faelle) {
    std::vector<uint8_t> kaputt = gut;
    kaputt[f.stelle] = f.wert;
    // The good archive has to go, since A.TXT would otherwise still be served from there. From the
    // second round on it is already gone, which remove takes without an error.
    std::filesystem::remove(Pfad("HD/GUT.OVX"));
    Schreibe("HD/KAPUTT.OVX", kaputt);
    int verz = 0;
    // Without tables to fill, the call only counts the entries, and the check already refuses the
    // archive at this stage.
    EXPECT_EQ(LiesArchivVerzeichnis("HD\\KAPUTT.OVX", nullptr, nullptr, verz), -1) << f.name;
    ASSERT_EQ(Starte(nullptr, "HD"), 0);
    EXPECT_EQ(Inhalt("A.TXT"), "<fehlt>") << f.name;
    // Takes the index down so that the next round builds a new one from the rewritten KAPUTT.OVX.
    ExitZugriff();
  }
}

// An archive of more files than the one-byte block numbers reach is taken
// as one without the magic, even when its tables fit the file.
TEST_F(Archivpruefung, MehrDateienAlsDieBlocknummernReichen) {
  PackVerz wurzel;
  ASSERT_TRUE(PackeVerz(kWurzelVerz, wurzel));
  // The two sides of the limit: the largest count still accepted and the first one refused.
  for (int n : {kArchivDateienMax, kArchivDateienMax + 1}) {
    std::vector<Archiveintrag> eintraege(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%05d.D", i);
      ASSERT_TRUE(PackeName(name, eintraege[static_cast<size_t>(i)].name));
    }
    // Only the directory tables are written, with no member data behind them, so the count is what
    // the two rounds differ in.
    Schreibe("HD/VIELE.OVX", BaueArchivVerzeichnis(eintraege, {wurzel}));
    int verz = 0;
    EXPECT_EQ(LiesArchivVerzeichnis("HD\\VIELE.OVX", nullptr, nullptr, verz),
              n <= kArchivDateienMax ? n : -1);
  }
}

// Here t is the count divided by 80 and h the count divided by t, both rounded up: 81 files give t
// = 2 and h = 41, 161 give t = 3 and h = 54. The largest case, 20480, fills 256 x 80 exactly.
TEST_F(Archiv, AufteilungInKopfUndBloecke) {
  struct Fall {
    int n, t, h;
  } faelle[] = {{0, 0, 0}, {1, 1, 1}, {80, 1, 80}, {81, 2, 41}, {161, 3, 54}, {20480, 256, 80}};
  for (const Fall& f : faelle) {
    ArchivAufteilung a = Aufteilung(f.n);
    EXPECT_EQ(a.t, f.t) << f.n;
    EXPECT_EQ(a.h, f.h) << f.n;
  }
  // One count that still has t = 1, the first with t = 2 and the first with t = 3.
  for (int n : {80, 81, 161}) {
    std::vector<ArchivMitglied> m;
    for (int i = 0; i < n; ++i) {
      char name[32];
      // Every third file goes to V2 and the rest to V1, so the order in which they are handed over
      // is not the sorted one. The text i * 7 ties each member to its number.
      std::snprintf(name, sizeof name, "%s\\F%03d.DAT", i % 3 ? "V1" : "V2", i);
      m.push_back(M(name, std::to_string(i * 7)));
    }
    std::string pfad = "HD/N" + std::to_string(n) + ".OVX";
    Packe(pfad, m);
    std::string dos = "HD\\N" + std::to_string(n) + ".OVX";
    int verz = 0;
    // Reading takes two calls: the first, without tables, returns the number of entries to make
    // room for; the second fills the tables and returns 0.
    ASSERT_EQ(LiesArchivVerzeichnis(dos.c_str(), nullptr, nullptr, verz), n);
    std::vector<Archiveintrag> e(n);
    PackVerz tabelle[kArchivVerzMax];
    ASSERT_EQ(LiesArchivVerzeichnis(dos.c_str(), e.data(), tabelle, verz), 0);
    EXPECT_EQ(verz, 2);
    // Strictly rising, so the entries are sorted and no two are equal.
    for (int i = 1; i < n; ++i) EXPECT_LT(VergleicheEintrag(e[i - 1], e[i]), 0);
    // The header takes 2048 bytes and holds h entries; the others follow at 23 bytes each. For 81
    // files that is 2048 + 23 x 40 = 2968 bytes before the data.
    EXPECT_EQ(Lies(pfad).size() >= static_cast<size_t>(2048 + 23 * (n - Aufteilung(n).h)), true);
    // Every member also through the reader that works without the index.
    for (int i = 0; i < n; i += 7) {
      char name[32];
      std::snprintf(name, sizeof name, "%s\\F%03d.DAT", i % 3 ? "V1" : "V2", i);
      Archivdatei* d = OeffneArchivMitglied(dos.c_str(), name, "rb");
      ASSERT_NE(d, nullptr) << n << " " << name;
      std::string s(static_cast<size_t>(d->laenge), 0);
      EXPECT_EQ(LiesArchivDatei(s.data(), 1, d->laenge, d), d->laenge);
      EXPECT_EQ(s, std::to_string(i * 7));
      SchliesseArchivDatei(d);
    }
    // A file missing from a directory that exists, then a directory that does not exist; both give
    // null.
    EXPECT_EQ(OeffneArchivMitglied(dos.c_str(), "V1\\F999.DAT", "rb"), nullptr);
    EXPECT_EQ(OeffneArchivMitglied(dos.c_str(), "V3\\F001.DAT", "rb"), nullptr);
  }
}

TEST_F(Archiv, OhneNamenstestIstAllesLose) {
  Packe("HD/D.OVX", {M("A.TXT", "a")});
  const char* verz[4] = {nullptr, "HD", nullptr, nullptr};
  int groesse = 0;
  // InitArchiv is called directly here, without InitZugriff. D.OVX then counts as an ordinary file
  // and its member is not listed. The 0 asks for no spare entries, so the size is 3920 bytes plus
  // 22 for the single entry.
  Archivindex* index = InitArchiv(verz, 0, groesse);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->anzahl, 1);
  EXPECT_GE(SucheArchivDatei(index, "D.OVX"), 0);
  EXPECT_EQ(groesse, 3920 + 22);
  GibArchivFrei(index);
}

TEST_F(Archiv, VolleTabelleUndVerzeichnisse) {
  Schreibe("HD/A.TXT", "a");
  const char* verz[4] = {nullptr, "HD", nullptr, nullptr};
  int groesse = 0;
  // Room for one entry besides A.TXT: B.TXT still fits and C.TXT is refused with -1.
  Archivindex* index = InitArchiv(verz, 1, groesse);
  EXPECT_GE(TrageArchivDateiEin(index, "B.TXT", 5, 0, 0, 0), 0);
  EXPECT_EQ(TrageArchivDateiEin(index, "C.TXT", 5, 0, 0, 0), -1);
  // A name already present overwrites its own entry, so this works although the table is full.
  EXPECT_GE(TrageArchivDateiEin(index, "B.TXT", 7, 0, 0, 1), 0);
  // Looked up by name, since entries are kept sorted and an insertion can move them.
  int b = SucheArchivDatei(index, "B.TXT");
  EXPECT_EQ(index->saetze[b].laenge, 7u);
  EXPECT_EQ(index->saetze[b].offset, 24u);
  GibArchivFrei(index);
}

TEST_F(Archiv, OhneSpeicherKeinIndex) {
  Schreibe("HD/A.TXT", "a");
  // Too little for the index, whose fixed part alone takes 3920 bytes, so the start must fail with
  // -1 and its message.
  host::faults().heap_limit = 100;
  EXPECT_EQ(Starte(nullptr, "HD"), -1);
  EXPECT_EQ(ausgabe, "Konnte ZugrPtr nicht belegen!\n");
  host::faults().heap_limit = 0;
  EXPECT_EQ(Inhalt("HD\\A.TXT"), "a");
}

TEST_F(Archiv, ArchivroutinenTeilweiseErsetzen) {
  ArchivRoutinen vorher = Archivroutinen;
  SetzeArchivRoutinen(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Archivroutinen.holen, vorher.holen);
  // Static, so that the lambda can count without a capture; only a lambda without captures
  // converts to a plain function pointer.
  static int geoeffnet = 0;
  SetzeArchivRoutinen(nullptr, nullptr, [](const char* n, const char* m) { ++geoeffnet; return host::dos_fopen(n, m); },
                      nullptr, nullptr);
  EXPECT_EQ(Archivroutinen.holen, vorher.holen);
  Packe("HD/D.OVX", {M("A.TXT", "a")});
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  EXPECT_GT(geoeffnet, 0);
}

TEST_F(Archiv, Testliste) {
  // Must be set before the start, which prints the list while building the index. The member and
  // the loose file share one name, so the two become one entry and the new count is 1.
  host::setenv("RESTTEST", "1");
  Packe("HD/D.OVX", {M("A.TXT", "a")});
  Schreibe("HD/A.TXT", "lose");
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  EXPECT_NE(ausgabe.find(".. DatName: A.TXT\n"), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("Dateien gleich [   0]!\n"), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("Neue Anzahl:1\n"), std::string::npos) << ausgabe;
}

TEST_F(Archiv, EinzeldateiSchreibenErsetztDenInhalt) {
  Archivdatei* d = OeffneEinzDatei("E.DAT", "wb");
  ASSERT_NE(d, nullptr);
  std::vector<uint8_t> lang = Wiederholtext(3000);
  EXPECT_GT(SchreibeArchivDatei(lang.data(), 1, 3000, d), 0);
  // The second write on the same handle replaces the first instead of adding to it; afterwards the
  // length is 4, not 3004.
  EXPECT_GT(SchreibeArchivDatei("kurz", 1, 4, d), 0);
  SchliesseArchivDatei(d);
  d = OeffneEinzDatei("E.DAT", "rb");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->laenge, 4);
  char puffer[8] = {};
  EXPECT_EQ(LiesArchivDatei(puffer, 1, 8, d), 4);
  EXPECT_STREQ(puffer, "kurz");
  SchliesseArchivDatei(d);
  // 24 bytes of header and 5 bytes of coded data for the 4 characters; nothing of the first 3000
  // is left behind.
  EXPECT_EQ(Lies("E.DAT").size(), 24u + 5u);
  EXPECT_EQ(OeffneEinzDatei("FEHLT.DAT", "rb"), nullptr);
  Schreibe("P.DAT", "plain file, not EINZ");
  EXPECT_EQ(OeffneEinzDatei("P.DAT", "rb"), nullptr);
}

TEST(DreiByte, Zahlen) {
  uint8_t b[3];
  // Only the low three bytes are kept: the 0x12 at the top is dropped.
  SchreibeDreiByteZahl(b, 0x12345678);
  EXPECT_EQ(LiesDreiByteZahl(b), 0x345678u);
  uint8_t c[3];
  KopiereDreiByte(c, b);
  EXPECT_EQ(std::memcmp(b, c, 3), 0);
}

}  // namespace

namespace {

TEST_F(Archiv, HoechstensDreiundsechzigArchiveUndNurObenAuf) {
  for (int i = 0; i < 64; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "HD/A%02d.OVX", i);
    Packe(name, {M("N" + std::to_string(i) + ".TXT", "x")});
  }
  Packe("HD/UNTER/TIEF.OVX", {M("TIEF.TXT", "tief")});
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  EXPECT_NE(ausgabe.find("zu viele Archive"), std::string::npos);
  // 63 archives are taken with one member each, and the 64th, A63.OVX, is left out with its
  // N63.TXT. archivAnzahl stands one higher than the archives taken.
  EXPECT_EQ(Zugriff.index->anzahl, 63);
  EXPECT_EQ(Zugriff.index->archivAnzahl, 64);
  EXPECT_EQ(SucheArchivDatei(Zugriff.index, "N63.TXT"), -1);
  EXPECT_EQ(Inhalt("N62.TXT"), "x");
  EXPECT_EQ(SucheArchivDatei(Zugriff.index, "TIEF.TXT"), -1);
  // An archive below a subdirectory is neither opened for its members nor listed as a loose file.
  EXPECT_EQ(SucheArchivDatei(Zugriff.index, "UNTER\\TIEF.OVX"), -1);
}

// A loose file skips as far as asked, past its end too; a member's target
// before its start is cut to the start, which restarts its decoding.
class ArchivdateiWieGeschrieben : public Archiv {};

TEST_F(ArchivdateiWieGeschrieben, UeberspringenUndVorDenAnfang) {
  Schreibe("HD/LOSE.TXT", "0123456789");
  Packe("HD/D.OVX", {M("A.TXT", "abcdef")});
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  Archivdatei* lose = OeffneArchivDatei(Zugriff.index, "LOSE.TXT", "rb");
  ASSERT_NE(lose, nullptr);
  // A null target skips instead of reading: 10 elements of 2 bytes move the position to 20 in a
  // file of 10 bytes, and all 10 count as done. The next real read returns 0.
  EXPECT_EQ(LiesArchivDatei(nullptr, 2, 10, lose), 10);
  EXPECT_EQ(lose->position, 20);
  char puffer[8] = {};
  EXPECT_EQ(LiesArchivDatei(puffer, 1, 4, lose), 0);
  SchliesseArchivDatei(lose);
  Archivdatei* d = OeffneArchivDatei(Zugriff.index, "A.TXT", "rb");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(LiesArchivDatei(puffer, 1, 4, d), 4);
  // From position 4 this would lead to -96. It is cut to 0 and still reported as success, and the
  // next read must deliver "ab" again.
  EXPECT_EQ(SetzeArchivPosition(d, -100, 1), 0);
  EXPECT_EQ(d->position, 0);
  EXPECT_EQ(LiesArchivDatei(puffer, 1, 2, d), 2);
  EXPECT_EQ(std::string(puffer, 2), "ab");
  SchliesseArchivDatei(d);
}

TEST_F(Archiv, AnzahlMinusEinsLiestDenRest) {
  Packe("HD/D.OVX", {M("A.TXT", "abcdef")});
  ASSERT_EQ(Starte(nullptr, "HD"), 0);
  Archivdatei* d = OeffneArchivDatei(Zugriff.index, "A.TXT", "rb");
  ASSERT_NE(d, nullptr);
  char puffer[16] = {};
  EXPECT_EQ(LiesArchivDatei(puffer, 1, 2, d), 2);
  // A count of -1 means everything up to the member's end, here 6 - 2 = 4 bytes, so the target
  // must have room for all of it. A count of 0 reads nothing.
  EXPECT_EQ(LiesArchivDatei(puffer, 1, -1, d), 4);
  EXPECT_STREQ(puffer, "cdef");
  EXPECT_EQ(LiesArchivDatei(puffer, 1, 0, d), 0);
  SchliesseArchivDatei(d);
}

}  // namespace
