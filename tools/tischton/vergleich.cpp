// vergleich HEARD.wav MADE.wav FROM_S: what a sound server played (its
// monitor, recorded: the program's stereo, and on a third channel the
// control tone played beside it, kontrolle.cpp) set against what the
// program made (its script's sound file, stereo), all 16-bit at 48000 Hz,
// over the whole run: from the first sound heard to where the made sound
// ends. A cut the control shows too (schnitte.h) is the server's: printed,
// and a jump across one is the server's too; the rest are the program's.
// Prints one line of figures:
// - runs of exact silence while the sound plays (the program's own aside):
//   the program's silences of 5 ms or more, the longest, the largest step
//   at their edges (a click), and all its runs of 1 ms or more together,
//   short cuts too, also sound that stops for good (a silence to the end);
//   the server's cuts;
// - where each 100 ms of the heard sound lies in the made one, every half
//   second: a jump is a move of more than 2 ms from one to the next, the
//   pitch (cents) the slope between jumps over each minute;
// - how many of those stretches were found at all, of those without a cut
//   of either in them (a cut, judged as such, is no other sound); judged
//   only where 20 or more are free of cuts, as a sound cut that often is
//   judged by its silences.
// Fails, saying why, when the program made no sound or none was heard or no
// control tone, when fewer than four in five of those stretches were found,
// when the pitch is 2 cents off, or when from FROM_S s of the heard sound
// on there was a silence of the program's of 5 ms or more or a jump of its,
// or its silences (short cuts too) came to more than 5 ms in all.
#include <fftw3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/tischton/schnitte.h"

