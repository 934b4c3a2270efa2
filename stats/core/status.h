// The outcome of an operation on the system: success, or a failure with the
// reason in words, as the system gives it ("No such file or directory").
// Callers show the reason; they never look the reason up themselves.

#ifndef STATS_CORE_STATUS_H_
#define STATS_CORE_STATUS_H_

#include <cstdint>
#include <string>
#include <utility>

namespace stats {

class Status {
 public:
  enum class Code : uint8_t {
    kOk,
    kIoError,       // the system refused or failed the operation
    kTooLarge,      // more bytes than the caller allows
    kNotSupported,  // this environment has no such operation
    kNotFound,      // nothing of that name
  };

  // Success.
  Status() = default;
  static Status Ok() { return Status(); }
  static Status IoError(std::string reason) {
    return Status(Code::kIoError, std::move(reason));
  }
  static Status TooLarge(std::string reason) {
    return Status(Code::kTooLarge, std::move(reason));
  }
  static Status NotSupported(std::string reason) {
    return Status(Code::kNotSupported, std::move(reason));
  }

  static Status NotFound(std::string reason) {
    return Status(Code::kNotFound, std::move(reason));
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  // The reason of a failure; "" on success.
  const std::string& reason() const { return reason_; }

 private:
  Status(Code code, std::string reason)
      : code_(code), reason_(std::move(reason)) {}

  Code code_ = Code::kOk;
  std::string reason_;
};

}  // namespace stats

#endif  // STATS_CORE_STATUS_H_
