/*
 * Plays a list of film files, one chunk at a time. SpieleAnim resets the shared state Anim, has
 * InitAnimSpieler set up font, tables, work memory and read-ahead ring, and then plays entry after
 * entry. For an entry the file is opened, and a loop reads a chunk, acts on its id and gives sound
 * and idle callback a turn until the ENDE chunk closes the file. The steps return 0 or a failure
 * code; a nonzero code travels up to SpieleAnim, which closes the file and lets SetzeAnimFehler
 * record it and free the memory. File and memory access runs through the replaceable table
 * Animrueckrufe.
 */
#include "video/animspieler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/dateizugriff.h"
#include "engine/sound/sound.h"
#include "host/host.h"
#include "video/animfont.h"
#include "video/bildcodecs.h"
#include "video/bildzeit.h"
#include "video/pixelausgabe.h"
#include "video/tonstrom.h"
#include "video/untertitel.h"

namespace {

// Until a caller sets them, files and memory go through the engine's file
// callbacks and the host's heap.
Datei* Oeffne(const char* pfad, const char* modus) { return Dateizugriff.oeffnen(pfad, modus); }
int Schliesse(Datei* d) { return Dateizugriff.schliessen(d); }
size_t Lies(void* p, size_t g, size_t n, Datei* d) { return Dateizugriff.lesen(p, g, n, d); }
int Suche(Datei* d, long weite, int herkunft) { return Dateizugriff.position(d, weite, herkunft); }
size_t Schreibe(const void* p, size_t g, size_t n, Datei* d) { return Dateizugriff.schreiben(p, g, n, d); }
void* Hole(unsigned groesse) { return host::heap_alloc(groesse); }
int Gib(void* block) {
  host::heap_free(block);
  return 0;
}

constexpr const char* kFehlertexte[] = {"Fehler: Abbruch", "Fehler: fopen", "Fehler: fread", "Fehler: malloc"};

// Any code without a case of its own reads as the malloc failure, so a new code needs a case here.
const char* Fehlertext(int code) {
  switch (code) {
    case AnimAbbruch: return kFehlertexte[0];
    case AnimFopen: return kFehlertexte[1];
    case AnimFread: return kFehlertexte[2];
    default: return kFehlertexte[3];
  }
}

// Carves the areas from the top of the work memory; false when it is too small.
bool Teile(uint8_t* arbeit, int32_t groesse) {
  if (groesse < kArbeitsbedarf) return false;
  uint8_t* oben = arbeit + groesse;
  // Lowers the pointer first and then returns it, so each area ends where the one before it
  // begins: the palette area takes the last 768 + 32768 = 33536 bytes, and the frame buffer lies
  // directly below.
  auto nimm = [&oben](int32_t bytes) { return oben -= bytes; };
  Anim.palette = nimm(kPalettenbereich);
  Anim.bildpuffer = nimm(kBildpufferBytes);
  Anim.ebene[0] = nimm(kEbenenBytes);
  Anim.ebene[1] = nimm(kEbenenBytes);
  Anim.cb = nimm(kFarbebenenBytes);
  Anim.cr = nimm(kFarbebenenBytes);
  Anim.bptr = nimm(kZeigertabelleBytes);
  Anim.sptr = nimm(kZeigertabelleBytes);
  return true;
}

// A grey palette and a lookup that matches it, for files without a PALT
// chunk (the DAC starts with the same ramp).
// Built once: every entry of the player starts from it.
// Departs: the palette area starts as this grey ramp, as a file without PALT would show the caller's leftover bytes as its colours.
void GrauePalette() {
  static const std::vector<uint8_t> grau = [] {
    std::vector<uint8_t> p(kPalettenbereich);
    // Three bytes per entry, cut to the DAC's 0 to 63: bytes 300 to 302 belong to entry 100 and
    // become 25.
    for (int i = 0; i < 768; ++i) p[size_t(i)] = uint8_t((i / 3) >> 2);
    for (int c = 0; c < 32768; ++c) {
      const int b = (c & 31) << 3, g = ((c >> 5) & 31) << 3, r = ((c >> 10) & 31) << 3;
      // The weights add up to 256, so a grey keeps its value: c = 32767 gives 248 in all three
      // parts and index 248, whose ramp entry is 62.
      p[size_t(kPalettenBytes + c)] = uint8_t((r * 77 + g * 150 + b * 29) >> 8);
    }
    return p;
  }();
  std::memcpy(Anim.palette, grau.data(), grau.size());
}

// Without a font the play goes on: SetzeAnimFont is then given null, and nothing is reported. The
// second font is tried only when a debug level is set.
void LadeUntertitelFont() {
  const AnimZustand& z = Einstellung();
  AnimFont* font = LadeAnimFont(z.FontPfad);
  if (font == nullptr && z.DebugStufe != 0) font = LadeAnimFont("fonthel");
  SetzeAnimFont(font);
}

// A null array stands for the default in every entry; an array that is given must be as long as
// Namen, since i is not checked.
int32_t Eintrag(const int32_t* feld, int i, int32_t vorgabe) { return feld != nullptr ? feld[i] : vorgabe; }

// Clearing the handle lets this run again after Ende or Fremd has already closed the file, as
// happens when SpieleAnim cleans up after a failure.
void SchliesseDatei() {
  if (Anim.datei != nullptr) Animrueckrufe.schliessen(Anim.datei);
  Anim.datei = nullptr;
}

// The frame range of the entry inside the file's frames.
void KlemmeBereich() {
  // With 100 frames the default end of -1 becomes 99. An end before the start stays as it is, and
  // then no frame's payload is read.
  const int32_t letztes = Anim.bildzahl > 0 ? Anim.bildzahl - 1 : 0;
  Anim.startBild = std::clamp(Anim.startBild, 0, letztes);
  if (Anim.endBild < 0 || Anim.endBild > letztes) Anim.endBild = letztes;
}

int Kopf(uint32_t laenge) {
  uint32_t h = 0;
  std::memset(Anim.an15, 0, sizeof Anim.an15);
  if (LiesChunkKopf(Anim.an15, kAn15Kopf, laenge, &h, Anim.datei) != 0) return AnimFread;
  // Moves on to the next chunk's id, whatever part of the header was longer than the record.
  UeberspringeAnimDaten(Anim.datei, laenge - h);
  Anim.kopfGelesen = true;
  Anim.bildzahl = int32_t(Feld32(Anim.an15, kAn15Bilder));
  // Needs bildzahl from the line above. Until it has run, an entry without an end frame still has
  // endBild at -1, so the payload of a BILD chunk ahead of AN15 would be skipped.
  KlemmeBereich();
  const int32_t rate = h > 56 ? int32_t(Feld32(Anim.an15, kAn15Rate)) : 0;
  BerechneBildzeit(h, rate);
  StarteUntertitel(Einstellung().Untertitel, rate);
  return 0;
}

int Bild(uint32_t laenge) {
  uint32_t h = 0;
  std::memset(Anim.bild, 0, sizeof Anim.bild);
  if (LiesChunkKopf(Anim.bild, kBildKopf, laenge, &h, Anim.datei) != 0) return AnimFread;
  if (h < uint32_t(kBildKopf)) {
    // A short header brings no full rectangle; both bytes at 0xFF make each field read 65535
    // instead of a zero corner. Aenderung tests the first of them against kGanzesBild.
    for (int f : {kBildX1, kBildY1, kBildX2, kBildY2}) Anim.bild[f] = Anim.bild[f + 1] = 0xFF;
  }
  const uint32_t nutz = laenge - h;
  const int32_t n = Anim.liste->AktuellesBild;
  // Zero means that the frame buffer holds nothing of this frame. ZeigeAnimBild then decodes
  // nothing but still runs the overlays.
  Anim.gelesen = 0;
  if (n >= Anim.startBild && n <= Anim.endBild && nutz <= uint32_t(kBildpufferBytes)) {
    if (LiesAnimDaten(Anim.bildpuffer, 1, nutz, Anim.datei) != nutz) return AnimFread;
    Anim.gelesen = nutz;
    if (Einstellung().DebugStufe == 3) std::printf("[%5d] Bildrate:%6d\n", int(n), int(nutz));
  } else {
    // A frame outside the range or too big for the buffer loses only its payload; it is still
    // waited for and counted below.
    UeberspringeAnimDaten(Anim.datei, nutz);
  }
  bool spaet = false;
  if (WarteAufBild(n, &spaet) != 0) return AnimAbbruch;
  const int breite = Feld16(Anim.bild, kBildBreite), hoehe = Feld16(Anim.bild, kBildHoehe);
  // Multiplied in 64 bits, as two 16-bit sizes can exceed an int. A late frame is passed on with
  // the skip request, which the codec routines may or may not follow.
  if (int64_t(breite) * hoehe <= kGroessteFlaeche) ZeigeAnimBild(spaet ? 1 : 0);
  if (FremdDekoderFehlgeschlagen()) return AnimAbbruch;
  ZaehleBild();
  return 0;
}

int Tabelle(uint8_t* kopf, uint8_t* ziel, uint32_t platz, uint32_t laenge) {
  uint32_t h = 0;
  if (LiesChunkKopf(kopf, kTabellenKopf, laenge, &h, Anim.datei) != 0) return AnimFread;
  // A null target means that the table is not wanted; its payload must still be passed over so
  // that the next chunk is found.
  if (ziel == nullptr) {
    UeberspringeAnimDaten(Anim.datei, laenge - h);
    return 0;
  }
  return LiesNutzdaten(ziel, platz, laenge - h, Anim.datei);
}

int Ende(uint32_t laenge) {
  uint32_t h = 0;
  if (LiesChunkKopf(Anim.ende, kEndeKopf, laenge, &h, Anim.datei) != 0) return AnimFread;
  UeberspringeAnimDaten(Anim.datei, laenge - h);
  SchliesseDatei();
  // Ends the loop in SpieleEintrag before another chunk is read from the closed file; sound and
  // idle callback still get their turn in that last round.
  Anim.fertig = true;
  return 0;
}

int Fremd(uint32_t id, uint32_t laenge) {
  // Unknown chunks are passed over only after the AN15 header and with debugging off. Otherwise
  // the chunk is printed and the play fails, so a file that starts with a foreign id ends at its
  // first chunk.
  if (Einstellung().DebugStufe == 0 && Anim.kopfGelesen) {
    UeberspringeAnimDaten(Anim.datei, laenge);
    return 0;
  }
  std::printf("ChunkId:%08x ChunkLen:%08x  BildIdx:%d\n", unsigned(id), unsigned(laenge),
              int(Anim.liste->AktuellesBild));
  SchliesseDatei();
  return AnimAbbruch;
}

int Chunk() {
  uint32_t id = 0, laenge = 0;
  // Two words, id and length, start each chunk. The handlers read or skip the remaining bytes; one
  // that left some over would make the next id come from the middle of a payload.
  if (!LiesAnimWort(&id, Anim.datei) || !LiesAnimWort(&laenge, Anim.datei)) return AnimFread;
  switch (id) {
    case kAn15: return Kopf(laenge);
    case kBild: return Bild(laenge);
    case kPalt: {
      Anim.paletteGeaendert = true;
      const bool nutzen = Einstellung().PaletteIgnorieren == 0;
      return Tabelle(Anim.palt, nutzen ? Anim.palette : nullptr, kPalettenbereich, laenge);
    }
    case kSamp: {
      uint32_t h = 0;
      if (LiesChunkKopf(Anim.samp, kSampKopf, laenge, &h, Anim.datei) != 0) return AnimFread;
      return BearbeiteSamp(laenge - h);
    }
    case kBptr: return Tabelle(Anim.bptrKopf, Anim.bptr, kZeigertabelleBytes, laenge);
    case kSptr: return Tabelle(Anim.sptrKopf, Anim.sptr, kZeigertabelleBytes, laenge);
    case kEnde: return Ende(laenge);
    default: return Fremd(id, laenge);
  }
}

int OeffneEintrag(const char* name) {
  // A name with a colon is taken as a full path. Otherwise the directory is put in front without a
  // separator, so Verzeichnis must bring its own.
  const std::string pfad = std::strchr(name, ':') != nullptr ? name : std::string(Einstellung().Verzeichnis) + name;
  Anim.datei = Animrueckrufe.oeffnen != nullptr ? Animrueckrufe.oeffnen(pfad.c_str(), "rb") : nullptr;
  return Anim.datei == nullptr ? AnimFopen : 0;
}

// Plays entry i once: 0 when its ENDE chunk came, else the failure code.
int SpieleEintrag(int i) {
  AnimListe* l = Anim.liste;
  Anim.startBild = Eintrag(l->Startbilder, i, 0);
  Anim.endBild = Eintrag(l->Endbilder, i, -1);
  l->AktuellesBild = 0;
  Anim.sampZahl = 0;
  if (OeffneEintrag(l->Namen[i]) != 0) return AnimFopen;
  SetzeAnimFarbe(255, 255, 255);
  FuelleVorlesering(Anim.datei, kVorleseStart);
  StarteBildzeit();
  SetzeBildfolgeZurueck();
  Anim.kopfGelesen = Anim.ausblendung = Anim.fertig = false;
  Anim.bildzahl = 0;
  const int64_t t0 = Filmuhr();
  while (!Anim.fertig) {
    BearbeiteLautRampen();
    PruefeAusblendung();
    const int code = Chunk();
    // Leaves without the steps below the loop; SpieleAnim then closes the file, and
    // GibAnimSpeicherFrei the sound stream.
    if (code != 0) return code;
    PumpeTonstrom();
    if (Animrueckrufe.leerlauf != nullptr && Animrueckrufe.leerlauf() != 0) return AnimAbbruch;
  }
  for (int k = 0; k < 3; ++k) PumpeTonstrom();
  SchliesseTonstrom();
  // Drops what was read ahead, so that the next entry starts with bytes of its own file.
  LeereRing(&Vorlesering);
  if (Einstellung().DebugStufe >= 2) {
    const int64_t ms = Filmuhr() - t0;
    std::printf("Zeit je Ani(ms):%d Bilder in Ani:%d  BilderJeSek:%f\n", int(ms), int(l->AktuellesBild),
                double(ms > 0 ? float(l->AktuellesBild) * 1000.0f / float(ms) : 0.0f));
  }
  return 0;
}

}  // namespace

