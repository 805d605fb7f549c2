// The block transfers: clipping, key colours, bank splits in video memory,
// the scaled and run-length copies, the line walk and the window copy.
#include "engine/graphics/blocktransfer.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "host/host.h"
#include "engine/platform/plattform.h"

namespace {

// Transfers into a plain buffer of the page's size.
class Block : public Gestartet {
 protected:
  void SetUp() override {
    Gestartet::SetUp();
    MausAus();
    seite.assign(640 * 480, 0);
    Zeichenziel.basis = seite.data();
    Zeichenziel.speicher = 1;
  }
  uint8_t P(int x, int y) const { return seite[static_cast<size_t>(y) * 640 + x]; }
  std::vector<uint8_t> seite;
};

std::vector<uint8_t> Rampe(int w, int h) {
  std::vector<uint8_t> b(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(10 * y + x + 1);
  }
  return b;
}

TEST_F(Block, MaskiertUndGeclippt) {
  std::vector<uint8_t> quelle = Rampe(10, 3);
  quelle[5] = 0xEE;
  KopiereMaskiert(quelle.data(), seite.data(), 0, 0, 0, 3, 0xEE);
  EXPECT_EQ(P(0, 0), 0);
  KopiereMaskiert(quelle.data(), seite.data(), -3, 0, 10, 3, 0xEE);
  for (int x = 0; x < 7; ++x) {
    if (x == 2) {
      EXPECT_EQ(P(x, 0), 0);
    } else {
      EXPECT_EQ(P(x, 0), 1 + 3 + x);
    }
  }
  EXPECT_EQ(P(7, 0), 0);
  EXPECT_EQ(P(0, 2), 24);
  SetzeClipRechteck(100, 50, 105, 52);
  KopierePufferInSeite(quelle.data(), seite.data(), 98, 49, 10, 3);
  EXPECT_EQ(P(100, 50), 13);
  EXPECT_EQ(P(104, 51), 27);
  EXPECT_EQ(P(105, 51), 0);
  EXPECT_EQ(P(100, 52), 0);
  std::vector<uint8_t> zurueck(30, 0);
  KopiereSeiteInPuffer(seite.data(), zurueck.data(), 98, 49, 10, 3);
  EXPECT_EQ(zurueck[12], 13);
  EXPECT_EQ(zurueck[0], 0);
  KopiereMaskiertGespiegelt(quelle.data(), seite.data(), 100, 50, 10, 1, 0xEE);
  EXPECT_EQ(P(100, 50), 10);
}

TEST_F(Block, ZeileUeberDieBankgrenze) {
  Zeichenziel.speicher = 0;
  Zeichenziel.videoOffset = 0;
  std::vector<uint8_t> zeile(640);
  for (int i = 0; i < 640; ++i) zeile[i] = static_cast<uint8_t>(i * 3);
  VesaInfo.aktuelleBank = 0;
  WaehleBank(0);
  // Row 102 starts at 65280: 256 bytes in bank 0, 384 in bank 1.
  KopierePufferInSeite(zeile.data(), nullptr, 0, 102, 640, 1);
  EXPECT_EQ(std::memcmp(host::vram() + 65280, zeile.data(), 640), 0);
  EXPECT_EQ(VesaInfo.aktuelleBank, 1);
  FuelleRechteckRoh(nullptr, 0, 103, 640, 1, 7);
  EXPECT_EQ(VesaInfo.aktuelleBank, 1);
  EXPECT_EQ(host::vram()[65920], 7);
  // Page 1 of the two-page mode lies from bank 5 on.
  Zeichenziel.videoOffset = 0x50000;
  FuelleRechteckRoh(nullptr, 0, 0, 1, 1, 9);
  EXPECT_EQ(host::vram()[0x50000], 9);
}

TEST_F(Block, Skaliert) {
  std::vector<uint8_t> q = Rampe(10, 10);
  ZeichneSkaliert(q.data(), seite.data(), 10, 10, 0, 0, 20, 20, 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(P(x, y), q[(y / 2) * 10 + x / 2]) << x << "," << y;
  }
  std::vector<uint8_t> gross = Rampe(20, 20);
  ZeichneSkaliert(gross.data(), seite.data(), 20, 20, 100, 0, 10, 10, 0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(P(100 + x, y), gross[(2 * y) * 20 + 2 * x]);
  }
  // Cut on the left: the first source column moves by the step.
  SetzeClipRechteck(203, 0, 640, 480);
  ZeichneSkaliert(q.data(), seite.data(), 10, 10, 200, 0, 20, 20, 0);
  EXPECT_EQ(P(202, 0), 0);
  EXPECT_EQ(P(203, 0), q[1]);
  EXPECT_EQ(P(204, 0), q[1]);
  EXPECT_EQ(P(205, 0), q[2]);
  SetzeClipRechteck(0, 0, 640, 480);
  ZeichneSkaliertGespiegelt(q.data(), seite.data(), 10, 10, 300, 0, 10, 10, 0);
  EXPECT_EQ(P(300, 0), q[9]);
  ZeichneSkaliertUmgefaerbt(q.data(), seite.data(), 10, 10, 400, 0, 10, 10, 0, 2, 5, 100);
  EXPECT_EQ(P(400, 0), 1);
  EXPECT_EQ(P(401, 0), 102);
  EXPECT_EQ(P(405, 0), 6);
}

TEST_F(Block, BreiteQuelleBrauchtVierundsechzigBit) {
  std::vector<uint8_t> q(40000);
  for (size_t i = 0; i < q.size(); ++i) q[i] = static_cast<uint8_t>(i / 10000 + 1);
  ZeichneSkaliert(q.data(), seite.data(), 40000, 1, 0, 0, 4, 1, 0);
  EXPECT_EQ(std::vector<uint8_t>(seite.begin(), seite.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(Block, RlesSkaliert) {
  // Two rows of 4: "1 2 3 4" as literals, "5 5 0 0" as runs.
  std::vector<uint8_t> zeilen{0x83, 1, 2, 3, 4, 0x01, 5, 0x01, 0};
  DrawRlesBrushScaled(zeilen.data(), zeilen.size(), seite.data(), 4, 2, 10, 10, 8, 4, 0, 0);
  EXPECT_EQ(P(10, 10), 1);
  EXPECT_EQ(P(17, 11), 4);
  EXPECT_EQ(P(10, 12), 5);
  EXPECT_EQ(P(14, 13), 0);
  DrawRlesBrushScaled(zeilen.data(), zeilen.size(), seite.data(), 4, 2, 30, 10, 4, 2, 0, 1);
  EXPECT_EQ(P(30, 10), 4);
  EXPECT_EQ(P(32, 11), 5);
  DrawRlesBrushRecolored(zeilen.data(), zeilen.size(), seite.data(), 4, 2, 40, 10, 4, 1, 0, 0, 1, 2, 50);
  EXPECT_EQ(P(40, 10), 51);
  EXPECT_EQ(P(42, 10), 3);
  // Data that ends early draws no more than it has.
  DrawRlesBrushScaled(zeilen.data(), 3, seite.data(), 4, 2, 50, 10, 4, 2, 0, 0);
}

// A frame of whole rows is kept decoded and scaled per size: whatever was
// drawn before, each drawing equals the scaled copy of its pixels as they
// are now, at the size asked, mirrored or recoloured, cut on any side.
TEST_F(Block, RlesGleichDerSkaliertenKopieSeinerPixel) {
  constexpr int sw = 7, sh = 5;
  std::vector<uint8_t> pixel = Rampe(sw, sh);
  for (size_t i = 0; i < pixel.size(); i += 4) pixel[i] = 0;  // the key colour shows what lies below
  std::vector<uint8_t> zeilen;
  auto kodiere = [&] {
    zeilen.clear();
    for (int y = 0; y < sh; ++y) {
      zeilen.push_back(0x80 | (sw - 1));
      zeilen.insert(zeilen.end(), pixel.begin() + y * sw, pixel.begin() + (y + 1) * sw);
    }
  };
  kodiere();
  const uint8_t* ort = zeilen.data();
  struct Fall {
    int x, y, w, h, spiegeln;
    bool umfaerben;
  } faelle[] = {{100, 100, 13, 9, 0, false}, {100, 100, 5, 3, 0, false},  {100, 100, 13, 9, 1, false},
                {-4, 100, 13, 9, 0, false},  {100, -3, 13, 9, 1, false},  {632, 476, 13, 9, 0, true},
                {100, 100, 13, 9, 1, true},  {100, 100, 7, 5, 1, false},  {100, 100, 20, 11, 0, false}};
  std::vector<uint8_t> erwartet(seite.size());
  for (int runde = 0; runde < 2; ++runde) {
    for (const Fall& f : faelle) {
      std::fill(seite.begin(), seite.end(), 200);
      std::fill(erwartet.begin(), erwartet.end(), 200);
      if (f.umfaerben) {
        DrawRlesBrushRecolored(zeilen.data(), zeilen.size(), seite.data(), sw, sh, f.x, f.y, f.w, f.h, 0, f.spiegeln,
                               10, 30, 7);
        (f.spiegeln ? ZeichneSkaliertGespiegeltUmgefaerbt : ZeichneSkaliertUmgefaerbt)(
            pixel.data(), erwartet.data(), sw, sh, f.x, f.y, f.w, f.h, 0, 10, 30, 7);
      } else {
        DrawRlesBrushScaled(zeilen.data(), zeilen.size(), seite.data(), sw, sh, f.x, f.y, f.w, f.h, 0, f.spiegeln);
        (f.spiegeln ? ZeichneSkaliertGespiegelt : ZeichneSkaliert)(pixel.data(), erwartet.data(), sw, sh, f.x, f.y,
                                                                   f.w, f.h, 0);
      }
      ASSERT_EQ(seite, erwartet) << "round " << runde << " at " << f.x << "," << f.y << " " << f.w << "x" << f.h;
    }
    // The same bytes' place, new pixels.
    for (uint8_t& p : pixel) p = p ? static_cast<uint8_t>(p + 1) : 0;
    kodiere();
    ASSERT_EQ(zeilen.data(), ort);
  }
}

// Under a key colour the target shows through, at any width and start, for
// keys at either end of the byte and amid it, one to one and scaled.
TEST_F(Block, SchluesselLaesstDasZielDurchscheinen) {
  for (const uint8_t schluessel : {0x00, 0x7F, 0x80, 0xFF}) {
    std::vector<uint8_t> quelle(64);
    for (size_t i = 0; i < quelle.size(); ++i) {
      // Key bytes in runs and alone, the others next to the key's value or
      // apart from it in the top bit only.
      const int anders = i % 7 == 1 ? 0x80 : i % 5 == 0 ? 1 : static_cast<int>(0x81 + i);
      quelle[i] = i % 3 == 0 || i % 11 < 3 ? schluessel
                  : static_cast<uint8_t>(i % 7 == 1 ? schluessel ^ anders : schluessel + anders);
    }
    for (int breite = 1; breite <= 40; ++breite) {
      for (int x = 0; x < 3; ++x) {
        std::vector<uint8_t> erwartet(seite.begin(), seite.begin() + 640);
        for (int i = 0; i < breite; ++i) erwartet[x + i] = static_cast<uint8_t>(200 + i);
        std::copy(erwartet.begin(), erwartet.end(), seite.begin());
        std::copy(erwartet.begin(), erwartet.end(), seite.begin() + 640);
        for (int i = 0; i < breite; ++i) {
          if (quelle[x + i] != schluessel) erwartet[x + i] = quelle[x + i];
        }
        KopiereMaskiert(quelle.data() + x, seite.data(), x, 0, breite, 1, schluessel);
        ZeichneSkaliert(quelle.data() + x, seite.data(), breite, 1, x, 1, breite, 1, schluessel);
        ASSERT_TRUE(std::equal(erwartet.begin(), erwartet.end(), seite.begin())) << int(schluessel) << " " << breite;
        ASSERT_TRUE(std::equal(erwartet.begin(), erwartet.end(), seite.begin() + 640)) << int(schluessel) << " " << breite;
      }
    }
  }
}

// A copy without key writes what a copy with a key that never occurs
// writes: zoomed in, one to one and down, cut at each edge of the page, into
// memory and across the banks of video memory.
TEST_F(Block, SkaliertOhneSchluesselWieMitFremdemSchluessel) {
  std::vector<uint8_t> quelle(640 * 480);
  for (size_t i = 0; i < quelle.size(); ++i) quelle[i] = static_cast<uint8_t>((i * 7 + i / 640 * 3) % 255);
  struct Fall {
    int sx, sy, sw, sh, x, y, w, h;
  } faelle[] = {{5, 7, 320, 240, 0, 0, 640, 480},  {100, 50, 427, 320, 0, 0, 640, 480}, {0, 0, 640, 480, 0, 0, 640, 480},
                {3, 2, 600, 400, 20, 30, 600, 400}, {0, 0, 100, 80, 10, 10, 50, 40},     {0, 0, 320, 240, -13, -9, 640, 480},
                {10, 10, 200, 100, 500, 430, 400, 200}, {0, 0, 33, 17, 1, 1, 100, 61}};
  std::vector<uint8_t> erwartet;
  for (int video = 0; video < 2; ++video) {
    Zeichenziel.speicher = video ? 0 : 1;
    Zeichenziel.videoOffset = 0;
    uint8_t* ziel = video ? nullptr : seite.data();
    const auto bild = [&] { return video ? std::vector<uint8_t>(host::vram(), host::vram() + 640 * 480) : seite; };
    const auto leere = [&] {
      std::fill(seite.begin(), seite.end(), 255);
      std::fill(host::vram(), host::vram() + 640 * 480, 255);
    };
    for (const Fall& f : faelle) {
      leere();
      KopiereSkaliertMaskiertAusPuffer(quelle.data(), ziel, f.sx, f.sy, f.sw, f.sh, f.x, f.y, f.w, f.h, 255);
      erwartet = bild();
      leere();
      KopiereSkaliertAusPuffer(quelle.data(), ziel, f.sx, f.sy, f.sw, f.sh, f.x, f.y, f.w, f.h);
      ASSERT_EQ(bild(), erwartet) << (video ? "video " : "memory ") << f.sw << "x" << f.sh << " to " << f.w << "x" << f.h
                                  << " at " << f.x << "," << f.y;
    }
  }
  // A copy onto its own source reads each row before it is overwritten.
  Zeichenziel.speicher = 1;
  seite = quelle;
  std::vector<uint8_t> kopie = quelle;
  KopiereSkaliertMaskiertAusPuffer(kopie.data(), kopie.data(), 0, 0, 320, 240, 0, 0, 640, 480, 255);
  KopiereSkaliertAusPuffer(seite.data(), seite.data(), 0, 0, 320, 240, 0, 0, 640, 480);
  EXPECT_EQ(seite, kopie);
}

TEST_F(Block, Linien) {
  ZeichneLinieRoh(seite.data(), 0, 0, 3, 7, 1);
  std::set<std::pair<int, int>> gesetzt;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      if (P(x, y)) gesetzt.insert({x, y});
    }
  }
  EXPECT_EQ(gesetzt, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}));
  XorLinie(seite.data(), 20, 20, 50, 25, 0xFF);
  XorLinie(seite.data(), 50, 25, 20, 20, 0xFF);
  EXPECT_TRUE(std::all_of(seite.begin() + 640 * 15, seite.end(), [](uint8_t p) { return p == 0; }));
  XorLinie(seite.data(), 5, 20, 5, 30, 0x0F);
  EXPECT_EQ(P(5, 20), 0x0F);
  // Beyond the page nothing is written.
  ZeichneLinieRoh(seite.data(), 630, 470, 700, 600, 3);
  ZeichneLinieRoh(seite.data(), -10, -10, 2, 2, 3);
}

