// Registry values under HKEY_CURRENT_USER, type and bytes exactly as stored. "@" names a key's default value.
#include <windows.h>

#include <iterator>
#include <stdexcept>

#include "json_writer.h"
#include "probe_commands.h"
#include "ui/registry_key.h"
#include "ui/wide_text.h"

namespace probe {
namespace {

// Wide: a string value's data is exchanged as the UTF-16 the registry keeps, byte for byte.
std::wstring ValueName(const std::string& argument) { return argument == "@" ? std::wstring() : ui::Utf16(argument); }

// Called before a command indexes its arguments; more arguments than needed are accepted.
void Need(const Arguments& args, size_t count) {
  if (args.size() < count) throw std::runtime_error("missing arguments");
}

// Two lower-case digits for each byte, high half first: 0x4f gives "4f". No bytes give an empty
// text.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

// The reverse of Hex: "4100" gives the bytes 0x41 and 0x00. An empty text gives no bytes, so a
// value without data can be written.
std::vector<uint8_t> FromHex(const std::string& text) {
  // With an odd count the last pair would be a single digit and be read as a whole byte.
  if (text.size() % 2) throw std::runtime_error("odd number of hex digits");
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace

// Keeps three cases apart: no key, a key without the value, and a value with its type and data.
// Only a value that is there but cannot be read is an error.
std::string RegistryGet(const Arguments& args) {
  Need(args, 2);
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, args[0], false);
  if (!key.get()) return Object().Bool("keyExists", false).Bool("exists", false).Json();
  const std::wstring name = ValueName(args[1]);
  DWORD type = 0, size = 0;
  // Without a buffer the call reports just the type and the size, which sizes the buffer for the
  // second call.
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return Object().Bool("keyExists", true).Bool("exists", false).Json();
  }
  std::vector<uint8_t> bytes(size);
  // A value with no data is complete after the first call, so the second is skipped.
  if (size && RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot read the value");
  }
  // The second call sets size to the bytes it wrote, so a value that shrank in between leaves no
  // zero bytes at the end.
  bytes.resize(size);
  return Object().Bool("keyExists", true).Bool("exists", true).Number("type", type).Text("hex", Hex(bytes)).Json();
}

// Arguments are key, name, type number and data in hex. Nothing is added to the data, so a string
// needs its terminator spelled out: type 1 with "41000000" stores "A" and a UTF-16 zero.
std::string RegistrySet(const Arguments& args) {
  Need(args, 4);
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, args[0], true);
  if (!key.get()) throw std::runtime_error("cannot open or create the key");
  // Decoded before the write, so a text that is refused leaves the old value as it was.
  const std::vector<uint8_t> bytes = FromHex(args[3]);
  if (RegSetValueExW(key.get(), ValueName(args[1]).c_str(), 0, static_cast<DWORD>(ParseNumber(args[2])), bytes.data(),
                     static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write the value");
  }
  return Object().Bool("ok", true).Json();
}

// A missing key or a missing value is answered with false and not as an error, so a test can clean
// up without checking first.
std::string RegistryDelete(const Arguments& args) {
  Need(args, 2);
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, args[0], false);
  const bool deleted = key.get() && RegDeleteValueW(key.get(), ValueName(args[1]).c_str()) == ERROR_SUCCESS;
  return Object().Bool("deleted", deleted).Json();
}

std::string RegistryDeleteKey(const Arguments& args) {
  Need(args, 1);
  return Object()
      .Bool("deleted", RegDeleteTreeA(HKEY_CURRENT_USER, args[0].c_str()) == ERROR_SUCCESS &&
                           RegDeleteKeyA(HKEY_CURRENT_USER, args[0].c_str()) == ERROR_SUCCESS)
      .Json();
}

// With the protocol alone it only reads the command. A second argument "-" deletes the default
// value, and any other text becomes the new command.
std::string UrlCommand(const Arguments& args) {
  Need(args, 1);
  // What the shell reads to open an address of that protocol.
  const std::string path = "Software\\Classes\\" + args[0] + "\\shell\\open\\command";
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_LOCAL_MACHINE, path, true);
  if (!key.get()) throw std::runtime_error("cannot open the command of " + args[0]);
  // The command is read before any change, so the answer holds the old one and a test can put it
  // back. One byte is held back from the size, so the zeroed last byte ends the text even if it
  // was stored without a terminator.
  char previous[1024] = {};
  DWORD size = sizeof previous - 1, type = 0;
  const bool existed =
      RegQueryValueExA(key.get(), "", nullptr, &type, reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS;
  LONG status = ERROR_SUCCESS;
  if (args.size() >= 2 && args[1] == "-") {
    status = RegDeleteValueA(key.get(), "");
  } else if (args.size() >= 2) {
    // The size of a string value includes its terminator, hence the + 1.
    status = RegSetValueExA(key.get(), "", 0, REG_SZ, reinterpret_cast<const BYTE*>(args[1].c_str()),
                            static_cast<DWORD>(args[1].size() + 1));
  }
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set the command of " + args[0]);
  return Object().Bool("existed", existed).Text("command", previous).Json();
}

// A volatile key stays in memory and is gone once the user's hive is unloaded. An existing key is
// opened as it is, since the option counts only on creation.
std::string VolatileKey(const Arguments& args) {
  Need(args, 1);
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, args[0].c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the volatile key " + args[0]);
  }
  // Closes the handle only; the key itself stays for the commands that follow.
  RegCloseKey(key);
  return Object().Bool("ok", true).Json();
}

std::string RegistryValues(const Arguments& args) {
  Need(args, 1);
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, args[0], false);
  // The values member is there even without a key, so a reader can walk it in both cases.
  if (!key.get()) return Object().Bool("keyExists", false).Add("values", Array({})).Json();
  std::vector<std::string> values;
  for (DWORD index = 0;; ++index) {
    // Room for the longest value name the registry allows, 16383 characters, and its terminator.
    wchar_t name[16384];
    // Set anew in each round, because the call replaces it with the length of the name found; a
    // short name would otherwise leave too little room for the next.
    DWORD nameLength = static_cast<DWORD>(std::size(name));
    DWORD type = 0, size = 0;
    // Gives name, type and size; the data follows in a call by name. The key's default value is
    // listed with an empty name, not as "@".
    const LONG status = RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type, nullptr, &size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot list the values");
    std::vector<uint8_t> bytes(size);
    if (size && RegQueryValueExW(key.get(), name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) {
      throw std::runtime_error("cannot read a value");
    }
    bytes.resize(size);
    values.push_back(
        Object()
            .Text("name", ui::Utf8(std::wstring_view(name, nameLength)))
            .Number("type", type)
            .Text("hex", Hex(bytes))
            .Json());
  }
  return Object().Bool("keyExists", true).Add("values", Array(values)).Json();
}

}  // namespace probe
