#include "setup/installer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "host/host.h"
#include "setup/dialogs.h"
#include "setup/textsearch.h"
#include "setup/videosetup.h"
#include "engine/platform/videokonfig.h"

int32_t InstallSize = 30000000;

namespace {

constexpr int kBlock = 1024;
constexpr size_t kNameMax = 127;
constexpr size_t kCopyListMax = 20000;  // bytes of a copy list read

// The copy list and the ini template of the installation size.
const char* CopyListName() {
  switch (InstallSize) {
    case kInstallMinimal: return "instmin.scr";
    case kInstallMedium: return "instmit.scr";
    case kInstallMaximal: return "instmax.scr";
    default: return nullptr;
  }
}

const char* TemplateName() {
  switch (InstallSize) {
    case kInstallMinimal: return "i_vqmin.scr";
    case kInstallMedium: return "i_vqmit.scr";
    case kInstallMaximal: return "i_vqmax.scr";
    default: return nullptr;
  }
}

// The whole text file, empty when it cannot be read.
std::string ReadFileText(const char* name) {
  std::string text;
  return ReadWholeText(name, text) ? text : std::string();
}

// Name parts as DOS takes them: 8 characters up to and including the first
// dot, 4 from the dot on.
int CheckComponents(const std::string& path, size_t from) {
  size_t start = from;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    const size_t dot = part.find('.');
    const size_t name = dot == std::string::npos ? part.size() : dot + 1;
    if (name > 8) return PathNameTooLong;
    if (dot != std::string::npos && part.size() - dot > 4) return PathExtensionTooLong;
    start = end + 1;
  }
  return PathAcceptable;
}

std::string UpperName(std::string s) {
  for (char& c : s) c = UpperLetter(c);
  return s.substr(0, kNameMax);
}

// A name from a copy list stays inside its directory.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
         name.front() != '\\' && name.front() != '/';
}

void DrawProgress(int64_t total, int64_t length) {
  if (length <= 0) return;
  const int fh = FontHoehe();
  FuelleRechteck(100, 83 + 3 * fh, static_cast<int>(total * 120 / length), fh, 2);
}

// Copies the open source into the target; false on a failed read or write.
bool CopyBlocks(FILE* source, FILE* target, int64_t length) {
  std::vector<char> block(kBlock);
  int64_t total = 0;
  for (;;) {
    const size_t got = std::fread(block.data(), 1, block.size(), source);
    if (got == 0) return std::feof(source) != 0;
    MausAbfrage();
    total += static_cast<int64_t>(got);
    DrawProgress(total, length);
    if (std::fwrite(block.data(), 1, got, target) != got) return false;
  }
}

struct CopyGroup {
  std::string source, target;
  std::vector<std::string> names;
};

// ">source=target" headers, each followed by its file names.
std::vector<CopyGroup> ParseCopyList(const std::string& text) {
  std::vector<CopyGroup> groups;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = text.find('\n', end);
    pos = pos == std::string::npos ? text.size() : pos + 1;
    if (!line.empty() && line[0] == '>') {
      CopyGroup g;
      const size_t eq = line.find('=');
      g.source = UpperName(line.substr(1, eq == std::string::npos ? std::string::npos : eq - 1));
      if (eq != std::string::npos) g.target = UpperName(line.substr(eq + 1, line.find(' ', eq + 1) - eq - 1));
      groups.push_back(g);
    } else if (!line.empty() && !groups.empty()) {
      groups.back().names.push_back(UpperName(line));
    }
  }
  return groups;
}

}  // namespace

int DriveToNumber(const char* path) {
  if (path == nullptr) return -1;
  return path[0] >= 'C' && path[0] <= 'Z' ? path[0] - 'A' + 1 : -1;
}

std::string NumberToDrive(int drive) {
  return std::string(1, drive >= 3 && drive <= 26 ? static_cast<char>('A' + drive - 1) : 'C');
}

int64_t FreeDiskSpace(int drive) {
  // Every drive letter names the installation's own disk here.
  if (drive < 1 || drive > 26) return -1;
  std::error_code error;
  const std::filesystem::space_info info = std::filesystem::space(host::root(), error);
  return error ? -1 : static_cast<int64_t>(info.available);
}

int CheckInstallPath(std::string& path, std::string& drive) {
  const size_t blank = path.find(' ');
  const size_t end = blank == std::string::npos ? path.size() : blank;
  if (end > 0 && path[end - 1] == '\\') path.erase(end - 1);
  const size_t colon = path.find(':');
  drive = path.substr(0, colon == std::string::npos ? path.size() : colon).substr(0, 9);
  int code = drive.size() > 1 ? PathBadDrive : PathAcceptable;
  if (FreeDiskSpace(DriveToNumber(drive.c_str())) < InstallSize) code = PathNoSpace;
  if (colon != std::string::npos && code == PathAcceptable) {
    if (colon + 1 >= path.size() || path[colon + 1] != '\\') return PathNoBackslash;
    code = CheckComponents(path, colon + 2);
  }
  return code;
}

