#pragma once
// The document's lines (list A) against the lines of another text (list B), by hashing: no
// order changes. Lines are the same when their keys are (LineKeys). Each line is kept or left
// out on its own, so copies of a line in either list stay copies.
#include "core/CommandResult.h"
#include "core/LineKeys.h"
#include "core/Progress.h"

#include <QStringView>

namespace ql {

enum class ListOperation {
    AlsoIn,  // A's lines that are in B
    NotIn,   // A's lines that are not in B
    Add,     // A, then B's lines that are not in A
    OneOnly, // A's lines that are not in B, then B's that are not in A
};

CommandResult CombineLists(QStringView document, QStringView other, ListOperation operation,
                           const LineMatch& match, const Progress* progress = nullptr);

} // namespace ql
