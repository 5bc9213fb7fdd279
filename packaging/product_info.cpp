// Prints the product's name, maker, version and settings key from the program's own headers, so that
// the installer and the package manifests take them from where the program does:
//   product_info nsis    !define lines for the installer script
//   product_info shell   NAME='value' lines for scripts/release
#include <cstdio>
#include <cstring>
#include <string>

#include "product.h"
#include "settings/settings_key.h"

namespace {

struct Field {
  const char* name;
  const char* value;
};

constexpr Field kFields[] = {
    {"PRODUCT_MAKER", PRODUCT_MAKER},
    {"PRODUCT_NAME", PRODUCT_NAME},
    {"PRODUCT_TITLE", PRODUCT_TITLE},
    {"PRODUCT_VERSION", PRODUCT_VERSION},
    {"SETTINGS_KEY", settings::SettingsKeyPath},
};

// NSIS strings: $ starts a variable and $\" is a quote inside a quoted string.
std::string NsisQuoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c; ++c) {
    if (*c == '$') out += "$$";
    else if (*c == '"') out += "$\\\"";
    else out += *c;
  }
  return out + "\"";
}

// Shell strings: single quotes keep everything but a single quote, which is closed, escaped, reopened.
std::string ShellQuoted(const char* text) {
  std::string out = "'";
  for (const char* c = text; *c; ++c) {
    if (*c == '\'') out += "'\\''";
    else out += *c;
  }
  return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
  const bool nsis = argc == 2 && std::strcmp(argv[1], "nsis") == 0;
  const bool shell = argc == 2 && std::strcmp(argv[1], "shell") == 0;
  if (!nsis && !shell) {
    std::fprintf(stderr, "usage: product_info nsis|shell\n");
    return 2;
  }
  for (const Field& field : kFields) {
    if (nsis) {
      // A value given on makensis' command line (an older version for the tests) wins.
      std::printf("!ifndef %s\n  !define %s %s\n!endif\n", field.name, field.name, NsisQuoted(field.value).c_str());
    } else {
      std::printf("%s=%s\n", field.name, ShellQuoted(field.value).c_str());
    }
  }
  return 0;
}
