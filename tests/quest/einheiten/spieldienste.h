// What the stand-in of the animation command was given (see
// spieldienste.cpp): each command and the subtitle list handed over with it
// ("-" for none).
#pragma once

#include <string>
#include <vector>

namespace dienste {

inline std::vector<std::string> Animationen;
inline std::vector<std::string> Untertitel;

}  // namespace dienste
