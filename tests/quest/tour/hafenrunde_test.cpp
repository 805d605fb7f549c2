// The harbour round (quest 14) met by its trigger: a headless game on the
// demo installation, on the virtual clock with a fixed seed and calculated
// sea battles, begins on 15 January 1563 in London (loaded from a save of
// that day with a second ship in the fleet) and sails to Hamburg, where a
// click on the tavern starts the round. Its scene commands and
// dialogue animations are checked on screenshots, the chart's pages as the
// very words its placeholders stand for in the world; its area choice, fencing
// scene, ship sheet, destination and stop on a comparison in a save made
// while it waits for London; its film, the chart opened from the
// inventory, its answer, sea battle and end on screenshots and in a save
// made after the voyage there; the ship handed over back in the fleet in a
// save made after its return.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "regeln/spielstand.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "host/png_read.h"
#include "befehlszeilen.h"
#include "quest/questlauf.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "town/stadtansicht.h"
#include "weltnummern.h"

const std::vector<Befehlszeile> Hafenrundenzeilen = {
    {"#1 label", "quest063.lgk", "#1 HEIMKEHR"},
    {"#2 area choice", "quest063.lgk", "#2 +ta +la -ki"},
    {"#2 answer switches", "quest063.lgk", "Kla LADEN HANDEL +c "},
    {"#4 BILD with overlay", "quest063.lgk", "#4 BILD LONDON 300 (WIMPEL.BRU)"},
    {"#4 BRIEF", "quest063.lgk", "#4 BRIEF KARTE"},
    {"#5 count", "quest063.lgk", "#5 (2) Lotse"},
    {"#6 WINDOW", "quest063.lgk", "#6 Lotse>WINDOW(Lotse:[STURM.ANM])"},
    {"#6 SOUND", "quest063.lgk", "#6 Lotse>SOUND(Lotse:[GLOCKE])"},
    {"#7 switches", "quest063.lgk", "#7 +a +b -c -d "},
    {"#7 '@' reply", "quest063.asc", ":11 Ich f"},
    {"#8 CUT", "quest063.lgk", "#8 Anna>CUT(Anna:[STURM.ANM])"},
    {"#10 SEESCHLACHT", "quest063.lgk", "#10 SEESCHLACHT AS=1"},
    {"#10 SCHIFFSABGABE", "quest063.lgk", "#10 SCHIFFSABGABE"},
    {"#10 FECHTSZENE", "quest063.lgk", "#10 FECHTSZENE"},
    {"#10 STOP on a comparison", "quest063.lgk", "#10 STOP HEIMKEHR > STADT = 2"},
    {"#10 ZIEL", "quest063.lgk", "#10 ZIEL OFFENESEE +3"},
    {"#11", "quest063.lgk", "#11 INVENT +KARTE"},
    {"#12", "quest063.lgk", "#12"},
    {"#13", "quest063.lgk", "#13 KARTE :6"},
    {"#20 switches", "quest063.lgk", "#20 FECHTEN +d "},
    {"placeholder", "quest063.asc", ":6 An <SPIELERNAME>.@<HAENDLERNAME(LONDON)>"},
    {"letter pages", "quest063.asc", ":6 "},
};

