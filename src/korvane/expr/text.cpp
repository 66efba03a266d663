// Text with room at both ends and its record of quotes.
#include "korvane/expr/text.h"

#include <algorithm>
#include <cstring>

namespace korvane::expr {

Text::Text(Text&& other) noexcept : buf_(std::move(other.buf_)), front_(other.front_), quote_(other.quote_) {
  other.buf_.clear();
  other.front_ = 0;
  other.quote_ = Quotes::None;
}

// Copy assignment goes through assign, so the result keeps none of other's room; other's quote
// knowledge, which may still be Unknown, then replaces what assign worked out.
Text& Text::operator=(const Text& other) {
  if (this != &other) {
    assign(other.view());
    quote_ = other.quote_;
  }
  return *this;
}

Text& Text::operator=(Text&& other) noexcept {
  if (this != &other) {
    // The swap hands other the old buffer, and other.clear() empties it and resets its room and
    // quote state to those of an empty text.
    buf_.swap(other.buf_);
    front_ = other.front_;
    quote_ = other.quote_;
    other.clear();
  }
  return *this;
}

// The room is erased first so that the returned string begins at the text itself.
std::string Text::take() {
  if (front_ > 0) buf_.erase(0, front_);
  std::string out = std::move(buf_);
  clear();
  return out;
}

void Text::clear() {
  buf_.clear();
  front_ = 0;
  quote_ = Quotes::None;
}

void Text::assign(std::string_view s) {
  quote_ = quotesOf(s);
  // std::string::assign copes with s lying inside buf_.
  buf_.assign(s.data(), s.size());
  front_ = 0;
}

void Text::append(std::string_view s) {
  quote_ = added(quote_, s);
  buf_.append(s.data(), s.size());
}

void Text::prepend(std::string_view s) {
  if (s.empty()) return;
  quote_ = added(quote_, s);
  // The room in front is large enough, so the text's start moves back; for example, with front_ 5,
  // prepending "ab" sets front_ to 3 and copies into bytes 3 and 4.
  if (s.size() <= front_) {
    front_ -= s.size();
    std::memmove(buf_.data() + front_, s.data(), s.size());
    return;
  }
  // Example: a 3-byte text prepended with 10 bytes gets room 10 and a reserve of 10+10+3+1 = 24,
  // so later prepends and appends fit without regrowing at once.
  size_t room = std::max(s.size(), size());
  std::string grown;
  grown.reserve(room + s.size() + size() + size() / 2);
  grown.resize(room);
  grown.append(s.data(), s.size());
  grown.append(view());
  buf_.swap(grown);
  front_ = room;
}

// The caller may change anything in buf_, so the room must go and the quote state can only be
// Unknown; hasQuote works it out again when it is next asked.
std::string& Text::edit() {
  if (front_ > 0) buf_.erase(0, front_);
  front_ = 0;
  quote_ = Quotes::Unknown;
  return buf_;
}

bool Text::hasQuote() const {
  if (quote_ == Quotes::Unknown) quote_ = quotesOf(view());
  return quote_ == Quotes::Some;
}

Text::Quotes Text::quotesOf(std::string_view s) {
  return s.find('"') == std::string_view::npos ? Quotes::None : Quotes::Some;
}

// A known quote stays known, since adding text never removes one; a text known to have none takes
// what s has; Unknown stays Unknown.
Text::Quotes Text::added(Quotes q, std::string_view s) {
  if (q == Quotes::None) return quotesOf(s);
  return q;
}

}  // namespace korvane::expr