AnimListe Animliste;
// Filled by position, so the order must match the fields of AnimRueckrufe.
AnimRueckrufe Animrueckrufe = {Oeffne, Schliesse, Lies, Suche, Schreibe, Hole, Gib, AnimUhr, nullptr,
                               StarteVideoModus, BeendeVideoModus, nullptr, nullptr, AnimSetzeBank, SchreibeGlyph15};
AnimSpielerZustand Anim;

void NeueAnimliste(const char** namen, char* fehlertext, int32_t fehlertextlaenge) {
  // Clears the whole record, including the settings that Einstellung() returns, so a caller has to
  // make its settings after this call.
  Animliste = AnimListe{};
  Animliste.Namen = namen;
  Animliste.Arbeitsgroesse = AnimArbeitsgroesse;
  Animliste.Fehlertext = fehlertext;
  Animliste.Fehlertextlaenge = fehlertextlaenge;
  Animliste.Zustand.BytesProPixelVorgabe = -1;
  Animliste.Zustand.ZeilenBytesVorgabe = -1;
}

void SetzeAnimZugriff(uint32_t (*uhr)(), int (*leerlauf)()) {
  // Copies the pointers as they are now, while the default wrappers look them up at each call.
  // Memory hooks change as well, so this must not happen between a play's allocation and its
  // release.
  Animrueckrufe.oeffnen = Dateizugriff.oeffnen;
  Animrueckrufe.schliessen = Dateizugriff.schliessen;
  Animrueckrufe.lesen = Dateizugriff.lesen;
  Animrueckrufe.position = Dateizugriff.position;
  Animrueckrufe.holen = Dateizugriff.holen;
  Animrueckrufe.frei = Dateizugriff.frei;
  Animrueckrufe.uhr = uhr;
  Animrueckrufe.leerlauf = leerlauf;
}

