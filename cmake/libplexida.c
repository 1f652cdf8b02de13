/* The shared library has no code of its own: it is the subsystem archives linked whole. */
typedef int plx_library_has_no_own_code;
