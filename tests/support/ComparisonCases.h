#pragma once
// Pairs of texts for the comparison of two texts. The core test pins the shared words of each
// pair; the window and the command line are checked against what core computes for the same
// pair, so every figure is written down once.
#include "core/CellGrid.h"
#include "core/LineList.h"
#include "core/Strings.h"
#include "core/TextComparison.h"
#include "core/TextStatistics.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

struct ComparisonCase {
    const char* name;
    QString first;
    QString second;
    // What core must give (checked by the core test only).
    QStringList sharedWords;
    QString summary;
};

// Lines stay short, so that the window's wrapping boxes show each line as one row.
inline const std::vector<ComparisonCase>& comparisonCases()
{
    static const std::vector<ComparisonCase> cases = {
        {"initial texts", QStringLiteral("Memo1"), QStringLiteral("Memo2"), {}, QStringLiteral("0 / 2")},
        {"case of ASCII letters", QStringLiteral("The cat"), QStringLiteral("the Cat sat"),
         {QStringLiteral("the"), QStringLiteral("cat")}, QStringLiteral("2 / 5")},
        {"other letters keep their case", QStringLiteral("\u00C7ay"), QStringLiteral("\u00E7ay"), {},
         QStringLiteral("0 / 2")},
        {"first text's order, each once", QStringLiteral("b a b\r\nc"), QStringLiteral("c, b. B"),
         {QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("2 / 5")},
        {"empty first text", QString(), QStringLiteral("a b a"), {}, QStringLiteral("0 / 2")},
        {"both empty", QString(), QString(), {}, QStringLiteral("0 / 0")},
        {"breaks of every kind and a closing one", QStringLiteral("one two\ntwo\r\n\r\nthree\r"),
         QStringLiteral("two\r\n\r\nthree\r\nfour\r\n"), {QStringLiteral("two"), QStringLiteral("three")},
         QStringLiteral("2 / 6")},
        {"Turkish and Latin-1 letters, punctuation lines",
         QStringLiteral("\u0130stanbul ISTANBUL na\u00EFve\r\n;;\r\nx;y"),
         QStringLiteral("istanbul NA\u00CFVE 2012 \U0001F600"), {QStringLiteral("istanbul")},
         QStringLiteral("1 / 8")},
    };
    return cases;
}

// The pages of one text as the comparison shows them, computed by core.
struct ComparedText {
    ql::CellGrid general;
    ql::CellGrid chars;
    ql::CellGrid words;
};

struct ComparisonPages {
    ComparedText first;
    ComparedText second;
    ql::SharedWords shared;
};

inline ComparisonPages expectedComparison(const ComparisonCase& c, const QLocale& locale)
{
    const auto analyze = [&](const QString& text) {
        ql::AnalysisOptions options;
        options.withLineTable = ql::kComparisonLineTable;
        return ql::AnalyzeText(ql::splitLines(text), [text] { return text; }, options,
                               ql::makeCollator(locale), locale);
    };
    const auto pages = [](const ql::TextStatistics& s) {
        return ComparedText{ql::generalGrid(s), ql::frequencyGrid(s.charTable, ql::FrequencyKind::Chars),
                            ql::frequencyGrid(s.wordTable, ql::FrequencyKind::Words)};
    };
    const ql::TextStatistics first = analyze(c.first);
    const ql::TextStatistics second = analyze(c.second);
    return {pages(first), pages(second), ql::compareWords(first, second)};
}

// A grid's rows, each as its cells joined by "|", for readable failures.
inline QStringList gridRows(const ql::CellGrid& grid)
{
    QStringList rows;
    for (qsizetype r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < grid.columnCount(); ++col)
            cells.append(grid.cell(col, r));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

inline void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }
