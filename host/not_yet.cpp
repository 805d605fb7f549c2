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
bool write_snapshot(const std::string&) { return false; }

namespace detail {
void video_power_on() {}
void backend_power_on() {}
int video_bios(RealRegs&) { return 0; }
bool window_start() { return false; }
void window_pump() {}
void window_stop() {}
}  // namespace detail

}  // namespace host
