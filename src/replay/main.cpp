/*
 * Bad arguments or --help exit with 2; otherwise Run's result is the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "replay/replay.h"

int main(int argc, char** argv) {
    fw::replay::Options options;
    if (!fw::replay::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, std::cerr)) return 2;
    return fw::replay::Run(options, std::cout);
}
