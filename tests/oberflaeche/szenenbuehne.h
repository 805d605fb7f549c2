// The scene loaders on a started engine: an installation of its own whose
// pictures, each of one colour, the tests lay in its root under the names of
// the location table, and the engine started as the game starts it (the
// wide virtual screen in video memory). The screen shown is read back from
// the monitor.
#pragma once

#include <cstring>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/installation.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "oberflaeche/ortstabelle.h"
#include "tools/formats/grafik.h"
#include "welt/einstellungen.h"
#include "welt/questzustand.h"

class Szenenbuehne : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    testing::internal::CaptureStdout();
    InitModul(StartBreitzeile, nullptr);
    testing::internal::GetCapturedStdout();
    InitOrtstabelle();
    Einstellungen.Atmosschalter = 0;
    std::memset(&AktuellerBildschirm, 0, sizeof AktuellerBildschirm);
    std::memset(&QuestZustand, 0, sizeof QuestZustand);
  }
  void TearDown() override {
    if (Modulzustand.verschachtelung > 0) ExitModul();
    std::memset(&AktuellerBildschirm, 0, sizeof AktuellerBildschirm);
    std::memset(&QuestZustand, 0, sizeof QuestZustand);
    Installation::TearDown();
  }

  // A picture 480 rows high of one colour index; the palette tells every
  // index apart on the monitor.
  void LegeBild(const std::string& name, int breite, uint8_t farbe) const {
    Bild b;
    b.breite = breite;
    b.hoehe = 480;
    b.pixel.assign(size_t(breite) * 480, farbe);
    for (int i = 0; i < 256; ++i) {
      b.palette[size_t(3 * i)] = uint8_t(i & 63);
      b.palette[size_t(3 * i + 1)] = uint8_t(i >> 2);
      b.palette[size_t(3 * i + 2)] = uint8_t(63 - (i & 63));
    }
    Lege(name, BilddateiBytes(b));
  }
  // The colour the monitor shows at (x, y) of the visible window.
  static uint32_t Monitor(int x, int y) {
    host::Frame bild;
    host::present(bild);
    return bild.pixels[size_t(y) * bild.width + x] & 0xFFFFFF;
  }
};
