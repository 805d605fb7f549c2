// LZSS: the reference vectors, round trips, requests that split matches, and
// streams that end early or carry garbage.
#include "engine/platform/lzss.h"

#include <memory>

#include "plattform.h"

namespace {

// Unpacks through the streaming interface, asking for at most stueck bytes per call, and returns
// what arrived. The source callback copies from gepackt, advances pos and returns 0 at the end.
// The loop stops when the decoder delivers nothing, so a truncated stream gives a result shorter
// than laenge. The last request is clipped to the space left in aus.
std::vector<uint8_t> Dekodiere(const std::vector<uint8_t>& gepackt, size_t laenge, int stueck) {
  struct Q {
    const std::vector<uint8_t>* d;
    size_t pos = 0;
  } q{&gepackt};
  auto quelle = std::make_unique<LzssQuelle>();
  quelle->kontext = &q;
  quelle->lesen = [](void* k, uint8_t* ziel, size_t max) {
    auto* s = static_cast<Q*>(k);
    size_t n = std::min(max, s->d->size() - s->pos);
    std::copy_n(s->d->data() + s->pos, n, ziel);
    s->pos += n;
    return n;
  };
  auto zustand = std::make_unique<LzssZustand>();
  LzssZuruecksetzen(*zustand);
  std::vector<uint8_t> aus(laenge);
  size_t pos = 0;
  while (pos < laenge) {
    int n = LzssDekodiere(*zustand, *quelle, aus.data() + pos, static_cast<int>(std::min<size_t>(stueck, laenge - pos)));
    if (n == 0) break;
    pos += static_cast<size_t>(n);
  }
  aus.resize(pos);
  return aus;
}

TEST(Lzss, Referenzvektoren) {
  // Flag bits are used from the lowest up, and a set bit announces a literal: 0x01 is followed by
  // the one byte 0x61, 'a'.
  EXPECT_EQ(LzssKodiereDaten("a", 1), (std::vector<uint8_t>{0x01, 0x61}));
  // 0x06 has bit 0 clear and bits 1 and 2 set, so a match comes first and then two literals. DC FF
  // means ring position 0xFDC = 4060 and length 15 + 3 = 18, the blanks just before the start
  // position 4078. With the two literal blanks that makes 20.
  EXPECT_EQ(LzssKodiereDaten(std::string(20, ' ').data(), 20),
            (std::vector<uint8_t>{0x06, 0xDC, 0xFF, 0x20, 0x20}));
  EXPECT_TRUE(LzssKodiereDaten("", 0).empty());
  EXPECT_EQ(Dekodiere({0x06, 0xDC, 0xFF, 0x20, 0x20}, 20, 20), Bytes(std::string(20, ' ')));
}

TEST(Lzss, RundreiseUeberGroessen) {
  // The sizes lie around the longest match, 18, and the ring size, 4096, and 70000 goes round the
  // ring many times. Requests of 100000 exceed each of them, so the decoder is asked for
  // everything at once.
  for (size_t n : {0, 1, 17, 18, 19, 4095, 4096, 4097, 70000}) {
    for (const auto& daten : {Zufallsbytes(n, static_cast<uint32_t>(n)), Wiederholtext(n)}) {
      std::vector<uint8_t> gepackt = LzssKodiereDaten(daten.data(), daten.size());
      EXPECT_EQ(Dekodiere(gepackt, n, 100000), daten) << n;
    }
  }
  std::vector<uint8_t> text = Wiederholtext(1 << 20);
  std::vector<uint8_t> gepackt = LzssKodiereDaten(text.data(), text.size());
  EXPECT_LT(gepackt.size(), text.size() / 2);
  EXPECT_EQ(Dekodiere(gepackt, text.size(), 1 << 20), text);
}

TEST(Lzss, JedeAufteilungGibtDasselbe) {
  std::vector<uint8_t> text = Wiederholtext(5000);
  std::vector<uint8_t> gepackt = LzssKodiereDaten(text.data(), text.size());
  // Pieces shorter than 18 force matches to be split over several calls, so the decoder has to
  // carry the rest of a match from one call to the next.
  for (int stueck : {1, 2, 3, 7, 17, 18, 19, 4096}) EXPECT_EQ(Dekodiere(gepackt, text.size(), stueck), text) << stueck;
}

// Any stream of flags, literals and matches (overlapping their own output,
// wrapping the ring, reaching into its unwritten end) decodes as the plain
// byte-by-byte definition says, however the requests split it.
std::vector<uint8_t> NachDefinition(const std::vector<uint8_t>& gepackt) {
  // The ring starts as blanks up to kLzssStart and zeros from there on. The decoder has to agree,
  // because a match may read positions that the stream has not written yet.
  std::vector<uint8_t> ring(kLzssRing, ' '), aus;
  std::fill(ring.begin() + kLzssStart, ring.end(), 0);
  size_t i = 0;
  int r = kLzssStart;
  while (i < gepackt.size()) {
    const unsigned flags = gepackt[i++];
    // The input is checked before each flag bit, because the last group may hold fewer than eight
    // tokens and its unused bits must not be taken for matches.
    for (int bit = 0; bit < 8 && i < gepackt.size(); ++bit) {
      if (flags >> bit & 1) {
        aus.push_back(ring[r] = gepackt[i++]);
        r = (r + 1) % kLzssRing;
        continue;
      }
      // A match needs two bytes. If only one is left, decoding ends without output for it.
      if (i + 1 >= gepackt.size()) return aus;
      // The first byte holds the low 8 bits of the position. The second holds the upper 4 bits in
      // its high half and the length minus 3 in its low half, so lengths run from 3 to 18.
      const int p = gepackt[i] | (gepackt[i + 1] & 0xF0) << 4, len = (gepackt[i + 1] & 0x0F) + 3;
      i += 2;
      for (int k = 0; k < len; ++k) {
        // Each byte is written before the next is read, so a match may read its own output: at
        // distance 1 it repeats the previous byte len times. A block copy would give a different
        // result.
        aus.push_back(ring[r] = ring[(p + k) % kLzssRing]);
        r = (r + 1) % kLzssRing;
      }
    }
  }
  return aus;
}

// Flags, literals and matches at random, the matches at the distances
// that read what they write (1, 2, 17), just not (18, 19) or anywhere.
std::vector<uint8_t> Zufallsstrom(size_t tokens, uint32_t saat) {
  // A token uses at most three random bytes (kind, distance, length), so four per token cannot run
  // out.
  std::vector<uint8_t> zufall = Zufallsbytes(4 * tokens, saat), strom;
  size_t z = 0, flagstelle = 0;
  int r = kLzssStart;
  for (size_t t = 0; t < tokens; ++t) {
    if (t % 8 == 0) {
      // The group's flag byte is reserved here and its bits are set as tokens follow. It is
      // remembered by index, since push_back may move the buffer.
      flagstelle = strom.size();
      strom.push_back(0);
    }
    if (zufall[z++] & 1) {
      strom[flagstelle] |= static_cast<uint8_t>(1 << t % 8);
      strom.push_back(zufall[z++]);
      r = (r + 1) % kLzssRing;
      continue;
    }
    static constexpr int kAbstaende[] = {1, 2, 17, 18, 19, 0};
    const int abstand = kAbstaende[zufall[z++] % 6], len = zufall[z++] % 16 + 3;
    // Adding kLzssRing keeps the position from going negative when r is smaller than the distance.
    // A table entry of 0 means any position, built from the distance and length bytes just used;
    // their sum can reach 4335, hence the modulo.
    const int p = abstand > 0 ? (r - abstand + kLzssRing) % kLzssRing : (zufall[z - 1] * 16 + zufall[z - 2]) % kLzssRing;
    strom.push_back(static_cast<uint8_t>(p));
    strom.push_back(static_cast<uint8_t>((p >> 4 & 0xF0) | (len - 3)));
    // r follows the decoder's write position, without which the chosen distances would not be the
    // real ones.
    r = (r + len) % kLzssRing;
  }
  return strom;
}

TEST(Lzss, JederStromWieDefiniert) {
  for (uint32_t saat : {1u, 2u, 3u}) {
    const std::vector<uint8_t> gepackt = Zufallsstrom(20000, saat);
    const std::vector<uint8_t> erwartet = NachDefinition(gepackt);
    ASSERT_GT(erwartet.size(), gepackt.size());
    for (int stueck : {1, 5, 18, 4096, 1 << 20}) {
      EXPECT_EQ(Dekodiere(gepackt, erwartet.size(), stueck), erwartet) << saat << " " << stueck;
    }
  }
}

TEST(Lzss, AnfrageEndetInTreffer) {
  // One literal 'x', then a match of 18 bytes of the ring's blanks.
  std::vector<uint8_t> gepackt{0x01, 'x', 0xDC, 0xFF};
  auto zustand = std::make_unique<LzssZustand>();
  auto quelle = std::make_unique<LzssQuelle>();
  LzssZuruecksetzen(*zustand);
  struct Q {
    std::vector<uint8_t> d;
    size_t pos = 0;
  } q{gepackt};
  quelle->kontext = &q;
  quelle->lesen = [](void* k, uint8_t* ziel, size_t max) {
    auto* s = static_cast<Q*>(k);
    size_t n = std::min(max, s->d.size() - s->pos);
    std::copy_n(s->d.data() + s->pos, n, ziel);
    s->pos += n;
    return n;
  };
  uint8_t aus[32] = {};
  // The first request takes the 'x' and 4 of the 18 blanks, leaving 14 in offen. The second asks
  // for 20 but gets those 14, because the source has nothing more.
  EXPECT_EQ(LzssDekodiere(*zustand, *quelle, aus, 5), 5);
  EXPECT_EQ(zustand->offen, 14);
  EXPECT_EQ(LzssDekodiere(*zustand, *quelle, aus + 5, 20), 14);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(aus), 19), "x" + std::string(18, ' '));
}

