// Linked into every fuzz target. A small quarantine keeps freed blocks hot:
// with the default 256 MB each large block a reader takes is fresh memory
// from the system, and page faults made most targets several times slower.
// Use after free is still caught within the last 16 MB freed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
