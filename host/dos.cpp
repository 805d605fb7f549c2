// DOS services over the installation directory: paths from data resolved
// without regard to case, files, directory search, file dates, the date and
// time, the C runtime's random generator and the environment.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "host/internal.h"

namespace host {

namespace {

// Host directory that every DOS path is resolved under. It stays empty until set_root or the first
// call of root(), and dos_chdir moves it.
std::string g_root;

std::string upper(std::string s) {
  // toupper is undefined for a negative char, so bytes above 7Fh go through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool same_name(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

bool is_dir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name matches name without regard to case; the name
// as given when there is none (a file about to be created). directory: the
// entry is there and is a directory.
std::string match_entry(const std::string& dir, const std::string& name, bool& directory) {
  struct stat st;
  // An exact match wins over names that differ only in case and saves reading the directory.
  if (stat((dir + "/" + name).c_str(), &st) == 0) {
    directory = S_ISDIR(st.st_mode);
    return name;
  }
  directory = false;
  DIR* d = opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (same_name(name, e->d_name)) {
      found = e->d_name;
      directory = is_dir(dir + "/" + found);
      break;
    }
  }
  closedir(d);
  return found;
}

// Splits a DOS path into its names: drive stripped, both separators, "."
// dropped. False when a ".." would leave the installation.
bool split_path(const std::string& dos_path, std::vector<std::string>& parts) {
  std::string p = dos_path;
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') p.erase(0, 2);
  std::string cur;
  auto flush = [&]() {
    if (cur.empty() || cur == ".") {
      cur.clear();
      return true;
    }
    // Any ".." refuses the whole path, also in A\..\B, which would end up inside again.
    if (cur == "..") return false;
    parts.push_back(cur);
    cur.clear();
    return true;
  };
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!flush()) return false;
    } else {
      cur += c;
    }
  }
  // The last name has no separator after it and is still in cur.
  return flush();
}

void to_dos_time(time_t t, uint16_t& date, uint16_t& time) {
  struct tm tmv;
  localtime_r(&t, &tmv);
  // The date keeps the year in seven bits counted from 1980, hence the range. 1 August 1996 packs
  // as 16 << 9 | 8 << 5 | 1 = 2101h; seconds are stored halved, so odd ones round down.
  int year = std::clamp(tmv.tm_year + 1900, 1980, 2107);
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((tmv.tm_mon + 1) << 5) | tmv.tm_mday);
  time = static_cast<uint16_t>((tmv.tm_hour << 11) | (tmv.tm_min << 5) | (tmv.tm_sec / 2));
}

time_t from_dos_time(uint16_t date, uint16_t time) {
  struct tm tmv = {};
  // tm_year counts from 1900: the 16 stored for 1996 becomes 96.
  tmv.tm_year = ((date >> 9) & 0x7F) + 80;
  tmv.tm_mon = ((date >> 5) & 0x0F) - 1;
  tmv.tm_mday = date & 0x1F;
  tmv.tm_hour = (time >> 11) & 0x1F;
  tmv.tm_min = (time >> 5) & 0x3F;
  tmv.tm_sec = (time & 0x1F) * 2;
  // With -1 mktime works out daylight saving itself, matching the local time that to_dos_time
  // writes.
  tmv.tm_isdst = -1;
  return mktime(&tmv);
}

// DOS wildcard match: '*' any run, '?' one character, no case.
bool wild_match(const char* pat, const char* name) {
  if (*pat == 0) return *name == 0;
  // The star either ends here, matching nothing more, or takes one character of the name and stays
  // in force.
  if (*pat == '*') return wild_match(pat + 1, name) || (*name && wild_match(pat, name + 1));
  if (*name == 0) return false;
  if (*pat != '?' && std::toupper(static_cast<unsigned char>(*pat)) !=
                         std::toupper(static_cast<unsigned char>(*name)))
    return false;
  return wild_match(pat + 1, name + 1);
}

