// A film's closing fade when the machine held the program around the time
// the fade was due or while it ran, on the UltraSound and on the Sound
// Blaster 16, whose ring holds 0.7 s of mixed sound ahead of the card and
// plays it out after the film, as in the game. The film holds one level, in
// the intro's form: a second of sound ahead of its frames, 90 frames at 15
// a second, a fade of 1000 ms due once frame 75 is shown. Straight through,
// the fade is heard as the voice's volume falling from full to silence over
// that time would sound on the card, and the volume's ramps move before
// each chunk, not while the player waits for a frame.
// Against the same film played straight through: the level never steps down
// further than the straight fade does, where a hold ran the card dry the
// sound comes back at the level the straight fade has there (not at the
// tail of the fade), and the end is no louder, also where the hold ends
// shortly before the film's end or runs past it. Held just before the fade
// is due, the fade is heard as straight through, without a hole or a cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "audio/core/voices.h"
#include "engine/sound/demo_mit_ton.h"
#include "filmlauf.h"
#include "host/host.h"
#include "spurfinder.h"
#include "video/video.h"

namespace filmton_ausblendung {

using namespace spurfinder;

constexpr int32_t kBilderRate = 1500, kBilder = 90;
constexpr uint8_t kPegel = 0xC0;
// The card's ring played out after the film.
constexpr uint32_t kNachlaufMs = 1000;

struct Fall {
  const char* karte;
  int bild = 0, halteMs = 0;
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.karte << " held " << f.halteMs << " ms from frame " << f.bild; }

int HalteAb = 0, HalteMs = 0;
bool Gehalten = false;
// The film voice's volume at each call of the idle hook, and the frame.
std::vector<std::pair<int32_t, int>> Lautstaerken;
// The card's gain at each volume 0-127, read while the film plays.
std::vector<double> Verstaerkungen;
int Halt() {
  if (Verstaerkungen.empty())
    for (int v = 0; v <= 127; ++v) Verstaerkungen.push_back(VoiceVolumeGain(v));
  const int slot = filmlauf::Filmstimme();
  if (slot >= 0) Lautstaerken.emplace_back(Animliste.AktuellesBild, Voices[slot].volume);
  if (HalteMs > 0 && !Gehalten && Animliste.AktuellesBild >= HalteAb) {
    Gehalten = true;
    host::hold_program_us(uint64_t(HalteMs) * 1000);
  }
  return 0;
}

// The level (dBFS) of the sound in windows of 5 ms; a window with a silent
// sample (where the card ran dry, or the sound ended) counts as kStill.
constexpr double kStill = -200;
constexpr size_t kFensterJeSekunde = 200;

// The film played on the fall's card, held as the fall says, with the
// settings `einstellen` changes; the sound given out; `form` names the
// film's sample form beside the fall.
void Spiele(const Fall& fall, const std::vector<uint8_t>& film, const std::string& form, Aufnahme& a,
            void (*einstellen)(AnimZustand&) = nullptr) {
  const std::string karte = fall.karte;
  const std::filesystem::path demo = DemoImBaum("filmton/tarq-filmton-ausblendung-" + karte + std::to_string(fall.bild) +
                                                "-" + std::to_string(fall.halteMs) + form);
  ASSERT_NO_FATAL_FAILURE(filmlauf::StarteAufKarte(demo, karte));
  HalteAb = fall.bild;
  HalteMs = fall.halteMs;
  Gehalten = false;
  Lautstaerken.clear();
  Verstaerkungen.clear();
  ASSERT_NO_FATAL_FAILURE(filmlauf::SpieleFilm(demo, "pegel.anm", film, Halt, kNachlaufMs, einstellen));
  a = LiesAufnahme(demo / "film.wav");
  std::filesystem::remove_all(demo);
  ASSERT_EQ(Gehalten, fall.halteMs > 0);
}

void Pegel(const Aufnahme& a, std::vector<double>& db) {
  ASSERT_GT(a.rate, kFensterJeSekunde);
  const size_t w = a.rate / kFensterJeSekunde;
  db.clear();
  for (size_t s = 0; s + w <= a.kanal.size(); s += w) {
    double e = 0;
    bool still = false;
    for (size_t i = s; i < s + w; ++i) {
      e += a.kanal[i] * a.kanal[i];
      still = still || a.kanal[i] == 0;
    }
    db.push_back(still ? kStill : 10 * std::log10(e / double(w) / (32768.0 * 32768.0)));
  }
}

void Spiele(const Fall& fall, std::vector<double>& db, const std::string& form = "",
            void (*einstellen)(AnimZustand&) = nullptr) {
  Aufnahme a;
  ASSERT_NO_FATAL_FAILURE(
      Spiele(fall, filmlauf::FilmEinesPegels(22050, kBilderRate, kBilder, kPegel), form, a, einstellen));
  ASSERT_NO_FATAL_FAILURE(Pegel(a, db));
}

// The largest fall from one window to the next, both sounding.
double GroessterFall(const std::vector<double>& db) {
  double fall = 0;
  for (size_t k = 1; k < db.size(); ++k)
    if (db[k - 1] > kStill && db[k] > kStill) fall = std::max(fall, db[k - 1] - db[k]);
  return fall;
}

// The most changes of the volume while one frame number stood.
int MeisteWechselJeBild() {
  int meiste = 0, wechsel = 0;
  for (size_t k = 1; k < Lautstaerken.size(); ++k) {
    if (Lautstaerken[k].first != Lautstaerken[k - 1].first) wechsel = 0;
    else wechsel += Lautstaerken[k].second != Lautstaerken[k - 1].second;
    meiste = std::max(meiste, wechsel);
  }
  return meiste;
}

// The level (dB against full) the fade gives `ms` into it: the voice's
// volume falling linearly from 127 to 0 over its 1000 ms, at the card's
// gain for each volume.
double RampenPegel(double ms) {
  const int v = 127 - int(127 * std::clamp(ms, 0.0, 1000.0) / 1000);
  return 20 * std::log10(std::max(Verstaerkungen.at(size_t(v)), 1e-10));
}

// The full level, and the first window after it `unter` dB below it.
std::pair<double, size_t> FensterUnter(const std::vector<double>& db, double unter) {
  const auto voll = std::max_element(db.begin(), db.end());
  return {*voll, size_t(std::find_if(voll, db.end(), [&](double d) { return d < *voll - unter; }) - db.begin())};
}

// Straight through, the largest distance (dB) of the level from the fade's
// course, both aligned where they first lie 3 dB down, from 100 ms before
// that until the course lies 30 dB down (windows at a step of the course
// passed over); a sound that ends or falls silent before is far from it.
double AbstandZumRampenpegel(const std::vector<double>& db) {
  const auto [voll, k3] = FensterUnter(db, 3.0);
  double t3 = 0;
  while (RampenPegel(t3) >= -3.0 && t3 < 1000) t3 += 0.5;
  const double ms = 1000.0 / kFensterJeSekunde;
  double abstand = 0;
  for (size_t k = k3 < 20 ? 0 : k3 - 20;; ++k) {
    const double t = t3 + (double(k) - double(k3)) * ms, soll = RampenPegel(t);
    if (soll < -30.0) return abstand;
    if (k >= db.size()) return 200.0;
    if (std::abs(RampenPegel(t - ms) - RampenPegel(t + ms)) > 1.0) continue;
    abstand = std::max(abstand, std::abs(db[k] - voll - soll));
  }
}

// The film played straight through on the card, once for each card.
const std::vector<double>& Gerade(const char* karte) {
  static std::map<std::string, std::vector<double>> gerade;
  std::vector<double>& soll = gerade[karte];
  if (soll.empty()) {
    Spiele({karte, 0, 0}, soll);
    // Straight through, the fades move before each chunk only, not while
    // the player waits for a frame: while a frame number stands the volume
    // changes before the frame's sound and before the frame, no more.
    EXPECT_GT(Lautstaerken.size(), size_t(kBilder));
    EXPECT_LE(MeisteWechselJeBild(), 2);
    // The fade is heard as the volume's linear ramp sounds on the card.
    EXPECT_LE(AbstandZumRampenpegel(soll), 2.0);
  }
  return soll;
}

class FilmtonAusblendung : public ::testing::TestWithParam<Fall> {};

TEST_P(FilmtonAusblendung, OhneStufeUndOhneLautesEnde) {
  const Fall fall = GetParam();
  const std::vector<double>& soll = Gerade(fall.karte);
  ASSERT_FALSE(soll.empty());
  std::vector<double> ist;
  ASSERT_NO_FATAL_FAILURE(Spiele(fall, ist));
  const size_t n = std::min(soll.size(), ist.size());
  auto zeit = [](size_t k) { return double(k) / kFensterJeSekunde; };
  // No step: the level falls from one window to the next no further than
  // the straight fade's steps (the Sound Blaster's mixer takes the volume
  // in steps of 6 dB).
  EXPECT_LE(GroessterFall(ist), GroessterFall(soll) + 3.0);
  // Where the card ran dry and the straight fade has begun by the time the
  // sound comes back, it comes back where that fade stands, not below.
  const double voll = *std::max_element(soll.begin(), soll.end());
  const size_t erste = size_t(std::find_if(ist.begin(), ist.end(), [](double d) { return d > kStill; }) - ist.begin());
  for (size_t k = erste + 1; k + 1 < n; ++k) {
    if (ist[k - 1] > kStill || ist[k] <= kStill || soll[k + 1] > voll - 3.0) continue;
    EXPECT_GT(ist[k + 1], soll[k + 1] - 3.0) << "the sound back after a silence at " << zeit(k + 1) << " s";
  }
  // No loud end: the last 20 ms of the straight fade's sound, no louder.
  // A hold that runs past the film's end is the exception: what the card
  // plays to the end was mixed while the program stood, at the volume the
  // fade had reached, and nothing after the hold can reach it; there the
  // end only never rises above the 200 ms before it.
  size_t ende = soll.size();
  while (ende > 0 && soll[ende - 1] <= kStill) --ende;
  ASSERT_GT(ende, 44u);
  const bool ueberDasEnde = fall.bild * 100000 + int64_t(fall.halteMs) * kBilderRate >= int64_t(kBilder) * 100000;
  const double davor = *std::min_element(ist.begin() + ptrdiff_t(ende - 44), ist.begin() + ptrdiff_t(ende - 4));
  for (size_t k = ende - 4; k < std::min(ende, n); ++k)
    EXPECT_LE(ist[k], ueberDasEnde ? davor + 1.0 : soll[k] + 3.0) << "at " << zeit(k) << " s";
}

INSTANTIATE_TEST_SUITE_P(Karten, FilmtonAusblendung,
                         ::testing::Values(Fall{"gus", 51, 2000}, Fall{"gus", 57, 2000}, Fall{"gus", 66, 1000},
                                           Fall{"sb16", 48, 2000}, Fall{"sb16", 75, 350}, Fall{"sb16", 79, 300},
                                           Fall{"sb16", 76, 700}, Fall{"sb16", 84, 300}, Fall{"sb16", 87, 300},
                                           Fall{"sb16", 86, 245}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.halteMs) + "ms_ab" +
                                  std::to_string(i.param.bild);
                         });

