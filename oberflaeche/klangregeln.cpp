// The rules of the sound and animation glue: music lists, the animation
// command's parts and the rectangle file's name.
#include <algorithm>
#include <cstring>

#include "oberflaeche/klang.h"
#include "engine/platform/zeichen.h"

namespace {

// The text up to the first of the stop characters (or the end), at most
// `hoechstens` characters; pos moves behind the stop character.
std::string Teil(const std::string& s, size_t& pos, const char* stop, size_t hoechstens) {
  const size_t ende = std::min(s.find_first_of(stop, pos), s.size());
  std::string t = s.substr(pos, std::min(ende - pos, hoechstens));
  pos = ende < s.size() ? ende + 1 : ende;
  return t;
}

}  // namespace

std::vector<std::string> Musikliste(const char* name, bool fm) {
  std::string n = name;
  if (fm) return {n};
  if (Gross(n) == "SCHLACHT.MID") return {"schlacht.mpu", "schlach2.mpu"};
  const size_t punkt = n.find('.');
  // Departs: a name without a dot gets ".mpu" added, a choice the rule leaves open.
  if (punkt == std::string::npos) return {n + ".mpu"};
  return {n.replace(punkt + 1, 3, "mpu")};
}

std::vector<std::string> Stadtmusikliste(bool fm) {
  if (fm) return {"th1.mid", "th2.mid", "th3.mid", "th4.mid"};
  return {"th1.mpu", "th2.mpu", "th3.mpu", "th4.mpu", "th6.mpu", "th5.mpu"};
}

Animationsbefehl ZerlegeAnimationsbefehl(const char* befehl) {
  static constexpr const char* Modi[] = {"WINDOW", "CUT", "MOVE", "FREEZE", "LOOP", "STEP", "VOLL", "SOUND"};
  Animationsbefehl a;
  std::string s = befehl;
  size_t pos = s.find_first_not_of(' ');
  if (pos == std::string::npos) return a;
  // Departs: a command without "(" is all mode, without persons or file, a choice the rule leaves open.
  const std::string modus = Gross(Teil(s, pos, "(", 99));
  a.Personen = Gross(Teil(s, pos, ":", 99));
  const std::string rest = Teil(s, pos, ")", std::string::npos);
  const size_t auf = rest.find('[');
  if (auf != std::string::npos) {
    size_t p = auf + 1;
    a.Datei = Gross(Teil(rest, p, "]", 129));
  }
  for (int m = 0; m < 8; ++m) {
    if (modus == Modi[m]) a.Modus = m;
  }
  return a;
}

std::string AncDateiname(const char* logikname) {
  std::string n = Gross(logikname);
  const size_t lgk = n.find("LGK");
  if (lgk != std::string::npos) n.replace(lgk, 3, "ANC");
  return n;
}