namespace {

using namespace spiellauf;

// The slot of the save the run starts from (the first after the autosave;
// the round's saves follow it in 2 and 3), and the second ship's name.
constexpr int Startslot = 1;
constexpr char Zweitschiff[] = "Morgenrot";

std::string Hafenserie(const std::string& name, int anzahl, int abstand) {
  std::string s;
  for (int i = 0; i < anzahl; ++i) s += Foto(name + std::to_string(i) + ".png") + Warte(abstand);
  return s;
}

// At the answer menu: the inventory button, the chart's icon entered with
// the left button held (its text opens), its three pages turned with the
// left button and the last left with the right one, as the panel is.
std::string Inventar() {
  return Klick(597, 36, 3000) + Foto("h06_inventar.png") + "move 60 400\n" + Warte(500) + "down left\n" + Warte(200) +
         "move 100 425\n" + Warte(1500) + "up left\n" + Warte(3000) + Foto("h06_kartentext.png") + Linksdruck(3000) +
         Foto("h06_kartentext2.png") + Linksdruck(3000) + Foto("h06_kartentext3.png") + "click right\n" +
         Warte(3000) + Foto("h06_inventar2.png") + "click right\n" + Warte(2000);
}

// The save the round's run starts from: a new game on its first day, saved
// and left.
std::string Vorlauf() {
  return Startmenue(Kauffrau(2)) + Warte(15000) + Speichere(Startslot) + Optionen() + OptionBeenden();
}

// A second ship beside the first in the save: a copy of it under its own
// name, with a captain for it, the fleet's capacities following. The
// message when the save could not be read.
std::string ZweitesSchiff(const fs::path& datei) {
  const std::string fehler = LadeWelt(datei);
  if (!fehler.empty()) return fehler;
  SpielerSatz& s = Spieler[0];
  SchiffsDaten& zweites = s.Schiffe[1];
  zweites = s.Schiffe[0];
  std::snprintf(zweites.Name, sizeof zweites.Name, "%s", Zweitschiff);
  zweites.Fla = 0;
  s.AktiveSchiffe = 2;
  s.Kapitaene = 1;
  s.Gkap = s.Gkap + zweites.Tonnage;
  s.GRaum = s.GRaum + zweites.Tonnage;
  FuelleWarentabelle();  // the cargo's weights
  BerechneLadung(0);
  const std::vector<uint8_t> bytes = SpielstandBytes();
  std::ofstream(datei, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return "";
}

// After the round in London the days pass for the merchant without a ship:
// the message of the ship's return clicked away, and a save.
std::string Rueckkehr() {
  return Warte(20000) + Foto("h08_london.png") + Klick(320, 60, 20000) + Foto("h08_danach.png") + Speichere(4);
}

// Calculated sea battles (the options' switch below the texts' one), the
// voyage to Hamburg, the tavern there; the harbour picture of London with
// the pilot's words, the area choice on Hamburg's picture (the trader), the
// blow of the fencing scene, the ship sheet left with the right button, the
// chart's first page turned and its second ended with the right button;
// the save while the round waits, the voyage to London with the film on
// arrival, the inventory, the first answer, the battle's messages, the save
// after the round.
std::string Hafenskript() {
  const Klickflaeche& taverne = Stadtklickflaechen[Hamburg][KlickTaverne];
  const Klickflaeche& laden = Stadtklickflaechen[Hamburg][KlickLaden];
  return LadeAusStartmenue(Startslot) + Warte(15000) + Taste("F4", 2000) + Klick(320, 242, 1500) + RechtsKlick(3000) +
         Segle(Hamburg) + Warte(90000) + Klick(320, 60, 60000) + Mitte(taverne, 0) + Hafenserie("h01_london", 12, 500) +
         Warte(34000) + Mitte(laden, 3000) + Foto("h02_raufbold.png") + Warte(9000) + Klick(320, 240, 12000) +
         Foto("h03_schiffe.png") + Klick(200, 150, 5000) + Foto("h04_karte1.png") + Linksdruck(3000) +
         Foto("h04_karte2.png") + "click right\n" + Warte(3000) + Foto("h04_hamburg.png") + Warte(15000) +
         Speichere(2) + Segle(London) + Warte(6000) + Hafenserie("h05_film", 10, 200) + Warte(82000) +
         Foto("h06_antwort.png") + Inventar() + Foto("h06_antwort2.png") + Klick(100, 410, 2000) +
         Hafenserie("h07_schlacht", 4, 8000) + Klick(320, 60, 8000) + Klick(320, 60, 8000) + Klick(320, 60, 20000) +
         Speichere(3) + Rueckkehr() + Optionen() + OptionBeenden();
}

host::Frame Bild(const fs::path& datei) {
  host::Frame f;
  EXPECT_EQ(test_png::read_png(datei.string(), f), "") << datei;
  return f;
}

uint32_t Punkt(const host::Frame& f, int x, int y) {
  return x < f.width && y < f.height && !f.pixels.empty() ? f.pixels[size_t(y * f.width + x)] : 0;
}

// The animation window of a dialogue line: one colour inside, another on
// its frame.
bool Fenster(const host::Frame& f) {
  const uint32_t innen = Punkt(f, 450, 220);
  for (int y = 110; y < 330; y += 7) {
    for (int x = 310; x < 590; x += 7) {
      if (Punkt(f, x, y) != innen) return false;
    }
  }
  return Punkt(f, 297, 97) != innen && !f.pixels.empty();
}

// The storm film's sun (yellow) somewhere in its row.
bool Sonne(const host::Frame& f) {
  for (int x = 0; x < 640; ++x) {
    const uint32_t p = Punkt(f, x, 160);
    if ((p >> 16 & 255) > 200 && (p >> 8 & 255) > 150 && (p & 255) < 120) return true;
  }
  return false;
}

// The pennant's stripes of four rows at screen x 40-99: the picture is
// scrolled to 300 and the overlay drawn over it.
bool Wimpel(const host::Frame& f, int x) {
  for (int y = 360; y < 412; y += 8) {
    if (Punkt(f, x, y) == Punkt(f, x, y + 4) || Punkt(f, x, y) != Punkt(f, x, y + 8)) return false;
  }
  return !f.pixels.empty();
}

// A page of the chart as the letter writes it: segments from x 140 in the
// width 400, the first line's bottom row at 80.
std::vector<uint8_t> Briefseite(const std::vector<std::string>& abschnitte) {
  return Schriftbild(Skriptschrift, abschnitte, 140, 400, 80);
}

std::string Zahl(int32_t n) { return std::to_string(n); }

// The answer menu's line of the script as the logic buffer holds it now.
std::string Antwortzeile() {
  std::string puffer(Texttabelle.Logikpuffer, Logikpuffergroesse);
  const size_t i = puffer.find(std::string("#7 ", 3));
  return i == std::string::npos ? "" : puffer.c_str() + i;
}

// The chart's first two pages with the values of the world in Hamburg
// (good 2; London's trader).
std::vector<std::string> Kartenseite1() {
  return {"An " + std::string(Spieler[0].Name) + ".", std::string(H_Name[London]) + " in London zahlt " +
                                                        Zahl(Stadt[Hamburg].Kaufpreis[2]) + " Pfund f\x81r " +
                                                        Warenname[2] + "."};
}

// The second page speaks of the town the player is in.
std::vector<std::string> Kartenseite2(int stadt) {
  const int32_t gewicht = Ware[2].Gewicht;
  return {"In " + std::string(Stadt[stadt].Name) + " liegen " + Zahl(Stadt[stadt].Bestand[2] / gewicht) + " " +
              Ware[2].Masseeinheit + ", in Eurem Lager " + Zahl(Spieler[0].Lagerbestand[stadt][2] / gewicht) + ".",
          "Euer Ansehen hier: " + Zahl(Stadt[stadt].AnsehenStadt[0]) + "."};
}

std::vector<std::string> Kartenseite3() {
  return {"Hinter " + std::string(Stadt[Lissabon].Name) + " beginnt die offene See.", "Ein Freund"};
}

class Hafenrunde : public Tourlauf<Hafenrunde> {
 protected:
  static void SetUpTestSuite() {
    demo = NeueInstallation("hafenrunde");
    if (demo.empty()) return;
    Startdatum(demo, 1563, 1, 15);
    lauf = Spiele(demo, "game/game", Vorlauf(), "", false, 3, 300000);
    if (lauf.Code != 0) return;
    ASSERT_EQ(ZweitesSchiff(demo / Spielstand(Startslot)), "");
    zweites = Spieler[0].Schiffe[1];
    lauf = Spiele(demo, "game/game", Hafenskript(), "", false, 3, 1400000);
    demolauf::BewahreBilder(demo, "quest");
  }
  // The second ship as the run starts.
  static inline SchiffsDaten zweites;
};

TEST_F(Hafenrunde, ByItsTriggerWithWhatItsCommandsDid) {
  // The pictures, the overlay and the film that the commands showed, in the
  // order they came (a window or a sound command reads no file).
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"quest063.lgk", "london.piz", "wimpel.bru", "hamburg.piz", "brief.piz",
                                             "sturm.anm", "london.piz"}));
  {
    SCOPED_TRACE("quest063.lgk: #4 BILD LONDON 300 (WIMPEL.BRU), #6 Lotse>WINDOW(...), #6 Lotse>SOUND(...)");
    int fenster = 0, wimpel = 0;
    for (int i = 0; i < 12; ++i) {
      const host::Frame f = Bild(demo / ("h01_london" + std::to_string(i) + ".png"));
      fenster += Fenster(f);
      wimpel += Wimpel(f, 70) && !Wimpel(f, 370);
    }
    EXPECT_GE(fenster, 1);
    EXPECT_GE(wimpel, 4);
  }
  {
    SCOPED_TRACE("quest063.lgk: #13 KARTE :6 and #4 BRIEF KARTE, a page turned and the next ended");
    EXPECT_GT(Unterschied(demo / "h04_karte1.png", demo / "h04_karte2.png", 140, 60, 400, 60), 200);
    const host::Frame karte = Bild(demo / "h04_karte1.png"), danach = Bild(demo / "h04_hamburg.png");
    EXPECT_NE(Punkt(karte, 320, 400), Punkt(danach, 320, 400));
  }
  {
    SCOPED_TRACE("quest063.lgk: #12 INVENT[0] = KARTE,..., #11 INVENT +KARTE; its text from the inventory at #7");
    EXPECT_GT(Unterschied(demo / "h06_antwort.png", demo / "h06_inventar.png", 0, 380, 640, 100), 10000);
    EXPECT_EQ(Unterschied(demo / "h04_karte1.png", demo / "h06_kartentext.png", 140, 60, 400, 60), 0);
    // The item's description in the panel's name line once the icon was entered.
    EXPECT_GT(Unterschied(demo / "h06_inventar.png", demo / "h06_inventar2.png", 10, 385, 620, 20), 50);
    EXPECT_EQ(Unterschied(demo / "h06_antwort.png", demo / "h06_antwort2.png", 0, 390, 640, 60), 0);
  }
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  ASSERT_EQ(LadeWelt(demo / Spielstand(2)), "");
  {
    SCOPED_TRACE("quest063.lgk: #13 KARTE :6, its placeholders expanded from the world the save holds");
    const std::vector<std::string> seiten[2] = {Kartenseite1(), Kartenseite2(Hamburg)};
    EXPECT_TRUE(ZeigtSchrift(demo / "h04_karte1.png", Briefseite(seiten[0])));
    EXPECT_TRUE(ZeigtSchrift(demo / "h04_karte2.png", Briefseite(seiten[1])));
    // The same page from the inventory; neither page is the other.
    EXPECT_TRUE(ZeigtSchrift(demo / "h06_kartentext.png", Briefseite(seiten[0])));
    EXPECT_FALSE(ZeigtSchrift(demo / "h04_karte1.png", Briefseite(seiten[1])));
  }
  {
    SCOPED_TRACE("quest063.lgk, saved while it waits at #10 STOP HEIMKEHR > STADT = 2");
    EXPECT_EQ(+QuestZustand.Questnummer, 14);
    EXPECT_EQ(+Questtabelle[14].Nummer, -1);
    EXPECT_EQ(+QuestZustand.Status, 0);
    EXPECT_EQ(+QuestZustand.Fortsetzen, 1);
    EXPECT_EQ(+QuestZustand.Stopart, 1);
    EXPECT_STREQ(QuestZustand.LinkerOperand, "STADT");
    EXPECT_EQ(QuestZustand.Operator, '=');
    EXPECT_STREQ(QuestZustand.RechterOperand, "2");
    EXPECT_EQ(+AktuelleStadt, Hamburg);
  }
  {
    SCOPED_TRACE("quest063.lgk: #2 +ta +la -ki, the trader's area chosen: #10 GELD +222, not +111");
    EXPECT_EQ(+QuestBilanz.Geld, 222);
  }
  {
    SCOPED_TRACE("quest063.lgk: #10 FECHTSZENE went on after the blow to FECHTSZENE_AUSGANG =1");
    EXPECT_EQ(+QuestZustand.FECHTSZENE_AUSGANG, 1);
  }
  {
    SCOPED_TRACE("quest063.lgk: #10 SCHIFFSABGABE, the second ship's line clicked on the sheet");
    const host::Frame blatt = Bild(demo / "h03_schiffe.png"), stadt = Bild(demo / "h04_hamburg.png");
    EXPECT_NE(Punkt(blatt, 320, 300), Punkt(stadt, 320, 300));
    EXPECT_EQ(+QuestZustand.KAPERABGABE, 1);
    // The ship left the fleet: its slot empty, the fleet's count and
    // capacities without it, the one captain kept.
    const SpielerSatz& s = Spieler[0];
    const SchiffsDaten& leer = s.Schiffe[1];
    EXPECT_EQ(+s.AktiveSchiffe, 1);
    EXPECT_EQ(+s.Kapitaene, 1);
    EXPECT_EQ(+s.Gkap, +s.Schiffe[0].Tonnage);
    EXPECT_EQ(+s.GRaum, +s.Gkap);
    EXPECT_EQ(+leer.Typ, KeinSchiff);
    EXPECT_EQ(+leer.Tonnage, 0);
    EXPECT_EQ(+leer.Matrosen, 0);
    EXPECT_EQ(+leer.Verw, 0);
    EXPECT_EQ(+leer.SZ, 100);
    EXPECT_EQ(+leer.RZ, 100);
    EXPECT_STREQ(leer.Name, "");
    for (const SchiffsDaten& schiff : s.Schiffe) EXPECT_STRNE(schiff.Name, Zweitschiff);
  }
  {
    SCOPED_TRACE("quest063.lgk: Kla LADEN HANDEL +c and #20 FECHTEN +d, each answer switched on in the saved script");
    EXPECT_EQ(Antwortzeile(), "#7 +a +b +c +d ");
  }
  {
    SCOPED_TRACE("quest063.lgk: #10 ZIEL OFFENESEE +3");
    EXPECT_EQ(+QuestZustand.NaechstesZiel, 15);
    EXPECT_EQ(+QuestZustand.ZielTage, 3);
    EXPECT_EQ(+Spieler[0].Ziel, Hamburg);  // the open sea is no voyage destination
  }
  const int32_t tarq = Spieler[0].TarqPunkte;
  ASSERT_EQ(LadeWelt(demo / Spielstand(3)), "");
  {
    SCOPED_TRACE(
        "quest063.lgk: resumed in London at #1 HEIMKEHR, #5 (2), #8 >CUT(...), #10 TARQPUNKTE +7, #7 answer a with "
        ">SOUND(...) and its reply, TARQPUNKTE +2, ENDE");
    EXPECT_EQ(+AktuelleStadt, London);
    EXPECT_EQ(+QuestZustand.Status, 0);
    EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
    EXPECT_EQ(+QuestBilanz.TarqPunkte, 7 + 2);
    int film = 0;
    for (int i = 0; i < 10; ++i) film += Sonne(Bild(demo / ("h05_film" + std::to_string(i) + ".png")));
    EXPECT_GE(film, 3);  // #8 Anna>CUT(Anna:[STURM.ANM])
    // #4 BILD HAFENBILD after the film: London's sky behind the answers.
    EXPECT_EQ(Punkt(Bild(demo / "h06_antwort.png"), 320, 20), Punkt(Bild(demo / "h01_london0.png"), 320, 20));
    EXPECT_GE(+Spieler[0].TarqPunkte, tarq + 7 + 2);
  }
  {
    SCOPED_TRACE("quest063.lgk: the chart's text from the inventory in London, its three pages turned");
    EXPECT_TRUE(ZeigtSchrift(demo / "h06_kartentext2.png", Briefseite(Kartenseite2(London))));
    EXPECT_TRUE(ZeigtSchrift(demo / "h06_kartentext3.png", Briefseite(Kartenseite3())));
  }
  {
    SCOPED_TRACE("quest063.lgk: #10 SEESCHLACHT AS=1, then #3 ERG_SEESCHLACHT = 1 SONST VERSENKT");
    // The battle clears the screen to black and reports each ship lost.
    int schwarz = 0;
    for (int i = 0; i < 4; ++i) {
      schwarz += (Punkt(Bild(demo / ("h07_schlacht" + std::to_string(i) + ".png")), 20, 20) & 0xFFFFFF) == 0;
    }
    EXPECT_GE(schwarz, 1);
    const bool schiffUebrig = Spieler[0].AktiveSchiffe > 0;
    EXPECT_EQ(+QuestBilanz.Geld, 222 + (schiffUebrig ? 1000 : 10));
  }
  Protokolliere(demo, lauf.Dateien, Hafenrundenzeilen);
}

