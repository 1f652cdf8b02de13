// worked_example.h - the eight-line lesson whose compiled form is known field by field, and the
// exact `--dump` listing of it (slot 6 holds what the first pass left there). Shared by the
// compiler's own test and the program's end-to-end test.
#pragma once

inline const char* const kWorkedExample =
    "POINT A, 100, 50\n"
    "POINT B, 200, 50\n"
    "l = LINE A, B, DEFAULT, &HFF0000\n"
    "CALL con, A, B\n"
    "END\n"
    "CONSTRUCTION con P Q\n"
    "M = MIDDLE P, Q\n"
    "REPEAT";

inline const char* const kWorkedExampleDump =
    "store 2 8\n"
    "0 0 0 6 0 0 1 0 0 0\n"
    "0 1 1 640000 320000 ffffffff ffffffff ffffffff 0 0\n"
    "0 2 10001 c80000 320000 ffffffff ffffffff ffffffff 0 0\n"
    "0 3 c 0 1 ffffffff ff0000 ffffffff 0 0\n"
    "0 4 10030 0 10000 ffffffff ffffffff ffffffff ffffffff ffffffff\n"
    "0 5 ff 0 0 0 0 0 0 0\n"
    "0 6 39 0 2 0 0 0 0 0\n"
    "1 0 1 4 2 0 0 0 0 0\n"
    "1 1 11 0 40003 ffffffff ffffffff ffffffff ffffffff ffffffff\n"
    "1 2 20009 3 4 ffffffff ffffffff ffffffff 0 0\n"
    "1 3 31 ffffffff 0 0 0 0 0 0\n"
    "counts 0 5 1 0 0 0 0 1 0\n"
    "name 1 0 A\n"
    "name 1 1 B\n"
    "name 1 2 M\n"
    "name 1 3 P\n"
    "name 1 4 Q\n"
    "name 2 0 l\n"
    "name 7 0 con\n";
