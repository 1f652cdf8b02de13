// main.cpp - the plexida program: plexida [options] [script].
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/host.h"

int main(int argc, char** argv) {
    // The run reports memory that runs out as a run-time error; this catches what is left
    // (reading a huge script, say), so that no exception ends the program unexplained.
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return hostMain(args, standardConsole());
    } catch (const std::exception& e) {
        std::cerr << "plexida: out of memory (" << e.what() << ")" << std::endl;
        return 1;
    }
}