TEST(Lzss, AbgeschnittenerStromLiefertDenAnfang) {
  std::vector<uint8_t> text = Wiederholtext(3000);
  std::vector<uint8_t> gepackt = LzssKodiereDaten(text.data(), text.size());
  // Cut after a group's flag byte: a stream of 8 literals has its flag at 0 and 9.
  std::vector<uint8_t> literale{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00, 0x10};
  EXPECT_EQ(Dekodiere(std::vector<uint8_t>(literale.begin(), literale.begin() + 10), 20, 20), Bytes("abcdefgh"));
  // ... or after the first byte of a match.
  EXPECT_EQ(Dekodiere(literale, 20, 20), Bytes("abcdefgh"));
  // A cut at 1 leaves just a flag byte and so no output. The later cuts may lose the end of the
  // text, but what is delivered must match its beginning.
  for (size_t schnitt : {size_t{1}, gepackt.size() / 2, gepackt.size() - 1}) {
    std::vector<uint8_t> teil(gepackt.begin(), gepackt.begin() + static_cast<long>(schnitt));
    std::vector<uint8_t> aus = Dekodiere(teil, text.size(), 4096);
    EXPECT_LT(aus.size(), text.size());
    EXPECT_TRUE(std::equal(aus.begin(), aus.end(), text.begin()));
  }
}

