#pragma once
// A small pool of worker threads that share out the bands of one large piece of work (a frame
// composed, a photograph decoded or resampled): each band is a function of its number alone, so
// the result is bit for bit what one thread makes drawing the bands in turn. The thread that asks
// takes bands too, so work goes on even when every worker is busy with another caller's bands;
// several threads may ask at once. Workers sleep while there is nothing to do.
#include <functional>
#include <memory>

namespace page_engine {

class BandPool {
 public:
  // Bands of work that shows on screen now go before those drawn ahead of time.
  enum class Urgency { Now, Ahead };

  // `workers` threads beside the callers' (0: every band on the calling thread), started when
  // bands first need them. A worker that cannot be started is done without.
  explicit BandPool(int workers);
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;
  // Waits for the workers to finish the bands they hold, then ends them.
  ~BandPool();

  // The workers worth having on this machine: one fewer than its processors, at most two (beyond
  // that the memory, not the cores, sets the pace, and under Wine each worker costs over 2 MiB).
  static int WorkersForThisMachine();

  // The workers started, or to be started.
  int Workers() const;

  // Calls work(band) for every band in [0, count), on the workers and the calling thread, and
  // returns once all have returned. A band that throws: the rest still run, and the first
  // exception is thrown here.
  void Run(int count, const std::function<void(int band)>& work, Urgency urgency = Urgency::Now);

  // As Run, and calls done(band) on the calling thread for each band in order, each as soon as it
  // and every band before it have been drawn (between passing bands on, the calling thread draws
  // those no worker has taken). At most `ahead` bands are drawn past the one last passed
  // on, so that each band's memory can be used again `ahead` bands later. Nothing is passed on
  // after a band that threw.
  void RunInOrder(int count, int ahead, const std::function<void(int band)>& work,
                  const std::function<void(int band)>& done);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The pool the views of the process share, of WorkersForThisMachine() workers: made for the first
// that asks and ended once the last lets go of it.
std::shared_ptr<BandPool> SharedBandPool();
// The workers of the shared pools made from now on (negative: WorkersForThisMachine()), for
// measuring the pool against one thread.
void SetSharedBandPoolWorkers(int workers);

}  // namespace page_engine
