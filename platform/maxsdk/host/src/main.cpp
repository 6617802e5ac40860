// The headless host: loads plug-in files as the application does and drives them.

#include "Host.h"

#include <iostream>

int main(int argc, char** argv) {
    return MaxHost::runHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
