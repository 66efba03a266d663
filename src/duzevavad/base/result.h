// Result<T>: a value or an Error, with the member names of std::expected so that it
// can become std::expected once every compiler we build with offers it.
#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

#include "duzevavad/base/error.h"

namespace duzevavad {

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error err) : v_(std::in_place_index<1>, std::move(err)) {}   // NOLINT: implicit by design

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { assert(has_value() && "value of a failed Result"); return std::get<0>(v_); }
  const T& value() const& { assert(has_value() && "value of a failed Result"); return std::get<0>(v_); }
  T&& value() && { assert(has_value() && "value of a failed Result"); return std::get<0>(std::move(v_)); }
  const Error& error() const { assert(!has_value() && "error of a good Result"); return std::get<1>(v_); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error err) : err_(std::move(err)) {}  // NOLINT: implicit by design

  bool has_value() const { return !err_.has_value(); }
  explicit operator bool() const { return has_value(); }
  const Error& error() const { assert(err_ && "error of a good Result"); return *err_; }

 private:
  std::optional<Error> err_;
};

}  // namespace duzevavad
