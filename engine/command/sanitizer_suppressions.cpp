// Under LeakSanitizer (the asan preset): Festival and the Edinburgh Speech Tools, which the speech plugin
// runs, lose some of their own allocations by design (their utterances live in a garbage-collected heap);
// those reports say nothing about this project's code, whose own leaks are still reported.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libestbase.so\nleak:libestools.so\nleak:libeststring.so\nleak:libnlp_it_festival.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
