/*
 * Checks, for each case from comparisonCases(), that expectedComparison under an en_US locale
 * yields that case's shared words and summary; instances are named case0, case1 and so on by their
 * index.
 */
#include "core/TextComparison.h"
#include "support/ComparisonCases.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace ql;

class CompareWords : public testing::TestWithParam<ComparisonCase> {};

TEST_P(CompareWords, SharedWordsInTheFirstTextsOrderAndTheSummary)
{
    const ComparisonCase& c = GetParam();
    const ComparisonPages pages = expectedComparison(c, QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(pages.shared.words, c.sharedWords);
    EXPECT_EQ(pages.shared.summary, c.summary);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareWords, testing::ValuesIn(comparisonCases()),
                         [](const testing::TestParamInfo<ComparisonCase>& info) {
                             return "case" + std::to_string(info.index);
                         });
