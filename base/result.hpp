#pragma once

#include <utility>
#include <variant>

namespace sncurve {

// The error side of a Result, so that a constructor call says which side it fills.
template <typename E>
struct Failure {
    E error;
};

template <typename E>
Failure(E) -> Failure<E>;

// A value or the error that prevented it: the one way a recoverable failure
// travels between the libraries. Callers test it like a pointer.
template <typename T, typename E>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool HasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // The value; only when HasValue().
    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    // The error; only when !HasValue().
    const E& Error() const { return std::get<1>(state_); }

  private:
    std::variant<T, E> state_;
};

}  // namespace sncurve
