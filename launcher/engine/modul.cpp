#include "launcher/engine/modul.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/samples.h"
#include "launcher/engine/soundkarten.h"
#include "launcher/engine/soundstub.h"
#include "launcher/engine/speicher.h"
#include "launcher/engine/vesa.h"
#include "launcher/engine/zeit.h"

StartAltDaten Startzustand;

namespace {

constexpr size_t kSektionsPuffer = 16384;
constexpr size_t kPfadMax = 78;
constexpr int kFehlertext = 96;
constexpr unsigned kTimerBasis = 5120;  // 512.0 Hz in tenths
constexpr unsigned kTimerHz = 512;
constexpr uint32_t kTickKennung = 0x12345678;
constexpr unsigned kSeiteSchmal = 640 * 480, kSeiteBreit = 1920 * 480;

std::string debugAltDatei;

// The lines of a section of Velkoran.ini after its header; null when the
// file or the section is missing.
const char* Sektion(char* puffer, const char* kopf) {
  if (LadeTextListe(puffer, "Velkoran.ini", kopf) != 0) return nullptr;
  return puffer + std::strlen(puffer) + 1;
}

const char* ZweiteZeile(const char* erste) { return *erste ? erste + std::strlen(erste) + 1 : erste; }

void LiesVerzeichnis(char* puffer, const char* kopf, Pfadart art, const char* label) {
  const char* wert = Sektion(puffer, kopf);
  if (!wert) return;
  std::string& pfad = Pfadtabelle[art];
  pfad.assign(wert, std::min(std::strlen(wert), kPfadMax));
  if (!pfad.empty() && pfad.back() != '\\') pfad += '\\';
  std::printf("%s: %s\n", label, pfad.c_str());
}

void LiesIni(char* puffer) {
  LiesVerzeichnis(puffer, "[Higru.cfg]", HigruPfad, "HigruPfad");
  LiesVerzeichnis(puffer, "[Brush.cfg]", BrushPfad, "BrushPfad");
  LiesVerzeichnis(puffer, "[Pal.cfg]", PalPfad, "PalPfad");
  if (const char* wert = Sektion(puffer, "[Plim.cfg]")) {
    Startzustand.plimDatei.assign(wert, std::min(std::strlen(wert), kPfadMax));
    std::printf("PlimDatei: %s\n", Startzustand.plimDatei.c_str());
  }
  if (const char* wert = Sektion(puffer, "[Vesa.cfg]")) {
    std::printf("VesaDaten1:%s\n", wert);
    std::printf("VesaDaten2:%s\n", ZweiteZeile(wert));
  }
  if (const char* wert = Sektion(puffer, "[Anim.cfg]")) std::printf("AnimPfad: %s\n", wert);
}

// The four hardware exits print their line (a window shows it too) and end at once, without the
// shutdown (DOS keeps the low byte of the code: -1 ends with 255).
[[noreturn]] void HardwareAbbruch(const char* text, int code) {
  std::printf("%s", text);
  host::show_last_words(text);
  host::exit(code);
}

void SetzeBiosModusZurueck() {
  SetzeVideoModusAlt(Modulzustand.biosModus < 0x13 ? Modulzustand.biosModus : 3);
}

// Page buffers cleared to 0; with the wide line in video memory the first
// page may be video memory itself. Exhausted memory ends in the memory
// manager's fatal message; the start's own exit is for a null block only.
void Seitenpuffer() {
  unsigned groesse = Modulzustand.breitzeile ? kSeiteSchmal : kSeiteBreit;
  for (int i = 0; i < 2; ++i) {
    if (i == 0 && Modulzustand.breitzeile && Modulzustand.zweiSeiten) continue;
    auto* seite = static_cast<uint8_t*>(SpeicherHolenAlt(groesse));
    if (!seite) HardwareAbbruch("AllocN-Fehler!\n", -4);
    std::memset(seite, 0, groesse);
    Startzustand.seiten[i] = seite;
  }
  Bildschirmblock.offscreen = Startzustand.seiten[1];
}

void Videomodus() {
  if (InitVesaAlt() != 0) HardwareAbbruch("Kein Vesa-Treiber gefunden !\n", -1);
  Seitenpuffer();
  InitBildschirm(640, 480);
  if (SetzeVesaModusAlt(kVesaModus) != 0) HardwareAbbruch("Vesa-Modus konnte nicht gesetzt werden !\n", -5);
  SetzeLogGroesse(640, 480);
}

// The sound branch: the audio library's calls, which the launcher's build
// answers with its stubs, the sound-card table and the sample layer (which
// stays stopped: the stubbed output never opens).
void SoundStart() {
  SoundStubVoid();
  SoundStubVoid(SpeicherHolenStillAlt, SpeicherFreiStillAlt, 0, 0, 0, 0, 0);
  if (ReadSoundCardTable(Startzustand.plimDatei.c_str()) != 0) SoundStubVoid(Startzustand.plimDatei.c_str());
  int geraet = SoundStubZero(0, 0, 0, 0);
  SoundStubVoid(kTimerHz, 182);
  SoundStubZero(ZeitTaktAlt, kTimerBasis, kTickKennung);
  InitSamples(geraet, 8, 20000, 1);
}

// Departs: the engine's own timer is installed with the sound flag too, as the stubbed audio library never drives the clock and every wait would hang.
void Timer() {
  InitZeit(kTimerBasis);
  Modulzustand.alterTimerVektor = host::get_pm_vector(8);
  host::set_pm_vector(8, Int8HandlerAlt);
  SetzeTimerRateAlt(kTimerHz);
}

void SetzeBreite(int breite, bool pruefen) {
  ScrollZuruecksetzen();
  SetzeLogGroesse(breite, 480);
  SetzeBildschirmGroesse(breite, 480);
  if (Modulzustand.breitzeile) {
    SetzeZeilenBreiteAlt(breite);
    if (pruefen && HoleZeilenBreiteAlt() < breite) {
      FehlerAbbruchAlt("LogBreite:%d nicht einstellbar\nanderes VESA-BIOS laden oder mit PARAM_0 starten !", breite);
    }
  } else {
    SetzeZeilenBreiteAlt(640);
  }
  Bildschirmmasse.zeilenBreite = HoleZeilenBreiteAlt();
  SetzeClipRechteck(0, 0, Bildschirmmasse.zeilenBreite, 480);
  SetzeAnzeigeStart(0, 0);
}

[[noreturn]] void Abbruch(const char* format, va_list args) {
  char text[kFehlertext] = "ERROR:  ";
  std::vsnprintf(text + 7, sizeof text - 7, format, args);
  HerunterfahrenImAbbruch(ExitModulAlt);
  char zeile[kFehlertext + 8];
  std::snprintf(zeile, sizeof zeile, "\n %s !\n", text);
  std::fputs(zeile, stdout);
  host::show_last_words(zeile);
  host::exit(1);
}

}  // namespace

