/*
 * plexida.h - the C interface of libplexida.
 *
 * Four families of routines: PLX_ (geometry core), PLXD_ (drawing), PLXA_ (animation) and
 * PLXS_ (constructions, menus, compiling and running scripts). Every routine takes its
 * arguments by address unless its comment says otherwise; records come back by value.
 *
 * Units: pixels, x to the right, y downward; angles in radians, counter-clockwise as seen on
 * the screen (direction angle a is the vector (cos a, -sin a)); colours 0x00RRGGBB.
 * The records below are part of the binary interface: field order and widths are fixed and
 * there are no gaps between fields.
 *
 * This header compiles as C99 and as C++.
 */
#ifndef PLEXIDA_H
#define PLEXIDA_H

#include <stdint.h>

#ifdef __cplusplus
#define PLX_EXTERN_C extern "C"
#else
#define PLX_EXTERN_C
#endif
#define PLX_API PLX_EXTERN_C __attribute__((visibility("default")))


/* A point; x == PLX_UNDEFINED marks a point that does not exist. */
typedef struct Point {
    double x, y;
    uint32_t colour;  /* 0x00RRGGBB */
    int16_t width;    /* size of its mark */
    int16_t shape;    /* kind of mark, 0 the default */
} Point;

/* An infinite line: an anchor and a direction (not normalised; its sense matters). */
typedef struct Line {
    double x, y;
    double dx, dy;
    uint32_t colour;
    int16_t style;    /* 16-bit dash mask, -1 solid */
    int16_t width;
} Line;

/* A circle, or the arc from startAngle to endAngle counter-clockwise; both 0 is the whole. */
typedef struct Circle {
    double x, y;
    double radius;
    double startAngle, endAngle;
    uint32_t colour;
    int32_t width;
} Circle;

/* The equational form y = slope * x + intercept (vertical: slope undefined, intercept = x). */
typedef struct LineEquation {
    double slope;
    double intercept;
    uint32_t colour;
    int16_t width;
    int16_t style;
} LineEquation;


/* The value in x that marks an object that does not exist. */
#define PLX_UNDEFINED 1e308

/* ==[ PLX_: geometry core ]=================================================================== */

/* ==[ PLX_INIT and PLXD_: settings, fonts and text ]=========================================== */

/* ==[ PLXD_: strokes, marks, fills and instruments ]============================================ */

/* ==[ PLXA_: animation ]======================================================================= */

/* ==[ PLXS_: menus and constructions ]========================================================= */

/* ==[ PLXS_: compiling scripts ]============================================================== */

/* ==[ PLXS_: running scripts ]================================================================ */

#endif /* PLEXIDA_H */
