// The one error value of the program, and the result that carries either a value or it: from a
// refused input in the core up to the window that puts the focus on the field it names.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace varkel {

struct Error {
    std::string message; // shown to the user as it stands, in Chinese
    // What the message is about, so that a window can point there: an input field or setting
    // ("H0", "concrete") whose text is at fault, or a computed quantity ("AR2"). Either may be
    // empty, e.g. for a file that cannot be written (the message names its path).
    std::string field;
    std::string quantity;

    friend bool operator==(const Error&, const Error&) = default;
};

// A value, or the error that kept it from being made. Like std::expected, which C++20 lacks.
template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return *std::get_if<0>(&v_);
    }
    const T& value() const& {
        assert(ok());
        return *std::get_if<0>(&v_);
    }
    T&& value() && {
        assert(ok());
        return std::move(*std::get_if<0>(&v_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const {
        assert(!ok());
        return *std::get_if<1>(&v_);
    }

  private:
    std::variant<T, Error> v_;
};

// Success with nothing to carry, or the error.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(!ok());
        return *error_;
    }

  private:
    std::optional<Error> error_;
};

using Status = Result<void>;

} // namespace varkel