// Held just before the fade is due, for less than the sound placed ahead
// lasts and for longer: the card plays the fade meanwhile, and it is heard
// as straight through, window by window, from 100 ms before it until it lies
// 30 dB down, with no hole and no cut.
class FilmtonAusblendungGehalten : public ::testing::TestWithParam<Fall> {};

TEST_P(FilmtonAusblendungGehalten, WieOhneHalt) {
  const Fall fall = GetParam();
  const std::vector<double>& soll = Gerade(fall.karte);
  ASSERT_FALSE(soll.empty());
  std::vector<double> ist;
  ASSERT_NO_FATAL_FAILURE(Spiele(fall, ist));
  const auto [voll, ab] = FensterUnter(soll, 1.0);
  for (size_t k = ab < 20 ? 0 : ab - 20; k < soll.size() && soll[k] > voll - 30.0; ++k) {
    ASSERT_LT(k, ist.size()) << "the sound cut at " << double(k) / kFensterJeSekunde << " s";
    EXPECT_NEAR(ist[k], soll[k], 3.0) << "at " << double(k) / kFensterJeSekunde << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Nahe, FilmtonAusblendungGehalten,
                         ::testing::Values(Fall{"sb16", 75, 0}, Fall{"sb16", 75, 700}, Fall{"sb16", 75, 2000},
                                           Fall{"gus", 75, 0}, Fall{"gus", 75, 700}, Fall{"gus", 75, 2000}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.halteMs) + "ms_ab" +
                                  std::to_string(i.param.bild);
                         });

