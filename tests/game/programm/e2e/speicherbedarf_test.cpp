// The game waiting in the town view of a new game for half an hour of its clock,
// its music playing, played headless: the heap it holds stays where it
// stood after the first minute, with the music on the OPL3 (the demo's
// setting) and through the MPU-401 (the music's register writes and MIDI
// bytes, logged for tests, had added up to 50 KB a minute without end).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "spiellauf.h"

namespace {

using namespace spiellauf;

struct Musik {
  const char* Was;
  const char* Einstellung;  // qxsound.cfg; the demo's own when empty
};

const Musik Musiken[] = {
    {"FM on the OPL3", ""},
    {"General MIDI through the MPU-401",
     "midi=mpu401\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nmpuio=330\r\nawe=0\r\n16bit=1\r\n"},
};

TEST(Speicherbedarf, TheGameWaitingInTownForHalfAnHourHoldsTheHeapItHeldAfterAMinute) {
  constexpr int Messungen = 4, Abstand = 600000;
  std::string skript = Startmenue(EineKauffrau(0)) + Warte(60000) + "heap heap.txt\n";
  for (int i = 1; i < Messungen; ++i) skript += Warte(Abstand) + "heap heap.txt\n";
  for (const Musik& m : Musiken) {
    SCOPED_TRACE(m.Was);
    const fs::path demo = NeueInstallation("speicherbedarf");
    ASSERT_FALSE(demo.empty());
    if (*m.Einstellung != '\0') std::ofstream(demo / "qxsound.cfg", std::ios::binary) << m.Einstellung;
    const Ergebnis e = Spiele(demo, "game/game", skript, "", false, 1, 60000 * 33);
    std::ifstream datei(demo / "heap.txt");
    std::vector<long long> bytes;
    for (long long b; datei >> b;) bytes.push_back(b);
    ASSERT_EQ(bytes.size(), size_t(Messungen)) << e.Fehler;
    for (size_t i = 1; i < bytes.size(); ++i) {
      EXPECT_LE(bytes[i] - bytes[0], 64 * 1024) << "after " << i * 10 + 1 << " minutes";
    }
    fs::remove_all(demo);
  }
}

}  // namespace
