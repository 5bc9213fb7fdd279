// DuskmeadowFaulty.scr: the shipped program's path from command line to exit code, with a page view
// that fails where DUSK_FAULT says (faulty_page_view.h).
#include <windows.h>

#include "app/program.h"
#include "faulty_page_view.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return app::RunProgram(faulty::MakeFaultyPageView); }
