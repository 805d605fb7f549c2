/*
 * Brings the engine up and takes it down again in a fixed order. InitModul reads the ini sections
 * into paths, video texts and mouse factors, then starts sound, screen, clock, mouse, timer
 * interrupt and keyboard. Modulzustand carries the start flags, the saved video mode and timer
 * vector and the sound result from there to ExitModul, which uses them to undo only what was
 * begun. Starts may be nested, and the last ExitModul does the work. Fatal errors also go through
 * ExitModul before the process ends.
 */
#include "engine/start/start.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basis/zahltext.h"
#include "engine/graphics/bildschirm.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/dpmi.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/sound/sound.h"
#include "audio/audio.h"
#include "host/host.h"

std::string IniName = "Velkoran.ini";

namespace {

constexpr int kFehlertext = 256;
constexpr int kIniReserve = 1000;
// Departs: ini lines of up to 511 characters, not 79, as paths on this system are longer and a cut one names another directory.
constexpr int kIniZeile = 512;
// In tenths of a hertz, so 1280 / 10 must stay equal to kTimerHz: the clock and the music slot
// count with this value while the hardware is set with the other.
constexpr unsigned kTimerBasis = 1280;  // 128 Hz in tenths
constexpr unsigned kTimerHz = 128;
constexpr int kBreiteStandard = 640, kBreiteMitte = 1088, kBreiteWeit = 1920, kHoehe = 480;

struct PfadSektion {
  Pfadart art;
  const char* kopf;
  const char* label;
};

// Each row names its own target in art, so the order is free. A row left out would be zero-filled
// and hand a null header to the section search.
const PfadSektion kPfadSektionen[kPfadarten] = {
    {QxsoundPfad, "[qxsound.cfg]", "qxsoundPfad"}, {HigruPfad, "[Higru.cfg]", "HigruPfad"},
    {BrushPfad, "[Brush.cfg]", "BrushPfad"},       {PalPfad, "[Pal.cfg]", "PalPfad"},
    {SchmuPfad, "[Schmu.cfg]", "SchmuPfad"},       {MusikPfad, "[Musik.cfg]", "MusikPfad"},
    {FontPfad, "[Font.cfg]", "FontPfad"},          {SoundPfad, "[Sound.cfg]", "SoundPfad"},
    {SchreibPfad, "[Schreib.cfg]", "SchreibPfad"}, {AnimPfad, "[Anim.cfg]", "AnimPfad"},
};

// The words of a line separated by blanks.
std::vector<std::string> Woerter(const char* zeile) {
  std::vector<std::string> aus;
  const char* p = zeile;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* anfang = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    // Blanks at the end of a line leave an empty span here, which must not become a word.
    if (p > anfang) aus.emplace_back(anfang, p);
  }
  return aus;
}

bool IstNull(const std::string& wort) { return GleicheKopfzeile(wort.c_str(), "NULL"); }

// The first lines of a section after its header (as far as it has them);
// false when the ini has no such section.
bool Sektion(const IniPuffer& ini, const char* kopf, size_t anzahl, std::vector<const char*>& zeilen) {
  if (LiesIniSektion(ini.sektion, ini.sektionGroesse, ini.text, kopf) != 0) return false;
  // The buffer holds the header, then the lines, each NUL-terminated, with an empty string at the
  // end. The pointers collected lead into this buffer, so they must be used before the next
  // section is read into it.
  const char* zeile = ini.sektion + std::strlen(ini.sektion) + 1;
  while (*zeile && zeilen.size() < anzahl) {
    zeilen.push_back(zeile);
    zeile += std::strlen(zeile) + 1;
  }
  return true;
}

void Zugriffsverzeichnisse(const IniPuffer& ini) {
  std::vector<const char*> zeilen;
  if (!Sektion(ini, "[machzugrifftarq]", 1, zeilen)) return;
  std::vector<std::string> w = zeilen.empty() ? std::vector<std::string>{} : Woerter(zeilen[0]);
  // Missing words count as "NULL": a line "a b" passes a, b and two null pointers.
  w.resize(4, "NULL");
  LogPrintf("Zugriff:\n   %s\n   %s\n   %s\n   %s\n", w[0].c_str(), w[1].c_str(), w[2].c_str(), w[3].c_str());
  auto arg = [&](int i) { return IstNull(w[i]) ? nullptr : w[i].c_str(); };
  InitZugriff(arg(0), arg(1), arg(2), arg(3));
}

