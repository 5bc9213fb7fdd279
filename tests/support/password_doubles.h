#pragma once
// Test support: a password library double placed into the system directory for one test (any file
// of that name is put back afterwards), and the log the doubles write their calls to.
#include <windows.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace saver_test {

// The folder of the running test program, where the doubles are built.
inline std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\'));
}

inline std::string SystemFolder() {
  char path[MAX_PATH] = {};
  return std::string(path, GetSystemDirectoryA(path, MAX_PATH));
}

class InstalledSystemLibrary {
 public:
  // `doubleFile` from the program's folder becomes `systemName` in the system directory;
  // an empty doubleFile only makes sure no file of that name is there.
  InstalledSystemLibrary(const std::string& doubleFile, const std::string& systemName)
      : target_(SystemFolder() + "\\" + systemName), backup_(target_ + ".saver-test-backup") {
    if (GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES) {
      if (!MoveFileExA(target_.c_str(), backup_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        throw std::runtime_error("cannot move " + target_ + " aside");
      }
      backedUp_ = true;
    }
    if (!doubleFile.empty() && !CopyFileA((ProgramFolder() + "\\" + doubleFile).c_str(), target_.c_str(), FALSE)) {
      Restore();
      throw std::runtime_error("cannot install " + doubleFile + " as " + target_);
    }
  }
  ~InstalledSystemLibrary() { Restore(); }
  InstalledSystemLibrary(const InstalledSystemLibrary&) = delete;
  InstalledSystemLibrary& operator=(const InstalledSystemLibrary&) = delete;

 private:
  void Restore() {
    DeleteFileA(target_.c_str());
    if (backedUp_) MoveFileExA(backup_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING);
    backedUp_ = false;
  }
  std::string target_;
  std::string backup_;
  bool backedUp_ = false;
};

// Points the doubles' log at a fresh temporary file for the lifetime of the object.
class DoubleLog {
 public:
  DoubleLog() {
    char folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "dbl", 0, file);
    path_ = file;
    SetEnvironmentVariableA("DUSK_DOUBLE_LOG", path_.c_str());
  }
  ~DoubleLog() {
    SetEnvironmentVariableA("DUSK_DOUBLE_LOG", nullptr);
    DeleteFileA(path_.c_str());
  }
  DoubleLog(const DoubleLog&) = delete;
  DoubleLog& operator=(const DoubleLog&) = delete;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string path_;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    SetEnvironmentVariableA(name_.c_str(), value.c_str());
  }
  ~ScopedEnvironment() { SetEnvironmentVariableA(name_.c_str(), nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
};

}  // namespace saver_test
