#include "page_engine/threads/band_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "page_engine/threads/thread_primitives.h"

namespace page_engine {

namespace {

// With the caller, three threads carry a 4K fade at 60 frames a second on slow memory, and decode
// a 4K photograph in a third of one thread's time. More would wait on memory rather than on
// cores, and under Wine each worker costs the process over 2 MiB (Wine commits a thread's stacks
// whole), where a 4K view has little to spare.
constexpr int kMostWorkers = 2;

// One caller's bands. Everything here but `work` is guarded by the pool's mutex.
struct Job {
  const std::function<void(int)>* work = nullptr;
  BandPool::Urgency urgency = BandPool::Urgency::Now;
  int count = 0;
  int claimable = 0;  // bands below this may be taken (RunInOrder holds back the rest)
  int next = 0;       // the next band to take
  int finished = 0;
  std::vector<bool> done;  // kept only when bands are passed on in order
  std::exception_ptr error;
  int failedBand = -1;  // the lowest band that threw, or -1
  // What the caller sleeps until: the band it passes on next (RunInOrder), or `count` for the
  // end of them all; -1 while it does not sleep. Workers wake it only then, as a wake costs a
  // call to the system on both sides.
  int awaited = -1;

  // Whether band `band` or one before it threw.
  bool FailedBy(int band) const { return failedBand >= 0 && failedBand <= band; }

  bool HasBandToTake() const { return next < claimable; }
};

}  // namespace

class BandPool::Impl {
 public:
  explicit Impl(int workers) : workers_(workers) {}

  ~Impl() {
    {
      std::lock_guard<PoolMutex> hold(mutex_);
      stopping_ = true;
    }
    workAvailable_.WakeAll();
    threads_.clear();  // joins
  }

  int Workers() const { return workers_; }

  void Run(int count, const std::function<void(int)>& work, Urgency urgency) {
    Job job;
    job.work = &work;
    job.urgency = urgency;
    job.count = job.claimable = count;
    std::unique_lock<PoolMutex> hold(mutex_);
    Post(job);
    while (job.HasBandToTake()) RunBand(job, hold);
    AwaitBands(job, job.count, [&] { return job.finished == job.count; });
    Withdraw(job);
    if (job.error) std::rethrow_exception(job.error);
  }

  void RunInOrder(int count, int ahead, const std::function<void(int)>& work, const std::function<void(int)>& done) {
    Job job;
    job.work = &work;
    job.count = count;
    job.claimable = std::min(count, ahead);
    job.done.assign(size_t(count), false);
    std::unique_lock<PoolMutex> hold(mutex_);
    Post(job);
    for (int band = 0; band < count; ++band) {
      // While it waits for a band, the caller draws the next one there is to take itself: it then
      // rarely sleeps, and the bands go on while every worker is busy.
      while (!job.done[size_t(band)] && !job.FailedBy(band)) {
        if (job.HasBandToTake()) {
          RunBand(job, hold);
        } else {
          job.awaited = band;
          bandFinished_.Wait(mutex_);
          job.awaited = -1;
        }
      }
      if (job.FailedBy(band)) break;
      hold.unlock();
      try {
        done(band);
      } catch (...) {
        hold.lock();
        job.error = std::current_exception();  // every band before it was drawn and passed on
        job.failedBand = band;
        break;
      }
      hold.lock();
      if (job.claimable < count) {
        ++job.claimable;
        // A sleeping worker is woken for a second band waiting to be taken; the first the caller
        // takes itself when it would wait.
        if (idleWorkers_ > 0 && job.claimable - job.next >= 2) workAvailable_.WakeOne();
      }
    }
    job.claimable = job.next;  // after a failure nothing more is taken
    AwaitBands(job, job.count, [&] { return job.finished == job.next; });
    Withdraw(job);
    if (job.error) std::rethrow_exception(job.error);
  }

 private:
  void Post(Job& job) {
    if (job.count > 1) StartWorkers();
    jobs_.push_back(&job);
    // As many workers as there are bands for beside the caller's.
    const int wanted = std::min(idleWorkers_, job.claimable - 1);
    if (wanted >= idleWorkers_ && wanted > 0) {
      workAvailable_.WakeAll();
    } else {
      for (int i = 0; i < wanted; ++i) workAvailable_.WakeOne();
    }
  }

