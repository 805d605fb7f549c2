/*
 * Gives each platform test a clean start by resetting the virtual PC, making a temporary directory
 * its DOS root and putting the engine's global state back to its starting values. The engine is
 * reset both before and after a test, because its state lives in globals that all tests of the
 * process share. Gestartet builds on this: it lets the test write its files, starts the engine,
 * and at the end checks that it shut down without leaving locks. The generators at the end are
 * deterministic, so a failing round trip can be repeated.
 */
#include "plattform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/archiv.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "host/internal.h"

namespace {

// The file callbacks as the program starts with them.
const DateizugriffTabelle kStartTabelle = Dateizugriff;
const ArchivRoutinen kStartRoutinen = Archivroutinen;
const TextfarbtabelleDaten kStartFarben = Textfarbtabelle;
// Only the first entry is named; the remaining slots are null and therefore free.
void (*const kStartHooks[kMausHooks])() = {ScrollAmRand};

}  // namespace

// The modules are exited and their memory freed before the globals are overwritten. Clearing
// Modulzustand first would lose the nesting count that tells the loop how many exits are due.
void EngineZuruecksetzen() {
  while (Modulzustand.verschachtelung > 0) ExitModul();
  ExitModul();
  SpeicherAllesFrei();
  Dateizugriff = kStartTabelle;
  Archivroutinen = kStartRoutinen;
  Zugriff = ZugriffZustand{};
  SetzeArchivNamenTest(nullptr);
  Modulzustand = ModulDaten{};
  DebugLog = DebugLogZustand{};
  for (auto& p : Pfadtabelle) p.clear();
  IniName = "Velkoran.ini";
  Zeitslot = ZeitslotDaten{};
  Int8Zustand = Int8Daten{};
  Tastaturzustand = TastaturDaten{};
  Mauszustand = MausDaten{};
  MausMulX = MausMulY = 4;
  std::copy(kStartHooks, kStartHooks + kMausHooks, MausHookListe);
  VesaInfo = VesaInfoDaten{};
  Bildschirmmasse = BildschirmmasseDaten{};
  Zeichenziel = ZeichenzielDaten{};
  Seitenzustand = SeitenDaten{};
  Textfarbtabelle = kStartFarben;
  VergissBildschirmblock();
  ScrollNeuZeichnen = nullptr;
}

void Plattform::SetUp() {
  host::reset();
  // mkdtemp replaces the X characters in place, so the template has to be a writable array.
  char vorlage[] = "/tmp/tarq-plattform-XXXXXX";
  ASSERT_NE(mkdtemp(vorlage), nullptr);
  wurzel = vorlage;
  host::set_root(wurzel.string());
  EngineZuruecksetzen();
}

// Installation has to run between the base set-up, which creates the directory, and InitModul,
// which starts on its files. The return value is kept in qxRet for the test to judge; here only a
// nesting depth of 1 is required.
void Gestartet::SetUp() {
  Plattform::SetUp();
  Installation();
  testing::internal::CaptureStdout();
  qxRet = InitModul(startflags, ini);
  startlog = testing::internal::GetCapturedStdout();
  ASSERT_EQ(Modulzustand.verschachtelung, 1) << startlog;
}

void Gestartet::TearDown() {
  // The exit is checked before the base tear-down, which calls ExitModul itself and ignores the
  // result.
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
  Plattform::TearDown();
}

void Plattform::TearDown() {
  EngineZuruecksetzen();
  std::error_code fehler;
  // The error_code overload does not throw, so a failed removal does not fail the test.
  std::filesystem::remove_all(wurzel, fehler);
}

std::filesystem::path Plattform::Pfad(const std::string& rel) const { return wurzel / rel; }

void Plattform::Schreibe(const std::string& rel, const std::string& inhalt) const {
  Schreibe(rel, std::vector<uint8_t>(inhalt.begin(), inhalt.end()));
}

// Creates missing parent directories and replaces an existing file. Binary mode keeps the bytes
// unchanged.
void Plattform::Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const {
  std::filesystem::create_directories(Pfad(rel).parent_path());
  std::ofstream f(Pfad(rel), std::ios::binary);
  f.write(reinterpret_cast<const char*>(inhalt.data()), static_cast<std::streamsize>(inhalt.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file; Existiert tells
// them apart.
std::string Plattform::Lies(const std::string& rel) const {
  std::ifstream f(Pfad(rel), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool Plattform::Existiert(const std::string& rel) const { return std::filesystem::exists(Pfad(rel)); }

// The faults are set before the mouse and video card power on, since both take them over at that
// moment. An unknown text fails the test and leaves the function before that.
void Fehler(const char* text) {
  ASSERT_TRUE(host::parse_faults(text, host::faults())) << text;
  host::detail::mouse_power_on();
  host::detail::video_power_on();
}

void StdoutNachStderr() {
  // Text still buffered must go out first, or it would end up in stderr after the switch.
  std::fflush(stdout);
  dup2(2, 1);
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> Zufallsbytes(size_t n, uint32_t saat) {
  std::vector<uint8_t> aus(n);
  for (auto& b : aus) {
    saat = saat * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very few
    // steps.
    b = static_cast<uint8_t>(saat >> 16);
  }
  return aus;
}

std::vector<uint8_t> Wiederholtext(size_t n) {
  static const char* const kWoerter[] = {"Hamburg ", "Lissabon ", "Tuch ", "Wein ", "Salz ",
                                         "Pfund ",   "Schiff ",   "Kogge ", "\n",   "Hering "};
  std::vector<uint8_t> aus;
  // The fixed seed makes a shorter text the beginning of a longer one. The last word is cut to
  // reach exactly n bytes.
  uint32_t saat = 7;
  while (aus.size() < n) {
    saat = saat * 1103515245u + 12345u;
    const char* w = kWoerter[(saat >> 16) % 10];
    aus.insert(aus.end(), w, w + std::strlen(w));
  }
  aus.resize(n);
  return aus;
}
