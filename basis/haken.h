// A hook: a lower layer calls through it, an upper layer sets it at start.
// Unset, a call does nothing and gives the result type's zero, so a layer
// runs on its own in tests and tools until a program wires it.
#pragma once

template <typename F>
struct Haken;

template <typename R, typename... A>
struct Haken<R(A...)> {
  R (*ziel)(A...) = nullptr;

  Haken& operator=(R (*f)(A...)) {
    ziel = f;
    return *this;
  }

  R operator()(A... a) const {
    if (ziel == nullptr) return R();
    return ziel(a...);
  }
};