// "*.*" matches every name, also one without a dot, as on DOS.
bool dos_match(const std::string& pat, const std::string& name) {
  if (pat == "*.*") return true;
  // A name without a dot is tried with one at its end, so "README.*" and "*." both find README.
  if (pat.find('.') != std::string::npos && name.find('.') == std::string::npos)
    return wild_match(pat.c_str(), (name + ".").c_str());
  return wild_match(pat.c_str(), name.c_str());
}

struct FindState {
  std::vector<FindData> entries;
  size_t next = 0;
};

// The text flag 't' is no standard fopen mode letter; "rt" becomes "r", and a 'b' stays.
std::string mode_without_t(const char* mode) {
  std::string m;
  for (const char* c = mode; *c; ++c)
    if (*c != 't') m += *c;
  return m;
}

// 1996-08-01 10:00:00 UTC, a Thursday: where the virtual clock's calendar starts.
constexpr time_t kVirtualEpoch = 838893600;

time_t calendar_now() {
  if (clock_is_virtual()) return kVirtualEpoch + static_cast<time_t>(now_us() / 1000000);
  return ::time(nullptr);
}

uint32_t g_rand_state = 1;
// Variables set by setenv; getenv looks here before the process environment.
std::map<std::string, std::string> g_env;
FILE* g_trace = nullptr;

void trace_open(const std::string& path, const std::string& mode) {
  if (!g_trace) return;
  // The slash at the end keeps a sibling such as /game2 from counting as inside /game.
  const std::string below = root() + "/";
  const bool inside = path.compare(0, below.size(), below) == 0;
  std::fprintf(g_trace, "%s %s\n", mode.c_str(), (inside ? path.substr(below.size()) : path).c_str());
  std::fflush(g_trace);
}

}  // namespace

// Trailing slashes go, except for "/" itself, because resolve_entry adds its own and dos_findfirst
// compares paths with root() as text.
void set_root(const std::string& dir) {
  g_root = dir;
  while (g_root.size() > 1 && g_root.back() == '/') g_root.pop_back();
}

const std::string& root() {
  if (g_root.empty()) {
    char buf[4096];
    g_root = getcwd(buf, sizeof buf) ? buf : ".";
  }
  return g_root;
}

namespace {

// As resolve; directory: the path names a folder that is there.
std::string resolve_entry(const std::string& dos_path, bool& directory) {
  std::vector<std::string> parts;
  // An empty result means the path was refused; callers must test for it before touching the disk.
  if (dos_path.empty() || !split_path(dos_path, parts)) return "";
  std::string path = root();
  // Each step's stat also tells whether the next one looks inside a folder.
  bool dir = is_dir(path);
  for (const std::string& part : parts) {
    // Once a name is missing or is a file, the rest is appended as given. With only SAVE on disk,
    // save\new\a.dat becomes SAVE/new/a.dat under the root.
    std::string name = dir ? match_entry(path, part, dir) : part;
    path += '/';
    path += name;
  }
  directory = dir;
  return path;
}

}  // namespace

std::string resolve(const std::string& dos_path) {
  bool directory = false;
  return resolve_entry(dos_path, directory);
}

FILE* dos_fopen(const char* dos_path, const char* mode) {
  // Device names are tried before the path is resolved, so they never reach the directory lookup.
  if (FILE* device = detail::open_char_device(dos_path ? dos_path : "", mode)) return device;
  bool dir = false;
  std::string p = resolve_entry(dos_path ? dos_path : "", dir);
  const std::string m = mode_without_t(mode);
  // A folder is refused here because fopen can open one for reading on POSIX systems, and only the
  // reads would then fail.
  if (p.empty() || dir) {
    trace_open(p.empty() ? std::string(dos_path ? dos_path : "") : p, m + "!");
    // Set after the trace, whose own writes may change errno.
    errno = EACCES;
    return nullptr;
  }
  FILE* f = ::fopen(p.c_str(), m.c_str());
  trace_open(p, f ? m : m + "!");
  return f;
}

