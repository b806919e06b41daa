#pragma once
// A sort of an input larger than its memory budget: the input is sorted a run at a time by the
// command itself, each sorted run kept in a private scratch file, and the runs merged by the
// command's own order of two lines. Lines that compare equal come from the earlier run first,
// so a stable sort stays stable.
#include "cli/Streaming.h"

namespace ql::cli {

// The bytes of a budget: a whole number with an optional K, M, G or T (powers of 1024), e.g.
// 512M; at least 64K. Throws ql::Error with the reason otherwise.
qint64 memoryBudgetFromText(const QString& text);
// A quarter of the physical memory.
qint64 defaultMemoryBudget();
// What a run of lines costs in memory while it is sorted: bytes for each unit (UTF-16) of
// text and for each line, all told (the text, the sorted copy, the line records, the keys).
struct RunCost {
    qint64 perUnit = 1;
    qint64 perLine = 0;
    static RunCost of(const LineSort& sort, const QCollator& collator);
};

// How large a run may grow: its cost within budget bytes, or (units above 0, for the tests'
// merges) exactly that many units of text.
struct RunLimit {
    qint64 budget = 0;
    qsizetype units = 0;
};

// Whether the steps are one sort, which may go past memory.
bool sortsInRuns(const std::vector<ChainStep>& steps);

// Sorts the input read from fd (block bytes at a time) with the step, which sortsInRuns, in
// runs within limit, and hands the encoded output to write piece by piece. An input of one
// run is sorted in memory as a whole. A stop throws Cancelled; the scratch file is gone by then.
StreamOutcome runSortInRuns(const ChainStep& step, int fd, const RunLimit& limit, TextEncoding encoding,
                            const CodePage& ansi, const Progress& progress,
                            const std::function<void(const QByteArray&)>& write, qsizetype block = kStreamBlock);

} // namespace ql::cli
