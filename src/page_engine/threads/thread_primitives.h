#pragma once
// The lock, the wait and the thread the band pool is built on, each the cheapest the platform has.
// On Windows they are a slim reader/writer lock, a condition variable and a thread whose stack is
// only reserved: waits on those stay in the process (an event would cost a call to the Wine server
// each time under Wine), and a worker's stack commits only what it uses. Elsewhere they are the
// standard library's.
#include <functional>
#include <memory>

namespace page_engine {

// A plain mutex (BasicLockable, for std::unique_lock).
class PoolMutex {
 public:
  PoolMutex();
  ~PoolMutex();
  PoolMutex(const PoolMutex&) = delete;
  PoolMutex& operator=(const PoolMutex&) = delete;
  void lock();
  void unlock();

 private:
  friend class PoolCondition;
  struct State;
  std::unique_ptr<State> state_;
};

class PoolCondition {
 public:
  PoolCondition();
  ~PoolCondition();
  PoolCondition(const PoolCondition&) = delete;
  PoolCondition& operator=(const PoolCondition&) = delete;
  // Releases `mutex` (held) while it waits; may return without a wake, like any condition variable.
  void Wait(PoolMutex& mutex);
  void WakeOne();
  void WakeAll();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A thread running `body`, joined when destroyed.
class PoolThread {
 public:
  // Started() tells whether the system gave a thread.
  explicit PoolThread(std::function<void()> body);
  ~PoolThread();
  PoolThread(const PoolThread&) = delete;
  PoolThread& operator=(const PoolThread&) = delete;
  bool Started() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The processors the system lets this process run on (at least 1).
int PoolProcessorCount();

}  // namespace page_engine
