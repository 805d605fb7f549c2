// Cuts in the window's sound set against those of the control tone played
// beside it through the same server (kontrolle.cpp), both on one recording
// of the sink, frame by frame: what the control shows is the server's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tischton {

// Frames [first, second).
using Span = std::pair<size_t, size_t>;

// The runs of at least least frames in [from, to) where silent(frame).
template <typename Silent>
std::vector<Span> Silences(size_t from, size_t to, size_t least, Silent silent) {
  std::vector<Span> runs;
  for (size_t i = from; i < to;) {
    size_t j = i;
    while (j < to && silent(j)) ++j;
    if (j - i >= least) runs.emplace_back(i, j);
    i = j + 1;
  }
  return runs;
}

// A server that stands or runs late starves the window's stream up to
// kLeadMs before the control's (it holds a piece or more besides, but its
// refill may fall a piece earlier), and both sound again within kTailMs of
// each other as the server takes their writes. A window's stream whose
// buffer grew (grown_ms above the control's, which never grows) starves
// and sounds again up to that much later.
constexpr size_t kLeadMs = 30, kTailMs = 10;

// The parts of cuts (sorted, apart) that no cut of the server's (the
// control's, sorted, apart) accounts for: the program's own.
inline std::vector<Span> Unexplained(const std::vector<Span>& cuts, const std::vector<Span>& server, size_t rate,
                                     size_t grown_ms = 0) {
  const size_t lead = kLeadMs * rate / 1000, tail = (kTailMs + grown_ms) * rate / 1000;
  std::vector<Span> own;
  for (const auto& [from, to] : cuts) {
    size_t at = from;
    for (const auto& [first, last] : server) {
      const size_t lo = first - std::min(first, lead), hi = last + tail;
      if (hi <= at) continue;
      if (lo >= to) break;
      if (lo > at) own.emplace_back(at, lo);
      at = hi;
      if (at >= to) break;
    }
    if (at < to) own.emplace_back(at, to);
  }
  return own;
}

// How much more the window's stream holds than the control's, which holds
// what the stream starts with (ms), by the window's sound log: the most
// its buffer grew at the server's underruns since the stream was last ready.
inline size_t BufferGrownMs(const std::string& log) {
  const char* ready = "the server's stream is ready, its buffer ";
  const size_t from = log.rfind(ready);
  int start = 0;
  if (from == std::string::npos || std::sscanf(log.c_str() + from + std::strlen(ready), "%d", &start) != 1) return 0;
  int most = start;
  for (size_t at = log.find("its buffer ", from + 1); at != std::string::npos; at = log.find("its buffer ", at + 1)) {
    int was = 0, now = 0;
    if (std::sscanf(log.c_str() + at, "its buffer %d -> %d ms", &was, &now) == 2) most = std::max(most, now);
  }
  return size_t(most - start);
}

}  // namespace tischton
