// The memory report on standard output and on screen.
#include "engine/graphics/speicherbericht.h"

#include <algorithm>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/plattform.h"
#include "host/host.h"

namespace {

using SpeicherberichtOhneStart = Plattform;

TEST_F(SpeicherberichtOhneStart, AufStandardausgabe) {
  // This is the only block the report may count: the expected line below wants exactly 1 block and
  // 100 bytes.
  SpeicherHolen(100);
  testing::internal::CaptureStdout();
  ZeigeSpeicherInfo(2);
  std::string s = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.rfind("\n____________MEM___________\nLargest available block (bytes):                      ", 0), 0u);
  EXPECT_NE(s.find("\nVelkSpeicherBloecke:      1  VelkSpeicher:                     100 Byte\n"
                   "____________ENDE__________\n\n"),
            std::string::npos)
      << s;
  // Counting line ends catches a line added or lost between the two parts matched above.
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 14);
}

using Speicherbericht = Gestartet;

TEST_F(Speicherbericht, AufDemBildschirmBisRechtsklickOderEsc) {
  // Maps colour 7 to 77, a value the pixel checks below can recognise.
  Textfarbtabelle.umsetzung[7] = 77;
  for (const char* skript : {"wait 100\nclick right\n", "wait 100\nkey Esc\n"}) {
    std::string fehler;
    ASSERT_TRUE(host::load_script(skript, fehler)) << fehler;
    // Clears column 600 of the bottom row, so the second pass cannot succeed on the 77 left by the
    // first.
    host::vram()[479 * 640 + 600] = 0;
    uint64_t t0 = host::now_us();
    ZeigeSpeicherInfo(1);
    // The input comes after 100 ms, so an earlier return means the report did not wait for it.
    EXPECT_GE(host::now_us() - t0, 100000u) << skript;
    EXPECT_EQ(host::vram()[479 * 640 + 600], 77) << skript;
    host::advance_us(300000);
  }
}

}  // namespace
