#pragma once

#include <stdexcept>
#include <string>

namespace framework
{

// The framework's error for invalid arguments of its services ("Name is invalid", ...).
class GameFrameworkException : public std::runtime_error
{
public:
    explicit GameFrameworkException(const std::string& message) : std::runtime_error(message) {}
};

// Raised by an operation that a type deliberately does not offer.
class NotSupportedException : public std::logic_error
{
public:
    explicit NotSupportedException(const std::string& message) : std::logic_error(message) {}
};

} // namespace framework
