/*
 * Runs one film from start to captured sound inside the test's process, and builds synthetic films
 * for it. StarteAufKarte has to come before SpieleFilm, and since SpieleFilm closes the engine at
 * its end, each further film needs a new start. Failures are reported as test assertions, not
 * return values, so callers check for a fatal failure after each call.
 */
#include "filmlauf.h"

#include <gtest/gtest.h>

#include <fstream>

#include "audio/core/voices.h"
#include "engine/platform/zeit.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "tests/audio/audio_einschalten.h"
#include "tools/formats/animation.h"
#include "tools/formats/demofilm.h"
#include "video/filmliste.h"

namespace filmlauf {

void StarteAufKarte(const std::filesystem::path& demo, const std::string& karte) {
  AudioPowerOn();
  // As the game, a program just loaded: the timer handler counts the BIOS
  // share of its ticks from 0, not on from a film played before in this
  // process, so that the holds aimed at a moment of the sound find it.
  Int8Zustand = Int8Daten{};
  ASSERT_NO_FATAL_FAILURE(ErzeugeDemo(demo));
  if (karte == "gus") {
    std::filesystem::copy_file(demo / "qxsound.gus", demo / "qxsound.cfg",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_NO_FATAL_FAILURE(StarteMitTon(demo, karte));
}

void SpieleFilm(const std::filesystem::path& demo, const std::string& name, int (*leerlauf)(), uint32_t nachlaufMs,
                void (*einstellen)(AnimZustand&)) {
  // The list keeps the names.
  static std::string pfad;
  static const char* namen[] = {nullptr, nullptr};
  pfad = "ANIM\\" + name;
  namen[0] = pfad.c_str();
  static char fehlertext[200];
  // The buffer outlives the call; emptied here, it cannot show an earlier film's message.
  fehlertext[0] = 0;
  BereiteFilmVor(namen, fehlertext, leerlauf);
  if (einstellen != nullptr) einstellen(Animliste.Zustand);
  ASSERT_EQ(Animrueckrufe.videoModusAn(), 0);
  // A failed play is noted without returning, so that the video mode is still switched off and the
  // engine closed.
  EXPECT_EQ(SpieleAnim(&Animliste), 0) << fehlertext;
  Animrueckrufe.videoModusAus();
  host::advance_us(uint64_t(nachlaufMs) * 1000);
  EXPECT_EQ(ExitModul(), 0);
  ASSERT_TRUE(host::write_captured_wav((demo / "film.wav").string()));
}

void SpieleFilm(const std::filesystem::path& demo, const std::string& name, const std::vector<uint8_t>& film,
                int (*leerlauf)(), uint32_t nachlaufMs, void (*einstellen)(AnimZustand&)) {
  // The temporary stream closes at the end of this statement, so the file is written out before
  // the film is opened.
  std::ofstream(demo / "ANIM" / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(film.data()), std::streamsize(film.size()));
  SpieleFilm(demo, name, leerlauf, nachlaufMs, einstellen);
}

std::vector<uint8_t> FilmEinesPegels(uint16_t rate, int32_t bilderRate, int32_t bilder, uint8_t pegel,
                                     uint8_t kanaele, uint8_t bits) {
  // Samples per frame, rounded down: 8000 Hz at 1600 frames per 100 s gives 500. bilderRate must
  // not be 0.
  const int32_t proBild = rate * 100 / bilderRate;
  // One sample frame: the level, signed and little-endian in 16 bits.
  std::vector<uint8_t> rahmen;
  for (uint8_t k = 0; k < kanaele; ++k) {
    // A level of 0xC0 stays 0xC0 in 8 bits and becomes the bytes 00 40, 16384, in 16 bits; 0x80 is
    // silence in both.
    if (bits == 8) rahmen.push_back(pegel);
    else rahmen.insert(rahmen.end(), {0, uint8_t(pegel - 0x80)});
  }
  auto ton = [&](size_t samples) {
    std::vector<uint8_t> t;
    for (size_t i = 0; i < samples; ++i) t.insert(t.end(), rahmen.begin(), rahmen.end());
    return t;
  };
  AnimSchreiber a;
  SchreibeAnimKopf(a, bilder, bilderRate, proBild);
  SchreibeAnimPalette(a, FilmPalette(), FarbLookup(FilmPalette()));
  // This second stays ahead throughout, so the sound outlasts the pictures by one second.
  SchreibeAnimTon(a, rate, kanaele, bits, ton(rate));
  const std::vector<uint8_t> schwarz(32 * 32 * 3, 0);
  for (int32_t n = 0; n < bilder; ++n) {
    SchreibeAnimTon(a, rate, kanaele, bits, ton(size_t(proBild)));
    SchreibeAnimBild(a, schwarz, 32, 32, 2);
  }
  SchreibeAnimEnde(a);
  return a.bytes;
}

int Filmstimme() {
  for (int slot = 0; slot < kVoices; ++slot) {
    const Voice& v = Voices[slot];
    // Free and reserved slots are passed over before the kind is looked at; the first match wins.
    if (v.data == nullptr || v.data == kReservedVoice || !v.loop) continue;
    if (v.kind == kMixedVoice || v.kind == kGusVoice) return slot;
  }
  return -1;
}

}  // namespace filmlauf
