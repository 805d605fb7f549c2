// The card settings importers from arbitrary text: the same bytes are the
// trxpro.ini, SNDSCAPE.INI, system.ini and isp16.cfg the importers look for.
#include <filesystem>
#include <string>

#include "audio/setup/importers.h"
#include "fuzz_eingabe.h"
#include "host/host.h"

namespace {

void Nichts(const std::string&) {}
uint16_t Esc() { return 0x011B; }
std::string KeineZeile() { return "\x1B"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool umgebung = [] {
    FuzzWurzel();
    host::setenv("windir", "C:\\");
    host::setenv("ISP16", "C:");
    // One file under four names: each input is written once.
    LegeEingabe("trxpro.ini", nullptr, 0);
    for (const char* name : {"SNDSCAPE.INI", "system.ini", "isp16.cfg"})
      std::filesystem::create_hard_link(FuzzWurzel() + "/trxpro.ini", FuzzWurzel() + "/" + name);
    return true;
  }();
  (void)umgebung;
  LegeEingabe("trxpro.ini", daten, groesse);
  uint16_t codec = 0, mpu = 0;
  uint8_t dma = 0, irq = 0, mpuIrq = 0, sb = 0, produkt = 0, warnung = 1;
  ImportTrxproIni("C:\\", &codec, &dma, &irq, &mpu);
  ImportSndscapeIni("C:", &codec, &dma, &irq, &mpu, &mpuIrq, &sb, &produkt);
  const MenuIo io{Nichts, Esc, KeineZeile, &warnung};
  std::string aus;
  ImportSndsysDrv(io, aus);
  ImportRap10Drv(io, aus);
  ImportTahitiDrv(io, aus);
  ImportIsp16Cfg(aus);
  return 0;
}