namespace {

constexpr int kRate = 48000;
constexpr size_t kSilentRun = kRate / 200;    // 5 ms
constexpr size_t kShortRun = kRate / 1000;    // 1 ms
constexpr size_t kWindow = kRate / 10;         // 100 ms
constexpr size_t kEvery = kRate / 2;
constexpr long kNear = kRate / 50;             // 20 ms
constexpr long kFar = kRate;                   // 1 s
constexpr long kJump = kRate / 500;            // 2 ms
constexpr size_t kFoundJudgedFrom = 20;        // stretches free of cuts
constexpr size_t kFoundPercent = 80;
constexpr size_t kAllowedFrames = kRate / 200;  // the program's short cuts, 5 ms in all

struct Wav {
  std::vector<int16_t> left, right, control;
};

// The samples of a 16-bit file's data chunk, stereo or with the control on
// a third channel; empty when it is none.
Wav Read(const char* path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  std::string bytes(size_t(std::max<std::streamoff>(f.tellg(), 0)), '\0');
  f.seekg(0);
  f.read(bytes.data(), std::streamsize(bytes.size()));
  Wav w;
  size_t at = 12, channels = 0;
  while (at + 8 <= bytes.size()) {
    const auto word = [&](size_t i) {
      return uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint32_t(uint8_t(bytes[i + 2])) << 16 |
             uint32_t(uint8_t(bytes[i + 3])) << 24;
    };
    const std::string id = bytes.substr(at, 4);
    size_t size = word(at + 4);
    if (id == "fmt " && at + 12 <= bytes.size()) channels = word(at + 8) >> 16;
    // A recorder stopped by a signal may leave the size unwritten.
    if (id == "data") size = std::min<size_t>(size == 0 || size == 0xFFFFFFFF ? bytes.size() : size, bytes.size() - at - 8);
    if (id == "data") {
      if (channels != 2 && channels != 3) break;
      const auto sample = [&bytes](size_t i) {
        return int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
      };
      for (size_t i = at + 8; i + 2 * channels <= at + 8 + size; i += 2 * channels) {
        w.left.push_back(sample(i));
        w.right.push_back(sample(i + 2));
        if (channels == 3) w.control.push_back(sample(i + 4));
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

// The buffers and plans of transforms of one size (a power of two), kept
// from window to window: planning and fresh pages cost more than the
// transforms.
struct Transforms {
  std::vector<double> x, y, dot;
  std::vector<std::complex<double>> fx, fy;
  fftw_plan to_x, to_y, back;
  explicit Transforms(size_t n) : x(n), y(n), dot(n), fx(n / 2 + 1), fy(n / 2 + 1) {
    const auto c = [](std::vector<std::complex<double>>& v) { return reinterpret_cast<fftw_complex*>(v.data()); };
    to_x = fftw_plan_dft_r2c_1d(int(n), x.data(), c(fx), FFTW_ESTIMATE);
    to_y = fftw_plan_dft_r2c_1d(int(n), y.data(), c(fy), FFTW_ESTIMATE);
    back = fftw_plan_dft_c2r_1d(int(n), c(fy), dot.data(), FFTW_ESTIMATE);
  }
  Transforms(const Transforms&) = delete;
  Transforms& operator=(const Transforms&) = delete;
  ~Transforms() {
    for (fftw_plan p : {to_x, to_y, back}) fftw_destroy_plan(p);
  }
};

Transforms& TransformsOf(size_t n) {
  static std::map<size_t, std::unique_ptr<Transforms>> kept;
  std::unique_ptr<Transforms>& t = kept[n];
  if (!t) t = std::make_unique<Transforms>(n);
  return *t;
}

// Where heard[h, h + kWindow) lies in made, within reach of guess: the
// normalised correlation at every offset there, the dot products all at
// once through the spectra, the best's in score.
long Find(const std::vector<int16_t>& heard, size_t h, const std::vector<int16_t>& made, long guess, long reach,
          double& score) {
  score = -2;
  const long lo = std::max(0L, guess - reach), hi = std::min(guess + reach, long(made.size()) - long(kWindow));
  if (hi < lo) return guess;
  const size_t span = size_t(hi - lo) + kWindow;
  size_t n = 1;
  while (n < span) n *= 2;
  Transforms& t = TransformsOf(n);
  double a = 0;
  for (size_t i = 0; i < kWindow; ++i) t.x[i] = heard[h + i], a += t.x[i] * t.x[i];
  std::fill(t.y.begin() + ptrdiff_t(span), t.y.end(), 0.0);
  for (size_t i = 0; i < span; ++i) t.y[i] = made[size_t(lo) + i];
  // The made part's energy under the window at each offset, from its sums.
  std::vector<double> sums(span + 1, 0.0);
  for (size_t i = 0; i < span; ++i) sums[i + 1] = sums[i] + t.y[i] * t.y[i];
  fftw_execute(t.to_x);
  fftw_execute(t.to_y);
  for (size_t k = 0; k < t.fx.size(); ++k) t.fy[k] *= std::conj(t.fx[k]);
  fftw_execute(t.back);
  long best = guess;
  for (size_t k = 0; k + kWindow <= span; ++k) {
    const double b = sums[k + kWindow] - sums[k];
    if (a <= 0 || b <= 0) continue;
    const double s = t.dot[k] / double(n) / std::sqrt(a * b);
    if (s > score) score = s, best = lo + long(k);
  }
  return best;
}

double Energy(const std::vector<int16_t>& x, size_t from, size_t n) {
  double e = 0;
  for (size_t i = from; i < from + n; ++i) e += double(x[i]) * x[i];
  return e / double(n);
}

// The slope of y over x, least squares.
double Slope(const std::vector<std::pair<double, double>>& p) {
  double mx = 0, my = 0;
  for (const auto& [x, y] : p) mx += x, my += y;
  mx /= double(p.size()), my /= double(p.size());
  double sxy = 0, sxx = 0;
  for (const auto& [x, y] : p) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
  return sxx > 0 ? sxy / sxx : 0;
}

// Whether a run of silence lies within [from, to).
bool Cut(const std::vector<std::pair<size_t, size_t>>& quiet, size_t from, size_t to) {
  const auto after = std::lower_bound(quiet.begin(), quiet.end(), std::pair{to, size_t(0)});
  return after != quiet.begin() && std::prev(after)->second > from;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: vergleich HEARD.wav MADE.wav FROM_S [SOUND_LOG]\n");
    return 2;
  }
  const Wav heard = Read(argv[1]), made = Read(argv[2]);
  const double judged_from = std::atof(argv[3]);
  // The most the window's stream's buffer grew above the control's.
  std::ifstream log_file(argc == 5 ? argv[4] : "");
  const size_t grown_ms =
      tischton::BufferGrownMs(std::string(std::istreambuf_iterator<char>(log_file), std::istreambuf_iterator<char>()));
  const auto sounding = [](int16_t v) { return v != 0; };
  if (made.left.size() < kWindow || std::none_of(made.left.begin(), made.left.end(), sounding)) {
    std::printf("tischton: FAILED: the program made no sound\n");
    return 1;
  }
  const auto first = std::find_if(heard.left.begin(), heard.left.end(), sounding);
  const auto last = std::find_if(heard.left.rbegin(), heard.left.rend(), sounding);
  if (first == heard.left.end()) {
    std::printf("heard 0 s: no sound\ntischton: FAILED: the server played none of the program's sound\n");
    return 1;
  }
  // The made sound's first frame against the heard one's, then each window
  // near the last; judged up to where the made sound ends.
  const size_t from = size_t(first - heard.left.begin());
  const auto made_first = std::find_if(made.left.begin(), made.left.end(), sounding);
  long guess = long(made_first - made.left.begin()) - long(from);
  const size_t to = std::min(heard.left.size(), size_t(std::max(long(made.left.size()) - guess, long(from))));
  const size_t sounded = heard.left.size() - size_t(last - heard.left.rbegin());
  const size_t control_to = std::min(to, heard.control.size());
  if (control_to <= from || std::none_of(heard.control.begin() + ptrdiff_t(from),
                                         heard.control.begin() + ptrdiff_t(control_to), sounding)) {
    std::printf("tischton: FAILED: no control tone heard, nothing to set the cuts against\n");
    return 1;
  }
  // Runs of exact silence in the heard sound, and in the control tone.
  const std::vector<tischton::Span> quiet = tischton::Silences(
      from, to, kShortRun, [&heard](size_t i) { return heard.left[i] == 0 && heard.right[i] == 0; });
  const std::vector<tischton::Span> server = tischton::Silences(
      from, control_to, kShortRun, [&heard](size_t i) { return heard.control[i] == 0; });
  bool known = false;
  size_t windows = 0, found = 0, jumps = 0, judged_jumped = 0, judged_largest_jump = 0;
  double largest_jump = 0, cents_most = 0;
  std::vector<std::pair<double, double>> run;  // (s, offset) since the last jump
  std::vector<std::pair<size_t, long>> offsets;  // where each window found lies in the made sound
  const auto close_run = [&] {
    // The pitch minute by minute (at least 20 s of a run).
    for (size_t k = 0; k < run.size();) {
      size_t e = k;
      while (e < run.size() && run[e].first < run[k].first + 60) ++e;
      if (run[e - 1].first - run[k].first >= 20) {
        const std::vector<std::pair<double, double>> part(run.begin() + ptrdiff_t(k), run.begin() + ptrdiff_t(e));
        const double cents = 1200 * std::log2(1 + Slope(part) / kRate);
        cents_most = std::max(cents_most, std::abs(cents));
      }
      k = e;
    }
    run.clear();
  };
  size_t last_found = from;
  for (size_t h = from; h + kWindow <= to; h += kEvery) {
    if (Cut(quiet, h, h + kWindow) || Cut(server, h, h + kWindow)) continue;
    ++windows;
    if (Energy(heard.left, h, kWindow) < 100 * 100) continue;
    double score = -2;
    long at = known ? Find(heard.left, h, made.left, long(h) + guess, kNear, score) : -1;
    if (score < 0.9) at = Find(heard.left, h, made.left, long(h) + guess, kFar, score);
    if (score < 0.9) continue;
    ++found;
    const long offset = at - long(h);
    // Across a cut of the server's the sound may come on later or sooner.
    const bool servers = Cut(server, last_found, h + kWindow);
    last_found = h;
    if (known && std::abs(offset - guess) > kJump) {
      ++jumps;
      if (!servers && double(h - from) / kRate >= judged_from) {
        judged_jumped += size_t(std::abs(offset - guess));
        judged_largest_jump = std::max(judged_largest_jump, size_t(std::abs(offset - guess)));
      }
      largest_jump = std::max(largest_jump, std::abs(double(offset - guess)) * 1000 / kRate);
      std::printf("jump at %.1f s: %+.1f ms%s\n", double(h - from) / kRate, double(offset - guess) * 1000 / kRate,
                  servers ? ", across a cut of the server's" : "");
      close_run();
    }
    run.emplace_back(double(h) / kRate, double(offset));
    offsets.emplace_back(h, offset);
    guess = offset;
    known = true;
  }
  close_run();
  for (const auto& [i, j] : server)
    if (j - i >= kSilentRun)
      std::printf("the server's cut at %.2f s: %.1f ms\n", double(i - from) / kRate, double(j - i) * 1000 / kRate);
  // The program's own: a silence the program made too is none; past what
  // the program's file kept (its sound after the script's step) nothing is
  // judged.
  size_t silences = 0, longest = 0, judged_longest = 0, silent = 0, judged_silent = 0;
  int step = 0;
  const size_t judged_at = from + size_t(judged_from * kRate);
  for (auto [i, j] : tischton::Unexplained(quiet, server, kRate, grown_ms)) {
    auto at = std::upper_bound(offsets.begin(), offsets.end(), std::make_pair(i, LONG_MAX));
    const long offset = at == offsets.begin() ? guess : std::prev(at)->second;
    j = std::min<size_t>(j, size_t(std::max(long(made.left.size()) - offset, long(i))));
    size_t made_quiet = 0;
    for (size_t k = i; k < j; ++k) {
      const long m = long(k) + offset;
      made_quiet += m >= 0 && size_t(m) < made.left.size() && std::abs(made.left[size_t(m)]) <= 1;
    }
    if (j - i < kShortRun || made_quiet * 10 >= (j - i) * 9) continue;
    const size_t judged = j - std::min(j, std::max(i, judged_at));
    silent += j - i;
    judged_silent += judged;
    if (j - i < kSilentRun) continue;
    ++silences;
    longest = std::max(longest, j - i);
    judged_longest = std::max(judged_longest, judged);
    step = std::max({step, std::abs(int(heard.left[i - 1])), j < heard.left.size() ? std::abs(int(heard.left[j])) : 0});
    std::printf("silence at %.2f s: %.1f ms\n", double(i - from) / kRate, double(j - i) * 1000 / kRate);
  }
  std::printf("made %.1f s, heard %.1f s of it: the program's silences %zu (longest %.1f ms, edge step %d), silent "
              "%.1f ms in all, the server's cuts %zu, jumps %zu (largest %.1f ms), cents %.2f, found %zu of %zu\n",
              double(to - from) / kRate, double(std::min(sounded, to) - from) / kRate, silences,
              double(longest) * 1000 / kRate, step, double(silent) * 1000 / kRate, server.size(), jumps, largest_jump,
              cents_most, found, windows);
  // What the program made must be what was heard, at its pitch, whole.
  std::string why;
  if (windows < kFoundJudgedFrom)
    std::printf("found not judged: %zu stretches free of cuts, fewer than %zu\n", windows, kFoundJudgedFrom);
  else if (found * 100 < windows * kFoundPercent)
    why += ", fewer than " + std::to_string(kFoundPercent) + " % of the stretches found";
  if (cents_most > 2) why += ", the pitch more than 2 cents off";
  const std::string on = " from " + std::string(argv[3]) + " s on";
  if (judged_longest >= kSilentRun)
    why += ", a silence of the program's of " + std::to_string(judged_longest * 1000 / kRate) + " ms" + on;
  if (judged_largest_jump > 0)
    why += ", a jump of the program's of " + std::to_string(judged_largest_jump * 1000 / kRate) + " ms" + on;
  if (judged_silent + judged_jumped > kAllowedFrames)
    why += ", " + std::to_string((judged_silent + judged_jumped) * 1000 / kRate) + " ms silent or jumped" + on +
           " (at most " + std::to_string(kAllowedFrames * 1000 / kRate) + ")";
  if (why.empty()) return 0;
  std::printf("tischton: FAILED: %s\n", why.c_str() + 2);
  return 1;
}
