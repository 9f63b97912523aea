// Ours beside a bare baseline in alternating rounds of one process: load, clock
// speed and cache state that change during a run fall on both sides alike, and
// the ratio of each round shows how far one run can be trusted.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zu::bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct PairedResult {
  std::vector<double> ours, base, ratios;  // one of each per round
  double Ratio() const { return Median(ratios); }
  double MinRatio() const { return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()); }
  double MaxRatio() const { return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()); }
  double Ours() const { return Median(ours); }
  double Base() const { return Median(base); }
  // "ratio 1.23 (rounds 1.10..1.40, n=21)"
  void PrintRatio(const char* label, const char* goal) const {
    std::printf("%s: ratio %.2f (%s), per-round ratios %.2f..%.2f over %zu rounds\n", label, Ratio(), goal, MinRatio(),
                MaxRatio(), ratios.size());
  }
};

// ours() and base() each measure one round and return its figure (lower is
// better). The side that goes first alternates, so neither always meets the
// state the other left behind.
template <typename Ours, typename Base>
PairedResult PairedRounds(int rounds, Ours&& ours, Base&& base) {
  PairedResult r;
  for (int i = 0; i < rounds; ++i) {
    double a, b;
    if (i % 2 == 0) {
      a = ours();
      b = base();
    } else {
      b = base();
      a = ours();
    }
    r.ours.push_back(a);
    r.base.push_back(b);
    r.ratios.push_back(b > 0 ? a / b : 0);
  }
  return r;
}

}  // namespace zu::bench
