#include "filmlauf.h"

#include <gtest/gtest.h>

#include "engine/start/start.h"
#include "host/host.h"
#include "video/filmliste.h"

namespace filmlauf {

void SpieleFilm(const std::filesystem::path& demo, const std::string& name, int (*leerlauf)()) {
  // The list keeps the names.
  static std::string pfad;
  static const char* namen[] = {nullptr, nullptr};
  pfad = "ANIM\\" + name;
  namen[0] = pfad.c_str();
  static char fehlertext[200];
  fehlertext[0] = 0;
  BereiteFilmVor(namen, fehlertext, leerlauf);
  ASSERT_EQ(Animrueckrufe.videoModusAn(), 0);
  EXPECT_EQ(SpieleAnim(&Animliste), 0) << fehlertext;
  Animrueckrufe.videoModusAus();
  EXPECT_EQ(ExitModul(), 0);
  ASSERT_TRUE(host::write_captured_wav((demo / "film.wav").string()));
}

}  // namespace filmlauf