// The film in each sample form, held 380 ms from frame 84, so that the
// fade goes on in the sound over the last 18 ms before the film's end: from
// 40 ms before its last sound on, the level only falls from one millisecond
// to the next (the film's sound is one level), where a sample frame that
// reached past the fade's end sounded at the fade's level after the
// silence. The card's filter rings a few steps after the end: levels count
// from -80 dBFS.
struct Form {
  uint8_t kanaele, bits;
};
void PrintTo(const Form& f, std::ostream* os) { *os << int(f.bits) << "-bit, " << int(f.kanaele) << " channel(s)"; }

class FilmtonAusblendungFormen : public ::testing::TestWithParam<Form> {};

TEST_P(FilmtonAusblendungFormen, FaelltBisZurStille) {
  const Form form = GetParam();
  Aufnahme a;
  ASSERT_NO_FATAL_FAILURE(Spiele(Fall{"sb16", 84, 380},
                                 filmlauf::FilmEinesPegels(22050, kBilderRate, kBilder, kPegel, form.kanaele, form.bits),
                                 "-" + std::to_string(form.bits) + "x" + std::to_string(form.kanaele), a));
  const std::vector<double>& x = a.kanal;
  const size_t w = a.rate / 1000;
  ASSERT_GT(w, 0u);
  size_t letzte = x.size();
  while (letzte > 0 && x[letzte - 1] == 0) --letzte;
  ASSERT_GT(letzte, 41 * w);
  // The level of each millisecond (dBFS), floored at -80.
  auto pegel = [&](size_t s) {
    double e = 0;
    for (size_t i = s; i < s + w && i < x.size(); ++i) e += x[i] * x[i];
    return std::max(10 * std::log10(e / double(w) / (32768.0 * 32768.0) + 1e-30), -80.0);
  };
  for (size_t s = letzte - 40 * w; s + 2 * w <= letzte + w; s += w)
    EXPECT_LE(pegel(s + w), pegel(s) + 1.0) << (letzte - s) / w << " ms before the end";
}

