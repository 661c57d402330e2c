#include "tools/kxtool/Command.h"

#include <iostream>

int main(int argc, char** argv) {
    kxtool::Io io{std::cout, std::cerr};
    return kxtool::run(kxtool::Args(argv + 1, argv + argc), io);
}
