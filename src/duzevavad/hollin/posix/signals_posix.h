// What the POSIX file layer shares with the interpreter's signal handling: a count of
// the interrupts (Ctrl-C) so far, which a blocking wait on a pipe or a device watches to
// give up, and the partial files a signal that ends the process removes first.
#pragma once

#include <string>

namespace duzevavad::hollin {

// The number of interrupts delivered to the process so far; safe from any thread.
unsigned InterruptCount();

// Marks a file being written under a temporary name; if SIGTERM or SIGHUP ends the
// process before UnmarkPartial, the file is removed first. A file-size limit (SIGXFSZ)
// no longer ends the process: the write fails with "File too large" instead. The slot
// to give back, or -1 when all are taken (then the file is not removed).
int MarkPartial(const std::string& path);
void UnmarkPartial(int slot);

}  // namespace duzevavad::hollin
