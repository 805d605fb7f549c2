// The port bus: accesses dispatched by port to device models, open bus
// (FFh) elsewhere, an optional trace, and the scripted fake card for tests.
#include <algorithm>
#include <array>

#include "host/internal.h"

namespace host {

namespace {

// Each port number indexes a table of device pointers, null where nothing answers. A read first
// lets due work run and then asks the device, while a write reaches the device first. g_devices
// lists the devices that also take part in the passing of time, through advance_devices and
// devices_next_due. The bus does not own the devices, so one must be unmapped before it is
// destroyed.
std::array<Device*, 0x10000> g_map{};
std::vector<Device*> g_devices;
bool g_tracing = false;
std::vector<PortAccess> g_trace;

void note(uint16_t port, uint8_t width, bool write, uint32_t value) {
  if (g_tracing) g_trace.push_back({port, width, write, value});
}

// Reads see what is due before them; writes take effect before delivery.
void before_read() {
  detail::charge_us(1);
  detail::service();
}
void after_write() {
  detail::charge_us(1);
  detail::service();
}

}  // namespace

uint16_t Device::read16(uint16_t port) {
  return uint16_t(read8(port) | read8(uint16_t(port + 1)) << 8);
}
// The low byte goes first, which index and data pairs rely on: 0120h written to 388h selects
// register 20h, then writes 01h at 389h. Both bytes go to this device, whoever holds the next
// port.
void Device::write16(uint16_t port, uint16_t value) {
  write8(port, uint8_t(value));
  write8(uint16_t(port + 1), uint8_t(value >> 8));
}
uint32_t Device::read32(uint16_t port) {
  return uint32_t(read16(port)) | uint32_t(read16(uint16_t(port + 2))) << 16;
}
void Device::write32(uint16_t port, uint32_t value) {
  write16(port, uint16_t(value));
  write16(uint16_t(port + 2), uint16_t(value >> 16));
}
void Device::advance(uint64_t) {}
// UINT64_MAX means nothing is due, so it never wins the minimum in devices_next_due.
uint64_t Device::next_due(uint64_t) { return UINT64_MAX; }
void Device::reset() {}

void map_ports(uint16_t first, uint16_t last, Device* dev) {
  detail::map_still_ports(first, last, dev);
  // A device mapped over several ranges is listed once, so it advances once per pass.
  if (std::find(g_devices.begin(), g_devices.end(), dev) == g_devices.end()) g_devices.push_back(dev);
}

void unmap_ports(Device* dev) {
  std::replace(g_map.begin(), g_map.end(), dev, static_cast<Device*>(nullptr));
  g_devices.erase(std::remove(g_devices.begin(), g_devices.end(), dev), g_devices.end());
}

uint8_t inp(uint16_t port) {
  before_read();
  Device* d = g_map[port];
  uint8_t v = d ? d->read8(port) : 0xFF;
  note(port, 8, false, v);
  detail::note_read(port, v);
  return v;
}

uint16_t inpw(uint16_t port) {
  before_read();
  Device* d = g_map[port];
  uint16_t v = d ? d->read16(port) : 0xFFFF;
  note(port, 16, false, v);
  detail::note_read(port, v);
  return v;
}

uint32_t inpd(uint16_t port) {
  before_read();
  Device* d = g_map[port];
  uint32_t v = d ? d->read32(port) : 0xFFFFFFFFu;
  note(port, 32, false, v);
  detail::note_read(port, v);
  return v;
}

void outp(uint16_t port, uint8_t value) {
  note(port, 8, true, value);
  // A write with no device behind it is dropped, but is still traced and charged.
  if (Device* d = g_map[port]) d->write8(port, value);
  after_write();
}

void outpw(uint16_t port, uint16_t value) {
  note(port, 16, true, value);
  if (Device* d = g_map[port]) d->write16(port, value);
  after_write();
}

void outpd(uint16_t port, uint32_t value) {
  note(port, 32, true, value);
  if (Device* d = g_map[port]) d->write32(port, value);
  after_write();
}

void trace_ports(bool on) { g_tracing = on; }
const std::vector<PortAccess>& port_trace() { return g_trace; }
void clear_port_trace() { g_trace.clear(); }

ScriptedDevice::ScriptedDevice(uint8_t fallback) : fallback_(fallback) {}

// Repeated calls for a port append, so the values come out in the order given.
void ScriptedDevice::on_read(uint16_t port, std::vector<uint8_t> values) {
  for (auto& q : queues_) {
    if (q.first == port) {
      q.second.insert(q.second.end(), values.begin(), values.end());
      return;
    }
  }
  queues_.emplace_back(port, std::move(values));
}

void ScriptedDevice::set_fixed(uint16_t port, uint8_t value) {
  for (auto& f : fixed_) {
    if (f.first == port) {
      f.second = value;
      return;
    }
  }
  fixed_.emplace_back(port, value);
}

const std::vector<PortAccess>& ScriptedDevice::writes() const { return writes_; }

uint8_t ScriptedDevice::read8(uint16_t port) {
  // Queued values go first, one per read; once they run out the fixed value answers, and without
  // one the fallback.
  for (auto& q : queues_) {
    if (q.first == port && !q.second.empty()) {
      uint8_t v = q.second.front();
      q.second.erase(q.second.begin());
      return v;
    }
  }
  for (auto& f : fixed_)
    if (f.first == port) return f.second;
  return fallback_;
}

void ScriptedDevice::write8(uint16_t port, uint8_t value) { writes_.push_back({port, 8, true, value}); }

// The fallback stays, as it belongs to the construction and not to the script.
void ScriptedDevice::reset() {
  queues_.clear();
  fixed_.clear();
  writes_.clear();
}

namespace detail {

// Devices mapped this way alone get port accesses but no advance or next_due calls.
void map_still_ports(uint16_t first, uint16_t last, Device* dev) {
  // The counter is wider than a port: with 16 bits, a last of FFFFh would wrap to 0 and the loop
  // would not end.
  for (uint32_t p = first; p <= last; ++p) g_map[p] = dev;
}

void advance_devices(uint64_t now) {
  // An index stays valid if a device maps another while advancing and the vector grows.
  for (size_t i = 0; i < g_devices.size(); ++i) g_devices[i]->advance(now);
}

uint64_t devices_next_due(uint64_t now) {
  uint64_t due = UINT64_MAX;
  for (Device* d : g_devices) due = std::min(due, d->next_due(now));
  return due;
}

// This must run before the devices' own power-on functions, or their mappings would be wiped.
void ports_power_on() {
  g_map.fill(nullptr);
  g_devices.clear();
  g_tracing = false;
  g_trace.clear();
}

}  // namespace detail

}  // namespace host
