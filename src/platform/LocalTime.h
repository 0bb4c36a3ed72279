#pragma once
// The wall clock's local time, read through a small interface so that the clock gadget can be
// driven by a hand-set clock in tests.
namespace platform {

struct WallTime {
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60 (a leap second)
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  // The local time now, to the second.
  virtual WallTime Now() const = 0;
};

// The system's clock in the time zone of the process (TZ, else /etc/localtime).
class SystemLocalClock final : public LocalClock {
 public:
  WallTime Now() const override;
};

}  // namespace platform
