// Lookup files: checksum, DRDF and GRLZ round trips through the writers,
// identifiers, and files whose counts do not fit.
#include "engine/platform/nachschlag.h"

#include "basis/bytefolge.h"
#include "engine/platform/archiv.h"
#include "engine/platform/plattform.h"
#include "installation.h"
#include "tools/formats/nachschlag.h"

namespace {

// The 18-character text repeats, raised by 0, 1 or 2 in turn every 97 bytes, so the data is
// repetitive without being strictly periodic: byte 97 is 'e' + 1 = 'f'.
std::vector<uint8_t> Lang(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t("Lookup entry text "[i % 18] + (i / 97) % 3);
  return v;
}

using Nachschlag = Installation;

// Byte i is shifted left by i mod 32 before it is added and XORed. For "abc" that gives 0x61 +
// 0xC4 + 0x18C = 0x2B1, and the XOR of the same three is 0x129. With 33 bytes of 0xFF the last one
// has shift 0 again: the first 32 add up to -0xFF modulo 2^32 and the last brings the sum to 0,
// while the XOR goes from 0x55 to 0xAA.
TEST(DrdfPruefsumme, ShiftsWrapAfterBit31) {
  uint32_t summe, x;
  const uint8_t abc[] = {'a', 'b', 'c'};
  DrdfPruefsumme(abc, 3, summe, x);
  EXPECT_EQ(summe, 0x2B1u);
  EXPECT_EQ(x, 0x129u);
  std::vector<uint8_t> ff(33, 0xFF);
  DrdfPruefsumme(ff.data(), ff.size(), summe, x);
  EXPECT_EQ(summe, 0u);
  EXPECT_EQ(x, 0xAAu);
}

TEST_F(Nachschlag, DrdfEntriesWholeAndInPieces) {
  std::vector<std::vector<uint8_t>> eintraege = {Bytes("erster Eintrag"), {}, Lang(5000)};
  Lege("TEST.DRF", DrdfDateiBytes(eintraege));
  // Index -1 asks for the number of entries; the answer is -1 while no file is open, which keeps
  // that state apart from an open file with 0 entries.
  EXPECT_EQ(DrdfLaenge(-1), -1);
  FILE* f = OeffneDrdfDatei("TEST.DRF", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(DrdfLaenge(-1), 3);
  EXPECT_EQ(DrdfLaenge(2), 5000);
  EXPECT_EQ(DrdfLaenge(3), -1);
  for (int i = 0; i < 3; ++i) {
    // The spare byte gives the empty entry a real buffer as well; it is removed before the
    // comparison.
    std::vector<uint8_t> ganz(eintraege[i].size() + 1);
    EXPECT_EQ(LiesDrdfEintrag(ganz.data(), i, -1, f), int(eintraege[i].size()));
    ganz.pop_back();
    EXPECT_EQ(ganz, eintraege[i]);
  }
  std::vector<uint8_t> stuecke(5000);
  // The three calls share one read position within the entry: 7 + 1000 + 3993 = 5000. Bytes 7 to
  // 1006 are passed over without a target, so the comparisons below leave them out.
  ASSERT_EQ(LiesDrdfEintrag(stuecke.data(), 2, 7, f), 7);
  ASSERT_EQ(LiesDrdfWeiter(nullptr, 0, 1000, f), 1000);  // skipped
  ASSERT_EQ(LiesDrdfWeiter(stuecke.data() + 1007, 0, 3993, f), 3993);
  EXPECT_TRUE(std::equal(stuecke.begin(), stuecke.begin() + 7, eintraege[2].begin()));
  EXPECT_TRUE(std::equal(stuecke.begin() + 1007, stuecke.end(), eintraege[2].begin() + 1007));
  EXPECT_EQ(LiesDrdfEintrag(stuecke.data(), 3, -1, f), 0);
  SchliesseDrdfDatei(f);
  EXPECT_EQ(DrdfLaenge(-1), -1);
  EXPECT_EQ(DrdfLaenge(0), -1);
}

TEST_F(Nachschlag, DrdfWithoutEntries) {
  std::vector<uint8_t> d = DrdfDateiBytes({});
  EXPECT_EQ(d.size(), 36u + 8);
  Lege("LEER.DRF", d);
  FILE* f = OeffneDrdfDatei("LEER.DRF", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(DrdfLaenge(-1), 0);
  uint8_t b[4];
  EXPECT_EQ(LiesDrdfEintrag(b, 0, -1, f), 0);
  SchliesseDrdfDatei(f);
}

// Both outlive a single test, so a test sets the counter to 0 before the open it watches.
void* gemeldet[2];
int meldungen = 0;
// Copies the two pointers at the start of the report, not what they point to; the tests compare
// them with null and do not follow them.
void MerkeMeldung(void* bericht) {
  std::memcpy(gemeldet, bericht, sizeof gemeldet);
  ++meldungen;
}

TEST_F(Nachschlag, DrdfRefusesBadTablesAndCounts) {
  const std::vector<uint8_t> gut = DrdfDateiBytes({Bytes("abc"), Bytes("defg")});
  // The routines are global, so the old report routine is kept and put back for later tests.
  auto alteMeldung = Archivroutinen.melden;
  SetzeArchivRoutinen(nullptr, nullptr, nullptr, nullptr, MerkeMeldung);
  std::vector<uint8_t> d = gut;
  // One flipped bit leaves the file's length and count intact, so it is the checksum that has to
  // catch it.
  d[40] ^= 1;  // a table byte
  Lege("KAPUTT.DRF", d);
  meldungen = 0;
  EXPECT_EQ(OeffneDrdfDatei("KAPUTT.DRF", "rb"), nullptr);
  EXPECT_EQ(meldungen, 1);
  EXPECT_EQ(gemeldet[0], nullptr);
  EXPECT_NE(gemeldet[1], nullptr);
  Archivroutinen.melden = alteMeldung;
  // As a signed 32-bit number the first count is -2 and the second the largest positive value,
  // where size arithmetic can overflow; 1000 is a plausible count that the small file cannot hold.
  for (uint32_t n : {0xFFFFFFFEu, 0x7FFFFFFFu, 1000u}) {
    d = gut;
    SchreibeLe32(&d[8], n);
    Lege("ZAHL.DRF", d);
    EXPECT_EQ(OeffneDrdfDatei("ZAHL.DRF", "rb"), nullptr) << n;
    EXPECT_EQ(DrdfLaenge(-1), -1);
  }
  d = gut;
  d[7] = '8';
  Lege("VERSION.DRF", d);
  EXPECT_EQ(OeffneDrdfDatei("VERSION.DRF", "rb"), nullptr);
  EXPECT_EQ(OeffneDrdfDatei("FEHLT.DRF", "rb"), nullptr);
}

// A table the file cannot hold is a short read, whose sums fail: the
// report routine is told of it as of any table that fails them.
class NachschlagWieGeschrieben : public Nachschlag {};

TEST_F(NachschlagWieGeschrieben, EineZuKurzeTabelleWirdGemeldet) {
  std::vector<uint8_t> d = DrdfDateiBytes({Bytes("abc"), Bytes("defg")});
  SchreibeLe32(&d[8], 1000);
  Lege("KURZ.DRF", d);
  auto alteMeldung = Archivroutinen.melden;
  SetzeArchivRoutinen(nullptr, nullptr, nullptr, nullptr, MerkeMeldung);
  meldungen = 0;
  EXPECT_EQ(OeffneDrdfDatei("KURZ.DRF", "rb"), nullptr);
  Archivroutinen.melden = alteMeldung;
  EXPECT_EQ(meldungen, 1);
  EXPECT_EQ(gemeldet[0], nullptr);
}

// An identifier is the language, '$', a number and the part letter m or l, in either case. The
// search returns the length of that part and sets its offset, or returns -1.
TEST_F(Nachschlag, GrlzIdentifiers) {
  GrlzQuelle a, b;
  a.nummer = 0;
  a.m = Bytes("null m");
  a.l = Bytes("null l");
  b.nummer = 17;
  b.m = Lang(3000);
  b.l = Bytes("siebzehn l");
  // Four different values, so a mix-up of the parts or of the two places would show.
  b.mWerte[0] = 11;
  b.mWerte[1] = 12;
  b.lWerte[0] = 21;
  b.lWerte[1] = 22;
  Lege("TEST.GRL", GrlzDateiBytes("DE", {a, b}));
  FILE* f = OeffneGrlzDatei("TEST.GRL", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GrlzAnzahl(), 2);
  int offset = 0, offset2 = 0;
  uint16_t w1 = 0, w2 = 0;
  EXPECT_EQ(SucheGrlzKennung("DE$17m", &offset), 3000);
  EXPECT_EQ(SucheGrlzKennung("de$17M", &offset2), 3000);
  EXPECT_EQ(offset, offset2);
  EXPECT_EQ(SucheGrlzKennungWerte("DE$17l", &offset, &w1, &w2), 10);
  EXPECT_EQ(w1, 21);
  EXPECT_EQ(w2, 22);
  EXPECT_EQ(SucheGrlzKennungWerte("DE$17m", &offset, &w1, &w2), 3000);
  EXPECT_EQ(w1, 11);
  // A missing number means 0, so this finds "null m" with its 6 bytes.
  EXPECT_EQ(SucheGrlzKennung("DE$m", &offset), 6);
  // In order: wrong language, no '$', no part letter, unknown letter, two numbers that are not in
  // the file, and nothing at all.
  for (const char* falsch : {"EN$17m", "DE17m", "DE$", "DE$17x", "DE$99999m", "DE$5m", ""})
    EXPECT_EQ(SucheGrlzKennung(falsch, &offset), -1) << falsch;
  std::vector<uint8_t> aus(3000);
  EXPECT_EQ(LiesGrlzEintrag(aus.data(), "DE$17m", -1, f), 3000);
  EXPECT_EQ(aus, b.m);
  // Reads 4 of the 6 bytes; the next call takes the remaining 2, after which a request for the
  // rest yields 0.
  EXPECT_EQ(LiesGrlzEintrag(aus.data(), "de$0l", 4, f), 4);
  EXPECT_EQ(LiesGrlzWeiter(aus.data() + 4, 0, 2, f), 2);
  EXPECT_EQ(std::vector<uint8_t>(aus.begin(), aus.begin() + 6), a.l);
  EXPECT_EQ(LiesGrlzWeiter(aus.data(), 0, -1, f), 0);
  EXPECT_EQ(LiesGrlzEintrag(aus.data(), "EN$0l", -1, f), 0);
  SchliesseGrlzDatei(f);
  EXPECT_EQ(SucheGrlzKennung("DE$17m", &offset), -1);
}

TEST_F(Nachschlag, GrlzWithoutEntriesAndHostileCounts) {
  std::vector<uint8_t> leer = GrlzDateiBytes("EN", {});
  Lege("LEER.GRL", leer);
  FILE* f = OeffneGrlzDatei("LEER.GRL", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GrlzAnzahl(), 0);
  int offset;
  EXPECT_EQ(SucheGrlzKennung("EN$0m", &offset), -1);
  SchliesseGrlzDatei(f);
  // The unchanged file opens and reports 0 entries, yet a 0 written at byte 8 is refused, so that
  // field is not simply the number of entries.
  for (uint32_t k : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 2u}) {
    std::vector<uint8_t> d = leer;
    SchreibeLe32(&d[8], k);
    Lege("ZAHL.GRL", d);
    EXPECT_EQ(OeffneGrlzDatei("ZAHL.GRL", "rb"), nullptr) << k;
  }
}

}  // namespace
