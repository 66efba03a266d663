// Turns the bytes a terminal sends into key and mouse events: the key sequences of a
// terminal description, CSI and SS3 keys with xterm modifiers, xterm extended mouse
// reports, UTF-8 text, and Alt sent as an ESC prefix.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/screen/screen.h"
#include "duzevavad/term/terminfo.h"

namespace duzevavad::term {

class KeyDecoder {
 public:
  // Takes the key sequences (kcuu1, kf1, kcbt, ...) of the description that start with ESC.
  explicit KeyDecoder(const Terminfo& ti);

  struct Decoded {
    std::vector<screen::Event> events;
    std::string rest;  // bytes of an unfinished sequence, to be given again with the next read
  };
  // Decodes as many events as the bytes hold. With final set (the terminal has been silent
  // for a while) an unfinished sequence is decoded as far as it goes, so a lone ESC is the
  // Escape key and nothing is left over.
  Decoded Decode(std::string_view bytes, bool final) const;

 private:
  struct One {
    bool more;          // the bytes end too early to tell
    size_t used;        // bytes taken
    screen::Event ev;   // Key::None: no event (the bytes are dropped)
  };
  One one(std::string_view b) const;
  One csiKey(std::string_view b) const;
  static One single(std::string_view b);
  static One partial(std::string_view b);

  std::map<std::string, screen::Event, std::less<>> seqs_;
};

}  // namespace duzevavad::term
