#pragma once
// Every text command's parameters, described once: quillory-text reads its command lines
// with them, a recipe is checked with them before any step runs, and a dialog that asks for
// a command's values can take its ranges, first values and refusals from them.
//
// Arguments are read as quillory-text always read them: an option ("--seed") is taken with
// the argument after it wherever it stands, a flag alone; every other argument is the next
// positional one, even when it starts with "--" (so "insert-beginning --" inserts "--").
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <climits>
#include <vector>

namespace ql {

enum class ParameterType {
    Text,    // any text, the empty one included
    Integer, // an integer as StrToInt reads it, within minimum..maximum
    Choice,  // one of choices
    Flag,    // an option that takes no value
    File,    // the name of a file to read
    Folder,  // the name of a folder to write files into
    Moment,  // a date and time written YYYY-MM-DDTHH:MM:SS
    Delimiter, // one character, or "tab" for a tab (delimiterFromText)
    FieldList, // field numbers and ranges such as 3,1,2 or 2-4 or 5- (fieldListFromText)
    Pattern,   // a Perl-compatible pattern the line matcher compiles (LinePattern)
};

// How an integer that is no integer, or is out of range, is read.
enum class IntegerReading {
    Strict, // refused with the parameter's message
    Arrows, // as the number dialog's arrows read their edits: no integer counts as 0, and a
            // number outside the range as the nearer end (numberArrowPosition)
    Field,  // a field number as fieldNumberFromText reads it: a decimal number within
            // minimum..maximum, anything else refused with its message
};

struct ParameterDescription {
    QString name;             // "--seed" for an option; a positional's name ("START") otherwise
    ParameterType type = ParameterType::Text;
    QString valueName;        // an option's value in a synopsis ("N", "DIR"); choices show themselves
    bool required = true;     // must be given: a positional unless made optional, an option only
                              // when made so (the table's builders make options optional; see also oneOf)
    QString defaultValue;     // the value when left out, and what a dialog shows first
    QStringList choices;      // Choice
    int minimum = INT_MIN;    // Integer
    int maximum = INT_MAX;
    IntegerReading reading = IntegerReading::Strict;
    int arrowMinimum = 0;     // the range a dialog's up-down arrows step through beside the
    int arrowMaximum = 0;     // value's edit (none when both are 0); the edit's text is what counts
    QString message;          // the refusal of a bad value, %1 the value as given; empty: the type's own
                              // (an Integer's: of a value out of range; no integer is StrToInt's refusal)
    bool repeated = false;    // the last positional only: one value or more (none when not required)

    bool isOption() const { return name.startsWith(QLatin1String("--")); }
    // Why value is refused, or an empty text when it is good (Text, File and Folder are
    // never refused here: a file is looked at when the command runs). A pattern is compiled
    // to see whether the matcher takes it.
    QString refusal(const QString& value) const;
};

struct CommandDescription {
    QString name;
    std::vector<ParameterDescription> parameters; // in synopsis order
    // Options of which exactly one must be given, and the two refusals: none given, both given.
    // With no refusal for none, at most one may be given.
    QStringList oneOf;
    QString oneOfMissing;
    QString oneOfBoth;

    const ParameterDescription* parameter(QStringView parameterName) const;
    // "START END", "[SEPARATOR]", "FORM [--now YYYY-MM-DDTHH:MM:SS]", "(--key TEXT | --key-file FILE)",
    // "--delimiter D --field N [--natural | --numeric]".
    QString synopsis() const;
};

// A command's arguments read against its description: every value checked, defaults filled.
class ArgumentValues {
public:
    // The value of a positional or option (its default when left out); empty for an unknown name.
    QString text(QStringView parameterName) const;
    // An Integer parameter's value as its reading gives it.
    int integer(QStringView parameterName) const;
    // A Moment parameter's value; invalid when it was left out.
    QDateTime moment(QStringView parameterName) const;
    // Whether a flag, an option or an optional positional was given.
    bool given(QStringView parameterName) const;
    // Every value of a repeated positional.
    QStringList list(QStringView parameterName) const;

private:
    friend ArgumentValues parseArguments(const CommandDescription&, const QStringList&);
    struct Value {
        QString name;
        QStringList texts;
        int number = 0;
        bool given = false;
    };
    const Value* find(QStringView parameterName) const;
    std::vector<Value> m_values;
};

// Throws ql::Error naming what is wrong: "Missing argument: START", "Missing option: --field N",
// "Unexpected argument: x", "Missing value for --seed", or the refusal of a bad value.
ArgumentValues parseArguments(const CommandDescription& command, const QStringList& args);

// Every text command of quillory-text, sorted by name.
const std::vector<CommandDescription>& commandDescriptions();
// The command of that name, or null.
const CommandDescription* findCommandDescription(QStringView name);

} // namespace ql
