/* For tests: a shared library that holds no function of FFmpeg's. */
int tff_empty_library_marker(void) { return 0; }
