// The memory report: the host's free-memory figures and the engine's blocks
// in use, on screen or to standard output.
#pragma once

// Bit 0 on screen (waits for the right button or Esc), bit 1 to standard
// output.
void ZeigeSpeicherInfo(int modus);
