// dusk_desktop_keeper.exe: holds the Wine session's desktop for as long as the test session's
// server runs. Wine closes the desktop (its explorer.exe ends) a second after the last program
// that used it, and starts it again for the next one; a program that starts while it closes can
// fail in its first steps (a window that cannot be created, no error given). On Windows the
// desktop lives as long as the session, so the tests run against one that does too. No window of
// its own: nothing a test looks for or activates.
#include <windows.h>

int main() {
  if (!GetDesktopWindow()) return 1;
  Sleep(INFINITE);  // ends with the server (wineserver -k)
  return 0;
}
