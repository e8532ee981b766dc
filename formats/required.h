// A table field that every row must give: it has no default, so a row that leaves it out (or an
// array of rows one short) does not compile.
#pragma once

#include <concepts>
#include <utility>

namespace quillforge {

template <typename T>
struct Required {
  template <typename U>
    requires std::convertible_to<U, T>
  constexpr Required(U&& given)  // NOLINT(google-explicit-constructor): rows read as plain values
      : value(std::forward<U>(given)) {}

  T value;
};

}  // namespace quillforge