void trace_files(const std::string& path) {
  if (g_trace) std::fclose(g_trace);
  // This is a host path, not a DOS one. An empty path just closes the trace.
  g_trace = path.empty() ? nullptr : ::fopen(path.c_str(), "a");
}

int dos_remove(const char* dos_path) {
  std::string p = resolve(dos_path ? dos_path : "");
  return p.empty() ? -1 : ::remove(p.c_str());
}

int dos_rename(const char* from, const char* to) {
  if (faults().rename_fails) return -1;
  std::string a = resolve(from ? from : ""), b = resolve(to ? to : "");
  return (a.empty() || b.empty()) ? -1 : ::rename(a.c_str(), b.c_str());
}

int dos_mkdir(const char* dos_path) {
  std::string p = resolve(dos_path ? dos_path : "");
  return p.empty() ? -1 : ::mkdir(p.c_str(), 0755);
}

bool dos_exists(const char* dos_path) {
  std::string p = resolve(dos_path ? dos_path : "");
  struct stat st;
  return !p.empty() && stat(p.c_str(), &st) == 0;
}

int dos_chdir(const char* dos_path) {
  bool directory = false;
  std::string p = resolve_entry(dos_path ? dos_path : "", directory);
  if (p.empty() || !directory) return -1;
  // The folder becomes the new root, so later paths start there, and as ".." is refused none can
  // climb back out.
  set_root(p);
  return 0;
}

int dos_findfirst(const char* pattern, unsigned attrib, FindData& fd) {
  // Frees the search fd still holds, so fd.state must be null or come from an earlier search.
  dos_findclose(fd);
  std::string pat = pattern ? pattern : "";
  // "SAVE\*.DAT" splits into "SAVE\" and "*.DAT"; "C:*.DAT" splits after the colon.
  size_t cut = pat.find_last_of("\\/:");
  std::string dir_part = cut == std::string::npos ? "" : pat.substr(0, cut + 1);
  std::string name_pat = cut == std::string::npos ? pat : pat.substr(cut + 1);
  std::string dir = dir_part.empty() || dir_part == "\\" || dir_part == "/" ? root() : resolve(dir_part);
  if (dir_part.size() == 2 && dir_part[1] == ':') dir = root();
  if (dir.empty() || name_pat.empty()) return -1;
  DIR* d = opendir(dir.c_str());
  if (!d) return -1;
  auto* st = new FindState;
  bool at_root = dir == root();
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    bool dots = name == "." || name == "..";
    // Attribute bit 10h asks for directories. The root shows no dot entries even then, as on DOS.
    if (dots && (at_root || !(attrib & 0x10))) continue;
    struct stat sb;
    // An entry that can't be examined, such as a dangling link, is left out.
    if (stat((dir + "/" + name).c_str(), &sb) != 0) continue;
    bool directory = S_ISDIR(sb.st_mode);
    if (directory && !(attrib & 0x10)) continue;
    if (!dots && !dos_match(name_pat, name)) continue;
    FindData item;
    std::string up = upper(name);
    up.copy(item.name, sizeof item.name - 1);
    item.attrib = directory ? 0x10 : 0x20;
    to_dos_time(sb.st_mtime, item.wr_date, item.wr_time);
    // The size field has 32 bits; a larger file reports FFFFFFFFh instead of wrapping to a small
    // number.
    item.size = directory ? 0 : static_cast<uint32_t>(std::min<off_t>(sb.st_size, 0xFFFFFFFF));
    st->entries.push_back(item);
  }
  closedir(d);
  // readdir's order depends on the file system; sorting by the upper-case name makes it the same
  // everywhere.
  std::sort(st->entries.begin(), st->entries.end(),
            [](const FindData& a, const FindData& b) { return std::string(a.name) < b.name; });
  fd.state = st;
  if (dos_findnext(fd) == 0) return 0;
  dos_findclose(fd);  // as on DOS, a search that finds nothing leaves nothing open
  return -1;
}

