// Frame timing: the frame time from the header (the worked values, and
// headers and settings that keep or replace it), frames shown at their due
// times, late frames dropped at most twice in a row with what they changed
// drawn by the next frame shown, the fade-out point, sound switched off
// without a wave device, and the BIOS clock across midnight.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/audio.h"
#include "engine/sound/sound.h"
#include "filmtest.h"
#include "video/animspieler.h"
#include "video/bildzeit.h"

namespace {

TEST(Bildzeit, AusDemKopf) {
  struct Fall {
    uint32_t kopf;
    int32_t rate, beschleuniger, msVorher, ms, hundertstel;
  };
  const Fall faelle[] = {
      {64, 1500, 0, -1, 66, 66}, {64, 1500, 2, -1, 66, 15}, {64, 1500, 1, -1, 67, 62},
      {64, 2500, 0, -1, 40, 0},  {56, 1500, 0, 50, 50, 7},  {64, 1500, 0, 30, 30, 7},
      // No rate, or an accelerator the rule cannot take: 15 frames per second.
      {64, 0, 0, -1, 66, 66},    {64, 1500, 47, -1, 66, 66}, {64, 1500, 60, -1, 66, 66},
  };
  for (const Fall& f : faelle) {
    Animliste.Zustand.MsProBild = f.msVorher;
    Animliste.Zustand.HundertstelProBild = 7;
    Animliste.Zustand.Beschleuniger = f.beschleuniger;
    BerechneBildzeit(f.kopf, f.rate);
    EXPECT_EQ(Animliste.Zustand.MsProBild, f.ms) << f.rate << " " << f.beschleuniger;
    if (f.msVorher == -1) {
      EXPECT_EQ(Animliste.Zustand.HundertstelProBild, f.hundertstel) << f.rate << " " << f.beschleuniger;
    }
  }
}

// Accelerators from tarq.ini down to the bottom of 32 bits, at 15 frames a
// second and at the lowest rate: the rule's frame time wherever t1 is at
// least 1 (down to -999953, a frame of 24.5 minutes), that one below, where
// t1 would be 0 and 47 - L overflow, and the longest 32-bit frame time where
// the rule's would pass it.
TEST(Beschleunigergrenzen, DieRegelBisZuIhremEnde) {
  struct Fall {
    int32_t beschleuniger, rate, ms, hundertstel;
  };
  const Fall faelle[] = {
      {-46, 1500, 136, 71},           {-47, 1500, 138, 18},           {-1000, 1500, 1539, 26},
      {-999953, 1500, 1470000, 0},    {-999954, 1500, 1470000, 0},    {INT32_MIN + 48, 1500, 1470000, 0},
      {INT32_MIN + 47, 1500, 1470000, 0}, {INT32_MIN, 1500, 1470000, 0}, {-499953, 1, 1102499968, 0},
      {-499954, 1, 2147483520, 0},    {INT32_MIN, 1, 2147483520, 0},  {46, 1500, 1, 47},
      {46, INT32_MAX, 0, 0},
  };
  for (const Fall& f : faelle) {
    Animliste.Zustand.MsProBild = -1;
    Animliste.Zustand.Beschleuniger = f.beschleuniger;
    BerechneBildzeit(64, f.rate);
    EXPECT_EQ(Animliste.Zustand.MsProBild, f.ms) << f.beschleuniger << " at " << f.rate;
    EXPECT_EQ(Animliste.Zustand.HundertstelProBild, f.hundertstel) << f.beschleuniger << " at " << f.rate;
  }
}

std::vector<uint64_t> Zeiten;
void MerkeZeit(int bild) {
  if (bild >= int(Zeiten.size())) Zeiten.push_back(host::now_us());
}

// `bilder` plain frames, each a shade of red `schritt` above the one before.
std::vector<uint8_t> Rotfolge(int bilder, int schritt) {
  std::vector<uint8_t> mitte;
  for (int i = 0; i < bilder; ++i) {
    const std::vector<uint8_t> b = Einfarbig(uint8_t(i * schritt), 0, 0);
    mitte.insert(mitte.end(), b.begin(), b.end());
  }
  return mitte;
}

TEST_F(Film, BilderZuIhrerZeit) {
  ASSERT_EQ(Modus(1), 0);
  Schreibe("Z.ANM", Filmdatei(10, 2500, Rotfolge(10, 20)));
  Zeiten.clear();
  BeimLeerlauf = MerkeZeit;
  ASSERT_EQ(Spiele({"z.anm"}), 0);
  ASSERT_EQ(Zeiten.size(), 11u);
  for (size_t n = 1; n < Zeiten.size(); ++n) {
    EXPECT_NEAR(double(Zeiten[n] - Zeiten[1]) / 1000.0, double(n - 1) * 40.0, 2.0) << n;
  }
  EXPECT_EQ(Animliste.Zustand.MsProBild, 40);  // kept for the next entries
}

void Verspaete(int) { host::advance_us(500000); }

// A 64 x 64 frame of black with white squares where `weiss` says.
std::vector<uint8_t> Quadrate(const std::vector<std::pair<int, int>>& weiss) {
  std::vector<uint8_t> rgb(64 * 64 * 3, 0);
  for (auto [qx, qy] : weiss) {
    for (int y = qy; y < qy + 8; ++y) {
      for (int x = qx; x < qx + 8; ++x) std::fill_n(&rgb[size_t((y * 64 + x) * 3)], 3, 255);
    }
  }
  return rgb;
}

class Verspaetet : public Film {
 protected:
  void SetUp() override {
    Film::SetUp();
    ASSERT_EQ(Modus(1), 0);
    AnimSchreiber a;
    a.bits = 8;
    const std::vector<std::vector<std::pair<int, int>>> bilder = {
        {}, {{0, 0}}, {{0, 0}, {56, 56}}, {{0, 0}, {56, 56}, {24, 24}}, {{0, 0}, {56, 56}, {24, 24}},
        {{0, 0}, {56, 56}, {24, 24}}, {{0, 0}, {56, 56}, {24, 24}, {40, 0}}};
    for (size_t i = 0; i < bilder.size(); ++i) SchreibeAnimBild(a, Quadrate(bilder[i]), 64, 64, i == 0 ? 2 : 3);
    Schreibe("S.ANM", Filmdatei(7, 1500, a.bytes));
    Animliste.Zustand.Fortschrittsbalken = 1;
    BeimLeerlauf = Verspaete;
  }
  // Frames marked in the progress bar.
  std::vector<int> Gezeigt() const {
    const host::Frame f = Schirm();
    std::vector<int> n;
    for (int x = 0; x < 7; ++x) {
      if (f.pixels[size_t(2 * 640 + x)] == 0x00FF00u) n.push_back(x);
    }
    return n;
  }
  uint32_t Bei(int x, int y) const { return Schirm().pixels[size_t((208 + y) * 640 + 288 + x)]; }
};

TEST_F(Verspaetet, HoechstensZweiBilderInFolgeFallenAus) {
  Animliste.Zustand.DebugStufe = 3;
  testing::internal::CaptureStdout();
  ASSERT_EQ(Spiele({"s.anm"}), 0);
  const std::string aus = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Gezeigt(), (std::vector<int>{0, 3, 6}));
  EXPECT_NE(aus.find("Bild:     1 wird evtl. ausgelassen\n"), std::string::npos);
  // What the dropped frames changed is on the screen all the same.
  EXPECT_EQ(Bei(3, 3), 0xFFFFFFu);
  EXPECT_EQ(Bei(60, 60), 0xFFFFFFu);
  EXPECT_EQ(Bei(28, 28), 0xFFFFFFu);
  EXPECT_EQ(Bei(44, 4), 0xFFFFFFu);
  EXPECT_EQ(Bei(12, 40), 0u);
}

