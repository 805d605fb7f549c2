#include "setup/anivga.h"

#include "engine/platform/vesa.h"
#include "host/host.h"

namespace {

constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kRetrace = 0x08;

bool InRetrace() { return (host::inp(kInputStatus) & kRetrace) != 0; }

}  // namespace

void SetDacColoursFast(const uint8_t* palette, int first, int count) {
  if (first < 0 || count <= 0 || first + count > 256) return;
  SetzePalette(palette, uint16_t(first), uint16_t(count));
}

void SetDacColours(const uint8_t* palette, int first, int count) {
  WaitRetraceStart();
  SetDacColoursFast(palette, first, count);
}

// A retrace in progress is let pass, so the wait ends at the start of one.
void WaitRetraceStart() {
  WaitRetraceEnd();
  while (!InRetrace()) {
  }
}

void WaitRetraceEnd() {
  while (InRetrace()) {
  }
}

void SetMode13() { SetzeVideoModus(0x13); }
