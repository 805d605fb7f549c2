// A SoundFont of the tests' own, small enough to build the AWE32's ROM from
// in a moment.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

// A SoundFont 2 of three presets: program 0 "Tone" with a looped sine
// for every key, program 1 "Empty" with no zone, and program 5 "Mute"
// whose one zone is for key 0 alone; nothing else.
inline std::string TinyFont() {
  auto put = [](std::string& to, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) to += char(v >> (8 * i) & 255);
  };
  auto name = [](std::string& to, const std::string& n) { to += n + std::string(20 - n.size(), '\0'); };
  auto chunk = [&](const std::string& id, const std::string& body) {
    std::string c = id;
    put(c, uint32_t(body.size()), 4);
    return c + body;
  };
  auto list = [&](const std::string& type, const std::string& body) { return chunk("LIST", type + body); };
  std::string ifil;
  put(ifil, 2, 2);
  put(ifil, 1, 2);
  const std::string info =
      chunk("ifil", ifil) + chunk("isng", std::string("EMU8000\0", 8)) + chunk("INAM", std::string("Tiny\0\0", 6));
  constexpr int kPeriod = 50, kPeriods = 40;
  std::string smpl;
  for (int i = 0; i < kPeriod * kPeriods; ++i)
    put(smpl, uint32_t(int16_t(std::lround(12000 * std::sin(2 * M_PI * i / kPeriod)))), 2);
  smpl += std::string(2 * 46, '\0');
  std::string phdr, pbag, pgen, inst, ibag, igen, shdr;
  const struct {
    const char* name;
    int program, bag;
  } presets[] = {{"Tone", 0, 0}, {"Empty", 1, 1}, {"Mute", 5, 1}, {"EOP", 0, 2}};
  for (const auto& p : presets) {
    name(phdr, p.name);
    put(phdr, uint32_t(p.program), 2);
    put(phdr, 0, 2);
    put(phdr, uint32_t(p.bag), 2);
    phdr.append(12, '\0');  // library, genre, morphology
  }
  // Tone's and Mute's zones name instruments 0 and 1.
  for (int bag = 0; bag <= 2; ++bag) put(pbag, uint32_t(bag), 2), put(pbag, 0, 2);
  for (int instrument : {0, 1}) put(pgen, 41, 2), put(pgen, uint32_t(instrument), 2);
  put(pgen, 0, 4);
  for (const auto& [n, bag] : {std::pair{"Sine", 0}, {"Key0", 1}, {"EOI", 2}})
    name(inst, n), put(inst, uint32_t(bag), 2);
  for (int gen : {0, 2, 5}) put(ibag, uint32_t(gen), 2), put(ibag, 0, 2);
  for (auto [op, amount] : {std::pair{54, 1}, {53, 0}, {43, 0}, {54, 1}, {53, 0}, {0, 0}})
    put(igen, uint32_t(op), 2), put(igen, uint32_t(amount), 2);
  for (const auto& [n, end] : {std::pair{"Sine", kPeriod * kPeriods}, {"EOS", 0}}) {
    name(shdr, n);
    const bool sine = end > 0;
    for (uint32_t v : {0u, uint32_t(end), sine ? uint32_t(kPeriod) : 0u, sine ? uint32_t(end - kPeriod) : 0u})
      put(shdr, v, 4);
    put(shdr, sine ? 22050 : 0, 4);  // 441 Hz: key 69
    put(shdr, 69, 1);
    put(shdr, 0, 1);
    put(shdr, 0, 2);
    put(shdr, sine ? 1 : 0, 2);
  }
  const std::string mod(10, '\0');
  const std::string pdta = chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", mod) + chunk("pgen", pgen) +
                           chunk("inst", inst) + chunk("ibag", ibag) + chunk("imod", mod) + chunk("igen", igen) +
                           chunk("shdr", shdr);
  return chunk("RIFF", "sfbk" + list("INFO", info) + list("sdta", chunk("smpl", smpl)) + list("pdta", pdta));
}