TEST(Lzss, UnvorbereiteterRingIstNull) {
  // A corrupt stream that copies from ring positions 4078..4095 before they
  // were written sees zeros, whatever an earlier stream left there.
  std::vector<uint8_t> gepackt{0x00, 0xEE, 0xF0};
  // EE F0 is position 4078 with length 3. That is also where writing starts, so each byte is
  // copied onto itself and stays zero.
  EXPECT_EQ(Dekodiere(gepackt, 3, 3), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(Lzss, SpeicherZuSpeicher) {
  std::vector<uint8_t> text = Wiederholtext(3000);
  std::vector<uint8_t> gepackt(4000);
  testing::internal::CaptureStdout();
  int n = LzssKodiereSpeicher(text.data(), gepackt.data(), 3000, 4000);
  std::string ausgabe = testing::internal::GetCapturedStdout();
  EXPECT_NE(ausgabe.find("Rein:3000 bytes  Raus:"), std::string::npos);
  // rfind with start 0 matches only at the very beginning, so this checks that the progress line
  // comes first.
  EXPECT_EQ(ausgabe.rfind("          19\r", 0), 0u) << ausgabe;
  std::vector<uint8_t> zurueck(3000);
  EXPECT_EQ(LzssDekodiereSpeicher(gepackt.data(), zurueck.data(), n, 3000), 3000);
  EXPECT_EQ(zurueck, text);
  // The last argument limits the output: with room for 10 bytes, decoding stops there although the
  // packed data holds 3000.
  EXPECT_EQ(LzssDekodiereSpeicher(gepackt.data(), zurueck.data(), n, 10), 10);
}

}  // namespace
