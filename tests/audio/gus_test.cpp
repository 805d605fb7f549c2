/*
 * Puts a board on the machine before each test, opens the driver on it, picks the driver's writes
 * out of the port trace, and builds patch files byte by byte. SetUp calls the virtual Plug, so a
 * GusFake test gets the scripted board through the same SetUp. VoiceWrites narrows the list
 * GusWrites returns, so both see just what the trace gathered since it was last cleared.
 */
#include "gus_test.h"

#include <cstring>

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"
#include "host/host.h"

namespace {
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  Put16(v, at, x & 0xFFFF);
  Put16(v, at + 2, x >> 16);
}
}  // namespace

void Gus1::SetUp() {
  Audio::SetUp();
  Plug(0x220);
}

void Gus1::TearDown() {
  // Stops as soon as the open flag clears and after four tries at the latest, so a flag that stays
  // set cannot hang the teardown.
  for (int i = 0; i < 4 && (Gus.flags & kGusOpen); ++i) CloseGus();
  FreeGusPatchTable();
  UnlockGusRegions();
  Audio::TearDown();
}

void Gus1::Plug(uint16_t base, int banks) {
  host::plug_gus(base, banks);
  host::trace_ports(true);
  host::clear_port_trace();
}

std::vector<host::PortAccess> GusWrites(uint16_t base) {
  std::vector<host::PortAccess> out;
  for (const host::PortAccess& a : host::port_trace()) {
    int off = a.port - base;
    // At base 220h this keeps writes to 220h-22Fh and 320h-327h; reads are dropped.
    if (a.write && ((off >= 0 && off < 0x10) || (off >= 0x100 && off < 0x108))) out.push_back(a);
  }
  return out;
}

uint16_t GusRegister(int voice, uint8_t reg) {
  EnterGusCritical();
  SelectGusVoice(voice);
  uint16_t v = ReadGus16(reg);
  LeaveGusCritical();
  return v;
}

void GusFake::TearDown() {
  Gus1::TearDown();
  // The fake goes last, so that CloseGus in the base teardown still has a board to talk to.
  board.reset();
}

void GusFake::Plug(uint16_t base, int banks) {
  board.reset();
  board = std::make_unique<FakeGf1>(base, banks, 11, 1);
}

std::vector<std::pair<uint8_t, uint16_t>> VoiceWrites(int voice, uint16_t base) {
  std::vector<std::pair<uint8_t, uint16_t>> out;
  // -1 stands for nothing selected yet, so data written before the first selection is dropped.
  // Writing 3 to 322h, 9 to 323h and 1234h to 324h gives (9, 1234h) for voice 3.
  int selected = -1, reg = -1;
  for (const host::PortAccess& a : GusWrites(base)) {
    int off = a.port - base;
    if (off == 0x102) selected = int(a.value);
    else if (off == 0x103) reg = int(a.value);
    else if ((off == 0x104 || off == 0x105) && selected == voice && reg >= 0 && reg < 0x10)
      out.emplace_back(uint8_t(reg), uint16_t(a.value));
  }
  return out;
}

int Gus1::Open(const std::string& ultrasnd) {
  GusResources res;
  if (!ParseUltrasnd(ultrasnd, res)) return kGusNoConfig;
  res.voices = 28;
  return OpenGus(res);
}

std::vector<uint8_t> PatchFile(const std::vector<std::vector<PatchWave>>& layers, const char* version,
                               int waveCountField) {
  std::vector<uint8_t> f(192, 0);
  std::memcpy(f.data(), "GF1PATCH", 8);
  std::memcpy(f.data() + 8, version, std::strlen(version) + 1);
  int waves = 0;
  for (const auto& l : layers) waves += int(l.size());
  // A count of 0 or more goes in unchanged, so the header can disagree with the waves that follow.
  Put16(f, 85, uint32_t(waveCountField < 0 ? waves : waveCountField));
  f[151] = uint8_t(layers.size());
  for (const auto& l : layers) {
    std::vector<uint8_t> layer(47, 0);
    layer[6] = uint8_t(l.size());
    f.insert(f.end(), layer.begin(), layer.end());
    for (const PatchWave& w : l) {
      std::vector<uint8_t> h(96, 0);
      Put32(h, 8, w.size);
      Put32(h, 12, w.loopStart);
      Put32(h, 16, w.loopEnd);
      Put16(h, 20, w.rate);
      Put32(h, 22, w.low);
      Put32(h, 26, w.high);
      Put32(h, 30, w.root);
      h[36] = 7;
      for (int i = 0; i < 6; ++i) h[37 + i] = 0x3F;
      for (int i = 0; i < 6; ++i) h[43 + i] = w.envOffset0;
      h[55] = w.modes;
      Put16(h, 56, 60);
      Put16(h, 58, 1024);
      f.insert(f.end(), h.begin(), h.end());
      std::vector<uint8_t> data = w.data;
      if (data.empty())
        for (uint32_t i = 0; i < w.size; ++i) data.push_back(uint8_t(i * 7));
      f.insert(f.end(), data.begin(), data.end());
    }
  }
  return f;
}
