/*
 * Runs kxtool's command from the arguments after the program name, using HelperCodec for MARC.
 */
#include "tools/kxtool/Command.h"
#include "tools/kxtool/HelperCodec.h"

#include <iostream>

int main(int argc, char** argv) {
    kxtool::HelperCodec marc;
    kxtool::Io io{std::cout, std::cerr, &marc};
    return kxtool::run(kxtool::Args(argv + 1, argv + argc), io);
}
