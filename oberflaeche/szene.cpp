/*
 * Puts the pictures of places on the screen together with their figures, their Schmu and their
 * sound. A loader settles picture and width, compares the name with AktuellerBildschirm.Bildname
 * and runs the full load only for a different picture; for the same one it just refreshes Schmu,
 * sound or click areas. A full load records the new name before the figures and the sound, since
 * both are chosen by it. LadeSzene, LadeSzeneDatei, LadeSzeneBreit and LadeSzeneMittel do nothing
 * while a quest script runs, whereas LadeOrt carries on. SzenenSchmuGeladen tells whether there is
 * a Schmu to stop, start or free.
 */
#include "oberflaeche/ortstabelle.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "regeln/handel.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "welt/namen.h"
#include "oberflaeche/raumflaechen.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

constexpr char KeinKlang[] = "DUMMY.WAV";

// How a picture is put on the screen.
struct Ladeweise {
  int Breite;                // virtual width: 640, 1920 or 1088
  int ScrollX;               // wide screens: first column shown
  bool AnzeigeDesAufrufers;  // leave the display alone while BildschirmAusHalten
  bool Figuren;              // draw the script's figures over the picture
};

// Only status 1 counts as running here; GewuenschteFiguren is stricter and reacts to any status
// other than 0.
bool SkriptLaeuft() { return QuestZustand.Status == 1; }

bool IstGeladen(const char* name) { return GleicherName(AktuellerBildschirm.Bildname, name); }

// The name must be stored in upper case, because ZeichneSzenenFiguren compares it by strcmp with
// upper-case file names.
void MerkeBildname(const char* name) {
  KopiereFeld(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, name);
  Grossschreiben(AktuellerBildschirm.Bildname);
}

// The picture of a location; a number outside the table or an empty entry
// is a fault of the caller and ends the program like a missing picture.
const char* OrtsbildOderEnde(int bildnummer) {
  const char* name = Ortsbild(bildnummer);
  if (name == nullptr) FehlerAbbruch(" Bildladefehler : Ort %d\n", bildnummer);
  return name;
}

void LadeBildOderEnde(const char* name) {
  // Only the low 16 bits of the result decide about failure.
  if ((LadeBild(name) & 0xFFFF) != 0) FehlerAbbruch(" Bildladefehler : %s\n", name);
}

// Lade asks this once before blanking and once before showing the screen again, so
// BildschirmAusHalten has to keep its value in between for the two calls to pair up.
bool AnzeigeAnfassen(const Ladeweise& w) { return !(w.AnzeigeDesAufrufers && BildschirmAusHalten == 1); }

// The load sequence shared by the loaders.
void Lade(const char* name, const Ladeweise& w) {
  SchmuAus();
  SetzeBildschirmbreite(w.Breite);
  LadeBildOderEnde(name);
  if (AnzeigeAnfassen(w)) BildschirmAus();
  SetzeLogBreite();
  // Has to come before the figures and the sound: ZeichneSzenenFiguren picks its brush by this
  // name, and StarteSzenenklang looks the sound up by it.
  MerkeBildname(name);
  ZeigeBild(0);
  ZeigeSeite(0);
  if (w.Figuren) LadeTavernenBild(AktuellerBildschirm.Ueberlagerung);
  LadeSzenenSchmu(name);
  // The pointer goes to the middle of the visible part: column 320 on the narrow screen, scroll +
  // 320 on the 1088 one, so 764 for a scroll of 444. A 1920 screen gets no new position here.
  if (w.Breite == 640) {
    SetzeMaus(320, 240);
  } else {
    ScrollAn(w.ScrollX, 4);
    if (w.Breite == 1088) SetzeMaus(w.ScrollX + 320, 240);
  }
  MausAbfrage();
  WarteBild(1);
  if (AnzeigeAnfassen(w)) BildschirmAn();
  StarteSzenenklang();
}

// The 1088 screen is scrolled to at most 444, four columns short of its
// last 640, as the game has it: 448 too gives 444.
int MittelScroll(int x) { return x + 640 >= 1088 ? 444 : x; }

// A place loader: keyword, picture, variant; loads only a new picture.
int LadeOrt(const char* ortsname, int bildnummer, int variante) {
  // The place name is set even when the picture stays, since a caller may come from another place
  // that shares it. The variant returned is the same in both cases.
  KopiereFeld(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, ortsname);
  const char* name = OrtsbildOderEnde(bildnummer);
  if (IstGeladen(name)) {
    StarteSzenenklang();
  } else {
    Lade(name, {640, 0, false, true});
  }
  return variante;
}