INSTANTIATE_TEST_SUITE_P(Formen, FilmtonAusblendungFormen,
                         ::testing::Values(Form{1, 8}, Form{2, 8}, Form{1, 16}, Form{2, 16}),
                         [](const ::testing::TestParamInfo<Form>& i) {
                           return std::to_string(i.param.bits) + "bit_" + std::to_string(i.param.kanaele) + "kanal";
                         });

// Frames timed by the sound, with a frame time in the settings other than
// the film's own 66.67 ms: frame n shows when the sound, played at the
// card's 22050 Hz, reaches its frame n + 5 counted in the film's samples
// per frame (5 frames ahead of the sound's start), so the fade, due once
// frame 90 - 1000 / (the settings' frame time) is shown, is heard from that
// frame's place in the sound on, as the volume's ramp falls over 1000 ms of
// it. Where the frames left take longer than the fade, it reaches silence
// before the sound ends; else the sound ends on its course. The sound comes
// in at full volume, so that its first sound is the start of the track. On
// the UltraSound, which plays the track where the sound clock reads it.
struct Takt {
  const char* karte;
  int32_t msProBild;
  uint16_t rate = 22050;
};
void PrintTo(const Takt& t, std::ostream* os) {
  *os << t.karte << " at " << t.msProBild << " ms a frame, " << t.rate << " Hz";
}
int32_t TaktMs = 0;

class FilmtonAusblendungTontakt : public ::testing::TestWithParam<Takt> {};

