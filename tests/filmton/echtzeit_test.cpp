// The intro film's sound on the real clock, played as the game plays it on
// the demo installation's Sound Blaster 16, while a busy loop runs on every
// core and the program's thread stalls once in the middle of the film, as a
// busy machine stalls it: the sound given out holds the film's own track
// once and in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/demo_mit_ton.h"
#include "spurfinder.h"
#include "audio/core/voices.h"
#include "video/filmliste.h"
#include "video/tonstrom.h"

namespace {

using namespace spurfinder;

// A busy loop on every core for as long as it lives.
class Last {
 public:
  Last() {
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
      faeden_.emplace_back([this] {
        volatile uint64_t x = 0;
        while (laeuft_) x = x + 1;
      });
  }
  ~Last() {
    laeuft_ = false;
    for (std::thread& f : faeden_) f.join();
  }

 private:
  std::atomic<bool> laeuft_{true};
  std::vector<std::thread> faeden_;
};

// The stall: how long, and from which frame on it may come.
std::chrono::milliseconds Stockung{0};
int AbBild = 0;
bool Gestockt = false;
// A slow machine adds its own stalls: the stall as long as the program was
// away from the idle hook around it, from the call before to the call
// after, and the longest time away elsewhere.
using Uhr = std::chrono::steady_clock;
Uhr::time_point VorigerAufruf, StockBeginn;
Uhr::duration GestocktFuer{}, Abwesend{};
std::vector<double> Spur;
// The film's voice: its bytes mixed, counted on over its passes through
// its buffer, and its last progress.
int64_t Gemischt = 0;
int32_t VorigerFortschritt = 0;

// The film's looping voice, or null.
const Voice* Filmstimme() {
  for (const Voice& v : Voices)
    if (v.data != nullptr && v.data != kReservedVoice && v.kind == kMixedVoice && v.loop) return &v;
  return nullptr;
}

// Whether the voice's buffer holds the track up to `bis` (the track's
// 8-bit samples, signed, at their place in the buffer).
bool Gefuellt(const Voice& v, int64_t bis) {
  for (int64_t i = bis - 16; i < bis; ++i) {
    if (int8_t(v.data[i % v.length]) != int(Spur[size_t(i)])) return false;
  }
  return true;
}

// The idle hook stalls the thread once, when the mixing is less than
// 50 ms before the next of the voice's 12 blocks, and that block does not
// yet hold its whole part of the track: the moment where a late refill
// counts.
int Leerlauf() {
  const Uhr::time_point jetzt = Uhr::now(), vorher = VorigerAufruf;
  VorigerAufruf = jetzt;
  if (Gestockt && GestocktFuer == Uhr::duration{}) {
    GestocktFuer = jetzt - StockBeginn;
  } else if (vorher != Uhr::time_point{}) {
    Abwesend = std::max(Abwesend, jetzt - vorher);
  }
  const Voice* v = Filmstimme();
  if (v == nullptr) return 0;
  const int32_t fortschritt = std::max(v->progress, 0);
  Gemischt += (fortschritt - VorigerFortschritt + int64_t(v->length)) % v->length;
  VorigerFortschritt = fortschritt;
  const int64_t block = v->length / kTonBloecke, naechster = (Gemischt / block + 1) * block;
  if (!Gestockt && Animliste.AktuellesBild >= AbBild && naechster - Gemischt < int64_t(kRate) / 20 &&
      naechster + block <= int64_t(Spur.size()) && !Gefuellt(*v, naechster + block)) {
    Gestockt = true;
    StockBeginn = vorher != Uhr::time_point{} ? vorher : jetzt;
    std::this_thread::sleep_for(Stockung);
  }
  return 0;
}

// What a busy machine may add to the stall, and the longest time away
// from the idle hook elsewhere, that leave the track its place: the track
// holds through stalls about 150 ms longer than the longer one below (and
// 300 ms longer than the shorter).
constexpr std::chrono::milliseconds kZugabe{100}, kAbwesend{150};
constexpr int kVersuche = 5;

class FilmtonEchtzeit : public ::testing::Test {
 protected:
  // The intro played with a stall of ms from frame bild on, again where
  // the machine held the program longer than the test allows; the sound
  // given out.
  void Spiele(int bild, int ms, std::vector<double>& ton) {
    for (int versuch = 0; versuch < kVersuche; ++versuch) {
      ASSERT_NO_FATAL_FAILURE(SpieleEinmal(bild, ms, ton));
      if (GestocktFuer <= Stockung + kZugabe && Abwesend <= kAbwesend) return;
    }
    GTEST_SKIP() << "the machine held the program longer than the stall allows in " << kVersuche << " runs";
  }

  void SpieleEinmal(int bild, int ms, std::vector<double>& ton) {
    const std::filesystem::path demo = DemoImBaum("filmton/tarq-filmton-echtzeit");
    ASSERT_NO_FATAL_FAILURE(StarteDemoMitTon(demo));
    Spur = Filmspur(demo / "ANIM" / "intro.anm");
    ASSERT_GT(Spur.size(), kBis + kFenster);
    host::set_virtual_clock(false);
    static const char* namen[] = {"ANIM\\intro.anm", nullptr};
    char fehlertext[200] = {};
    BereiteFilmVor(namen, fehlertext, Leerlauf);
    AbBild = bild;
    Stockung = std::chrono::milliseconds(ms);
    Gestockt = false;
    Gemischt = VorigerFortschritt = 0;
    VorigerAufruf = StockBeginn = {};
    GestocktFuer = Abwesend = {};
    ASSERT_EQ(Animrueckrufe.videoModusAn(), 0);
    int ergebnis = -1;
    {
      Last last;
      ergebnis = SpieleAnim(&Animliste);
    }
    Animrueckrufe.videoModusAus();
    EXPECT_EQ(ergebnis, 0) << fehlertext;
    EXPECT_EQ(ExitModul(), 0);
    ASSERT_TRUE(host::write_captured_wav((demo / "film.wav").string()));
    ton = Kanal(demo / "film.wav");
    std::filesystem::remove_all(demo);
    ASSERT_GT(ton.size(), 6 * kRate);
  }
};

// A second into the film, a stall of 150 ms: less than what the file's
// second of sound ahead holds beyond the card's ring, which the mixing
// fills ahead of the card.
TEST_F(FilmtonEchtzeit, EinStockenVorDemNaechstenBlockVerschiebtDenTonNicht) {
  std::vector<double> ton;
  ASSERT_NO_FATAL_FAILURE(Spiele(15, 150, ton));
  if (IsSkipped()) return;
  EXPECT_TRUE(Gestockt);
  PruefeEinmalInOrdnung(Hoere(Spur, ton));
}

// A stall of 500 ms, most of the card's ring and more than the file's
// second of sound ahead holds beyond it: what the mixing may reach before
// its sound has come is not heard, and the track goes on at its time.
// Nothing is heard twice, and at most two windows, which such a part may
// touch, are missing from their places.
TEST_F(FilmtonEchtzeit, EinLangesStockenLaesstDenTonAnSeinerStelle) {
  std::vector<double> ton;
  ASSERT_NO_FATAL_FAILURE(Spiele(15, 500, ton));
  if (IsSkipped()) return;
  EXPECT_TRUE(Gestockt);
  const Gehoert g = Hoere(Spur, ton);
  ASSERT_NO_FATAL_FAILURE(PruefeEinmal(g));
  int fehlend = 0;
  for (const Fenster& f : AnIhrerStelle(Spur, ton, g.anfang)) fehlend += f.wert <= kGefunden;
  EXPECT_LE(fehlend, 2);
}

}  // namespace