// The position comes from GetBrushInfo, which fills info[2] and info[3]. A null set or a brush
// without info draws nothing, so the tavern can pass the result of LoadBrush on unchecked.
void ZeichneInHintergrund(Brushsatz* satz, int n) {
  int32_t info[4] = {-1, -1, 0, 0};
  if (satz != nullptr && GetBrushInfo(satz, n, info) != nullptr) {
    DrawBrushToBackground(satz, n, info[2], info[3]);
  }
}

void Schluesselbild(Brushsatz** bru, const char* stamm, bool hardware) {
  // Room for a stem of 15 characters plus the ending; a longer one would be cut and name another
  // file.
  char name[20];
  std::snprintf(name, sizeof name, "%s.bru", stamm);
  *bru = LoadBrush(name);
  std::snprintf(name, sizeof name, "%s.pal", stamm);
  LadePalette(name, hardware ? 1 : 0, 0, 255);
}

// Indexed by town number, so the order must follow the town table, and AnzahlStaedte must not grow
// past these 13 entries.
constexpr const char* Kajuetenblick[13] = {
    "kajhambg", "kajedinb", "kajlondn", "kajantwp", "kajlehav", "kajlaroc", "kajbayon",
    "kajlacor", "kajlissa", "kajcadic", "kajbarcl", "kajalgir", "kajpirat"};

// The cabin with the view of the town; nummer: the table's cabin picture
// (numbered variant) or -1 (variant by name).
void LadeKajuete(const char* name, int stadt, bool nummeriert) {
  SchmuAus();
  SetzeBreite640();
  LadeBildOderEnde(name);
  MerkeBildname(name);
  Brushsatz* blick = nullptr;
  if (stadt >= 0 && stadt < AnzahlStaedte) Schluesselbild(&blick, Kajuetenblick[stadt], !nummeriert);
  BildschirmAus();
  SetzeLogBreite();
  ZeigeBild(0);
  ZeigeSeite(0);
  Brushsatz* flagge = nullptr;
  const int spieler = AktuellerSpieler;
  if (spieler < AnzahlMenschensitze &&
      (Spieler[spieler].Zustand == 1 || Spieler[spieler].Zustand == 2)) {
    flagge = LoadBrush("kajflagg.bru");
    ZeichneAmOrt(flagge, 0);
  }
  // Drawn after the flag, so the view covers it where the two overlap.
  ZeichneAmOrt(blick, 0);
  SichereBild();
  if (!nummeriert) LadeTavernenBild(AktuellerBildschirm.Ueberlagerung);
  // The town's own Schmu plays only in the numbered variant, for a valid town and with no travel
  // days left: town 0 then asks for the one of "kajhambg.piz". Otherwise the cabin picture's own
  // is loaded.
  const bool mitBlick = nummeriert && stadt >= 0 && stadt < AnzahlStaedte &&
                        Spieler[spieler].Reisetage <= 0;
  if (mitBlick) {
    char blickbild[20];
    std::snprintf(blickbild, sizeof blickbild, "%s.piz", Kajuetenblick[stadt]);
    LadeSzenenSchmu(blickbild);
  } else {
    LadeSzenenSchmu(name);
  }
  SetzeMaus(320, 240);
  MausAbfrage();
  WarteBild(1);
  BildschirmAn();
  // Either pointer may still be null here: no flag for this player's state, or a town number
  // outside the table.
  FreeBrush(flagge);
  FreeBrush(blick);
  StarteSzenenklang();
}

bool IstKlang(const char* a, const char* b) { return GleicherName(a, b); }

// StarteSzenenklang compares the table's sound with this name and lets a matching one play on
// instead of restarting it.
void MerkeKlang(const char* name) {
  KopiereFeld(AktuellerSzenenklang, sizeof AktuellerSzenenklang, name);
}

// The sound of the picture's own name in the sound directory, when there is
// one; true when it was started.
bool StarteBildklang() {
  char name[32];
  BildklangDateiname(AktuellerBildschirm.Bildname, name, sizeof name);
  if (name[0] == '\0') return false;
  char pfad[256];
  // The full path serves only the length test, where a missing or empty file counts as no sound;
  // SpieleKlang gets the bare file name.
  std::snprintf(pfad, sizeof pfad, "%s%s", Einstellungen.Soundpfad, name);
  if (DateiLaenge(pfad) <= 0) return false;
  Klang.StoppeKlaenge();
  Klang.SpieleKlang(name, 1);
  MerkeKlang(name);
  return true;
}

