// DOS character devices: names that an open reaches in every directory and
// with any extension, as DOS gives them precedence over files. NUL is always
// there; device drivers of a machine's configuration install more.
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "host/internal.h"

namespace host {

namespace {

// Swallows what is written and reads as empty.
class NulDevice : public CharDevice {
 public:
  void write(const char*, size_t) override {}
};

NulDevice g_nul;
std::map<std::string, CharDevice*> g_devices;

// The name part of a path, upper-cased and without its extension.
std::string device_name(const std::string& dos_path) {
  size_t cut = dos_path.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? dos_path : dos_path.substr(cut + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

ssize_t cookie_write(void* cookie, const char* buf, size_t size) {
  static_cast<CharDevice*>(cookie)->write(buf, size);
  return static_cast<ssize_t>(size);
}

ssize_t cookie_read(void* cookie, char* buf, size_t size) {
  return static_cast<ssize_t>(static_cast<CharDevice*>(cookie)->read(buf, size));
}

}  // namespace

size_t CharDevice::read(char*, size_t) { return 0; }

void install_char_device(const std::string& name, CharDevice* device) {
  if (device) g_devices[device_name(name)] = device;
  else g_devices.erase(device_name(name));
}

namespace detail {

FILE* open_char_device(const std::string& dos_path, const char* mode) {
  auto it = g_devices.find(device_name(dos_path));
  if (it == g_devices.end()) return nullptr;
  cookie_io_functions_t io = {cookie_read, cookie_write, nullptr, nullptr};
  FILE* f = fopencookie(it->second, mode, io);
  if (f) setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

void dos_devices_power_on() {
  g_devices.clear();
  g_devices["NUL"] = &g_nul;
}

}  // namespace detail

}  // namespace host
