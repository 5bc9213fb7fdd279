// dusk_probe <command> [arguments]: prints one JSON answer on stdout, exit code 0; misuse or failure
// prints {"error": ...} and exits with 2.
#include <cstdio>
#include <map>
#include <stdexcept>

#include "json_writer.h"
#include "probe_commands.h"

// Looks the command up by name and prints the string it returns as the answer. Commands report
// failure by throwing, which ends here as one error object and exit code 2.
int main(int argc, char** argv) {
  using namespace probe;
  using Command = std::string (*)(const Arguments&);
  const std::map<std::string, Command> commands = {
      {"windows", ListWindows},        {"window", DescribeWindow},        {"cursor", DescribeCursor},
      {"saver-running", SaverRunning}, {"show-window", ShowActiveWindow}, {"reg-get", RegistryGet},
      {"reg-set", RegistrySet},        {"reg-delete", RegistryDelete},    {"reg-delete-key", RegistryDeleteKey},
      {"process", DescribeProcess},    {"temp-path", TempPath},           {"post", PostToWindow},
      {"url-command", UrlCommand},     {"volatile-key", VolatileKey},     {"dump", DumpDialogs},
      {"resource", WriteResource},     {"monitors", ListMonitors},        {"reg-values", RegistryValues},
      {"launch", Launch},
  };
  // The argc test comes first, so argv[1] is looked up only when it exists, and at() below cannot
  // miss.
  if (argc < 2 || !commands.count(argv[1])) {
    std::printf("%s\n", Object().Text("error", "unknown command").Json().c_str());
    return 2;
  }
  try {
    // The command sees only what follows its name: "reg-get Key Name" arrives as args[0] = Key and
    // args[1] = Name. With nothing after the name the list is empty.
    std::string answer = commands.at(argv[1])(Arguments(argv + 2, argv + argc));
    std::printf("%s\n", answer.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::printf("%s\n", Object().Text("error", error.what()).Json().c_str());
    return 2;
  }
}