// The tavern's figures: the guild master offering a free manufactory and
// captains looking for a ship.
struct Tavernenfiguren {
  bool Zunftmeister = false;
  bool Kapitaen = false;
};

// Decides which figures the tavern shows. The manufactory found stays in the global
// FreieManufaktur, and LadeTaverneSzene reads it again for the guild master's brush, so no other
// search may run in between.
Tavernenfiguren GewuenschteFiguren(int stadt) {
  Tavernenfiguren f;
  const int spieler = AktuellerSpieler;
  if (SucheFreieManufaktur(stadt, spieler) == 1 && FreieManufaktur >= 0 &&
      FreieManufaktur < AnzahlManufakturen) {
    const ManufakturSatz& m = Manufaktur[FreieManufaktur];
    // All conditions must hold: with a Lagerbedarf of 20, a free capacity of 19 already keeps the
    // guild master away.
    f.Zunftmeister = Spieler[spieler].FreieGesLagerkapazitaet[stadt] >= m.Lagerbedarf &&
                     m.AnzahlTage <= 0 && QuestZustand.Status == 0 &&
                     QuestZustand.Fortsetzen == 0;
  }
  // Looks through the tables of all tavern variants, not just the one of this town.
  for (const auto& tabelle : TavernenKlickflaechen) {
    if (tabelle[6].Aktiv == 1 || tabelle[7].Aktiv == 1) f.Kapitaen = true;
  }
  if (QuestZustand.Status != 0) f.Kapitaen = false;
  return f;
}

int ZunftmeisterBild(int zunftart) {
  // The brush number is one less than the number of the store picture in LadeLagerSzene: kind 0
  // has brush 4 and lager5.piz, and kinds 2 and 5 share brush 1 and lager2.piz. Keep both tables
  // in step.
  static constexpr int bilder[6] = {4, 2, 1, 3, 0, 1};
  return zunftart >= 0 && zunftart < 6 ? bilder[zunftart] : 0;
}

}  // namespace

void LeererBreitbildschirm() {
  if (SkriptLaeuft()) return;
  LoescheTextfelder();
  SetzeBreite1920();
  SetzeLogBreite();
  LadeBild("");
  // Column 960 is the middle of the visible part, which starts at 640.
  SetzeMaus(960, 240);
  ScrollAn(640, 4);
}

void SchmalerBildschirm() {
  if (SkriptLaeuft()) return;
  SetzeBreite640();
  SetzeLogBreite();
}

void LadeSzene(int bildnummer) {
  if (SkriptLaeuft()) return;
  const char* name = OrtsbildOderEnde(bildnummer);
  if (IstGeladen(name)) {
    // The same picture only has its loaded Schmu stopped and started again; the other scene
    // loaders load it anew at this point.
    SchmuAus();
    SchmuAn();
    return;
  }
  // The first flag lets a caller keep the display off through BildschirmAusHalten; the second
  // leaves the script's figures out.
  Lade(name, {640, 0, true, false});
}

void LadeSzeneDatei(const char* name) {
  if (SkriptLaeuft()) return;
  if (IstGeladen(name)) {
    LadeSzenenSchmu(name);
    return;
  }
  Lade(name, {640, 0, true, false});
}

void LadeSzeneBreit(int bildnummer, int scrollX) {
  if (SkriptLaeuft()) return;
  const char* name = OrtsbildOderEnde(bildnummer);
  if (IstGeladen(name)) {
    LadeSzenenSchmu(name);
    return;
  }
  Lade(name, {1920, scrollX, true, false});
}

void LadeSzeneMittel(int bildnummer, int scrollX) {
  if (SkriptLaeuft()) return;
  const char* name = OrtsbildOderEnde(bildnummer);
  if (IstGeladen(name)) {
    LadeSzenenSchmu(name);
    return;
  }
  Lade(name, {1088, MittelScroll(scrollX), true, false});
  // Lade does not set the mode itself. The early returns above leave it as it was.
  AktuellerBildschirm.Breitenmodus = Breite1088;
}

// Unlike the loaders above it also works while a script runs, and it draws the script's figures.
// LadeKirchenbild depends on both when a script asks for the church.
void LadeSzeneOhneSperre(const char* name) {
  if (IstGeladen(name)) {
    LadeSzenenSchmu(name);
    return;
  }
  Lade(name, {640, 0, false, true});
}

