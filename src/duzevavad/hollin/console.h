// Console modes of the standard streams: key-at-a-time input for the line editor and the
// key readers, and VT sequence processing on console output.
#pragma once

#include <functional>

#include "duzevavad/base/result.h"
#include "duzevavad/hollin/host.h"

namespace duzevavad::hollin {

// The console refused to report or change its mode (or the stream is not a console); the
// detail carries the host's text.
inline constexpr ErrorKind ErrConsoleMode{"console mode"};

// Puts the console behind the stream into raw mode: no line input, no echo, no interrupt
// signal (Ctrl-C and Ctrl-Z arrive as the bytes 3 and 26), no flow control, and keys as VT
// sequences; output processing is kept. Bytes typed ahead are not discarded. Returns the
// function that puts the earlier mode back (it ignores failures). ErrConsoleMode when the
// stream is not a console or the console refuses the mode.
Result<std::function<void()>> MakeRaw(Stream s);

// Makes the console behind an output stream interpret VT escape sequences. Terminals on
// POSIX systems always do, so there it succeeds without doing anything. ErrConsoleMode
// when the Windows console refuses.
Result<void> EnableVtOutput(Stream s);

}  // namespace duzevavad::hollin
