/*
 * Loads a text file into a string and offers two families of search and replace on it: one folds
 * ASCII case through UpperLetter, the other compares bytes with std::string::find. Both replace
 * loops edit the string in place and resume behind the inserted text, so they end even when the
 * replacement contains the old text.
 */
#include "setup/textsearch.h"

#include <vector>

#include "engine/platform/dateizugriff.h"

namespace {

// The caller must make sure that at + pattern.size() lies within the text; nothing is checked
// here.
bool MatchesAt(const std::string& text, size_t at, const std::string& pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (UpperLetter(text[at + i]) != UpperLetter(pattern[i])) return false;
  }
  return true;
}

size_t FindNoCaseFrom(const std::string& text, const std::string& pattern, size_t from) {
  if (pattern.empty() || pattern.size() > text.size()) return kNotFound;
  for (size_t at = from; at + pattern.size() <= text.size(); ++at) {
    if (MatchesAt(text, at, pattern)) return at;
  }
  return kNotFound;
}

}  // namespace

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool ReadWholeText(const char* name, std::string& text) {
  const int length = name != nullptr ? DateiLaenge(name) : -1;
  if (length < 0) return false;
  // The extra zero byte ends the text for assign even if the file holds none; an empty file skips
  // the load and gives an empty string.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  if (length > 0 && LadeDateiTeil(name, buffer.data(), length, 0, 0) != length) return false;
  text.assign(buffer.data());
  return true;
}

size_t FindTextNoCase(const std::string& text, const std::string& pattern) {
  return FindNoCaseFrom(text, pattern, 0);
}

int ReplaceAllText(std::string& text, const std::string& old, const std::string& replacement) {
  int result = -1;
  // Replacing "a" by "aa" in "ba" hits at 1, gives "baa" and resumes at 3, the end.
  for (size_t at = FindNoCaseFrom(text, old, 0); at != kNotFound;
       at = FindNoCaseFrom(text, old, at + replacement.size())) {
    text.replace(at, old.size(), replacement);
    result = 0;
  }
  return result;
}

int FindTextIndex(const std::string& text, const std::string& pattern) {
  if (pattern.empty()) return text.empty() ? -1 : 0;
  size_t at = text.find(pattern);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int ReplaceAllTextCopying(std::string& text, const std::string& old, const std::string& replacement) {
  // Departs: the search goes on after the inserted text, and an empty old text replaces nothing, as a search from the start would find the old text in its replacement (or the empty text) for ever.
  if (!old.empty()) {
    for (size_t at = text.find(old); at != std::string::npos; at = text.find(old, at + replacement.size())) {
      text.replace(at, old.size(), replacement);
    }
  }
  return -1;
}
