// The resampling library's converter, freed with its owner (the output's
// mix and the window's sound queue).
#pragma once

#include <memory>

#include <speex/speex_resampler.h>

namespace host::detail {

struct ConverterFree {
  void operator()(SpeexResamplerState* c) const { speex_resampler_destroy(c); }
};
using ConverterState = std::unique_ptr<SpeexResamplerState, ConverterFree>;

}  // namespace host::detail