int InitAnimSpieler() {
  LadeUntertitelFont();
  BaueFarbTabellen();
  AnimZustand& z = Einstellung();
  Anim.arbeit = static_cast<uint8_t*>(z.Arbeitspuffer);
  Anim.eigeneArbeit = false;
  if (Anim.arbeit == nullptr && Anim.liste->Arbeitsgroesse > 0) {
    Anim.arbeit = static_cast<uint8_t*>(Animrueckrufe.holen(unsigned(Anim.liste->Arbeitsgroesse)));
    // Decides whether GibAnimSpeicherFrei frees the block; a caller's own buffer stays the
    // caller's. Its size is taken from Arbeitsgroesse in both cases.
    Anim.eigeneArbeit = Anim.arbeit != nullptr;
  }
  if (Anim.arbeit == nullptr || !Teile(Anim.arbeit, Anim.liste->Arbeitsgroesse)) return AnimMalloc;
  GrauePalette();
  Anim.ringspeicher = static_cast<uint8_t*>(Animrueckrufe.holen(kVorleseGroesse));
  if (Anim.ringspeicher == nullptr) return AnimMalloc;
  InitRing(&Vorlesering, Anim.ringspeicher, kVorleseGroesse, 0, true);
  return 0;
}

int SetzeAnimFehler(int code) {
  AnimListe* l = Anim.liste;
  l->Fehlercode = code;
  // Departs: the text is cut to the buffer less one and always terminated, as a text filling the buffer unterminated would be read past its end.
  if (l->Fehlertext != nullptr && l->Fehlertextlaenge > 0) {
    std::snprintf(l->Fehlertext, size_t(l->Fehlertextlaenge), "%s", Fehlertext(code));
  }
  GibAnimSpeicherFrei();
  return code;
}

