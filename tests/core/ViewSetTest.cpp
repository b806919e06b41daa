/*
 * ViewSet, built with 1, must grow through 500 inserts and tell new texts from seen ones by the
 * result of insert.
 */
#include "core/ViewSet.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ql;

TEST(ViewSet, GrowsAndTellsNewFromSeen)
{
    ViewSet set(1);
    std::vector<QString> texts;
    for (int i = 0; i < 500; ++i)
        texts.push_back(QString::number(i % 200));
    texts.push_back(QString());
    int fresh = 0;
    for (const QString& t : texts)
        fresh += set.insert(t) ? 1 : 0;
    // 200 distinct numbers plus the empty text make 201. A null view then matches that empty text.
    EXPECT_EQ(fresh, 201);
    EXPECT_FALSE(set.insert(QStringView()));
    EXPECT_FALSE(set.insert(u"199"));
    EXPECT_TRUE(set.insert(u"200"));
    EXPECT_EQ(set.size(), 202u);
}
