// The busy cursor of a window: the wait cursor over the whole application
// while a long step runs.
//
// Set(true) puts the wait cursor up once, however often it is called;
// Set(false) takes it down again. A BusyCursor that is destroyed while busy
// takes its cursor down, so an escaped exception never leaves it behind.
#pragma once

namespace novark::qt_support {

class BusyCursor {
 public:
  BusyCursor() = default;
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  void Set(bool busy);

 private:
  bool busy_ = false;
};

}  // namespace novark::qt_support
