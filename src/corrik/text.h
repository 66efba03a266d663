// The text model: shared immutable lines, each with the identity that marks follow, in
// the chunked copy-on-write table that the text and every undo snapshot share.
#pragma once

#include <cstdint>

#include "duzevavad/text/chunked_table.h"
#include "duzevavad/text/line.h"

namespace corrik {

using duzevavad::text::Line;

// A line of the text. The identity stays with the line while its content changes and
// is never given to another line, so a mark on it is lost only when the line goes.
struct TextLine {
  Line line;
  uint64_t id = 0;
};

// Copies are one reference; a change copies only the chunks it touches. Lines belong to
// the editor's own thread (their counts of sharers are not atomic).
using LineTable = duzevavad::text::ChunkedTable<TextLine>;

}  // namespace corrik
