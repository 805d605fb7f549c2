// A character device for tests that keeps everything written to it.
#pragma once

#include <cstddef>
#include <string>

#include "host/host.h"

class Recorder : public host::CharDevice {
 public:
  void write(const char* data, size_t n) override { text.append(data, n); }
  std::string text;
};
