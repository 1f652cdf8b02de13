// main.cpp - the plexida program.
#include <cstdio>

int main() {
    std::puts("plexida: the program entry is still being built");
    return 0;
}
