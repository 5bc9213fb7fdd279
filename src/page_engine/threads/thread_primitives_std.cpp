/*
 * Builds the pool's lock, wait and thread on the standard library, each held in a State that keeps
 * these types out of the header.
 */
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "page_engine/threads/thread_primitives.h"

namespace page_engine {

struct PoolMutex::State {
  std::mutex mutex;
};
PoolMutex::PoolMutex() : state_(std::make_unique<State>()) {}
PoolMutex::~PoolMutex() = default;
void PoolMutex::lock() { state_->mutex.lock(); }
void PoolMutex::unlock() { state_->mutex.unlock(); }

struct PoolCondition::State {
  std::condition_variable condition;
};
PoolCondition::PoolCondition() : state_(std::make_unique<State>()) {}
PoolCondition::~PoolCondition() = default;
void PoolCondition::Wait(PoolMutex& mutex) {
  // The caller already holds the mutex, so it is adopted, not locked again; without the release
  // below, it would be unlocked here and once more by the caller.
  std::unique_lock<std::mutex> held(mutex.state_->mutex, std::adopt_lock);
  state_->condition.wait(held);
  held.release();  // still held, by the caller's lock
}
void PoolCondition::WakeOne() { state_->condition.notify_one(); }
void PoolCondition::WakeAll() { state_->condition.notify_all(); }

struct PoolThread::State {
  std::thread thread;
};
PoolThread::PoolThread(std::function<void()> body) : state_(std::make_unique<State>()) {
  try {
    state_->thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
    // no thread: Started() says so
  }
}
PoolThread::~PoolThread() {
  // A thread that never started is not joinable, and joining it would throw.
  if (state_->thread.joinable()) state_->thread.join();
}
bool PoolThread::Started() const { return state_->thread.joinable(); }

int PoolProcessorCount() {
  // The count may be 0 when unknown; 1 then gives WorkersForThisMachine no workers.
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? int(count) : 1;
}

}  // namespace page_engine
