#include <windows.h>

#include "page_engine/threads/thread_primitives.h"

namespace page_engine {

struct PoolMutex::State {
  SRWLOCK lock = SRWLOCK_INIT;
};
PoolMutex::PoolMutex() : state_(std::make_unique<State>()) {}
PoolMutex::~PoolMutex() = default;
void PoolMutex::lock() { AcquireSRWLockExclusive(&state_->lock); }
void PoolMutex::unlock() { ReleaseSRWLockExclusive(&state_->lock); }

struct PoolCondition::State {
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};
PoolCondition::PoolCondition() : state_(std::make_unique<State>()) {}
PoolCondition::~PoolCondition() = default;
void PoolCondition::Wait(PoolMutex& mutex) {
  SleepConditionVariableSRW(&state_->condition, &mutex.state_->lock, INFINITE, 0);
}
void PoolCondition::WakeOne() { WakeConditionVariable(&state_->condition); }
void PoolCondition::WakeAll() { WakeAllConditionVariable(&state_->condition); }

namespace {

// Bands call the pixel kernels, the JPEG decoder and the resampler, none of which recurse or keep
// much on the stack; the default 1 MiB would be committed whole under Wine, for each worker.
constexpr SIZE_T kWorkerStackBytes = 256 * 1024;

DWORD WINAPI RunBody(void* parameter) {
  (*static_cast<std::function<void()>*>(parameter))();
  return 0;
}

}  // namespace

struct PoolThread::State {
  std::function<void()> body;
  HANDLE thread = nullptr;
};
PoolThread::PoolThread(std::function<void()> body) : state_(std::make_unique<State>()) {
  state_->body = std::move(body);
  state_->thread =
      CreateThread(nullptr, kWorkerStackBytes, RunBody, &state_->body, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
}
PoolThread::~PoolThread() {
  if (!state_->thread) return;
  WaitForSingleObject(state_->thread, INFINITE);
  CloseHandle(state_->thread);
}
bool PoolThread::Started() const { return state_->thread != nullptr; }

int PoolProcessorCount() {
  // The processors this process may run on, not all the machine has.
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
    return __builtin_popcountll(process);
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

}  // namespace page_engine