// The ship handed over in Hamburg is not in the fleet of the save after the
// round; later in London it is back with its crew, tonnage and name, worn
// by at most half, in the save after its message.
TEST_F(Hafenrunde, TheShipHandedOverComesBackInLondon) {
  ASSERT_STREQ(zweites.Name, Zweitschiff);
  ASSERT_EQ(LadeWelt(demo / Spielstand(3)), "");
  const int32_t schiffe = Spieler[0].AktiveSchiffe;
  for (const SchiffsDaten& schiff : Spieler[0].Schiffe) EXPECT_STRNE(schiff.Name, Zweitschiff);
  ASSERT_EQ(LadeWelt(demo / Spielstand(4)), "");
  const SpielerSatz& s = Spieler[0];
  EXPECT_EQ(+AktuelleStadt, London);
  EXPECT_EQ(+s.AktiveSchiffe, schiffe + 1);
  int platz = -1;
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    if (std::string(s.Schiffe[k].Name) == Zweitschiff) platz = k;
  }
  ASSERT_GE(platz, 0);
  const SchiffsDaten& zurueck = s.Schiffe[platz];
  EXPECT_EQ(+zurueck.Typ, +zweites.Typ);
  EXPECT_EQ(+zurueck.Tonnage, +zweites.Tonnage);
  EXPECT_EQ(+zurueck.Matrosen, +zweites.Matrosen);
  EXPECT_EQ(+zurueck.Fla, 0);
  EXPECT_GE(+zurueck.SZ, zweites.SZ - 50);
  EXPECT_GE(+zurueck.RZ, zweites.RZ - 50);
  int32_t tonnage = 0;
  for (const SchiffsDaten& schiff : s.Schiffe) tonnage += schiff.Typ != KeinSchiff ? schiff.Tonnage : 0;
  EXPECT_EQ(+s.Gkap, tonnage);
  // The return's message box, gone after the click.
  EXPECT_GT(Unterschied(demo / "h08_london.png", demo / "h08_danach.png", 135, 180, 376, 240), 1000);
}

}  // namespace
