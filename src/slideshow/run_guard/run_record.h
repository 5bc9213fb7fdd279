#pragma once
// The record a run keeps of what it changes in the user's system, written before each change, so
// that a later start can undo what a killed run left behind. Its text form and the decision what
// a start does with a record it finds; the registry side is in win/run_record_store.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace slideshow {

struct RunRecord {
  bool transitionsWereOff = false;  // "Page_Transitions" was 0 and the run switches it on
  bool soundMuted = false;          // the run appends the silencing marker to the navigation sound
  std::string htmlFile;             // the two temporary files, once named (empty before that)
  std::string jpgFile;

  bool operator==(const RunRecord&) const = default;
};

// Each record is one string value in the settings key, named this prefix and the run's identity.
inline constexpr char RunRecordValuePrefix[] = "Run ";

// "TransitionsWereOff=0\nSoundMuted=1\nHtmlFile=C:\...\ins1A2B.htm\nJpgFile=...": the two flags
// always, each file once it is named.
std::string FormatRunRecord(const RunRecord& record);
// Nothing for text that FormatRunRecord does not write: a missing, repeated or unknown field, a
// flag other than 0 or 1, or a file that is not a plain absolute path (backslashes, no "." or ".."
// steps) to one of the show's temporary files (ins<hex digits>.htm, ins<hex digits>.jpg), so a
// damaged record never names another file.
std::optional<RunRecord> ParseRunRecord(std::string_view text);

// A run's identity: its process number and its start time, "00000ABC-01DB2F3C4D5E6F70".
std::string MakeRunIdentity(uint32_t processId, uint64_t startTime);
bool IsRunIdentity(std::string_view identity);
std::string RunRecordValueName(std::string_view identity);

// What a start does with one value of the settings key.
enum class RecordAction {
  NotARecord,  // another value (Effect, ActiveTabSheet ...): not ours here
  LeaveAlone,  // the record of a run that is still alive
  Repair,      // its run is gone: undo what the record names, then remove it
  Remove,      // damaged: removed, nothing else touched
};

struct RecordDecision {
  RecordAction action = RecordAction::NotARecord;
  RunRecord record;  // for Repair
};

// `isString`: the value is a REG_SZ. `runIsAlive` is asked only for a well-formed identity.
RecordDecision DecideOnValue(std::string_view valueName, bool isString, std::string_view data,
                             const std::function<bool(std::string_view identity)>& runIsAlive);

}  // namespace slideshow