void CreateInstallDirs(const std::string& base) {
  const std::string full = base + "\\VELQUORI";
  // The part up to the first backslash (the drive) stays as it is.
  const size_t first = full.find('\\');
  for (size_t level = full.find('\\', first + 1); level != std::string::npos; level = full.find('\\', level + 1)) {
    host::dos_mkdir(full.substr(0, level).c_str());
  }
  host::dos_mkdir(full.c_str());
}

int CopyFileWithProgress(const std::string& sourcePrefix, const std::string& targetPrefix,
                         const std::string& name) {
  const std::string source = sourcePrefix + name, target = targetPrefix + name;
  const int64_t length = DateiLaenge(source.c_str());
  FILE* in = host::dos_fopen(source.c_str(), "rb");
  if (in == nullptr) return 1;
  DrawCaptionBox(90, 83, 140, 5 * FontHoehe(), name.c_str(), 6, 1);
  uint16_t date = 0, time = 0;
  const bool dated = host::dos_get_ftime(in, date, time) == 0;
  FILE* out = host::dos_fopen(target.c_str(), "wb");
  if (out == nullptr) {
    std::fclose(in);
    return 1;
  }
  const bool copied = CopyBlocks(in, out, length);
  if (copied && dated) host::dos_set_ftime(out, date, time);
  std::fclose(in);
  const bool closed = std::fclose(out) == 0;
  if (copied && closed) return 0;
  // Departs: a failed read or write removes the part copied and gives 1, as a half file reported copied is lost data.
  host::dos_remove(target.c_str());
  return 1;
}

void InstallByScript(const std::string& installDir) {
  const std::vector<CopyGroup> groups = ParseCopyList(ReadFileText(CopyListName()).substr(0, kCopyListMax));
  MausAus();
  for (const CopyGroup& g : groups) {
    // Departs: names that would leave their directory are skipped, as a copy list is untrusted input.
    if (!g.source.empty() && !PlainName(g.source)) continue;
    if (!g.target.empty() && g.target != "." && !PlainName(g.target)) continue;
    const std::string sourcePrefix = g.source.empty() ? "" : g.source + "\\";
    std::string targetPrefix;
    if (g.target == ".") {
      targetPrefix = installDir + "\\";
    } else if (!g.target.empty()) {
      targetPrefix = installDir + "\\" + g.target;
      host::dos_mkdir(targetPrefix.c_str());
      targetPrefix += "\\";
    }
    for (const std::string& name : g.names) {
      if (PlainName(name)) CopyFileWithProgress(sourcePrefix, targetPrefix, name);
    }
  }
  MausAn();
}

void WriteInstallScript(const std::string& base, const std::string& sourceDir) {
  const std::string sourcePath = NumberToDrive(host::dos_get_drive() + 1) + ":\\" + sourceDir;
  VideoKonfig.Resolution = 1;
  VideoKonfig.Farbtiefe = 8;
  VideoKonfig.Breitbildschirm = 1;
  VideoKonfig.RGB_Tausch = 0;
  std::string text = ReadFileText(TemplateName());
  // Departs: without a template the existing ini file stays, as writing it empty would lose every setting.
  if (text.empty()) return;
  ReplaceAllText(text, ">PFAD<", sourcePath + "\\");
  const struct {
    const char* placeholder;
    int32_t value;
  } values[] = {{">Resolution<", VideoKonfig.Resolution},
                {">Farbtiefe<", VideoKonfig.Farbtiefe},
                {">RGB_Tausch<", VideoKonfig.RGB_Tausch},
                {">Breitbildschirm<", VideoKonfig.Breitbildschirm},
                {">Flicker<", VideoKonfig.Flicker}};
  for (const auto& v : values) ReplaceAllText(text, v.placeholder, std::to_string(v.value));
  const std::string target = base + "\\VELQUORI\\tarq.ini";
  SchreibeDatei(target.c_str(), text.data(), static_cast<int>(text.size()), 0);
}

void ChangeToInstallDir(std::string path) {
  std::string drive;
  CheckInstallPath(path, drive);
  // A drive part other than C to Z has no number; DOS ignores such a drive.
  const int number = DriveToNumber(drive.c_str());
  if (number > 0) host::dos_set_drive(uint8_t(number - 1));
  host::dos_chdir(path.c_str());
}