// The value word of a "label value" line.
std::string Wert(const char* zeile) {
  std::vector<std::string> w = Woerter(zeile);
  return w.size() > 1 ? w[1] : std::string();
}

void VesaUndMaus(const IniPuffer& ini) {
  std::vector<const char*> vesa, maus;
  // The first section is used up before the second is fetched, as both share one buffer. A section
  // that is absent leaves its values untouched, while one with too few lines yields an empty text
  // or the factor 4.
  if (Sektion(ini, "[Vesa.cfg]", 2, vesa)) {
    char* texte[2] = {VesaInfo.vesaDaten1Text, VesaInfo.vesaDaten2Text};
    for (size_t i = 0; i < 2; ++i) {
      const char* zeile = i < vesa.size() ? vesa[i] : "";
      std::snprintf(texte[i], sizeof VesaInfo.vesaDaten1Text, "%s", Wert(zeile).c_str());
      LogPrintf("VesaDaten%d:%s\n", static_cast<int>(i + 1), zeile);
    }
  }
  if (!Sektion(ini, "[Maus.cfg]", 2, maus)) return;
  int* werte[2] = {&MausMulX, &MausMulY};
  for (size_t i = 0; i < 2; ++i) {
    // Held to 0..17, so that whatever lies outside 1..16 is 4 without a wrap.
    int wert = i < maus.size() ? int(ZahlImBereich(Wert(maus[i]).c_str(), 0, 17)) : 0;
    *werte[i] = wert < 1 || wert > 16 ? 4 : wert;
  }
  LogPrintf("MausMulX:%d\n", MausMulX);
  LogPrintf("MausMulY:%d\n", MausMulY);
}

// The ini file's lines into memory, NUL-separated; -11 without memory,
// 1 when the file does not open.
int LadeIniText(char*& text) {
  // Opened twice: binary for the length in bytes, then as text for reading the lines.
  Datei* d = Dateizugriff.oeffnen(IniName.c_str(), "rb");
  if (!d) return 1;
  long laenge = Dateizugriff.laenge(d);
  Dateizugriff.schliessen(d);
  d = Dateizugriff.oeffnen(IniName.c_str(), "rt");
  if (!d) return 1;
  size_t groesse = static_cast<size_t>(laenge < 0 ? 0 : laenge) + kIniReserve;
  text = static_cast<char*>(host::heap_alloc(groesse));
  if (!text) {
    Dateizugriff.schliessen(d);
    return -11;
  }
  char zeile[kIniZeile];
  size_t pos = 0;
  while (LiesCfgZeile(zeile, sizeof zeile, d)) {
    size_t n = std::strlen(zeile) + 1;
    // The extra byte is kept for the empty string that ends the list. A line that no longer fits
    // ends the reading, and the rest of the file is dropped.
    if (pos + n + 1 > groesse) break;
    std::memcpy(text + pos, zeile, n);
    pos += n;
  }
  text[pos] = 0;
  Dateizugriff.schliessen(d);
  return 0;
}


void Videomodus() {
  if (Modulzustand.modus320) {
    SetzeVideoModus(0x13);
    InitBildschirm(320, 200);
    return;
  }
  if (InitVesa(kVesaModus) != 0) FehlerAbbruch("VesaModus nicht initialisierbar");
  if ((SetzeVesaModus(kVesaModus) & 0xFFFF) != 0) FehlerAbbruch("Vesa-Modus konnte nicht gesetzt werden");
  InitBildschirm(kBreiteStandard, kHoehe);
  // Tries both line widths and reads back what the card really set. 2048 would do for 1920, but
  // 640 must come back exactly; otherwise wide lines are switched off. Ending with 640 leaves the
  // width that InitBildschirm was given.
  if (!Modulzustand.breitzeile) return;
  SetzeZeilenBreite(kBreiteWeit);
  int weit = HoleZeilenBreite();
  SetzeZeilenBreite(kBreiteStandard);
  int standard = HoleZeilenBreite();
  if (weit < kBreiteWeit || standard != kBreiteStandard) Modulzustand.breitzeile = 0;
}

