#pragma once
// The list tools by name: a command line's values (read against the command's description,
// CommandParameters) turned into the call of the core function. quillory-text and the
// window's LISTS menu both run them through here, so a step means the same in either.
#include "core/CommandParameters.h"
#include "core/CommandResult.h"
#include "core/ListSort.h"
#include "core/Progress.h"

#include <QString>
#include <QStringView>
#include <functional>

class QCollator;
class QLocale;

namespace ql {

struct ListToolContext {
    const QCollator& collator; // the sorts' order
    const QLocale& locale;     // numbers, and the alphabet --ignore-case folds by
    // The other list of a set operation, given the value of its FILE parameter; called on the
    // thread that runs the step.
    std::function<QString(const QString& file)> otherList;
};

// Whether name is one of the list tools.
bool isListTool(QStringView name);

// The sort sort-by-field's values ask for: --delimiter, --field, --natural or --numeric, and
// --descending. The command sorts by it, and so does a merge of the runs it sorted.
LineSort fieldSortOf(const ArgumentValues& values);

// Runs the list tool name on document. Throws ql::Error for a value the core function refuses.
CommandResult runListTool(QStringView name, const ArgumentValues& values, QStringView document,
                          const ListToolContext& context, const Progress* progress = nullptr);

} // namespace ql
