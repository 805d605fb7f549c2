// The setup program's text files in memory: read whole, case-insensitive
// (ASCII letters only) search and replace-all used by the ini writers, and
// their case-sensitive relatives.
#pragma once

#include <string>

constexpr size_t kNotFound = std::string::npos;

// a-z to A-Z; every other character as it is.
char UpperLetter(char c);
// The file's text up to its first zero byte; false when it cannot be read
// (a missing file reads as false too).
bool ReadWholeText(const char* name, std::string& text);

// First position where the pattern matches without regard to case;
// kNotFound for an empty pattern or no match.
size_t FindTextNoCase(const std::string& text, const std::string& pattern);
// Replaces every occurrence of old (without regard to case), going on
// after each inserted text; 0 when at least one was replaced, else -1.
int ReplaceAllText(std::string& text, const std::string& old, const std::string& replacement);
// Case-sensitive: the first index of the pattern, -1 when none; an empty
// pattern gives 0 for a non-empty text.
int FindTextIndex(const std::string& text, const std::string& pattern);
// Case-sensitive replace-all; always -1, as its callers expect.
int ReplaceAllTextCopying(std::string& text, const std::string& old, const std::string& replacement);