int GibAnimSpeicherFrei() {
  // Works after a start that failed halfway too: what was not allocated is null, and clearing the
  // pointers keeps a second call from freeing them again.
  if (Anim.ringspeicher != nullptr) Animrueckrufe.frei(Anim.ringspeicher);
  Anim.ringspeicher = nullptr;
  LoescheRing(&Vorlesering);
  GibAnimFontFrei();
  if (Anim.eigeneArbeit) Animrueckrufe.frei(Anim.arbeit);
  Anim.arbeit = nullptr;
  Anim.eigeneArbeit = false;
  SchliesseTonstrom();
  BeendeFremdDekoder();
  return 0;
}

int SpieleAnim(AnimListe* liste) {
  // Overwrites the old pointers without freeing them, which relies on the previous play having
  // left through one of the exits that release the memory.
  Anim = AnimSpielerZustand{};
  Anim.liste = liste;
  AnimTon = Tonstrom{};
  const int start = InitAnimSpieler();
  if (start != 0) return SetzeAnimFehler(start);
  for (int i = 0; liste->Namen != nullptr && liste->Namen[i] != nullptr;) {
    const int code = SpieleEintrag(i);
    if (code != 0) {
      SchliesseDatei();
      return SetzeAnimFehler(code);
    }
    // A value of -1 repeats the entry without end. It is read after each round, so the idle
    // callback can end the repetition by changing it; without the array each entry plays once.
    if (Eintrag(liste->Wiederholen, i, 0) != -1) ++i;
  }
  GibAnimSpeicherFrei();
  return 0;
}

void SetzeFarbmodus(AnimZustand& z, int32_t videomodus, bool rgbTausch) {
  static constexpr const char* kFormate[5] = {"", "", "R5G5B5A1", "R5G6B5A0", "R8G8B8A0"};
  const bool hiColor = videomodus >= 2 && videomodus <= 4;
  // Mode 1 selects 4, keeps the current mode and uses the file's palettes. Modes 2 to 4 select 1
  // to 3, so 3 gives 2 and, with rgbTausch, the format R5G6B5A0; other modes select 1.
  z.Modusauswahl = videomodus == 1 ? 4 : (hiColor ? videomodus - 1 : 1);
  z.ModusBehalten = videomodus == 1 ? 1 : 0;
  z.PaletteIgnorieren = videomodus == 1 ? 0 : 1;
  if (rgbTausch && hiColor) std::snprintf(z.Pixelformat, sizeof z.Pixelformat, "%s", kFormate[videomodus]);
}
