#include "engine/platform/archivname.h"

namespace {

constexpr int kSymbole = 56;
constexpr int kUnbenutzt = 0;
// Symbol 0 marks an unused position; the others in this order.
constexpr char kAlphabet[kSymbole + 1] = "\x01 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&'()-@^_`{}~+=";

int Symbol(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (int i = 1; i < kSymbole; ++i) {
    if (kAlphabet[i] == c) return i;
  }
  return -1;
}

// Appends text to the digits; false when it is too long or not packable.
bool Ziffern(const std::string& text, size_t stellen, int* ziffern) {
  // Departs: a name longer than 8.3 is not packed (its file is not indexed), as one cut to 8.3 could name another file.
  if (text.size() > stellen) return false;
  for (size_t i = 0; i < stellen; ++i) {
    if (i < text.size()) {
      ziffern[i] = Symbol(text[i]);
      if (ziffern[i] < 0) return false;
    } else {
      ziffern[i] = kUnbenutzt;
    }
  }
  return true;
}

uint64_t Zahl(const int* ziffern, int n) {
  uint64_t wert = 0;
  for (int i = n - 1; i >= 0; --i) wert = wert * kSymbole + static_cast<uint64_t>(ziffern[i]);
  return wert;
}

void Bytes(uint64_t wert, uint8_t* aus, int n) {
  for (int i = 0; i < n; ++i) aus[i] = static_cast<uint8_t>(wert >> (8 * i));
}

uint64_t AusBytes(const uint8_t* b, int n) {
  uint64_t wert = 0;
  for (int i = n - 1; i >= 0; --i) wert = (wert << 8) | b[i];
  return wert;
}

// The digits of a packed number; false when it exceeds n digits.
bool Zerlege(uint64_t wert, int* ziffern, int n) {
  for (int i = 0; i < n; ++i) {
    ziffern[i] = static_cast<int>(wert % kSymbole);
    wert /= kSymbole;
  }
  return wert == 0;
}

// Text of the digits; false when a used position follows an unused one.
bool Text(const int* ziffern, int n, std::string& aus) {
  aus.clear();
  bool ende = false;
  for (int i = 0; i < n; ++i) {
    if (ziffern[i] == kUnbenutzt) {
      ende = true;
    } else {
      if (ende) return false;
      aus += kAlphabet[ziffern[i]];
    }
  }
  return true;
}

}  // namespace

bool PackeName(const std::string& name, PackName& aus) {
  size_t punkt = name.find('.');
  std::string basis = name.substr(0, punkt);
  std::string endung = punkt == std::string::npos ? "" : name.substr(punkt + 1);
  if (basis.empty() || endung.find('.') != std::string::npos) return false;
  if (punkt != std::string::npos && endung.empty()) return false;
  int ziffern[11];
  if (!Ziffern(basis, 8, ziffern) || !Ziffern(endung, 3, ziffern + 8)) return false;
  Bytes(Zahl(ziffern, 11), aus.b, 8);
  return true;
}

bool PackeVerz(const std::string& verz, PackVerz& aus) {
  if (verz.empty()) return false;
  int ziffern[8];
  if (!Ziffern(verz, 8, ziffern)) return false;
  Bytes(Zahl(ziffern, 8), aus.b, 6);
  return true;
}

bool EntpackeName(const PackName& name, std::string& aus) {
  int ziffern[11];
  std::string basis, endung;
  if (!Zerlege(AusBytes(name.b, 8), ziffern, 11)) return false;
  if (!Text(ziffern, 8, basis) || !Text(ziffern + 8, 3, endung) || basis.empty()) return false;
  aus = endung.empty() ? basis : basis + "." + endung;
  return true;
}

bool EntpackeVerz(const PackVerz& verz, std::string& aus) {
  int ziffern[8];
  return Zerlege(AusBytes(verz.b, 6), ziffern, 8) && Text(ziffern, 8, aus) && !aus.empty();
}
