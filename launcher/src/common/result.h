#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace quarnel {

// The failure half of a Result, in the shape of std::unexpected.
template <class E>
class Unexpected {
 public:
  explicit Unexpected(E error) : error_(std::move(error)) {}
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};

template <class E>
Unexpected<std::decay_t<E>> fail(E&& error) {
  return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

// A value or an error, with the interface of std::expected so it can be swapped for it later.
template <class T, class E>
class [[nodiscard]] Result {
 public:
  Result(const T& value) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
  template <class G>
  requires std::is_convertible_v<G, E> Result(Unexpected<G> failure)
      : state_(std::in_place_index<1>, std::move(failure).error()) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  // Asking a failed result for its value is a programming error, caught by the assertion in
  // test builds; it never throws.
  T& value() & { return *checked<0>(); }
  const T& value() const& { return *checked<0>(); }
  T&& value() && { return std::move(*checked<0>()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return *checked<1>(); }
  const E& error() const& { return *checked<1>(); }
  E&& error() && { return std::move(*checked<1>()); }

 private:
  template <std::size_t I>
  auto* checked() {
    auto* held = std::get_if<I>(&state_);
    assert(held != nullptr);
    return held;
  }
  template <std::size_t I>
  const auto* checked() const {
    const auto* held = std::get_if<I>(&state_);
    assert(held != nullptr);
    return held;
  }

  std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <class G>
  requires std::is_convertible_v<G, E> Result(Unexpected<G> failure)
      : error_(std::in_place_index<1>, std::move(failure).error()) {}

  bool has_value() const { return error_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  void value() const {}

  E& error() & { return *checked(); }
  const E& error() const& { return *checked(); }
  E&& error() && { return std::move(*checked()); }

 private:
  E* checked() {
    auto* held = std::get_if<1>(&error_);
    assert(held != nullptr);
    return held;
  }
  const E* checked() const {
    const auto* held = std::get_if<1>(&error_);
    assert(held != nullptr);
    return held;
  }

  std::variant<std::monostate, E> error_;
};

// Drops a result whose failure does not matter here, and says so where it happens: for the
// optional features that fail silently (a settings save, a cache clean-up, a shortcut).
template <class T, class E>
void ignore_error(Result<T, E>&& result) {
  static_cast<void>(result);
}

}  // namespace quarnel
