// Sound effects, music and animations over the engine and the player.
#include "oberflaeche/klang.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/sound/sound.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "video/abbruchtaste.h"
#include "welt/questzustand.h"
#include "oberflaeche/menuezeilen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/szenenwechsel.h"
#include "engine/platform/zeichen.h"
#include "video/bildschirmwechsel.h"
#include "video/video.h"

namespace {

constexpr char LeererUntertitel[] = "00:00:00_50,150,150_ _  __";

// The list the engine plays; kept while it plays.
std::vector<std::string> Musiknamen;

void SpieleListe(std::vector<std::string> liste) {
  // With the music switched off the call changes nothing: what plays is not stopped and Musiknamen
  // keeps its strings.
  if (Einstellungen.Musikschalter != 1) return;
  // The engine has to stop before Musiknamen is replaced, since that frees the names it was given.
  // The pointers are collected only after the move, when the strings have their final place, and a
  // null ends the list.
  StoppeMusik();
  Musiknamen = std::move(liste);
  std::vector<const char*> namen;
  for (const std::string& n : Musiknamen) namen.push_back(n.c_str());
  namen.push_back(nullptr);
  SpieleMusikListe(namen.data(), -1);
}

void Farbmodus(AnimZustand& z) {
  SetzeFarbmodus(z, VideoKonfig.Videomodus, VideoKonfig.RGB_Tausch == 1);
  // Set after SetzeFarbmodus so that the forced -1 is the value that stands.
  if (VideoKonfig.LinFramebufferZwang == 1) z.LfbAdresse = -1;
}

uint32_t Uhr() { return HoleZeit(); }
int Abbruch() { return PruefeAbbruchTaste(); }

void LeereFenster() {
  FuelleRechteck(Einstellungen.ScrollX, 0, 640, 480, 0);
  SichereBild();
}

}  // namespace

void InitKlangslots() {
  std::memset(Klangslot, 0, sizeof Klangslot);
  int32_t format = 0, bits = 0, rate = 0, kanaele = 0;
  // Without sound data both switches go off. When sound is there, Geraeuschschalter is left alone,
  // so effects the player turned off stay off.
  if (SoundDaten(&format, &bits, &rate, &kanaele) == 0) {
    Einstellungen.SoundVerfuegbar = 1;
  } else {
    Einstellungen.SoundVerfuegbar = 0;
    Einstellungen.Geraeuschschalter = 0;
  }
  MusikFM = MusikIstFM();
}

void StoppeKlaenge() {
  for (KlangslotSatz& s : Klangslot) {
    // A slot counts as used if it loops or holds a handle. It is stopped before it is freed and
    // then cleared, so that the next call does not free the same handle again.
    if (s.Schleife == -1 || s.Handle != 0) {
      StoppeSound(s.Handle);
      SoundFrei(s.Handle);
      s = KlangslotSatz{};
    }
  }
}

int SpieleKlang(const char* name, int schleife) {
  if (Gross(name) == "DUMMY" || Einstellungen.SoundVerfuegbar != 1 || Einstellungen.Geraeuschschalter != 1) {
    return -1;
  }
  const std::string pfad = std::string(Einstellungen.Soundpfad) + name;
  // One effect plays at a time: this empties the slots and slot 0 is used again. If loading then
  // fails, the former sound is already gone and the result is -1.
  StoppeKlaenge();
  KlangslotSatz& s = Klangslot[0];
  s.Handle = LadeSound(pfad.c_str());
  if (s.Handle == 0) return -1;
  s.Pan = 64;
  s.Lautstaerke = 127;
  // Only 1 asks for a loop and is stored as -1; any other value plays once.
  s.Schleife = schleife == 1 ? -1 : 0;
  SetzeSoundParameter(s.Handle, s.Schleife, s.Pan, s.Lautstaerke);
  SpieleSound(s.Handle);
  LetzterKlang = s.Handle;
  return 0;
}

void MusikAus() { StoppeMusik(); }

void StarteMusik(const char* name) { SpieleListe(Musikliste(name, MusikFM == 1)); }

void StarteStadtmusik() { SpieleListe(Stadtmusikliste(MusikFM == 1)); }

