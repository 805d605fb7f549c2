// What the stand-in of the animation command was given (see
// spieldienste.cpp): each command and the subtitle list handed over with it
// ("-" for none); and the cash the player had when the ship choice opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dienste {

inline std::vector<std::string> Animationen;
inline std::vector<std::string> Untertitel;
inline std::vector<int32_t> GeldBeiSchiffswahl;

}  // namespace dienste
