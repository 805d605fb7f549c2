// Running small scripts: a drawing surface with the test font, the small
// quest world, a quest text file, script lines written into the logic
// buffer, and a mouse that follows a list of steps (each after a number of
// mouse polls, so that waits and menus see the clicks in order). A script
// still polling after ten minutes of the virtual clock ends the test with an
// exception instead of hanging.
#pragma once

#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/zeichenflaeche.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "host/host.h"
#include "quest/commands/dialog.h"
#include "quest/logik.h"
#include "quest/questtexte.h"
#include "questwelt.h"
#include "spieldienste.h"
#include "oberflaeche/ortstabelle.h"

namespace skriptlauf {

struct Mausschritt {
  int Abfragen;  // polls to wait before this step
  int X, Y;
  int Knoepfe;
};

inline std::deque<Mausschritt> Schritte;
inline int Warten = 0;
// Ten minutes of the virtual clock from the test's start.
inline uint32_t Beginn = 0;
inline uint32_t Grenze = 600000;

inline void Hook() {
  if (HoleZeit() - Beginn > Grenze) throw std::runtime_error("the script waits for ever");
  if (Schritte.empty()) return;
  if (Warten > 0) {
    --Warten;
    return;
  }
  const Mausschritt s = Schritte.front();
  Schritte.pop_front();
  Mauszustand.x = s.X;
  Mauszustand.y = s.Y;
  Mauszustand.knoepfe = s.Knoepfe;
  if (!Schritte.empty()) Warten = Schritte.front().Abfragen;
}

}  // namespace skriptlauf

class Skriptlauf : public Zeichenflaeche {
 protected:
  void SetUp() override {
    Zeichenflaeche::SetUp();
    Font* f = Testfont();
    Grundschrift = Hauptschrift = Zweitschrift = Skriptschrift = Skriptzweitschrift = Kleinschrift = f;
    Questwelt(0, 2);
    std::memset(&AktuellerBildschirm, 0, sizeof AktuellerBildschirm);
    std::memset(Sprecher, 0, sizeof Sprecher);
    std::memset(&Einstellungen, 0, sizeof Einstellungen);
    std::strcpy(Einstellungen.Questpfad, "QUEST\\");
    std::strcpy(Questtextdatei, "test.asc");
    TextdateiGeladen = 0;
    Farbpaarzaehler = 0;
    Lesezeit = 0;
    QuestZustand.Status = 1;
    // The engine's millisecond clock runs from the timer interrupt.
    Zeitslot = ZeitslotDaten{};
    InitZeit(1280);
    Modulzustand.alterTimerVektor = host::get_pm_vector(8);
    host::set_pm_vector(8, Int8Handler);
    SetzeTimerRate(128);
    Mauszustand = MausDaten{};
    Mauszustand.gestartet = 1;
    skriptlauf::Schritte.clear();
    skriptlauf::Beginn = HoleZeit();
    skriptlauf::Warten = 0;
    NeuerMausHook(skriptlauf::Hook);
    dienste::Animationen.clear();
    dienste::GeldBeiSchiffswahl.clear();
    dienste::Untertitel.clear();
    for (const char* name : {"BLACK.PIZ", "BRIEF.PIZ", "NICHTS.PIZ"}) Bildchen(name, 30);
  }
  void TearDown() override {
    LoescheMausHook(skriptlauf::Hook);
    Mauszustand = MausDaten{};
    host::set_pm_vector(8, Modulzustand.alterTimerVektor);
    TimerRateAus();
    Zeitslot = ZeitslotDaten{};
    Zeichenflaeche::TearDown();
  }

  // A key pressed and let go; the controller hands over one code per
  // interrupt, make and break.
  static void Taste(const char* name) {
    host::ScanKey k;
    ASSERT_TRUE(host::key_by_name(name, k));
    host::key_down(k);
    host::key_up(k);
    for (int i = 0; i < 4; ++i) host::poll();
  }

  // A 640 x 480 picture of one colour.
  void Bildchen(const std::string& name, uint8_t farbe) {
    Bild b;
    b.breite = 640;
    b.hoehe = 480;
    b.pixel.assign(640 * 480, farbe);
    Lege(name, BilddateiBytes(b));
  }
  // The script's lines into the logic buffer, each ended by a NUL.
  static void Skript(const std::vector<std::string>& zeilen) {
    std::memset(Texttabelle.Logikpuffer, 0, sizeof Texttabelle.Logikpuffer);
    size_t pos = 0;
    for (const std::string& z : zeilen) {
      std::memcpy(Texttabelle.Logikpuffer + pos, z.data(), z.size());
      pos += z.size() + 1;
    }
  }
  static std::string Puffer(size_t laenge) { return std::string(Texttabelle.Logikpuffer, laenge); }
  void Texte(const std::string& asc) {
    Lege("QUEST/TEST.ASC", asc);
    TextdateiGeladen = 0;
  }
  static void Lauf(int32_t ab = 0) {
    Stopflag = 0;
    Endeflag = 0;
    FuehreAus(ab);
  }
  // Mouse steps: after `abfragen` polls, the pointer at (x, y) with these
  // buttons.
  static void Maus(int abfragen, int x, int y, int knoepfe) {
    if (skriptlauf::Schritte.empty()) skriptlauf::Warten = abfragen;
    skriptlauf::Schritte.push_back({abfragen, x, y, knoepfe});
  }
  // A left click at (x, y): down, then up.
  static void Klick(int x, int y, int abfragen = 3) {
    Maus(abfragen, x, y, MausLinks);
    Maus(3, x, y, 0);
  }
};