TEST_F(Verspaetet, NieAuslassenZeigtJedesBild) {
  Animliste.Zustand.NieAuslassen = 1;
  ASSERT_EQ(Spiele({"s.anm"}), 0);
  EXPECT_EQ(Gezeigt(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(Film, AusblendenVorDemEnde) {
  Anim.liste = &Animliste;
  Anim.kopfGelesen = true;
  Anim.ausblendung = false;
  Anim.bildzahl = 40;
  Animliste.Zustand.AusblendMs = 1000;
  Animliste.Zustand.MsProBild = 66;
  Animliste.AktuellesBild = 25;
  PruefeAusblendung();
  EXPECT_FALSE(Anim.ausblendung);
  Animliste.AktuellesBild = 26;  // 40 - 1000 / 66 = 25 is passed
  PruefeAusblendung();
  EXPECT_TRUE(Anim.ausblendung);
  Anim.ausblendung = false;
  Animliste.Zustand.MsProBild = 0;
  PruefeAusblendung();
  EXPECT_TRUE(Anim.ausblendung);
}

// Without sound the fade-out starts its volume ramp all the same, with no
// voice, also where the program was held when it fell due: the ramp takes
// the last free one of the engine's eight.
TEST_F(Film, AusblendenOhneTonNimmtEineRampe) {
  ASSERT_EQ(Modus(1), 0);
  Schreibe("H.ANM", Filmdatei(20, 1500, Rotfolge(20, 10)));
  StoppeLautRampe(-2);
  for (int k = 0; k + 1 < kLautRampen; ++k) ASSERT_EQ(StarteLautRampe(k, 0, 0, 0, 0, 0, 0, -1), 0);
  BeimLeerlauf = Verspaete;
  ASSERT_EQ(Spiele({"h.anm"}), 0);
  EXPECT_EQ(StarteLautRampe(kLautRampen - 1, 0, 0, 0, 0, 0, 0, -1), -1);
  for (int k = -2; k < kLautRampen; ++k) StoppeLautRampe(k);
}

TEST_F(Film, OhneWellengeraetKeinTon) {
  ASSERT_EQ(Modus(1), 0);
  std::vector<uint8_t> mitte;
  std::vector<uint8_t> k = AnimKopf(15);
  SetzeKopf16(k, 8, 11025);
  k[11] = 1;
  k[12] = 8;
  mitte = AnimChunk("SAMP", k, std::vector<uint8_t>(5000, 0x90));
  const std::vector<uint8_t> b = Einfarbig(10, 20, 30);
  mitte.insert(mitte.end(), b.begin(), b.end());
  Schreibe("T.ANM", Filmdatei(1, 1500, mitte));
  Animliste.Zustand.TonAn = 1;
  ASSERT_EQ(Spiele({"t.anm"}), 0);
  EXPECT_EQ(Animliste.Zustand.TonAn, 0);
  EXPECT_EQ(Schirm().pixels[size_t(240 * 640 + 320)] >> 16, 0x08u);  // the frame after the sound was read
}

TEST_F(Film, TonDerNichtUmgewandeltWerdenKannBleibtStumm) {
  ASSERT_EQ(Modus(1), 0);
  std::vector<uint8_t> k = AnimKopf(15);
  SetzeKopf16(k, 8, 11025);
  k[11] = 1;
  k[12] = 4;  // 4-bit PCM: no form the library converts
  std::vector<uint8_t> mitte = AnimChunk("SAMP", k, std::vector<uint8_t>(4000, 0x11));
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> ton = AnimChunk("SAMP", k, std::vector<uint8_t>(700, 0x22));
    mitte.insert(mitte.end(), ton.begin(), ton.end());
  }
  const std::vector<uint8_t> b = Einfarbig(10, 20, 30);
  mitte.insert(mitte.end(), b.begin(), b.end());
  Schreibe("T.ANM", Filmdatei(1, 1500, mitte));
  Animliste.Zustand.TonAn = 1;
  const uint8_t wellengeraet = WaveDevice;
  WaveDevice = 1;
  const uint64_t vorher = host::now_us();
  EXPECT_EQ(Spiele({"t.anm"}), 0);
  WaveDevice = wellengeraet;
  EXPECT_LT(host::now_us() - vorher, 100000u);  // no waiting for a voice that is not there
  EXPECT_EQ(Schirm().pixels[size_t(240 * 640 + 320)] >> 16, 0x08u);
}

// Timed by a sound clock that never moves (a wave device without a card
// that plays), each frame waits a second past its due time, then shows.
class Tontakt : public Film {};

TEST_F(Tontakt, GibtEineSekundeNachDerZeitAuf) {
  ASSERT_EQ(Modus(1), 0);
  std::vector<uint8_t> k = AnimKopf(15);
  SetzeKopf16(k, 8, 11025);
  k[11] = 1;
  k[12] = 8;
  std::vector<uint8_t> mitte = AnimChunk("SAMP", k, std::vector<uint8_t>(5000, 0x90));
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> b = Einfarbig(uint8_t(i * 20), 0, 0);
    mitte.insert(mitte.end(), b.begin(), b.end());
  }
  Schreibe("T.ANM", Filmdatei(3, 2500, mitte));
  Animliste.Zustand.TonAn = 1;
  Animliste.Zustand.TonTakt = 1;
  const uint8_t wellengeraet = WaveDevice;
  WaveDevice = 1;
  static uint64_t anfang;
  anfang = host::now_us();
  // A play still waiting after ten seconds is ended from the idle hook.
  BeimLeerlauf = [](int) {
    if (host::now_us() - anfang > 10000000u) AbbruchNach = 1;
  };
  const int ergebnis = Spiele({"t.anm"});
  WaveDevice = wellengeraet;
  EXPECT_EQ(ergebnis, 0);
  // Frame 2 was due at 80 ms.
  EXPECT_NEAR(double(host::now_us() - anfang) / 1e6, 1.08, 0.05);
  EXPECT_EQ(Schirm().pixels[size_t(240 * 640 + 320)] >> 16, 41u);  // frame 2's red
}

TEST(Bildzeit, BiosUhrZaehltUeberMitternachtWeiter) {
  host::reset();
  uint32_t vorher = 0;
  for (uint32_t ticks : {1000u, 2000u, 0x1800AFu, 10u, 20u}) {
    host::poke16(0x46C, uint16_t(ticks));
    host::poke16(0x46E, uint16_t(ticks >> 16));
    const uint32_t jetzt = AnimUhr();
    EXPECT_GE(jetzt, vorher) << ticks;
    vorher = jetzt;
  }
  EXPECT_GT(vorher, 0x1800AFu * 54u);
}

}  // namespace
