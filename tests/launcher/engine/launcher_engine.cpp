/*
 * Each test gets its own temporary directory as the DOS root and a launcher engine whose global
 * state is put back to program start, both before and after the test. The reset works on the
 * engine's globals directly, so a test that failed halfway leaves nothing for the next. The
 * derived fixture lets the test write its installation files first, then starts the engine and
 * keeps what it printed. The remaining helpers build font and picture files in memory from simple
 * formulas, so that expected pixels can be computed.
 */
#include "launcher_engine.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "host/internal.h"
#include "launcher/engine/bild.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/modul.h"
#include "launcher/engine/samples.h"
#include "launcher/engine/soundkarten.h"
#include "launcher/engine/speicher.h"
#include "tools/formats/grafik.h"

namespace {

const TextfarbtabelleDaten kStartFarben = Textfarbtabelle;
uint8_t kStartFarbenAlt[kTextfarbenAlt][3];
// An array cannot be initialised from another array, so the lambda does the copy during static
// initialisation. SetUp asserts the flag before the first reset relies on the copy.
const bool kGemerkt = [] {
  std::memcpy(kStartFarbenAlt, TextfarbenAlt, sizeof TextfarbenAlt);
  return true;
}();

}  // namespace

void LauncherZuruecksetzen() {
  SpeicherAllesFreiAlt();
  Modulzustand = ModulDaten{};
  for (auto& p : Pfadtabelle) p.clear();
  Startzustand = StartAltDaten{};
  Zeitslot = ZeitslotDaten{};
  Int8Zustand = Int8Daten{};
  Tastaturzustand = TastaturDaten{};
  Mauszustand = MausDaten{};
  TauscheMausHook(nullptr);
  VesaInfo = VesaInfoDaten{};
  Bildschirmmasse = BildschirmmasseDaten{};
  Zeichenziel = ZeichenzielDaten{};
  Seitenzustand = SeitenDaten{};
  Textfarbtabelle = kStartFarben;
  std::memcpy(TextfarbenAlt, kStartFarbenAlt, sizeof TextfarbenAlt);
  std::memset(Palette, 0, sizeof Palette);
  SetzeFont(nullptr);
  SetzeFarbe(0);
  VergissBildschirmblock();
  // The stub goes in before the card slot is released, so a mixer still open is closed through the
  // stub and not through a test's recording device.
  SampleGeraet = kStubGeraet;
  GibKartenslotFrei();
  std::memset(SoundCardTable, 0, sizeof SoundCardTable);
  SampleListe = nullptr;
  SampleAnzahl = 0;
  SamplesGestartet = false;
  SampleZustand = {};
  SampleVerzeichnis[0] = 0;
}

void LauncherEngine::SetUp() {
  ASSERT_TRUE(kGemerkt);
  host::reset();
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char vorlage[] = "/tmp/tarq-launcher-engine-XXXXXX";
  ASSERT_NE(mkdtemp(vorlage), nullptr);
  wurzel = vorlage;
  host::set_root(wurzel.string());
  LauncherZuruecksetzen();
}

void LauncherEngine::TearDown() {
  LauncherZuruecksetzen();
  // With an error code remove_all does not throw if a file cannot be deleted.
  std::error_code fehler;
  std::filesystem::remove_all(wurzel, fehler);
}

void LauncherEngine::Schreibe(const std::string& rel, const std::string& inhalt) const {
  Schreibe(rel, std::vector<uint8_t>(inhalt.begin(), inhalt.end()));
}

void LauncherEngine::Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const {
  std::filesystem::create_directories(Pfad(rel).parent_path());
  std::ofstream f(Pfad(rel), std::ios::binary);
  f.write(reinterpret_cast<const char*>(inhalt.data()), static_cast<std::streamsize>(inhalt.size()));
}

// A missing file gives an empty vector, the same as an empty file.
std::vector<uint8_t> LauncherEngine::Lies(const std::string& rel) const {
  std::ifstream f(Pfad(rel), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void Gestartet::SetUp() {
  LauncherEngine::SetUp();
  Installation();
  testing::internal::CaptureStdout();
  int ergebnis = InitModulAlt(startflags, nullptr);
  // The capture ends before the assertion, so a failed start does not leave stdout redirected.
  startlog = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ergebnis, 0) << startlog;
}

void Gestartet::TearDown() {
  EXPECT_EQ(ExitModulAlt(), 0);
  LauncherEngine::TearDown();
}

void Fehler(const char* text) {
  ASSERT_TRUE(host::parse_faults(text, host::faults())) << text;
  host::detail::mouse_power_on();
  host::detail::video_power_on();
}

std::vector<uint8_t> Testfont(int hoehe, bool fest) {
  FontQuelle q;
  q.hoehe = hoehe;
  q.erstes = 0x20;
  q.letztes = 0x7F;
  q.festerVorschub = fest;
  q.vorschub = 6;
  for (int c = q.erstes; c <= q.letztes; ++c) {
    Glyphe g;
    // Widths run from 2 to 6: 'A' (65) gets 2 columns and advance 3. The space is 4 wide but
    // blank.
    g.breite = c % 5 + 2;
    g.vorschub = g.breite + 1;
    g.pixel.assign(size_t(g.breite) * hoehe, c == ' ' ? 0 : 1);
    q.glyphen.push_back(g);
  }
  return FontdateiBytes(q);
}

std::vector<uint8_t> Testbild(bool gepackt, int breite, int hoehe) {
  Bild b;
  b.breite = breite;
  b.hoehe = hoehe;
  b.pixel.resize(size_t(breite) * hoehe);
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x) b.pixel[size_t(y) * breite + x] = uint8_t(x + y);
  // 255 / 4 = 63 keeps each component within the 6 bits of a VGA palette register.
  for (int i = 0; i < 256; ++i) b.palette[size_t(i) * 3] = b.palette[size_t(i) * 3 + 1] = b.palette[size_t(i) * 3 + 2] = uint8_t(i / 4);
  return gepackt ? KomprimierteBilddateiBytes(b) : BilddateiBytes(b);
}
