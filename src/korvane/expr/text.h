// The text of a string value: kept with spare room in front of it as well as behind, so
// that text added at either end (S = S + X, S = X + S) costs time in proportion to what
// is added, and knowing whether it holds a double quote, found out once and kept as text
// is added (a substituted value without quotes stays inside the quoted string it is
// substituted into).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::expr {

class Text {
 public:
  Text() = default;
  Text(std::string s) : buf_(std::move(s)) {}  // NOLINT: a string is a text
  Text(std::string_view s) : buf_(s) {}        // NOLINT
  Text(const char* s) : buf_(s) {}             // NOLINT
  // A copy holds the text alone, without the room of the original.
  Text(const Text& other) : buf_(other.view()), quote_(other.quote_) {}
  Text(Text&& other) noexcept;
  Text& operator=(const Text& other);
  Text& operator=(Text&& other) noexcept;
  Text& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  std::string_view view() const { return std::string_view(buf_).substr(front_); }
  operator std::string_view() const { return view(); }  // NOLINT: read as a string_view
  const char* data() const { return buf_.data() + front_; }
  size_t size() const { return buf_.size() - front_; }
  bool empty() const { return size() == 0; }
  char operator[](size_t i) const { return buf_[front_ + i]; }
  const char* begin() const { return data(); }
  const char* end() const { return buf_.data() + buf_.size(); }
  std::string str() const { return std::string(view()); }
  // The text as a string, leaving this text empty.
  std::string take();

  void clear();
  // s may be a part of this text.
  void assign(std::string_view s);
  void append(std::string_view s);
  // Puts s in front, into the room there; when the room is too small the text moves to a
  // new block with as much room in front as the text is long.
  void prepend(std::string_view s);
  void reserve(size_t n) { buf_.reserve(front_ + n); }
  // The text as a plain string to change in place; forgets the room in front and what is
  // known of its quotes.
  std::string& edit();

  // The text holds a double quote.
  bool hasQuote() const;

  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }

 private:
  enum class Quotes : uint8_t { Unknown, None, Some };
  static Quotes quotesOf(std::string_view s);
  // What is known after s is added to a text whose quotes were known as q.
  static Quotes added(Quotes q, std::string_view s);

  std::string buf_;   // room in front, then the text; its end is the text's end
  size_t front_ = 0;  // bytes of room in front of the text
  mutable Quotes quote_ = Quotes::Unknown;
};

}  // namespace korvane::expr
