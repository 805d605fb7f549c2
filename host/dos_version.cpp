// The DOS version call (int 21h 30h) of the host's DOS. It reports DOS 7.10,
// as the DOS under Windows 95 does; tests may set another version.
#include "host/host.h"

namespace host {

namespace {
uint16_t g_version = 0x0A07;  // AH minor 10, AL major 7
}

uint16_t dos_version() { return g_version; }

void set_dos_version(uint8_t major, uint8_t minor) { g_version = uint16_t(minor << 8 | major); }

}  // namespace host
