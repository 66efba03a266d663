// Error values: a fixed kind compared by identity, plus the full text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace duzevavad {

// A sentinel error kind. Kinds are static objects; errors compare them by address,
// so two kinds with the same text are still different errors.
struct ErrorKind {
  std::string_view text;
};

// Extra data that some errors carry for the code that reports them (a status and
// message lines, say). Readers ask for their own type with dynamic_cast.
class ErrorPayload {
 public:
  virtual ~ErrorPayload() = default;
};

// An error: its kind and the full text shown to the user, and an optional payload.
// Wrapping adds detail to the text ("kind text: detail") without changing the kind.
class Error {
 public:
  explicit Error(const ErrorKind& kind) : kind_(&kind), text_(kind.text) {}
  Error(const ErrorKind& kind, std::string text, std::shared_ptr<const ErrorPayload> payload = nullptr)
      : kind_(&kind), text_(std::move(text)), payload_(std::move(payload)) {}

  bool Is(const ErrorKind& kind) const { return kind_ == &kind; }
  const ErrorKind& Kind() const { return *kind_; }
  const std::string& Text() const { return text_; }
  const ErrorPayload* Payload() const { return payload_.get(); }
  const std::shared_ptr<const ErrorPayload>& SharedPayload() const { return payload_; }

 private:
  const ErrorKind* kind_;
  std::string text_;
  std::shared_ptr<const ErrorPayload> payload_;
};

// "text of kind: detail", keeping the kind.
inline Error Wrap(const ErrorKind& kind, std::string_view detail) {
  std::string text(kind.text);
  text += ": ";
  text += detail;
  return Error(kind, std::move(text));
}

// "text of err: detail", keeping err's kind.
inline Error Wrap(const Error& err, std::string_view detail) {
  std::string text = err.Text();
  text += ": ";
  text += detail;
  return Error(err.Kind(), std::move(text), err.SharedPayload());
}

}  // namespace duzevavad
