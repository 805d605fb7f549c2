/*
 * Reduces interleaved 16-bit audio to one channel at a requested rate. Captured output and WAV
 * files take the same path: the channels are averaged, resampled in float by Speex, then rounded
 * and clamped to 16 bits. Each conversion makes its own resampler, so no filter state passes from
 * one reading to the next.
 */
#include "tests/hoeren/hoeren.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "host/host.h"

namespace hoeren {

namespace {

// Finer than the host's own converters: the reading adds nothing of its own
// that a check could hear.
constexpr int kQualitaet = 8;

struct Frei {
  void operator()(SpeexResamplerState* s) const { speex_resampler_destroy(s); }
};

// The channels' mean at from Hz, brought to to Hz.
std::vector<float> Umgerechnet(const std::vector<int16_t>& samples, size_t kanaele, int from, int to) {
  const size_t frames = samples.size() / kanaele;
  std::vector<float> ein(frames);
  for (size_t f = 0; f < frames; ++f) {
    float summe = 0;
    for (size_t k = 0; k < kanaele; ++k) summe += samples[f * kanaele + k];
    ein[f] = summe / float(kanaele);
  }
  if (from == to) return ein;
  std::unique_ptr<SpeexResamplerState, Frei> wandler(
      speex_resampler_init(1, spx_uint32_t(from), spx_uint32_t(to), kQualitaet, nullptr));
  // One second from 44100 to 22050 Hz gets 22050 + 2 places; the spare two cover the division's
  // rounding down.
  std::vector<float> aus(size_t(uint64_t(frames) * uint64_t(to) / uint64_t(from)) + 2);
  // Both counts go in as capacities and come back as samples consumed and written, so the resize
  // below trims the unused tail.
  spx_uint32_t genommen = spx_uint32_t(frames), gegeben = spx_uint32_t(aus.size());
  if (!wandler || speex_resampler_process_float(wandler.get(), 0, ein.data(), &genommen, aus.data(), &gegeben) !=
                      RESAMPLER_ERR_SUCCESS)
    gegeben = 0;
  aus.resize(gegeben);
  return aus;
}

}  // namespace

std::vector<int16_t> Mono(const std::vector<int16_t>& samples, int channels, int from, int to) {
  const std::vector<float> roh = Umgerechnet(samples, size_t(std::max(channels, 1)), from, to);
  std::vector<int16_t> aus(roh.size());
  // Filtering can overshoot full scale; unclamped, 32768 would wrap to -32768 in the cast.
  for (size_t i = 0; i < aus.size(); ++i) aus[i] = int16_t(std::clamp(std::lround(roh[i]), -32768L, 32767L));
  return aus;
}

std::vector<int16_t> Ausgabe(int rate) { return Mono(host::audio_captured(), 2, host::output_rate(), rate); }

std::vector<int16_t> Wav(const std::filesystem::path& datei, int rate) {
  // Read whole, not a byte at a time: a recording runs to megabytes.
  std::ifstream f(datei, std::ios::binary | std::ios::ate);
  // tellg gives -1 on failure, which max turns into an empty buffer.
  std::vector<unsigned char> b(f ? size_t(std::max<std::streamoff>(f.tellg(), 0)) : 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
  b.resize(size_t(f.gcount()));
  const auto wort = [&b](size_t i) { return uint32_t(b[i] | b[i + 1] << 8); };
  // The size test must come first, since wort reads two bytes without a bounds check.
  if (b.size() < 44 || wort(20) != 1 || wort(22) == 0 || wort(34) != 16) return {};
  std::vector<int16_t> proben((b.size() - 44) / 2);
  for (size_t i = 0; i < proben.size(); ++i) proben[i] = int16_t(wort(44 + 2 * i));
  return Mono(proben, int(wort(22)), int(wort(24) | wort(26) << 16), rate);
}

}  // namespace hoeren