TEST_P(FilmtonAusblendungTontakt, AmBildImEigenenTon) {
  const Takt takt = GetParam();
  TaktMs = takt.msProBild;
  Aufnahme a;
  ASSERT_NO_FATAL_FAILURE(Spiele({takt.karte, 0, 0}, filmlauf::FilmEinesPegels(takt.rate, kBilderRate, kBilder, kPegel),
                                 "-takt" + std::to_string(takt.msProBild) + "-" + std::to_string(takt.rate), a,
                                 [](AnimZustand& z) {
                                   z.TonTakt = 1;
                                   z.MsProBild = TaktMs;
                                   z.HundertstelProBild = 0;
                                   z.EinblendMs = 0;
                                 }));
  std::vector<double> db;
  ASSERT_NO_FATAL_FAILURE(Pegel(a, db));
  const double bildMs = 100000.0 / kBilderRate * takt.rate / 22050;
  const double abMs = double(kBilder - 1000 / takt.msProBild + 5) * bildMs;
  const auto klingt = [](double d) { return d > kStill; };
  const size_t erste = size_t(std::find_if(db.begin(), db.end(), klingt) - db.begin());
  const size_t ende = db.size() - size_t(std::find_if(db.rbegin(), db.rend(), klingt) - db.rbegin());
  ASSERT_LT(erste, ende);
  const double voll = *std::max_element(db.begin(), db.end());
  const double ms = 1000.0 / kFensterJeSekunde;
  const size_t von = erste + size_t((abMs - 300) / ms);
  ASSERT_LT(von + size_t(300 / ms), ende) << "the sound ended " << double(ende - erste) * ms << " ms into the track";
  // The farthest the level lies from the ramp's course, and where; whether
  // the sound lasted down to the ramp's quiet end.
  double abstand = 0, wo = 0;
  bool bisZurStille = false;
  for (size_t k = von; k < ende; ++k) {
    const double t = double(k - erste) * ms - abMs, soll = RampenPegel(t);
    if (soll < -30.0) {
      bisZurStille = true;
      break;
    }
    if (std::abs(RampenPegel(t - 2 * ms) - RampenPegel(t + 2 * ms)) > 1.0) continue;
    if (std::abs(db[k] - voll - soll) > abstand) {
      abstand = std::abs(db[k] - voll - soll);
      wo = double(k - erste) * ms;
    }
  }
  EXPECT_LE(abstand, 3.0) << "at " << wo << " ms into the track, the fade due at " << abMs << " ms";
  if (double(1000 / takt.msProBild - 1) * bildMs > 1000.0) {
    EXPECT_TRUE(bisZurStille) << "the sound ended " << double(ende - erste) * ms - abMs << " ms into its fade";
  }
}

INSTANTIATE_TEST_SUITE_P(Takte, FilmtonAusblendungTontakt, ::testing::Values(Takt{"gus", 100}, Takt{"gus", 50}, Takt{"gus", 100, 11025}),
                         [](const ::testing::TestParamInfo<Takt>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.msProBild) + "ms_" +
                                  std::to_string(i.param.rate);
                         });

// A fade shorter than a frame never falls due: the Sound Blaster 16 plays
// the sound it holds after the film at full level to its last 10 ms, which
// may close with an edge.
TEST(FilmtonOhneAusblendung, KuerzerAlsEinBild) {
  std::vector<double> db;
  ASSERT_NO_FATAL_FAILURE(Spiele({"sb16", 0, 0}, db, "-kurz", [](AnimZustand& z) { z.AusblendMs = 50; }));
  size_t ende = db.size();
  while (ende > 0 && db[ende - 1] <= kStill) --ende;
  ASSERT_GT(ende, 60u);
  const double voll = *std::max_element(db.begin(), db.end());
  for (size_t k = ende - 60; k + 2 < ende; ++k)
    EXPECT_GT(db[k], voll - 1.0) << double(ende - k) * 1000 / kFensterJeSekunde << " ms before the end";
}

// A fade-in still running when the fade-out falls due (20 s of it, the
// fade-out due once frame 75 is shown) is replaced by it as one ramp
// replaces another: the voice's volume full from the next frame on, the
// fall in the sound.
TEST(FilmtonOhneAusblendung, EinblendungAbgeloest) {
  std::vector<double> db;
  ASSERT_NO_FATAL_FAILURE(Spiele({"gus", 0, 0}, db, "-einblendung", [](AnimZustand& z) { z.EinblendMs = 20000; }));
  int vorher = 127;
  for (const auto& [bild, laut] : Lautstaerken) {
    if (bild < 75) vorher = std::min(vorher, laut);
    if (bild >= 77) {
      EXPECT_EQ(laut, 127) << "at frame " << bild;
    }
  }
  EXPECT_LT(vorher, 64) << "the fade-in never ran";
}

}  // namespace filmton_ausblendung