int LadeHaendlerSzene(int stadt) {
  // The two special towns must be tested first, or the even and odd rule below would take them. An
  // ordinary town 4 gets picture 37 and variant 1, town 5 picture 32 and variant 0.
  if (stadt == Algier) return LadeOrt("HAENDLER", 50, 3);
  if (stadt == Piratennest) return LadeOrt("HAENDLER", 48, 2);
  if (stadt % 2 == 0) return LadeOrt("HAENDLER", 37, 1);
  return LadeOrt("HAENDLER", 32, 0);
}

int LadeKerkerSzene(int stadt) {
  return stadt == Algier ? LadeOrt("KERKER", 51, 1) : LadeOrt("KERKER", 24, 0);
}

int LadeWerftSzene(int stadt) {
  return stadt == Algier ? LadeOrt("WERFT", 53, 1) : LadeOrt("WERFT", 28, 0);
}

int LadeGesandtschaftSzene(int stadt) {
  return stadt == 2 ? LadeOrt("GESANDTSCHAFT", 31, 1) : LadeOrt("GESANDTSCHAFT", 67, 0);
}

int LadeRathausSzene(int stadt) {
  return stadt == Algier ? LadeOrt("RATHAUS", 68, 1) : LadeOrt("RATHAUS", 26, 0);
}

int LadeLagerSzene(int /*stadt*/, int /*unbenutzt*/, int zunftart) {
  static constexpr const char* lager[6] = {"lager5.piz", "lager3.piz", "lager2.piz",
                                           "lager4.piz", "lager1.piz", "lager2.piz"};
  KopiereFeld(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, "LAGER");
  // A kind outside 0 to 5 falls back to the picture of location 42.
  const char* name = zunftart >= 0 && zunftart < 6 ? lager[zunftart] : OrtsbildOderEnde(42);
  if (IstGeladen(name)) {
    StarteSzenenklang();
    return 0;
  }
  Lade(name, {1088, 0, false, false});
  SichereBild();
  SetzeMaus(320, 240);
  SetzeMaus(320, 240);
  return 0;
}

void LadeKirchenbild(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  const int32_t land = Stadt[stadt].Land;
  // Stays -1 for a Land outside 1 to 6, and then the old picture is kept.
  int bild = -1;
  if (land == 1) bild = 35;
  if (land == 2) bild = 23;
  if (land >= 3 && land <= 6) bild = 36;
  if (bild >= 0) LadeSzeneOhneSperre(OrtsbildOderEnde(bild));
}

int LadeTaverneSzene(int stadt, int scrollX) {
  KopiereFeld(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, "TAVERNE");
  int bildnummer = 34, variante = 0, breite = 1088;
  if (stadt >= 7 && stadt <= 10) {
    bildnummer = 58;
    variante = 2;
    breite = 640;
  } else if (stadt == Algier) {
    bildnummer = 52;
    variante = 1;
  }
  // Asked even when the picture stays, although the answer is used only by a full load.
  Tavernenfiguren figuren = GewuenschteFiguren(stadt);
  const char* name = OrtsbildOderEnde(bildnummer);
  if (IstGeladen(name)) {
    // No figures are drawn on this path, so their areas 0, 6 and 7 are switched off in every
    // table.
    for (auto& tabelle : TavernenKlickflaechen) {
      tabelle[0].Aktiv = 0;
      tabelle[6].Aktiv = 0;
      tabelle[7].Aktiv = 0;
    }
    StarteSzenenklang();
    return variante;
  }
  // A scroll of 447 passes unchanged, because 447 + 640 is 1087; 448 becomes 444.
  const int x = MittelScroll(scrollX);
  SchmuAus();
  SetzeBildschirmbreite(breite);
  LadeBildOderEnde(name);
  BildschirmAus();
  SetzeLogBreite();
  MerkeBildname(name);
  ZeigeBild(0);
  ZeigeSeite(0);
  // Only variants 0 and 2 can show the guild master, so only their area 0 needs clearing before it
  // may be set again below.
  TavernenKlickflaechen[0][0].Aktiv = 0;
  TavernenKlickflaechen[2][0].Aktiv = 0;
  MausAus();
  Brushsatz* meister = nullptr;
  if (figuren.Zunftmeister && variante != 1) {
    meister = LoadBrush(variante == 0 ? "zmeisttg.bru" : "zmeisttk.bru");
    TavernenKlickflaechen[variante][0].Aktiv = 1;
    ZeichneInHintergrund(meister, ZunftmeisterBild(Manufaktur[FreieManufaktur].Zunftart));
    // The figure was drawn into the background, so page 0 has to be shown again for it to appear.
    ZeigeBild(0);
  }
  if (breite == 1088) {
    ScrollAn(x, 4);
    SetzeMaus(x + 320, 240);
  }
  Brushsatz* kapitaen = nullptr;
  if (figuren.Kapitaen) {
    kapitaen = LoadBrush(Spieler[AktuellerSpieler].Zustand == 2 ? "aep_1pir.bru" : "aen_1fre.bru");
    // Indexed by variant: variant 1 (Algiers) takes brush 2 and variant 2 brush 1.
    static constexpr int bild[3] = {0, 2, 1};
    ZeichneInHintergrund(kapitaen, bild[variante]);
    ZeigeBild(0);
  }
  LadeTavernenBild(AktuellerBildschirm.Ueberlagerung);
  MausAn();
  LadeSzenenSchmu(name);
  WarteBild(1);
  BildschirmAn();
  StarteSzenenklang();
  FreeBrush(meister);
  FreeBrush(kapitaen);
  return variante;
}

