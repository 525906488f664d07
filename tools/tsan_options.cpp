// ThreadSanitizer's settings for the programs of the thread preset (the test programs and
// ovrin360). Embree, oneTBB and OpenImageIO run threads of their own and are not built with
// ThreadSanitizer, so it cannot see how they hand memory over and reports their own calls
// (malloc, free, memcpy) as races. Those calls are ignored; every access of our own code is still
// checked. Only a ThreadSanitizer run reads this.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}

// Embree hands work to its own threads through oneTBB, which ThreadSanitizer cannot see. When a
// worker reads what the building thread wrote (its settings' strings), the access runs in a
// standard-library function our libraries also export, so it is checked and looks like a race.
// Races whose stacks pass through Embree are left out; ours are still reported.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libembree3.so\n";
}
