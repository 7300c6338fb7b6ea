#pragma once

#include <exception>

namespace Rivozor {

// Thrown by the payload cursors when an operation would pass their bound.
// It carries nothing else: every decoder that meets it fails the whole message.
class buffer_exception : public std::exception {
public:
    const char* what() const noexcept override { return "buffer exception"; }
};

}  // namespace Rivozor