void Bildschirmspeicher() {
  auto* block = static_cast<uint8_t*>(SpeicherHolen(kBildschirmblockBytes));
  std::memset(block, 0, kBildschirmblockBytes);
  Bildschirmblock.block = block;
  Bildpuffer = block;
  // One block serves as palette plus first page, then the offscreen page, then the third area.
  Bildschirmblock.offscreen = block + kPaletteBytes + kSeitenBytes;
  Bildschirmblock.dritte = Bildschirmblock.offscreen + kSeitenBytes;
  BeiAllesFrei(VergissBildschirmblock);
}

void HaengeTimerEin() {
  // Saved before it is replaced; ExitModul takes a non-null value as the sign that the timer was
  // hooked.
  Modulzustand.alterTimerVektor = host::get_pm_vector(8);
  host::set_pm_vector(8, Int8Handler);
  SetzeTimerRate(kTimerHz);
}

int SetzeBreite(int breite) {
  Seitenzustand.sichtSeite = 0;
  SetzeBildschirmGroesse(breite, kHoehe);
  SetzeLogGroesse(breite, kHoehe);
  SetzeMausBereich(breite, kHoehe);
  SetzeZeichenSeite(0);
  return 0;
}

// The audio library's start with the patch-list names of qxinitpf.txt
// (defaults "wav.txt" and "MURVAN"; "NULL" names none); its result is QXret.
void StarteAudio() {
  std::string namen[2] = {"wav.txt", "MURVAN"};
  if (Datei* d = Dateizugriff.oeffnen("qxinitpf.txt", "rt")) {
    char zeile[91];
    if (LiesCfgZeile(zeile, 90, d)) {
      std::vector<std::string> w = Woerter(zeile);
      // A line with one word replaces only the first default.
      for (size_t i = 0; i < 2 && i < w.size(); ++i) namen[i] = w[i];
    }
    Dateizugriff.schliessen(d);
  }
  auto name = [](const std::string& n) { return GleicheKopfzeile(n.c_str(), "NULL") ? nullptr : n.c_str(); };
  HostTimerCount = kBiosTeiler;
  // Whatever the start prints to stdout goes to stderr until the second call.
  host::stdout_to_stderr(true);
  Modulzustand.qxRet = InitSound(Pfadtabelle[QxsoundPfad].c_str(), name(namen[0]), name(namen[1]));
  host::stdout_to_stderr(false);
  LogPrintf("QXret:%7d\nMusikIstFM:%2d\n", Modulzustand.qxRet, MusikIstFM());
}

}  // namespace

int LiesModulIni(char* sektion) {
  char* text = nullptr;
  int ergebnis = LadeIniText(text);
  // A missing ini file is no error: the start goes on with the values already in place. Only lack
  // of memory is passed up.
  if (ergebnis != 0) return ergebnis < 0 ? ergebnis : 0;
  IniPuffer ini{text, sektion, kIniSektionsPuffer};
  Zugriffsverzeichnisse(ini);
  // Set ahead of the loop, whose first row may replace it with the path from the ini.
  Pfadtabelle[QxsoundPfad] = host::program_path();
  for (const PfadSektion& p : kPfadSektionen) LiesIniPfad(Pfadtabelle[p.art], ini, p.kopf, p.label);
  VesaUndMaus(ini);
  host::heap_free(text);
  return 0;
}

