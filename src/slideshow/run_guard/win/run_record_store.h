#pragma once
// The run record in the registry (see run_record.h): the running show keeps its own record under
// the settings key for as long as it has something to undo, and every start of the program looks
// at the records it finds there, repairing what runs that are gone left behind.
#include <string>
#include <string_view>

#include "slideshow/run_guard/run_record.h"
#include "ui/win_handles.h"

namespace slideshow {

// The name of the mutex a run holds for its lifetime: the mark that it is still alive.
std::string RunMutexName(std::string_view identity);
// True while the process that holds the run's mutex lives (and when that cannot be told).
bool RunIsAlive(std::string_view identity);

// Undoes what a record names: the silencing marker cut from the sound path, "Page_Transitions" back
// to 0 where it was 0, the two named files deleted. Registry errors propagate.
void UndoRecordedChanges(const RunRecord& record);

// At every start, before anything else: repairs and removes the records of runs that are gone,
// removes damaged records, and leaves those of live runs alone. A repair that fails keeps its record
// for the next start. Creates nothing: without a settings key there is nothing to do.
void RepairAbandonedRuns();

// The record of this process's run. The identity (and its mutex) exist from construction on; the
// record is in the registry from the first Write until Remove.
class RunRecordKeeper {
 public:
  RunRecordKeeper();
  RunRecordKeeper(const RunRecordKeeper&) = delete;
  RunRecordKeeper& operator=(const RunRecordKeeper&) = delete;

  const std::string& Identity() const { return identity_; }
  std::string ValueName() const { return RunRecordValueName(identity_); }
  const RunRecord& Record() const { return record_; }

  // Stores the record as it now stands. Throws ui::UiError when the run has no mutex, and
  // ui::RegistryError when the settings key takes no write.
  void Write(const RunRecord& record);
  // The run has nothing left to undo. Throws ui::RegistryError when the value stays.
  void Remove();

 private:
  std::string identity_;
  ui::UniqueHandle mutex_;
  unsigned long mutexError_ = 0;
  RunRecord record_;
  bool written_ = false;
};

}  // namespace slideshow
