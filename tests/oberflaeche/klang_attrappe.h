// A recording stand-in of the scenes' sound-effect hooks: every call of
// `SpieleKlang` and `StoppeKlaenge` is written down in order.
#pragma once

#include <string>
#include <vector>

namespace klang {

inline std::vector<std::string> Aufrufe;

}  // namespace klang
