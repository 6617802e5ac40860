// The program's entry: Windows passes the UTF-16 argument vector (built with -municode).

#include "Entry.h"
#include "Win32OsLayer.h"

int wmain(int argc, wchar_t** argv) {
    Tulmar::Vantor::Bootstrap::Win32OsLayer os;
    return Tulmar::Vantor::Bootstrap::runBootstrap(os, argc, argv);
}
