// The ambient sound of a scene: the location table's sound, the sound
// named like the picture from the sound directory, and the switches.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/installation.h"
#include "welt/einstellungen.h"
#include "klang_attrappe.h"
#include "oberflaeche/ortstabelle.h"

namespace {

class Szenenklang : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    InitOrtstabelle();
    Einstellungen.Atmosschalter = 1;
    Einstellungen.Geraeuschschalter = 1;
    std::strcpy(Einstellungen.Soundpfad, "SOUND\\");
    std::strcpy(AktuellerSzenenklang, "DUMMY.WAV");
    klang::Aufrufe.clear();
  }
  static void Zeige(const char* bild) {
    std::strcpy(AktuellerBildschirm.Bildname, bild);
    klang::Aufrufe.clear();
    StarteSzenenklang();
  }
  using Aufrufe = std::vector<std::string>;
};

TEST_F(Szenenklang, TableSoundStartsOnceAndKeepsPlaying) {
  Zeige("LONDON.PIZ");
  EXPECT_EQ(klang::Aufrufe, (Aufrufe{"stopp", "spiele HAFEN.WAV schleife"}));
  EXPECT_STREQ(AktuellerSzenenklang, "HAFEN.WAV");
  Zeige("HAMBURG.PIZ");  // the same sound: not started again
  EXPECT_TRUE(klang::Aufrufe.empty());
  Zeige("KARTE.PIZ");
  EXPECT_EQ(klang::Aufrufe, (Aufrufe{"stopp", "spiele KAJUETE.WAV schleife"}));
}

TEST_F(Szenenklang, PictureWithoutTableSoundPlaysItsOwnFileOrSilence) {
  Lege("SOUND/ZELLE.WAV", std::string("RIFF"));
  Zeige("ZELLE.PIZ");  // the table's DUMMY.WAV is no change from silence
  EXPECT_EQ(klang::Aufrufe, (Aufrufe{"stopp", "spiele ZELLE.WAV schleife"}));
  EXPECT_STREQ(AktuellerSzenenklang, "ZELLE.WAV");
  Zeige("KNASTGAN.PIZ");  // no file of its name
  EXPECT_EQ(klang::Aufrufe, (Aufrufe{"stopp", "spiele DUMMY.WAV schleife", "stopp"}));
}

TEST_F(Szenenklang, SwitchesOff) {
  Einstellungen.Atmosschalter = 0;
  Zeige("LONDON.PIZ");
  EXPECT_TRUE(klang::Aufrufe.empty());  // whatever plays keeps playing
  Einstellungen.Atmosschalter = 1;
  Einstellungen.Geraeuschschalter = 0;
  Zeige("LONDON.PIZ");  // no table entry counts; no file of its name
  EXPECT_EQ(klang::Aufrufe, (Aufrufe{"stopp"}));
}

}  // namespace
