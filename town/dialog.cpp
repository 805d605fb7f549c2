#include "town/dialog.h"

int AnsehensStufe(int32_t ansehen) {
  static constexpr int32_t schwellen[] = {800, 500, 200, 100, 0, -100, -200, -500, -600};
  int stufe = 9;
  for (int32_t schwelle : schwellen) {
    if (ansehen > schwelle) {
      return stufe;
    }
    --stufe;
  }
  return 0;
}

std::vector<RahmenTeil> PlaneFensterRahmen(int x, int y, int breite, int hoehe, const int w[7],
                                           const int h[7], int& breiteAus, int& hoeheAus) {
  std::vector<RahmenTeil> teile;
  breiteAus = breite;
  hoeheAus = hoehe;
  if (w[4] <= 0 || h[4] <= 0 || w[5] <= 0 || w[6] <= 0) {
    return teile;
  }
  int nx = breite / w[4];
  int ny = (hoehe - h[0] - h[2]) / h[4];
  const int nOben = (w[4] * nx - w[0] - w[1] + 8) / w[5];
  const int nUnten = (w[4] * nx - w[2] - w[3] + 8) / w[6];
  if (nx <= 0) nx = 1;
  if (ny <= 0) ny = 1;
  for (int r = 0; r < ny; ++r) {
    for (int c = 0; c < nx; ++c) {
      teile.push_back({4, x + c * w[4], y + h[0] + r * h[4]});
    }
  }
  const int wd = w[4] * nx;
  const int hd = ny * h[4] + h[0] + h[2];
  breiteAus = wd;
  hoeheAus = hd;
  // The edges: whole tiles from the left corner on, and one more that ends
  // at the right corner when the tiles fall short of the requested width.
  const auto kante = [&](int brush, int anzahl, int links, int rechts, int ky) {
    for (int i = 0; i < anzahl; ++i) {
      teile.push_back({brush, x + links + i * w[brush], ky});
    }
    if (anzahl * w[brush] < breite - links - rechts + 8) {
      teile.push_back({brush, x + wd - rechts + 8 - w[brush], ky});
    }
  };
  kante(5, nOben, w[0], w[1], y);
  kante(6, nUnten, w[2], w[3], y + hd - h[2]);
  teile.push_back({0, x, y});
  teile.push_back({2, x, y + hd - h[2]});
  teile.push_back({1, x + wd - w[1] + 8, y});
  teile.push_back({3, x + wd - w[3] + 8, y + hd - h[3]});
  return teile;
}
