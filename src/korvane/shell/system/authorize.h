// AUTHORIZE, the built-in account viewer that RUN, MCR and foreign commands start when
// the host has no program of that name.
#pragma once

#include <string_view>

#include "korvane/shell/shell.h"

namespace korvane::shell {

// Runs AUTHORIZE: the one UAF command in rest when it is not blank, otherwise the
// commands read after the "UAF> " prompt until EXIT, QUIT or the end of the input. It
// shows the host's accounts and refuses every change; the status is 0x10000002 when a
// change was asked for, else 1. Everything it writes goes to Out.
void authorize(Shell& sh, std::string_view rest);

}  // namespace korvane::shell
