# The environment the build runs the developer tools in. In sanitizer builds they run under the
# leak checker or the thread checker, with the suppressions of the tests (fontconfig's caches
# look unreachable to the one, its own atomic operations look like races to the other).
set(TOOL_ENVIRONMENT
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
    TSAN_OPTIONS=halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp)
