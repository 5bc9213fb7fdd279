// config_link_recorder <log file> <address>: appends the address as one line to the log file and ends.
// Registered for the test as the command that opens web addresses, in place of the browser.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  FILE* log = fopen(__argv[1], "ab");
  if (!log) return 3;
  fprintf(log, "%s\n", __argv[2]);
  fclose(log);
  return 0;
}
