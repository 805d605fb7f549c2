// One demo quest into the installation: its logic script and its numbered
// texts, in German and English, under the stem the quest table names.
#pragma once

#include <string>
#include <vector>

#include "tools/mkdemo/mkdemo.h"

struct Questtext {
  int Nummer;
  const char* De;
  const char* En;
};

// False with a message on stderr when a script or text leaves code page 437.
bool SchreibeDemoquest(Demo& demo, const char* stamm, const std::string& skriptDe, const std::string& skriptEn,
                       const std::vector<Questtext>& texte);
