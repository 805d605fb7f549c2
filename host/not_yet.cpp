// Transient: the units of the keyboard, mouse, input script, video and
// window are landing separately; each deletes its functions here, and the
// last one deletes this file.
#include "host/internal.h"

namespace host {

namespace {
std::vector<uint8_t> g_vram_transient(4u << 20);
}

uint8_t* vram() { return g_vram_transient.data(); }
size_t vram_size() { return g_vram_transient.size(); }
bool load_script(const std::string&, std::string& error) {
  error = "input scripts are not available yet";
  return false;
}

namespace detail {
void keyboard_power_on() {}
void mouse_power_on() {}
void video_power_on() {}
void script_power_on() {}
void backend_power_on() {}
int video_bios(RealRegs&) { return 0; }
int keyboard_bios(RealRegs&) { return 0; }
int mouse_driver(RealRegs&) { return 0; }
void mouse_deliver() { outp(0xA0, 0x20); outp(0x20, 0x20); }
void bios_int9() { outp(0x20, 0x20); }
void script_feed(uint64_t) {}
bool window_start() { return false; }
void window_pump() {}
void window_stop() {}
}  // namespace detail

}  // namespace host
