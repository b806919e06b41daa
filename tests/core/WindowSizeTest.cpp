/*
 * Checks the start and restored client sizes that are computed from a screen size, using four
 * fixed screens and their expected pairs of sizes.
 */
#include "core/WindowSize.h"

#include <gtest/gtest.h>

TEST(WindowSize, StartAndRestoredClientAreas)
{
    struct Case {
        QSize screen, start, restored;
    };
    const Case cases[] = {
        {{1024, 768}, {768, 445}, {768, 512}},
        {{1280, 1024}, {1024, 557}, {1024, 640}},
        {{1920, 1080}, {1080, 835}, {1080, 960}},
        {{1366, 768}, {768, 594}, {768, 683}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ql::initialClientSize(c.screen), c.start);
        EXPECT_EQ(ql::restoredClientSize(c.screen), c.restored);
    }
}
