#pragma once
// The run's guard over the user's settings: Begin changes the two browser settings for the show,
// each change written into the run record ahead of it; the temporary files the show names are noted
// in the record too; End puts the settings back, deletes the files and removes the record. A run
// that began and was never ended gives everything back when its guard goes. A run that dies of a
// fatal error is undone by EmergencyRestore, a killed one by the next start (RepairAbandonedRuns),
// both from the same record.
#include <string>

#include "slideshow/run_guard/win/run_record_store.h"

namespace slideshow {

class RunGuard {
 public:
  RunGuard() = default;
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // Mutes the navigation sound and switches page transitions on. A failed step is reported and the
  // others go on.
  void Begin();
  // Notes a temporary file the show has named ("htm" or "jpg") before the file gets it.
  void NoteTempFile(const std::string& extension, const std::string& path);
  // Restores the navigation sound, switches transitions off again where they were off, deletes the
  // noted files and removes the record. Each failed step is reported; later calls do nothing.
  void End();

  const RunRecordKeeper& Keeper() const { return keeper_; }

 private:
  // Stores the record; a failure is reported once and the run goes on without it.
  void Keep(const RunRecord& record);

  RunRecordKeeper keeper_;
  std::string htmlFile_;
  std::string jpgFile_;
  bool recordFailed_ = false;
  bool begun_ = false;
  bool ended_ = false;
};

}  // namespace slideshow
