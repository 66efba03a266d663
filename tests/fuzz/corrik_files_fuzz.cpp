// Reads random bytes as a file into the vi editor's lines and writes them back: the bytes
// written are the bytes read followed by the line end a last line without one gains (an
// empty file gives one line feed), whatever the bytes are; no line holds a line feed; a
// dos file's lines hold no carriage return before their end; the bytes read in pieces
// give the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "corrik/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  corrik::DecodedFile d = corrik::DecodeFile(bytes);
  // Fed in pieces (of a size the input's first byte picks), the file reads the same.
  if (size > 0) {
    const size_t cut = data[0] % 16 + 1;
    corrik::FileDecoder decoder;
    for (size_t at = 0; at < size; at += cut) decoder.Feed(bytes.substr(at, cut));
    corrik::DecodedFile p = decoder.Finish();
    if (p.lines.size() != d.lines.size() || corrik::Notes(p) != corrik::Notes(d) || p.dos != d.dos) std::abort();
    for (size_t i = 0; i < d.lines.size(); ++i)
      if (!(p.lines[i] == d.lines[i])) std::abort();
  }
  corrik::LineTable t;
  std::vector<corrik::TextLine> lines;
  for (const auto& l : d.lines) {
    for (size_t i = 0; i < l.Size(); ++i)
      if (l[i] == '\n') std::abort();
    lines.push_back({l, 0});
  }
  t.Insert(0, std::move(lines));
  std::string out;
  corrik::EncodeLines(t, 0, t.Size(), d.dos, out);
  std::string want(bytes);
  if (bytes.empty()) {
    want = "\n";
  } else if (d.noeol) {
    want += d.dos ? "\r\n" : "\n";
  }
  if (out != want) std::abort();
  return 0;
}
