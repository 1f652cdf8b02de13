/*
 * A program built against the installed library with nothing but
 *   cc pkgconfig_program.c $(pkg-config --cflags --libs plexida)
 * It crosses two lines, compiles a lesson and asks for the text of an error, the way a C
 * caller outside this source tree would. Exit status 0 when every check holds.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <plexida.h>

static int failures = 0;

#define CHECK(cond)                                                      \
    do {                                                                 \
        if (!(cond)) {                                                   \
            printf("FAILED (line %d): %s\n", __LINE__, #cond);           \
            ++failures;                                                  \
        }                                                                \
    } while (0)

int main(void)
{
    Point a = {0, 0, 0, 1, 0}, b = {100, 100, 0, 1, 0};
    Point c = {0, 100, 0, 1, 0}, d = {100, 0, 0, 1, 0};
    Line ab = PLX_MAKELINE(&a, &b);
    Line cd = PLX_MAKELINE(&c, &d);
    Point m = PLX_LINECROSS(&ab, &cd);
    CHECK(fabs(m.x - 50) < 1e-9 && fabs(m.y - 50) < 1e-9);

    const char* lesson[] = {"POINT A, 10, 20", "POINT B, 50, 20", "l = LINE A, B", "END"};
    int32_t count = 4;
    PlxProgram* program = NULL;
    CHECK(PLXS_PARSESCRIPT(lesson, NULL, &count, &program) == 0);
    const int32_t* counts = PLXS_PROGRAMCOUNTS(program);
    CHECK(counts != NULL && counts[1] == 2 && counts[2] == 1);
    int32_t type = 2, index = 0;
    const char* name = PLXS_PROGRAMSYMBOL(program, &type, &index, NULL);
    CHECK(name != NULL && strcmp(name, "l") == 0);
    PLXS_FREEPROGRAM(program);

    const char* broken[] = {"POINT A, 1", "END"};
    count = 2;
    CHECK(PLXS_PARSESCRIPT(broken, NULL, &count, &program) == -1);
    const int32_t* codes = NULL;
    const int32_t* lines = NULL;
    CHECK(PLXS_PROGRAMERRORS(program, &codes, &lines) == 1);
    char text[64];
    CHECK(PLXS_ERRORMSG(&codes[0], text, (int32_t)sizeof text) == (int32_t)strlen("Too few arguments"));
    CHECK(strcmp(text, "Too few arguments") == 0 && lines[0] == 1);
    PLXS_FREEPROGRAM(program);

    if (failures == 0) printf("installed libplexida: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
