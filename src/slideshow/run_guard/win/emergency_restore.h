#pragma once
// The last resort of a run that dies of a fatal error (an exception no handler catches, a C++
// terminate, a crash inside the show): the user's settings are put back and the two temporary files
// deleted, then the process ends with a non-zero exit code. Everything is prepared while the run
// changes things (each time its record is written), so the end itself allocates nothing and calls
// nothing but the registry and the file system on keys and names made in advance.
#include <windows.h>

#include <string>

#include "slideshow/run_guard/run_record.h"
#include "ui/win_handles.h"

namespace slideshow {

// The exit code of a run ended by a fatal error (that of abort()).
inline constexpr UINT FatalErrorExitCode = 3;

class EmergencyRestore {
 public:
  static EmergencyRestore& Instance();

  // What the end undoes, from the run's record as it is about to be written: the sound path as the
  // restore leaves it (read now), "Page_Transitions" back to 0, the files, the record's removal.
  void Prepare(const RunRecord& record, const std::string& recordValueName);
  // The run has told the system that a saver runs: the end tells it that none does.
  void SaverRunningTold() { InterlockedExchange(&saverRunningReady_, 1); }
  // The run ended normally: nothing is left to undo.
  void Disarm();

  // The prepared steps, once: sound path, "Page_Transitions", the two deletes, the record, and the
  // system told that no saver runs.
  // Allocation-free and safe in a process that is crashing.
  void Run() noexcept;

  // From now on an unhandled exception or a terminate runs the prepared steps and ends the process
  // with FatalErrorExitCode.
  static void InstallFatalErrorHandlers();

 private:
  EmergencyRestore() = default;

  // Each part is marked ready only once it is complete, so a fault while it is being prepared
  // skips it rather than using half of it.
  struct Sound {
    ui::UniqueHKey key;
    std::wstring text;
    DWORD type = REG_SZ;
  };
  struct Files {
    std::wstring html;
    std::wstring jpg;
  };
  struct Record {
    ui::UniqueHKey key;
    std::wstring valueName;
  };

  Sound sound_;
  ui::UniqueHKey transitionsKey_;
  std::wstring transitionsValueName_;
  Files files_;
  Record record_;
  volatile LONG soundReady_ = 0;
  volatile LONG transitionsReady_ = 0;
  volatile LONG filesReady_ = 0;
  volatile LONG recordReady_ = 0;
  volatile LONG saverRunningReady_ = 0;
  volatile LONG ran_ = 0;
};

}  // namespace slideshow
