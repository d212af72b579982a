#pragma once

#include "core/modGenerale.h"

#include <utility>

// A handler taking no arguments, wrapped so that connecting it to a signal (whatever the signal
// carries) runs it through runCommand: a failure ends the command and the program goes on.
template <typename F> auto comando(F handler) {
    return [handler = std::move(handler)] { runCommand(handler); };
}
