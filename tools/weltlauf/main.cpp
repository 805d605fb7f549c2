// weltlauf: a new game and its days without screens, with the world's
// invariants checked after each day.
//
//   weltlauf [--daten DIR | --klein] [--saat N] [--menschen N] [--jahre N]
//            [--tage N] [--zeigen]
//
// --daten names an installation with the keyed data files; --klein writes a
// small set into a temporary directory. Prints the world's checksum; exits
// with 1 when an invariant broke.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "welt/welt.h"
#include "host/host.h"
#include "tools/weltlauf/ohne_bildschirm.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

struct Optionen {
  std::string daten;
  bool klein = false;
  unsigned saat = 1;
  int menschen = 2;
  long tage = 365;
};

bool LiesOptionen(int argc, char** argv, Optionen& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool wert = i + 1 < argc;
    if (a == "--klein") {
      o.klein = true;
    } else if (a == "--zeigen") {
      MeldungenZeigen = true;
    } else if (a == "--daten" && wert) {
      o.daten = argv[++i];
    } else if (a == "--saat" && wert) {
      o.saat = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--menschen" && wert) {
      o.menschen = std::atoi(argv[++i]);
    } else if (a == "--jahre" && wert) {
      o.tage = 365L * std::atol(argv[++i]);
    } else if (a == "--tage" && wert) {
      o.tage = std::atol(argv[++i]);
    } else {
      return false;
    }
  }
  return (o.klein || !o.daten.empty()) && o.menschen >= 1 && o.menschen <= 4 && o.tage >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Optionen o;
  if (!LiesOptionen(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: weltlauf [--daten DIR | --klein] [--saat N] [--menschen 1-4] [--jahre N] [--tage N] "
                 "[--zeigen]\n");
    return 2;
  }
  if (o.klein) {
    o.daten = (std::filesystem::temp_directory_path() / ("weltlauf-" + std::to_string(o.saat))).string();
    SchreibeKleineDaten(o.daten);
  }
  host::set_root(o.daten);
  StarteWeltlauf(o.menschen, o.saat);
  Verstoesse verstoesse;
  PruefeWelt(verstoesse);
  for (long tag = 0; tag < o.tage && verstoesse.empty(); ++tag) {
    Welttag(verstoesse);
  }
  for (const std::string& v : verstoesse) {
    std::printf("%s\n", v.c_str());
  }
  std::printf("%d.%d.%d %016llx %ld\n", SpielDatum.Tag, SpielDatum.Monat + 1, SpielDatum.Jahr,
              static_cast<unsigned long long>(Weltpruefsumme()), Bildschirmmeldungen);
  return verstoesse.empty() ? 0 : 1;
}