int LeseAnimKonfig(const char* datei, int ton) {
  // Static because the global Animliste keeps pointers into these after the return; the next call
  // overwrites them.
  static char fehlertext[200];
  static std::string pfad, fontpfad;
  static const char* namen[2];
  std::string verzeichnis;
  const bool gefunden = FindeAnimPfad(verzeichnis);
  pfad = verzeichnis + datei;
  namen[0] = pfad.c_str();
  namen[1] = nullptr;
  NeueAnimliste(namen, fehlertext, sizeof fehlertext);
  AnimZustand& z = Animliste.Zustand;
  if (gefunden) {
    fontpfad = AnimFontPfad();
    z.FontPfad = fontpfad.data();
  }
  // An absent or empty Animationstext is replaced by the constant, so the player gets a subtitle
  // string in either case.
  z.Untertitel = const_cast<char*>(Animationstext != nullptr && Animationstext[0] != 0 ? Animationstext
                                                                                        : LeererUntertitel);
  z.Beschleuniger = VideoKonfig.Bildbeschleuniger;
  // The frame time comes from the file.
  z.MsProBild = -1;
  z.Zoom = 1;
  z.TonAn = ton;
  z.Arbeitspuffer = Bildpuffer;
  z.EinblendMs = 500;
  z.AusblendMs = 1000;
  SetzeAnimZugriff(Uhr, Abbruch);
  Farbmodus(z);
  // The screen is handed over just for the playing and taken back whatever the result. The music
  // drops to 178 meanwhile and then goes to 255, not to an earlier value.
  UebergibBildschirm();
  SetzeMusikLautstaerke(178);
  WarteBild(10);
  const int ergebnis = SpieleAnim(&Animliste);
  NimmBildschirmZurueck();
  SetzeMusikLautstaerke(255);
  // Cleared so that breaking off this animation does not carry over to what follows.
  Abbruchflag = 0;
  return ergebnis;
}

void SpieleAnimationVoll(const char* name) {
  WarteMausLos();
  BlendeAus();
  // LeereFenster clears at this offset, so it must be stored first.
  Einstellungen.ScrollX = HoleScrollX();
  StoppeKlaenge();
  SchmuAus();
  MausAus();
  LeereFenster();
  const int ton = Einstellungen.SoundVerfuegbar == 1 && Einstellungen.Geraeuschschalter == 1 ? 1 : 0;
  const int ergebnis = LeseAnimKonfig(name, ton);
  BlendeAus();
  LeereFenster();
  BildschirmAn();
  // A failed animation does not stop the game: the file's name is shown on the emptied screen
  // until a click or the time limit.
  if (ergebnis != 0) {
    LeereFenster();
    char text[200];
    std::snprintf(text, sizeof text, "Animationsdatei: %s", name);
    SetzeFarbe(1);
    SchreibeZeile(40 + 5 * FontHoehe(), Einstellungen.ScrollX + 10, 620, text, 0, 0);
    WarteAufKlickHoechstens(70);
  }
  Lesezeit = 0;
  std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "---");
  std::snprintf(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, "---");
}

void SpieleAnimation(const char* name) {
  if (QuestZustand.Animationsschalter == 1) SpieleAnimationVoll(name);
}

int SpieleAnimationsbefehl(const char* befehl) {
  Font* font = HoleFont();
  const int farbe = HoleFarbe();
  WarteMausLos();
  SetzeFont(Kleinschrift);
  SetzeFarbe(5);
  const Animationsbefehl a = ZerlegeAnimationsbefehl(befehl);
  if (a.Modus == AnimFenster) {
    Einstellungen.ScrollX = HoleScrollX();
    StoppeKlaenge();
    SchmuAus();
    MausAus();
    FuelleRechteck(Einstellungen.ScrollX + 297, 97, 306, 246, 7);
    ZeichneRahmen(Einstellungen.ScrollX + 297, 97, 306, 246, 2, 0);
    MausAn();
    Lesezeit = 0;
    ZeigeSeite(0);
    std::snprintf(AktuellerSzenenklang, sizeof AktuellerSzenenklang, "...");
    StarteSzenenklang();
  }
  // If the command yields no file name, the whole command is taken as one.
  if (a.Modus == AnimSchnitt || a.Modus == AnimVoll) SpieleAnimationVoll(a.Datei.empty() ? befehl : a.Datei.c_str());
  // The range test relies on the modes from AnimBewegung to AnimSchritt being numbered without a
  // gap. These modes only print the command in the small font; nothing is played.
  if (a.Modus == AnimFenster || (a.Modus >= AnimBewegung && a.Modus <= AnimSchritt)) {
    SchreibeZeile(40, Einstellungen.ScrollX + 10, 620, befehl, 0, 0);
  }
  SetzeFont(font);
  SetzeFarbe(farbe);
  return a.Modus == AnimKlang ? -1 : 0;
}

// Departs: a file longer than the buffer is read as far as it holds, and one that cannot be read empties the name, as the whole file would overflow the buffer and a failed read would pass for a loaded one.
int LadeAncDatei(const char* logikname) {
  Ancname = AncDateiname(logikname);
  const int laenge = DateiLaenge(Ancname.c_str());
  if (laenge > 0 && LadeDateiTeil(Ancname.c_str(), Ancpuffer, std::min<int>(laenge, sizeof Ancpuffer), 0, 0) > 0) {
    return 1;
  }
  Ancname.clear();
  return 0;
}

int PruefeMausAbbruch() {
  MausAbfrage();
  const int tasten = MausAbfrage();
  // Only the second query counts. Either button sets the flag, and as it is not cleared here, it
  // stays set until other code resets it.
  if ((tasten & 3) != 0) Mausabbruch = 1;
  return tasten;
}
