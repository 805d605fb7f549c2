// The game program's start order, the end of the game and the shutdown.
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/seeereignisse.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zielwechsel.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/sound/sound.h"
#include "engine/start/start.h"
#include "regeln/buchhaltung.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "regeln/neuesspiel.h"
#include "game/programm.h"
#include "welt/schriften.h"
#include "game/spielschleife.h"
#include "regeln/spielstand.h"
#include "game/startmenue.h"
#include "game/verbinden.h"
#include "welt/texte.h"
#include "regeln/titel.h"
#include "welt/welt.h"
#include "host/host.h"
#include "quest/quest.h"
#include "welt/questzustand.h"
#include "town/kontor.h"
#include "town/speicherpunkt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/ortstabelle.h"

namespace {

constexpr char Ininame[] = "tarq.ini";

void Pause() { host::advance_us(200000); }

void Konsole(const Kommandozeile& k) {
  const std::string zeilen = Konsolenzeilen(k);
  for (size_t von = 0; von < zeilen.size();) {
    const size_t ende = zeilen.find('\n', von);
    std::fputs(zeilen.substr(von, ende + 1 - von).c_str(), stdout);
    std::fflush(stdout);
    Pause();
    von = ende + 1;
  }
}

void ErstesBild() {
  BildschirmAus();
  SetzeBreite1920();
  SetzeLogBreite();
  LadeBild("");
  ScrollAus();
  LadeSzene(OrtTitelbild);
  MausAus();
  BildschirmAn();
  WarteBild(70);
  SetzeMaus(320, 240);
}

void LadeBrushsaetze() {
  static constexpr const char* Zeiger[4] = {"maus1w.bru", "maus2r.bru", "maus3b.bru", "maus4g.bru"};
  Menuebrushes = LoadBrush("stdmenu.bru");
  Wappendeckel = LoadBrush("wappens.bru");
  for (int a = 0; a < 4; ++a) Mauszeiger[a] = LoadBrush(Zeiger[a]);
}

void Versionszeile() {
  MausAus();
  SetzeFont(Hauptschrift);
  SetzeFarbe(2);
  SchreibeZeile(FontHoehe() * 3 / 2, 10, 400, "Version V 1.04   ", 0, 0);
}

void Titelbild() {
  BildschirmAus();
  LadeSzene(OrtTitelbild);
  MausAus();
  BildschirmAn();
  WarteBild(70);
}

bool NeuesSpiel() { return Startwahl == StartMitIntro || Startwahl == StartOhneIntro; }

// Departs: a key left unread from the start menu, the new game's pages or the title is dropped as the loop begins, as it acted in the first turn where the player never pressed it (F2 in the start menu opened the trading book in the town).
void VergissFruehereTaste() {
  host::cli();
  LeereBiosTastaturpuffer();
  host::sti();
}

// The start menu's quit.
void Beenden() { BeendeProgramm(" Programm normal beendet! "); }

// The start menu until a game is ready: a continued game whose autosave
// cannot be loaded shows why over the title picture and returns to it.
void WaehleSpiel(bool mitStartwerten) {
  for (;;) {
    AktuelleStadt = London;
    AktuellerSpieler = 0;
    Startmenue(AnzahlMenschen, Startwahl);
    LiesAufstiegswerte("aufab.txt");
    if (Startwahl == StartBeenden) Beenden();
    Titelbild();
    SetzeFont(Grundschrift);  // the font of the warm-up days
    if (NeuesSpiel()) RichteNeuesSpielEin(AnzahlMenschen, mitStartwerten);
    SetzeFont(Grundschrift);
    if (Startwahl != StartFortsetzen) return;
    const Ladeergebnis e = LadeSpielstand(Spielstandname(0).c_str());
    if (e.geladen) return;
    // Departs: an autosave that does not load is told (the free text entry WG0409) and the start menu comes again, as the game would start in an empty world.
    ZeigeMeldung(e.meldung.empty() ? WG(409) : e.meldung.c_str());
  }
}

void StarteKlang() {
  std::snprintf(Einstellungen.Musikname, sizeof Einstellungen.Musikname, "test.mid");
  InitMusik();
  if (Einstellungen.Musikschalter != 1) Einstellungen.Musikschalter = 0;
  InitKlangslots();
  if (NeuesSpiel()) {
    QuestZustand.Animationsschalter = 1;
    Einstellungen.Textschalter = 1;
    if (Einstellungen.SoundVerfuegbar == 1) {
      Einstellungen.Atmosschalter = 1;
      Einstellungen.Geraeuschschalter = 1;
    }
    Einstellungen.Musikschalter = 1;
    Einstellungen.Musiklautstaerke = 255;
    if (Startwahl == StartMitIntro) SpieleSzenenSkript("intro.scr");
    ErzeugeAngebote();
  }
  if (Einstellungen.Geraeuschschalter == 0) SoundAus();
  if (Einstellungen.Musikschalter == 1) StarteStadtmusik();
}

// The end of the game: the autosave, the final battle and the closing
// presentation when the date or a quest ended it, the shutdown.
int BeendeSpiel() {
  const std::string fehler = SpeichereAutosave();
  if (!fehler.empty()) ZeigeMeldung(fehler.c_str());
  if (Enddatum() || EineStoryZuEnde()) {
    Endschlacht();
    SpieleSzenenSkript("extro.scr");
  }
  return Herunterfahren();
}

// Shows over whatever screen is up: on the page shown (the sea battle draws
// on the other), the screen's drawing page, edge scrolling and text colour
// left as they were.
template <typename Zeige>
void UeberDemBild(Zeige zeige) {
  const ZielWechsel ziel;
  const int seite = HoleZeichenSeite();
  const uint8_t randScroll = Seitenzustand.randScroll;
  const int farbe = HoleFarbe();
  if (seite != HoleSichtSeite()) SetzeZeichenSeite(HoleSichtSeite());
  zeige();
  Seitenzustand.zeichenSeite = seite;
  if (randScroll == 0) ScrollAus();
  SetzeFarbe(farbe);
}

// The options menu's quit question.
bool WirklichBeenden() {
  uint8_t ja = 0;
  UeberDemBild([&ja] { FrageJaNeinWert(WG(330), &ja); });
  return ja == 1;
}

// Closing the window is the quit the player meets where he is: outside the
// game the start menu's; in the game the options menu's question, whose yes
// ends the program with the autosave of the newest world where he could
// save: the last pass of the town view, the cabin or the options in port,
// the last transaction he finished in a place there, or the game he loaded
// (in a quest the world before it, at sea or in a battle the port turn
// before sailing), when the autosave does not hold it already. Ended from
// outside (a logout, kill, the display gone) it is a close answered yes,
// also while the question stands.
void FensterGeschlossen() {
  static bool fragt = false;
  if (AktuellePhase() == Spielphase::Ausserhalb) Beenden();
  // Departs: an end from outside takes the quit question as answered yes, as no one is there to answer it and the system would end the program without its autosave.
  const bool vonAussen = host::ended_from_outside();
  if (fragt && !vonAussen) return;
  fragt = true;
  const bool ja = vonAussen || WirklichBeenden();
  fragt = false;
  if (!ja) return;
  Einstellungen.SpielVerlassen = 1;
  // Departs: the autosave holds the world of the last point where the player could save, as a close inside a rule, a quest, a voyage or a battle would write a world half changed, which the load refuses, over the good autosave.
  const std::string fehler = SpeichereSpeicherpunkt();
  // No one reads a box that waits for his click: the line goes to the console.
  if (!fehler.empty() && vonAussen) std::printf("%s\n", fehler.c_str());
  else if (!fehler.empty()) UeberDemBild([&fehler] { ZeigeMeldung(fehler.c_str()); });
  // Departs: the program ends without the game's end, its final battle and closing film, as each close would start them anew and the window could not end the game.
  host::exit(Herunterfahren());
}

}  // namespace

