// The X display's loss under the SDL window (x11_loss.h).
#include "host/sdl/x11_loss.h"

#if TARQ_HAVE_X11

#include <SDL_syswm.h>
#include <poll.h>

namespace host::detail {

namespace {

Display* g_display = nullptr;
Window g_window = 0;
bool g_lost = false;
XErrorHandler g_earlier_error = nullptr;
XIOErrorHandler g_earlier_io = nullptr;

// A request on the window that another client destroyed fails as one on
// no window (BadWindow, BadDrawable; also the input extension's): the
// window is gone, and whatever SDL still asks of it fails. Other errors go
// where they went.
int on_error(Display* display, XErrorEvent* e) {
  const bool no_window = e->error_code == BadWindow || e->error_code == BadDrawable;
  if (g_lost || (no_window && e->resourceid == g_window)) {
    g_lost = true;
    return 0;
  }
  return g_earlier_error ? g_earlier_error(display, e) : 0;
}

// The connection broke (the server gone). Xlib then calls the display's
// exit handler, which returns here, so that the program ends itself; every
// later call on the connection returns at once.
int on_io_error(Display*) {
  g_lost = true;
  return 0;
}

void stay(Display*, void*) {}

}  // namespace

void x11_watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_display = info.info.x11.display;
  g_window = info.info.x11.window;
  g_lost = false;
  g_earlier_error = XSetErrorHandler(on_error);
  g_earlier_io = XSetIOErrorHandler(on_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, stay, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void x11_event(const SDL_SysWMmsg* msg) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == DestroyNotify && e.xdestroywindow.window == g_window) g_lost = true;
}

bool x11_lost() { return g_lost; }

bool x11_quiet() {
  if (!g_window || g_lost || XEventsQueued(g_display, QueuedAlready) > 0) return false;
  pollfd connection{ConnectionNumber(g_display), POLLIN, 0};
  return poll(&connection, 1, 0) == 0;
}

void x11_forget() {
  if (!g_window) return;
  XSetErrorHandler(g_earlier_error);
  XSetIOErrorHandler(g_earlier_io);
  g_display = nullptr;
  g_window = 0;
  g_lost = false;
  g_earlier_error = nullptr;
  g_earlier_io = nullptr;
}

}  // namespace host::detail

#else

namespace host::detail {

void x11_watch(SDL_Window*) {}
void x11_event(const SDL_SysWMmsg*) {}
bool x11_lost() { return false; }
bool x11_quiet() { return false; }
void x11_forget() {}

}  // namespace host::detail

#endif
