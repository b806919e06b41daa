// Release builds are compiled with the distribution's hardening (CMakeLists.txt); the same
// options reach every target, these tests included. The executables show the stack protector
// and the link options (tests/install/check_hardening.sh), but not _FORTIFY_SOURCE when no
// call needed a run-time check, so it is checked here.
#include <gtest/gtest.h>

TEST(BuildFlags, ReleaseBuildsAreHardened)
{
#ifdef NDEBUG // Release, RelWithDebInfo, MinSizeRel
#ifdef _FORTIFY_SOURCE
    EXPECT_GE(_FORTIFY_SOURCE, 2);
#else
    ADD_FAILURE() << "compiled without _FORTIFY_SOURCE";
#endif
#ifndef __SSP_STRONG__
    ADD_FAILURE() << "compiled without -fstack-protector-strong";
#endif
#ifndef __OPTIMIZE__
    ADD_FAILURE() << "_FORTIFY_SOURCE does nothing without optimisation";
#endif
#else
    GTEST_SKIP() << "a Debug build keeps its own flags";
#endif
}
