// The X display under the SDL window, watched for its loss: the server gone
// or the window destroyed by another client is noted, where Xlib's default
// handlers would print an error and end the process with code 1. Only
// where SDL runs on X11 (and the build has Xlib); elsewhere nothing is
// watched and the display is never lost.
#pragma once

#include <SDL.h>

namespace host::detail {

// Watches the window's display from now on (SDL's X events switched on).
void x11_watch(SDL_Window* window);
// An X event SDL passed on (SDL_SYSWMEVENT): the window's DestroyNotify.
void x11_event(const SDL_SysWMmsg* msg);
// The display is gone; nothing may be asked of it any more, nor of SDL's
// video, whose every call would ask it.
bool x11_lost();
// The display has sent nothing that SDL has not read: no event waits in
// Xlib's queue nor on the connection. Never where nothing is watched.
bool x11_quiet();
// The window closed: Xlib's handlers as they were.
void x11_forget();

}  // namespace host::detail
