// The loopback test servers run inside libcpp-httplib, which is not built with ThreadSanitizer:
// the sanitizer sees only part of that library's own locking and now and then reports a race
// between two of its worker threads. Such reports are about the test server, never the engine,
// so they are silenced here; everything else stays reported.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so\n";
}
#endif
