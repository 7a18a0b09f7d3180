#pragma once
// The project's exception types. Every message is Turkish and meant for the user;
// exceptions are caught only where they are shown.
#include <stdexcept>
#include <string>

namespace revevora {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument outside the domain of a routine (a matrix shape, a map sheet band).
class RangeError : public Error {
 public:
  using Error::Error;
};

// A floating-point fault (division by zero, root of a negative number, a result
// that is not finite). Raised instead of letting NaN or infinity travel on.
class ArithmeticError : public Error {
 public:
  using Error::Error;
};

class DivisionByZeroError : public ArithmeticError {
 public:
  using ArithmeticError::ArithmeticError;
};

}  // namespace revevora
