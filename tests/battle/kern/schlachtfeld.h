// The battle on the demo installation: the engine started on it for each
// test, 640 pixels wide, with the battle's module-wide state back at its
// start values; helpers that build ships as the game does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachttabellen.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/schlachtstart.h"
#include "battle/ships/schiffstypen.h"
#include "battle/uebergabe.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/start/start.h"
#include "host/host.h"

// The demo installation that the build generates for these tests.
inline std::filesystem::path DemoWurzel() {
  return std::filesystem::path(TARQ_BINARY_DIR) / "tests" / "battle" / "schlachtdemo";
}

// A ship of a type ('1' + type) filled like the game's, added to a fleet.
inline Schiff* NeuesSchiff(int typ, int x, int y, int zx, int zy) {
  switch (typ) {
    case 0:
      return new Pinasse(0, 0, x, y, zx, zy);
    case 1:
      return new Holk(0, 0, x, y, zx, zy);
    case 2:
      return new Fregatte(0, 0, x, y, zx, zy);
    case 3:
      return new Fleyte(0, 0, x, y, zx, zy);
    case 4:
      return new Grossschiff(0, 0, x, y, zx, zy);
    case 5:
      return new Karavelle(0, 0, x, y, zx, zy);
    default:
      return new Galeone(0, 0, x, y, zx, zy);
  }
}

inline SchlachtSchiffDatenSatz Schiffsdaten(int nummer, int flotte, const char* name) {
  SchlachtSchiffDatenSatz d{};
  d.Nummer = nummer;
  d.Konstante = 2;
  std::snprintf(d.Name, sizeof d.Name, "%s", name);
  d.Flotte = flotte;
  d.Rumpf = d.Takelage = 100;
  d.Mannschaft = 30;
  d.Ersatzkapitaene = 1;
  d.Mannschaftswert = d.Moral = 90;
  d.Tonnage = 60000;
  d.KanonenA = d.KanonenB = 6;
  d.ZustandA = d.ZustandB = 100;
  d.Kugeln = 40;
  return d;
}

class Schlachtfeld : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    host::srand(7);
    for (auto& p : Pfadtabelle) p.clear();
    ASSERT_NO_FATAL_FAILURE(StarteEngine());
    SetzeBreite640();
    Windzaehler = 0;
    SchlachtObjekt::Wanderzaehler = 0;
    SchlachtObjekt::Kugelfolge = 0;
    Seeschlacht::Haltezaehler = Seeschlacht::Auftragscursor = 0;
    Seeschlacht::UnterdeckSperre = 1;
    SchlachtSoundAn = 0;
    uhr_ = std::make_unique<SchlachtUhr>(42);
    AktuelleSchlachtUhr = uhr_.get();
  }
  void TearDown() override {
    schlacht_.reset();
    AktuelleSchlachtUhr = nullptr;
    uhr_.reset();
    SchiffListe.clear();
    ExitModul();
  }

  // The engine on the demo installation, without sound.
  virtual void StarteEngine() {
    host::set_root(DemoWurzel().string());
    testing::internal::CaptureStdout();
    InitModul(0, "tarq.ini");
    testing::internal::GetCapturedStdout();
  }

  // The controller on a map in a view mode, sides player 1 and computer.
  Seeschlacht& Schlacht(int karte = 15, int ansicht = 3) {
    schlacht_ = std::make_unique<Seeschlacht>(karte, 0, 0, ansicht);
    return *schlacht_;
  }
  Schiff* Bringe(int typ, int nummer, int flotte, int x, int y, int zx, int zy, bool flagge = false) {
    Schiff* s = NeuesSchiff(typ, x, y, zx, zy);
    s->SetSchiffDaten(Schiffsdaten(nummer, flotte, ("Schiff" + std::to_string(nummer)).c_str()));
    s->SetFlaggschiff(flagge);
    schlacht_->AddSchiff(s, flotte, flagge);
    return s;
  }

  std::unique_ptr<SchlachtUhr> uhr_;
  std::unique_ptr<Seeschlacht> schlacht_;
};
