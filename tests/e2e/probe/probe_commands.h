#pragma once
// The probe's commands; each returns its answer as JSON text and throws std::runtime_error on misuse.
#include <string>
#include <vector>

namespace probe {

using Arguments = std::vector<std::string>;

std::string ListWindows(const Arguments& args);       // windows [class]
std::string DescribeWindow(const Arguments& args);    // window <hwnd>
std::string DescribeCursor(const Arguments& args);    // cursor
std::string SaverRunning(const Arguments& args);      // saver-running
std::string ShowActiveWindow(const Arguments& args);  // show-window <milliseconds>
std::string PostToWindow(const Arguments& args);      // post <hwnd> <message> <wParam> <lParam>
std::string ListMonitors(const Arguments& args);      // monitors

std::string RegistryGet(const Arguments& args);        // reg-get <key> <value|@>
std::string RegistrySet(const Arguments& args);        // reg-set <key> <value|@> <type> <hex>
std::string RegistryDelete(const Arguments& args);     // reg-delete <key> <value|@>
std::string RegistryDeleteKey(const Arguments& args);  // reg-delete-key <key>
// url-command <protocol> [<command>|-]: the command that opens <protocol>: addresses, replaced by
// <command> when one is given (removed for "-"); answers the one before.
std::string UrlCommand(const Arguments& args);
// volatile-key <path>: a volatile key under HKEY_CURRENT_USER (gone with the session), under which
// no lasting key can be made.
std::string VolatileKey(const Arguments& args);

// dump: the settings dialogs and message boxes with their controls.
std::string DumpDialogs(const Arguments& args);
// resource <module> RCDATA|BITMAP <id> <file>: writes a resource of a module to a file (a bitmap
// with its file header).
std::string WriteResource(const Arguments& args);
std::string RegistryValues(const Arguments& args);  // reg-values <key>: every value, type and bytes

std::string DescribeProcess(const Arguments& args);  // process <pid>
std::string TempPath(const Arguments& args);         // temp-path
// launch <idle|below-normal|normal> <program> [arguments] (probe_launch.cpp)
std::string Launch(const Arguments& args);

// A window handle as the programs under test print it: signed 32-bit decimal (or 0x hex).
long long ParseNumber(const std::string& text);
std::string HandleText(const void* handle);

}  // namespace probe