int Herunterfahren() {
  LoescheSchlachtObjekte();
  StoppeMusik();
  ExitMusik();
  return ExitModul();
}

int Spielprogramm(int argc, char** argv) {
  std::fputs("Main Ok ......\n", stdout);
  VerbindeSpiel();
  InitOrtstabelle();
  AnzahlMenschen = 1;
  LeseVideoKonfig();
  const Kommandozeile k = LiesKommandozeile(argc, argv);
  KoordsAnzeige = k.Koords ? 1 : 0;
  std::snprintf(Einstellungen.Version, sizeof Einstellungen.Version, "%s", Programmversion);
  host::srand(host::time_seconds());
  std::snprintf(Einstellungen.Sprache, sizeof Einstellungen.Sprache, "%s", k.Englisch ? "ENG" : "DEU");
  Konsole(k);
  LiesPfade();
  Modulzustand.schliessen = FensterGeschlossen;
  Speicherpunkt = MerkeSpeicherpunkt;
  Geschaeftsende = MerkeGeschaeftsende;
  Geschaeftsbeginn = MerkeGeschaeftsbeginn;
  AusloeserGeprueft = MerkeAusloeserGeprueft;
  SpielGeladen = MerkeGeladenesSpiel;
  InitModul(Startflagwort(k, VideoKonfig.Breitbildschirm, VideoKonfig.Flicker), Ininame);
  LadeSchriften();
  LadeTexte();
  SetzeFont(Hauptschrift);
  ErstesBild();
  LadeBrushsaetze();
  Wappenbrushes = LoadBrush("wappen.bru");
  Warenbrushes = LoadBrush("waren.bru");
  InitSpieldaten();
  for (int t = 0; t < AnzahlStaedte; ++t) InitStadt(t);
  Versionszeile();
  LadeKlickflaechen();
  LiesWarenjahr();
  LoescheNachrichten();
  WaehleSpiel(!k.OhneEditor);
  if (NeuesSpiel()) AktuellerSpieler = 0;
  NeuerSpielerWartet = PruefeSpielerZustand();
  StarteKlang();
  if (NeuesSpiel()) InitTitel();
  SetzeSpielerMauszeiger(AktuellerSpieler);
  VergissFruehereTaste();
  Spielschleife();
  return BeendeSpiel();
}
