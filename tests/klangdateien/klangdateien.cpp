/*
 * Runs outside tools once per suite to fill a stock folder, then gives each case its own demo to
 * start the engine on and listen to. MacheVorrat has to succeed before KopiereVorrat can read the
 * folder. Starte leaves behind the path and the flag that tell TearDown what to stop and delete.
 */
#include "klangdateien.h"

#include <fstream>

#include "engine/platform/modul.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/sound/sound.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "host/pitch.h"
#include "tests/audio/audio_einschalten.h"
#include "tests/hoeren/hoeren.h"

namespace klangdateien {

fs::path Fremddateien::Vorrat(const std::string& suite) { return DemoImBaum("klangdateien/" + suite + "-vorrat"); }

std::string Fremddateien::MacheVorrat(const std::string& suite, const std::vector<std::string>& befehle,
                                      std::initializer_list<const char*> werkzeuge,
                                      const std::vector<std::pair<std::string, std::string>>& texte) {
  if (std::string fehlt = FehlendeWerkzeuge(werkzeuge); !fehlt.empty()) return fehlt;
  const fs::path ordner = Vorrat(suite);
  fs::remove_all(ordner);
  fs::create_directories(ordner);
  // Each stream is a temporary closed by the end of its statement, so the texts are complete on
  // disk before a command reads them.
  for (const auto& [name, text] : texte) std::ofstream(ordner / name) << text;
  for (const std::string& befehl : befehle)
    if (!Werkzeug(ordner, befehl)) return "failed: " + befehl;
  return "";
}

void Fremddateien::KopiereVorrat(const std::string& suite, const fs::path& ziel) {
  for (const fs::directory_entry& e : fs::directory_iterator(Vorrat(suite)))
    fs::copy_file(e.path(), ziel / e.path().filename(), fs::copy_options::overwrite_existing);
}

void Fremddateien::Starte(const Karte& k, const std::function<void(const fs::path&)>& lege) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  // Set before ErzeugeDemo can fail, so TearDown also deletes a half-made demo.
  demo = DemoImBaum(std::string("klangdateien/") + info->test_suite_name() + "-" + info->name());
  ASSERT_NO_FATAL_FAILURE(ErzeugeDemo(demo));
  if (*k.cfg) std::ofstream(demo / "qxsound.cfg", std::ios::binary) << k.cfg;
  else fs::copy_file(demo / "qxsound.gus", demo / "qxsound.cfg", fs::copy_options::overwrite_existing);
  lege(demo);
  // The driver's state only: the music clock runs on from the case before,
  // and the songs' sound here was judged with it running so.
  GusPowerOn();
  ASSERT_NO_FATAL_FAILURE(StarteMitTon(demo, k.plug));
  // A fatal failure above returns first, and TearDown then skips the engine's shutdown.
  gestartet = true;
}

void Fremddateien::TearDown() {
  if (gestartet) {
    StoppeMusik();
    ExitMusik();
    EXPECT_EQ(ExitModul(), 0);
    EXPECT_EQ(host::open_locks(), 0);
  }
  if (!demo.empty()) fs::remove_all(demo);
}

size_t Fremddateien::Jetzt() { return hoeren::Ausgabe().size(); }

std::vector<int16_t> Fremddateien::Gehoert(size_t von) {
  const std::vector<int16_t> out = hoeren::Ausgabe();
  // A mark past the end gives an empty result: von 500 with 300 samples is cut to 300, which is
  // end().
  return {out.begin() + long(std::min(von, out.size())), out.end()};
}

}  // namespace klangdateien
