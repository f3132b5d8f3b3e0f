// The portable test, cross-built so that it runs under Wine against the Win32 build of util/.
#include "tests/unit/util/regex_object_robustness_test.cpp"
