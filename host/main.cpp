// main.cpp - the plexida program: plexida [options] [script].
#include <string>
#include <vector>

#include "host/host.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return hostMain(args, standardConsole());
}