int InitModul(int startflags, const char* ininame) {
  // A nested start only counts and needs its own ExitModul. The -1 is not unique to this case, as
  // a first start without sound returns it too.
  if (Modulzustand.verschachtelung > 0) {
    ++Modulzustand.verschachtelung;
    return -1;
  }
  LogPrintf("%s", HoleVersionsText());
  auto* sektion = static_cast<char*>(host::heap_alloc(kIniSektionsPuffer));
  if (!sektion) return -10;
  if (ininame) IniName = ininame;
  int ergebnis = LiesModulIni(sektion);
  host::heap_free(sektion);
  if (ergebnis != 0) return ergebnis;
  // Must be read before Videomodus changes it.
  Modulzustand.biosModus = static_cast<uint8_t>(HoleVideoModus());
  InitMem();
  Modulzustand.breitzeile = (startflags & StartBreitzeile) != 0;
  Modulzustand.zweiSeiten = (startflags & StartZweiSeiten) != 0;
  Modulzustand.sound = (startflags & StartSound) != 0;
  Modulzustand.startKorrektur = (startflags & StartKorrektur) != 0;
  Modulzustand.keineKartenmenues = (startflags & StartKeineKartenmenues) != 0;
  Modulzustand.alterTimerVektor = nullptr;
  // Anything but 0 keeps the effects, the music tick and ExitSound from touching a library that is
  // not running.
  Modulzustand.qxRet = -1;
  if (Modulzustand.sound) StarteAudio();
  Videomodus();
  SetzeLogGroesse(Bildschirmmasse.virtBreite, Bildschirmmasse.virtHoehe);
  Bildschirmspeicher();
  SperreInterruptSpeicher();
  if (Modulzustand.sound && Modulzustand.qxRet == 0) InitSoundEffekte(0x12345678, 8, 22050, 1);
  InitZeit(kTimerBasis);
  if (Modulzustand.sound && Modulzustand.qxRet == 0) SetzeZeitslot(0, kTimerBasis, MusicTimerTick);
  if (Modulzustand.sound) InitMusik();
  if (InitMaus() != 0) FehlerAbbruch("Kein Maus-Treiber gefunden");
  // Hooked only after the memory is locked and the clock and slot 0 are set up, since the handler
  // can run from here on.
  HaengeTimerEin();
  InitTastatur();
  host::set_break_handler(BreakRueckruf);
  Modulzustand.startlogFertig = 1;
  // Raised last, so an abort during the start finds 0.
  ++Modulzustand.verschachtelung;
  return Modulzustand.qxRet;
}

int ExitModul() {
  // From 2 the count drops to 1 and nothing is shut down; from 1 it drops to 0 and the shutdown
  // runs. At 0 it runs as well, which lets a half-finished start be undone.
  if (Modulzustand.verschachtelung > 0 && --Modulzustand.verschachtelung > 0) return -1;
  BildschirmAn();
  ExitTastatur();
  if (Modulzustand.sound) {
    StoppeMusik();
    ExitMusik();
    if (Modulzustand.qxRet == 0) {
      // The tick is removed first, so that it cannot call into the library once ExitSound has
      // ended it.
      LoescheZeitslot(0);
      ExitSound(Pfadtabelle[QxsoundPfad].c_str());
    }
    HostTimerCount = 0;
  }
  if (Modulzustand.alterTimerVektor) {
    TimerRateAus();
    host::set_pm_vector(8, Modulzustand.alterTimerVektor);
    // Cleared so that a second pass does not restore the vector again.
    Modulzustand.alterTimerVektor = nullptr;
  }
  MausAus();
  ExitMaus();
  ExitZeit();
  // Unlocked only after the old timer vector is back.
  EntsperreInterruptSpeicher();
  // Modes from 0x13 up are not restored; text mode 3 is set instead.
  SetzeVideoModus(Modulzustand.biosModus < 0x13 ? Modulzustand.biosModus : 3);
  SpeicherAllesFrei();
  if (Modulzustand.abbruch) LeereBiosTastaturpuffer();
  ExitZugriff();
  return 0;
}

namespace {

// The line stands on the console; in a window it is shown there too, unless
// the player asked to leave.
[[noreturn]] void Abbruch(const char* text, bool zeigen) {
  // Shut down first, so that the message appears on the restored screen. Stdout is then switched
  // back, as the abort may come while the audio start has it redirected.
  HerunterfahrenImAbbruch(ExitModul);
  host::stdout_to_stderr(false);
  // The frame adds 15 characters, so a full text of 255 fits; a longer one from BeendeProgramm is
  // cut and loses its ending.
  char zeile[kFehlertext + 32];
  std::snprintf(zeile, sizeof zeile, "\n\n\n\n ERROR: %s !\n", text);
  std::fputs(zeile, stdout);
  if (zeigen) host::show_last_words(zeile);
  host::exit(1);
}

}  // namespace

void FehlerAbbruch(const char* format, ...) {
  char text[kFehlertext];
  va_list args;
  va_start(args, format);
  // Formatted before the shutdown, because the arguments may point into memory that it frees.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Abbruch(text, true);
}

// The text is read only after ExitModul, so it must not lie in memory released there.
void BeendeProgramm(const char* text) { Abbruch(text, false); }

int SetzeBreite1920() { return SetzeBreite(kBreiteWeit); }
int SetzeBreite1088() { return SetzeBreite(kBreiteMitte); }
int SetzeBreite640() { return SetzeBreite(kBreiteStandard); }

int ReturnZeroCallback() { return 0; }

const char* DebugAusSchalter() { return host::getenv("DEBUGAUS"); }