TEST_F(Block, FensterEinesBreitenBildes) {
  SetzeBildschirmGroesse(1920, 480);
  std::vector<uint8_t> bild(1920 * 480);
  for (size_t i = 0; i < bild.size(); ++i) bild[i] = static_cast<uint8_t>((i % 1920) / 10);
  KopiereAusschnitt(bild.data(), seite.data(), 1280);
  EXPECT_EQ(P(0, 0), 128);
  EXPECT_EQ(P(639, 479), 191);
  // A column beyond the picture shows its last window.
  KopiereAusschnitt(bild.data(), seite.data(), 5000);
  EXPECT_EQ(P(0, 5), 128);
  SetzeBildschirmGroesse(640, 480);
}

TEST_F(Block, HintergrundUndBildpuffer) {
  std::vector<uint8_t> quelle = Rampe(640, 480);
  KopiereHintergrund(quelle.data(), seite.data(), 630, 470, 50, 50);
  EXPECT_EQ(P(639, 479), quelle[479 * 640 + 639]);
  KopiereHintergrundMaskiert(quelle.data(), seite.data(), 0, 0, 2, 1, 1);
  EXPECT_EQ(P(0, 0), 0);
  EXPECT_EQ(P(1, 0), 2);
  std::memcpy(BildpufferPixel(), quelle.data(), quelle.size());
  KopiereBildRechteck(10, 1, 3, 2, 600, 400);
  EXPECT_EQ(P(600, 400), quelle[640 + 10]);
  KopiereBildRechteck(639, 0, 5, 5, 0, 300);
  EXPECT_EQ(P(0, 300), 0);
  KopiereSkaliert(0, 0, 640, 480, 0, 0, 320, 240);
  EXPECT_EQ(P(1, 1), quelle[2 * 640 + 2]);
  std::vector<uint8_t> a{1, 2, 3, 4}, b{9, 9, 9, 9};
  KopiereMaskiertLinear(a.data(), b.data(), 2, 2, 2);
  EXPECT_EQ(b, (std::vector<uint8_t>{1, 9, 3, 4}));
  LeerBlit(seite.data(), 0, 0, 10, 10, 5);
}

}  // namespace
