// Sets the scenes' sound hooks to recorders before the tests run.
#include "klang_attrappe.h"

#include "oberflaeche/klang.h"

namespace {

int Spiele(const char* name, int schleife) {
  klang::Aufrufe.push_back(std::string("spiele ") + name + (schleife == 1 ? " schleife" : ""));
  return 0;
}

void Stoppe() { klang::Aufrufe.push_back("stopp"); }

const bool gesetzt = [] {
  Klang.SpieleKlang = Spiele;
  Klang.StoppeKlaenge = Stoppe;
  return true;
}();

}  // namespace