  // The workers start with the first bands they are needed for: a view whose frames its own thread
  // draws in time, and whose photographs are small, never has them (each costs the process memory
  // beside its stack under Wine). Under the mutex.
  void StartWorkers() {
    if (started_) return;
    started_ = true;
    for (int i = 0; i < workers_; ++i) {
      auto thread = std::make_unique<PoolThread>([this] { WorkerLoop(); });
      if (!thread->Started()) break;
      threads_.push_back(std::move(thread));
    }
    workers_ = int(threads_.size());
  }

  // Sleeps (the mutex held by `hold` released meanwhile) until `ready`, telling the workers what
  // it waits for.
  template <typename Ready>
  void AwaitBands(Job& job, int awaited, Ready ready) {
    while (!ready()) {
      job.awaited = awaited;
      bandFinished_.Wait(mutex_);
    }
    job.awaited = -1;
  }

  void Withdraw(Job& job) { jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), &job), jobs_.end()); }

  // Takes the job's next band and draws it, the mutex released meanwhile.
  void RunBand(Job& job, std::unique_lock<PoolMutex>& hold) {
    const int band = job.next++;
    std::exception_ptr error;
    hold.unlock();
    try {
      (*job.work)(band);
    } catch (...) {
      error = std::current_exception();
    }
    hold.lock();
    if (error && (job.failedBand < 0 || band < job.failedBand)) {
      job.error = error;
      job.failedBand = band;
    }
    if (!job.done.empty()) job.done[size_t(band)] = true;
    ++job.finished;
  }

  Job* JobWithBandToTake() const {
    Job* later = nullptr;
    for (Job* job : jobs_) {
      if (!job->HasBandToTake()) continue;
      if (job->urgency == Urgency::Now) return job;
      if (!later) later = job;
    }
    return later;
  }

  void WorkerLoop() {
    std::unique_lock<PoolMutex> hold(mutex_);
    for (;;) {
      Job* job = JobWithBandToTake();
      if (!job) {
        if (stopping_) return;
        ++idleWorkers_;
        workAvailable_.Wait(mutex_);
        --idleWorkers_;
        continue;
      }
      const int band = job->next;
      RunBand(*job, hold);
      const bool awaited = job->awaited >= 0 && (job->awaited == job->count ? job->finished == job->next &&
                                                                                  !job->HasBandToTake()
                                                                            : job->awaited == band);
      if (awaited || (job->failedBand >= 0 && job->awaited >= 0)) bandFinished_.WakeAll();
    }
  }

  PoolMutex mutex_;
  PoolCondition workAvailable_;
  PoolCondition bandFinished_;
  std::vector<Job*> jobs_;
  bool stopping_ = false;
  int idleWorkers_ = 0;  // asleep on workAvailable_
  bool started_ = false;
  std::atomic<int> workers_;  // to be started, or started
  std::vector<std::unique_ptr<PoolThread>> threads_;  // last: ended first
};

BandPool::BandPool(int workers) : impl_(std::make_unique<Impl>(std::max(0, workers))) {}
BandPool::~BandPool() = default;

int BandPool::WorkersForThisMachine() { return std::clamp(PoolProcessorCount() - 1, 0, kMostWorkers); }

int BandPool::Workers() const { return impl_->Workers(); }

void BandPool::Run(int count, const std::function<void(int)>& work, Urgency urgency) {
  if (count <= 0) return;
  impl_->Run(count, work, urgency);
}

void BandPool::RunInOrder(int count, int ahead, const std::function<void(int)>& work,
                          const std::function<void(int)>& done) {
  if (count <= 0) return;
  impl_->RunInOrder(count, std::max(1, ahead), work, done);
}

namespace {

std::mutex& SharedPoolGuard() {
  static std::mutex guard;
  return guard;
}
int sharedPoolWorkers = -1;  // under the guard

}  // namespace

std::shared_ptr<BandPool> SharedBandPool() {
  static std::weak_ptr<BandPool> shared;
  std::lock_guard<std::mutex> hold(SharedPoolGuard());
  std::shared_ptr<BandPool> pool = shared.lock();
  if (!pool) {
    pool = std::make_shared<BandPool>(sharedPoolWorkers < 0 ? BandPool::WorkersForThisMachine() : sharedPoolWorkers);
    shared = pool;
  }
  return pool;
}

void SetSharedBandPoolWorkers(int workers) {
  std::lock_guard<std::mutex> hold(SharedPoolGuard());
  sharedPoolWorkers = workers;
}

}  // namespace page_engine
