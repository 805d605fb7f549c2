#include "video/abbruchtaste.h"

#include "engine/platform/tastatur.h"

int PruefeAbbruchTaste() {
  if (HoleTaste() == 27) Abbruchflag = 1;
  return Abbruchflag;
}
