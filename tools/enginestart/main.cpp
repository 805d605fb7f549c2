// enginestart [FLAGS]: starts the engine from the installation's tarq.ini
// (the working directory, or TARQ_ROOT) with the start flags given, shows a
// picture-sized test pattern through the VESA layer and polls the mouse:
// the right button ends with exit code 0, Alt-X or Ctrl-Break with
// " ERROR: ProgrammAbbruch !" and exit code 1.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/start/start.h"
#include "host/host.h"

namespace {

// 16 x 8 fields of the 128 colours, a grey ramp below, a white frame and
// the two diagonals.
uint8_t Muster(int x, int y) {
  if (x == 0 || y == 0 || x == 639 || y == 479) return 255;
  if (y >= 400) return static_cast<uint8_t>(128 + x / 5);
  return static_cast<uint8_t>(x / 40 + 16 * (y / 50));
}

void ZeigeTestmuster() {
  uint8_t palette[768];
  for (int i = 0; i < 128; ++i) {
    palette[3 * i] = static_cast<uint8_t>((i & 3) * 21);
    palette[3 * i + 1] = static_cast<uint8_t>(((i >> 2) & 7) * 9);
    palette[3 * i + 2] = static_cast<uint8_t>((i >> 5) * 21);
  }
  for (int i = 128; i < 256; ++i) {
    for (int k = 0; k < 3; ++k) palette[3 * i + k] = static_cast<uint8_t>((i - 128) / 2);
  }
  palette[765] = palette[766] = palette[767] = 63;
  std::vector<uint8_t> bild(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) bild[static_cast<size_t>(y) * 640 + x] = Muster(x, y);
  }
  BildschirmAus();
  SetzePalette(palette, 0, 256);
  SetzeZeichenSeite(0);
  KopierePufferInSeite(bild.data(), Zeichenziel.basis, 0, 0, 640, 480);
  ZeichneLinieRoh(Zeichenziel.basis, 0, 0, 639, 479, 255);
  ZeichneLinieRoh(Zeichenziel.basis, 639, 0, 0, 479, 255);
  BildschirmAn();
}

}  // namespace

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq: engine start");
  InitModul(argc > 1 ? std::atoi(argv[1]) : 0, "tarq.ini");
  ZeigeTestmuster();
  MausAn();
  while (!(MausAbfrage() & MausRechts)) {
  }
  ExitModul();
  host::exit(0);
}
