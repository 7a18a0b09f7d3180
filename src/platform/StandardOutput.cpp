#include "platform/StandardOutput.hpp"

#include <cerrno>
#include <iostream>
#include <streambuf>

#include "platform/SystemError.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace revevora {
namespace {

class CheckedBuffer : public std::streambuf {
 public:
  CheckedBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  // Writes what is buffered; after a failure nothing more is written, so that the
  // reader never gets a table with a hole in it.
  bool Drain() {
    const char* at = pbase();
    while (error_ == 0 && at < pptr()) {
#ifdef _WIN32
      const long n = ::_write(1, at, static_cast<unsigned>(pptr() - at));
#else
      const long n = ::write(1, at, static_cast<std::size_t>(pptr() - at));
#endif
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error_ = n < 0 ? errno : EIO;
      else at += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
  }

  char buffer_[1 << 16];
  int error_ = 0;
};

// Never destroyed: std::cout is flushed at exit, after function-local objects are.
CheckedBuffer& Buffer() {
  static CheckedBuffer* const buffer = new CheckedBuffer;
  return *buffer;
}

}  // namespace

void UseCheckedStandardOutput() {
  IgnoreBrokenPipeSignal();
  std::cout.rdbuf(&Buffer());
}

std::string StandardOutputFailure() {
  std::cout.flush();
  if (std::cout.rdbuf() != &Buffer()) return std::cout ? std::string() : SystemErrorReason(EIO);
  if (Buffer().Error() != 0) return SystemErrorReason(Buffer().Error());
  return std::cout ? std::string() : SystemErrorReason(EIO);
}

}  // namespace revevora