void LadeKajueteSzene(int bildnummer, int stadt) {
  KopiereFeld(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, "KAJUETE");
  // While a script runs, the place name and the sound still change, but the script's picture
  // stays.
  if (SkriptLaeuft()) {
    StarteSzenenklang();
    return;
  }
  const char* name = OrtsbildOderEnde(bildnummer);
  if (IstGeladen(name)) {
    LadeSzenenSchmu(name);
    StarteSzenenklang();
    return;
  }
  LadeKajuete(name, stadt, true);
}

// Has no check for a running script, since ZeigeSonderbild shows the cabin through it on a
// script's behalf.
void LadeKajueteSzeneDatei(const char* name, int stadt) {
  KopiereFeld(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, "KAJUETE");
  if (IstGeladen(name)) {
    StarteSzenenklang();
    return;
  }
  LadeKajuete(name, stadt, false);
}

// Tries the sound the table gives for the picture first. Without an entry, with Geraeuschschalter
// off, or where the entry is DUMMY.WAV, it looks for a sound file named after the picture. If
// there is none either, a picture without a table entry gets silence.
void StarteSzenenklang() {
  if (Einstellungen.Atmosschalter != 1) return;
  bool getroffen = false;
  const int ort = Einstellungen.Geraeuschschalter == 1 ? SucheOrt(AktuellerBildschirm.Bildname) : -1;
  if (ort >= 0) {
    getroffen = true;
    const char* klang = Ortstabelle.Klang[ort];
    if (!IstKlang(klang, AktuellerSzenenklang)) {
      Klang.StoppeKlaenge();
      if (IstGeladen("WERFT.PIZ") && Zufall(100) < 30) {
        Klang.SpieleKlang("WERFT.SND", 1);
        // WERFT.SND plays, but the WAV name is remembered, so the next call compares the table's
        // sound with that one.
        MerkeKlang("WERFT.WAV");
      } else {
        Klang.SpieleKlang(klang, 1);
        MerkeKlang(klang);
      }
      // DUMMY.WAV stands for silence: it is remembered like a real sound, and then playback is
      // stopped.
      if (IstKlang(AktuellerSzenenklang, KeinKlang)) Klang.StoppeKlaenge();
    }
  }
  if (getroffen && !IstKlang(AktuellerSzenenklang, KeinKlang)) return;
  if (!StarteBildklang() && !getroffen) Klang.StoppeKlaenge();
}

void LadeSzenenSchmu(const char* bildname) {
  LoescheTextfelder();
  char skript[32];
  SchmuDateiname(bildname, skript, sizeof skript);
  // The old Schmu must be stopped and freed before the next is loaded. The flag drops to 0 in
  // between, so after a failed load neither SchmuAus nor SchmuAn touches the freed one.
  if (SzenenSchmuGeladen == 1) {
    SchmuStop();
    SchmuFrei();
    SzenenSchmuGeladen = 0;
  }
  if (LadeSchmu(skript) == 0) {
    SchmuStart();
    SzenenSchmuGeladen = 1;
  }
}

void SchmuAus() {
  LoescheTextfelder();
  if (SzenenSchmuGeladen == 1) SchmuStop();
}

void SchmuAn() {
  LoescheTextfelder();
  if (SzenenSchmuGeladen == 1) SchmuStart();
}

void LadeTavernenBild(char* ueberlagerung) {
  // Drawing the figures may change the font, so the caller's is put back.
  Font* schrift = HoleFont();
  ZeichneSzenenFiguren(ueberlagerung);
  SetzeFont(schrift);
}
