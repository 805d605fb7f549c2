// Linked into every program of a sanitizer build. A small quarantine keeps
// freed blocks hot: with the default 256 MB each large block a program takes
// is fresh memory from the system, and page faults made readers under the
// fuzzer several times slower and some test suites twice as slow. Use after
// free is still caught within the last 16 MB freed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
