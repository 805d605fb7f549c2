/*
 * Records sound calls as text in klang::Aufrufe, in call order, instead of playing them.
 */
#include "klang_attrappe.h"

#include "oberflaeche/klang.h"

int SpieleKlang(const char* name, int schleife) {
  klang::Aufrufe.push_back(std::string("spiele ") + name + (schleife == 1 ? " schleife" : ""));
  return 0;
}

void StoppeKlaenge() { klang::Aufrufe.push_back("stopp"); }
