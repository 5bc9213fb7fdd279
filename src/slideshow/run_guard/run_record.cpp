/*
 * Turns a run's record into text and back, and decides what a start does with each settings value
 * it finds. Parsing is all or nothing: one bad line rejects the whole text, because the paths it
 * yields are later deleted. DecideOnValue leads through the rest in a fixed order: name prefix,
 * identity, whether the run lives, value type, content. The registry and the files stay with the
 * caller, which also supplies the test for a live run.
 */
#include "slideshow/run_guard/run_record.h"

#include <algorithm>
#include <cstdio>

namespace slideshow {
namespace {

// Written and parsed by exact spelling: after a change here, a record left by an earlier run
// counts as damaged and is removed without its changes being undone.
constexpr char kTransitionsWereOff[] = "TransitionsWereOff";
constexpr char kSoundMuted[] = "SoundMuted";
constexpr char kHtmlFile[] = "HtmlFile";
constexpr char kJpgFile[] = "JpgFile";

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// An absolute Windows path (drive or server) whose file name is one the show gives its temporary
// files: "ins", one to four hex digits (the platform's unique number), the extension.
bool IsShowTemporaryFile(std::string_view path, std::string_view extension) {
  for (char c : path) {
    // The cast matters where char is signed: bytes from 0x80 up, as in non-ASCII names, would be
    // negative and fail the test.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  const bool onDrive = path.size() > 3 && path[1] == ':' && path[2] == '\\';
  const bool onServer = path.size() > 2 && path[0] == '\\' && path[1] == '\\';
  if (!onDrive && !onServer) return false;
  // Windows takes '/' as a separator too, and the split at backslashes below would miss it.
  if (path.find('/') != std::string_view::npos) return false;
  // No step of dots ("..", "."): the path names the file it spells, not one somewhere else.
  for (size_t start = 2; start < path.size();) {
    // Position 2 is just past "C:" or the two leading backslashes. "C:\a\..\ins1.htm" gives the
    // steps "", "a" and "..", and the last is refused; empty steps pass.
    const size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    if (!step.empty() && step.find_first_not_of(". ") == std::string_view::npos) return false;
    start = end + 1;
  }
  // One of the two forms above has matched, so there is a backslash to find.
  const std::string_view name = path.substr(path.rfind('\\') + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || !EqualsIgnoringCase(name.substr(dot + 1), extension)) return false;
  const std::string_view stem = name.substr(0, dot);
  // "ins" and one to four digits make 4 to 7 characters: "ins1A2B" has 7.
  if (stem.size() < 4 || stem.size() > 7 || !EqualsIgnoringCase(stem.substr(0, 3), "ins")) return false;
  for (char c : stem.substr(3)) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

std::optional<bool> ParseFlag(std::string_view value) {
  if (value == "0") return false;
  if (value == "1") return true;
  return std::nullopt;
}

}  // namespace

// Lines are joined by '\n' with none at the end, since ParseRunRecord refuses an empty line. An
// unnamed file is left out rather than written empty, which would be refused as well.
std::string FormatRunRecord(const RunRecord& record) {
  std::string text;
  text += std::string(kTransitionsWereOff) + "=" + (record.transitionsWereOff ? "1" : "0");
  text += std::string("\n") + kSoundMuted + "=" + (record.soundMuted ? "1" : "0");
  if (!record.htmlFile.empty()) text += std::string("\n") + kHtmlFile + "=" + record.htmlFile;
  if (!record.jpgFile.empty()) text += std::string("\n") + kJpgFile + "=" + record.jpgFile;
  return text;
}

std::optional<RunRecord> ParseRunRecord(std::string_view text) {
  RunRecord record;
  bool sawTransitions = false, sawSound = false, sawHtml = false, sawJpg = false;
  size_t start = 0;
  // With `<=`, empty text and text ending in '\n' still yield a last empty line, which has no '='
  // and is refused. After a normal last line `start` is size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // The first '=' divides the line, so a path may contain more of them.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    auto takeFlag = [&](bool& seen, bool& field) {
      const std::optional<bool> flag = ParseFlag(value);
      if (seen || !flag) return false;
      seen = true;
      field = *flag;
      return true;
    };
    auto takeFile = [&](bool& seen, std::string& field, std::string_view extension) {
      if (seen || !IsShowTemporaryFile(value, extension)) return false;
      seen = true;
      field = std::string(value);
      return true;
    };
    bool taken = false;
    if (name == kTransitionsWereOff) {
      taken = takeFlag(sawTransitions, record.transitionsWereOff);
    } else if (name == kSoundMuted) {
      taken = takeFlag(sawSound, record.soundMuted);
    } else if (name == kHtmlFile) {
      taken = takeFile(sawHtml, record.htmlFile, "htm");
    } else if (name == kJpgFile) {
      taken = takeFile(sawJpg, record.jpgFile, "jpg");
    }
    // Still false for an unknown name, a repeated field or a bad value.
    if (!taken) return std::nullopt;
  }
  // The files may be missing, as in a record written before they were named.
  if (!sawTransitions || !sawSound) return std::nullopt;
  return record;
}

// Zero padding fixes the length at 8 + 1 + 16 = 25 characters, which IsRunIdentity relies on; with
// the final null that is 26 of the 32 bytes.
std::string MakeRunIdentity(uint32_t processId, uint64_t startTime) {
  char identity[32];
  std::snprintf(identity, sizeof identity, "%08lX-%016llX", static_cast<unsigned long>(processId),
                static_cast<unsigned long long>(startTime));
  return identity;
}

bool IsRunIdentity(std::string_view identity) {
  if (identity.size() != 25 || identity[8] != '-') return false;
  for (size_t i = 0; i < identity.size(); ++i) {
    if (i != 8 && !IsHexDigit(identity[i])) return false;
  }
  return true;
}

std::string RunRecordValueName(std::string_view identity) { return RunRecordValuePrefix + std::string(identity); }

RecordDecision DecideOnValue(std::string_view valueName, bool isString, std::string_view data,
                             const std::function<bool(std::string_view identity)>& runIsAlive) {
  const std::string_view prefix = RunRecordValuePrefix;
  if (valueName.substr(0, prefix.size()) != prefix) return {RecordAction::NotARecord, {}};
  const std::string_view identity = valueName.substr(prefix.size());
  // The prefix with a malformed identity can belong to no run, so it goes without asking whether
  // one lives.
  if (!IsRunIdentity(identity)) return {RecordAction::Remove, {}};
  // A live run keeps its record whatever it holds: it ends and removes it itself.
  if (runIsAlive(identity)) return {RecordAction::LeaveAlone, {}};
  // Judged after the live check, so that a value of the wrong type is not taken from a running
  // process.
  if (!isString) return {RecordAction::Remove, {}};
  std::optional<RunRecord> record = ParseRunRecord(data);
  if (!record) return {RecordAction::Remove, {}};
  return {RecordAction::Repair, std::move(*record)};
}

}  // namespace slideshow