int dos_findnext(FindData& fd) {
  auto* st = static_cast<FindState*>(fd.state);
  if (!st || st->next >= st->entries.size()) return -1;
  // The assignment below overwrites the whole struct, state included; without this copy the search
  // would be lost and never freed.
  void* keep = fd.state;
  fd = st->entries[st->next++];
  fd.state = keep;
  return 0;
}

void dos_findclose(FindData& fd) {
  delete static_cast<FindState*>(fd.state);
  fd.state = nullptr;
}

int dos_get_ftime(FILE* f, uint16_t& date, uint16_t& time) {
  struct stat st;
  if (!f || fstat(fileno(f), &st) != 0) return -1;
  to_dos_time(st.st_mtime, date, time);
  return 0;
}

int dos_set_ftime(FILE* f, uint16_t date, uint16_t time) {
  if (!f) return -1;
  // Data still buffered would be written later and give the file a new modification time over the
  // one set here.
  fflush(f);
  struct timespec ts[2];
  ts[0].tv_sec = ts[1].tv_sec = from_dos_time(date, time);
  ts[0].tv_nsec = ts[1].tv_nsec = 0;
  return futimens(fileno(f), ts) == 0 ? 0 : -1;
}

void dos_getdate(int& year, int& month, int& day, int& weekday) {
  time_t t = calendar_now();
  struct tm tmv;
  // The virtual calendar is read as UTC, so a repeated run sees the same date in any time zone.
  if (clock_is_virtual()) gmtime_r(&t, &tmv); else localtime_r(&t, &tmv);
  year = tmv.tm_year + 1900;
  month = tmv.tm_mon + 1;
  day = tmv.tm_mday;
  weekday = tmv.tm_wday;
}

void dos_gettime(int& hour, int& minute, int& second, int& hundredths) {
  time_t t = calendar_now();
  struct tm tmv;
  if (clock_is_virtual()) gmtime_r(&t, &tmv); else localtime_r(&t, &tmv);
  hour = tmv.tm_hour;
  minute = tmv.tm_min;
  second = tmv.tm_sec;
  hundredths = static_cast<int>((now_us() / 10000) % 100);
}

uint32_t time_seconds() { return static_cast<uint32_t>(calendar_now()); }

int rand() {
  // The product wraps at 32 bits, and the result is bits 16 to 30, 0 to 32767. From state 1 the
  // new state is 1103527590, which returns 16838.
  g_rand_state = g_rand_state * 1103515245u + 12345u;
  return static_cast<int>((g_rand_state / 65536u) % 32768u);
}

void srand(unsigned seed) {
  // TARQ_SEED overrides the program's seed to make runs repeatable. This is the host's getenv, so
  // a value given by setenv counts too.
  const char* fixed = getenv("TARQ_SEED");
  g_rand_state = fixed ? static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10)) : seed;
}

const char* getenv(const char* name) {
  auto it = g_env.find(name);
  // A variable set to an empty value reads as absent and hides the one in the process environment.
  if (it != g_env.end()) return it->second.empty() ? nullptr : it->second.c_str();
  return ::getenv(name);
}

void setenv(const std::string& name, const std::string& value) { g_env[name] = value; }

namespace {
// Every drive letter names the installation root; only the number is kept.
uint8_t g_drive = 2;
}  // namespace

uint8_t dos_get_drive() { return g_drive; }

int dos_set_drive(uint8_t drive) {
  // A number out of range leaves the drive as it was; the drive count is returned either way.
  if (drive < kDosDrives) g_drive = drive;
  return kDosDrives;
}

namespace detail {
// Closes the trace and resets environment, generator and drive; the root directory is kept.
void dos_power_on() {
  trace_files("");
  g_env.clear();
  g_rand_state = 1;
  g_drive = 2;
}
}  // namespace detail

}  // namespace host
