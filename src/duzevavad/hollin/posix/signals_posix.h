// What the POSIX file layer shares with the interpreter's signal handling and standard
// streams: a count of the interrupts (Ctrl-C) so far, which a blocking wait on a pipe or
// a device watches to give up, the partial files a signal that ends the process removes
// first, and the in-kernel copy from an open file to a descriptor.
#pragma once

#include <string>

#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin {

// The number of interrupts delivered to the process so far; safe from any thread.
unsigned InterruptCount();

// Marks a file being written under a temporary name; if SIGTERM or SIGHUP ends the
// process before UnmarkPartial, the file is removed first. A file-size limit (SIGXFSZ)
// no longer ends the process: the write fails with "File too large" instead. The slot
// to give back, or -1 when all are taken (then the file is not removed).
int MarkPartial(const std::string& path);
void UnmarkPartial(int slot);

// Copies up to size bytes from the position of from (a file of this layer) to the
// descriptor fd inside the kernel, as File::CopyFrom. A failure that is the output's own
// (a full disk or quota) is left in outErr, for the caller to report as its writes would.
Result<size_t> CopyToDescriptor(int fd, File& from, size_t size, int& outErr);

}  // namespace duzevavad::hollin