int InitModulAlt(int startflags, const char*) {
  if (Modulzustand.verschachtelung > 0) {
    ++Modulzustand.verschachtelung;
    return -1;
  }
  unsigned version = static_cast<unsigned>(SoundStubZero());
  std::printf("\nPlim-Version: %02x.%02x\n", (version >> 8) & 0xFF, version & 0xFF);
  std::printf("%s", HoleVersionsText());
  auto* sektion = static_cast<char*>(host::heap_alloc(kSektionsPuffer));
  if (!sektion) return -10;
  LiesIni(sektion);
  host::heap_free(sektion);
  InitMemAlt();
  Modulzustand.breitzeile = (startflags & StartBreitzeile) != 0;
  Modulzustand.zweiSeiten = (startflags & StartZweiSeiten) != 0;
  Modulzustand.sound = (startflags & StartSound) != 0;
  Modulzustand.startKorrektur = (startflags & StartKorrektur) != 0;
  Modulzustand.alterTimerVektor = nullptr;
  Modulzustand.biosModus = static_cast<uint8_t>(HoleVideoModus());
  Videomodus();
  SperreInterruptSpeicherAlt();
  if (InitMausAlt() != 0) {
    SetzeBiosModusZurueck();
    HardwareAbbruch("Kein Maus-Treiber gefunden !\n", -6);
  }
  if (Modulzustand.sound) SoundStart();
  Timer();
  InitTastatur();
  // Departs: Ctrl-Break ends through the fatal exit as Alt-X does, as without a handler it would end the program with the timer and keyboard vectors still hooked.
  host::set_break_handler(BreakRueckruf);
  ++Modulzustand.verschachtelung;
  return 0;
}

int ExitModulAlt() {
  if (Modulzustand.verschachtelung > 0 && --Modulzustand.verschachtelung > 0) return -1;
  ExitTastatur();
  if (Modulzustand.sound) {
    ExitSamples();
    SoundStubVoid(kTickKennung);
    SoundStubVoid();
  }
  if (Modulzustand.alterTimerVektor) {
    TimerRateAusAlt();
    host::set_pm_vector(8, Modulzustand.alterTimerVektor);
    Modulzustand.alterTimerVektor = nullptr;
  }
  MausAusAlt();
  ExitZeitAlt();
  ExitMaus();
  EntsperreInterruptSpeicherAlt();
  if (Startzustand.modusZurueck) SetzeBiosModusZurueck();
  SpeicherAllesFreiAlt();
  Startzustand.seiten[0] = Startzustand.seiten[1] = nullptr;
  if (Modulzustand.abbruch) LeereBiosTastaturpuffer();
  return 0;
}

void FehlerAbbruchAlt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Abbruch(format, args);
}

// The shared units' fatal exit is the launcher's.
void FehlerAbbruch(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Abbruch(format, args);
}

void SetzeBreite1920Alt() { SetzeBreite(1920, true); }
void SetzeBreite1088Alt() { SetzeBreite(1088, true); }
void SetzeBreite640Alt() { SetzeBreite(640, false); }

// The shared units' screen-width presets are the launcher's.
int SetzeBreite1920() {
  SetzeBreite1920Alt();
  return 0;
}
int SetzeBreite1088() {
  SetzeBreite1088Alt();
  return 0;
}
int SetzeBreite640() {
  SetzeBreite640Alt();
  return 0;
}

// The launcher's build has no debug-log switch: the shared units log nothing.
const char* DebugAusSchalter() { return nullptr; }

void DebugAusAlt(const char* datei, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SchreibeDebugZeile(debugAltDatei, datei, format, args);
  va_end(args);
}
