/*
 * Describes the command line. makeTable builds, once, a table of every command with its
 * positionals and options, sorted by name so findCommandDescription can binary-search it.
 * parseArguments takes one description and the words after the command name: it pulls out the
 * options, checks any one-of group, and hands the remaining words to the positionals in order.
 * Each parameter's refusal then checks every value, and integers are read once. synopsis renders
 * the same description as a usage line.
 */
#include "core/CommandParameters.h"
#include "core/Columns.h"
#include "core/CsvFields.h"
#include "core/Error.h"
#include "core/Numbering.h"
#include "core/PatternFilter.h"
#include "core/Strings.h"

#include <QDateTime>
#include <algorithm>

namespace ql {

namespace {

// Both the --now check and ArgumentValues::moment use this form, so a value that passes the check
// also parses later.
const QString kMomentForm = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Builders for the table below: a positional is named in capitals, an option starts with "--".
ParameterDescription text(const char* name, bool required = true, const char* defaultValue = "")
{
    ParameterDescription p;
    p.name = QString::fromLatin1(name);
    p.required = required;
    // A positional text is required unless told otherwise; its default is read as UTF-8.
    p.defaultValue = QString::fromUtf8(defaultValue);
    return p;
}

ParameterDescription ofType(ParameterType type, const char* name, const char* valueName = "")
{
    ParameterDescription p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.valueName = QString::fromLatin1(valueName);
    // Positionals are required and options optional, unless changed afterwards, for example by
    // requiredOption.
    p.required = !p.isOption();
    return p;
}

// An integer as StrToInt reads it, refused with StrToInt's own message.
ParameterDescription integer(const char* name, const char* defaultValue, const char* valueName = "")
{
    ParameterDescription p = ofType(ParameterType::Integer, name, valueName);
    p.defaultValue = QString::fromLatin1(defaultValue);
    return p;
}

// An integer whose dialog has up-down arrows from low to high beside its edit.
ParameterDescription withArrows(ParameterDescription p, int low, int high)
{
    p.arrowMinimum = low;
    p.arrowMaximum = high;
    return p;
}

// A number of the number dialog: never refused.
ParameterDescription arrowNumber(const char* name, const char* defaultValue)
{
    // minimum and maximum equal the arrow range, and refusal returns nothing for Arrows, so any
    // text passes. parseArguments reads the value with numberArrowPosition.
    ParameterDescription p = withArrows(integer(name, defaultValue), kNumberArrowMin, kNumberArrowMax);
    p.minimum = kNumberArrowMin;
    p.maximum = kNumberArrowMax;
    p.reading = IntegerReading::Arrows;
    return p;
}

ParameterDescription alphabet()
{
    // The default is the first choice, "english".
    ParameterDescription p = ofType(ParameterType::Choice, "--alphabet");
    p.choices = QStringList{QStringLiteral("english"), QStringLiteral("turkish")};
    p.defaultValue = p.choices.first();
    p.message = QStringLiteral("Unknown alphabet: %1 (english or turkish)");
    return p;
}

// An option that must be given.
ParameterDescription requiredOption(ParameterDescription p)
{
    p.required = true;
    return p;
}

// A field number of a line, from 1 up to the highest a list command writes.
ParameterDescription fieldNumber(const char* name)
{
    // Read by fieldNumberFromText both when checked and when stored.
    ParameterDescription p = ofType(ParameterType::Integer, name, "N");
    p.minimum = 1;
    p.maximum = kMaxFieldNumber;
    p.reading = IntegerReading::Field;
    return p;
}

CommandDescription command(const char* name, std::vector<ParameterDescription> parameters = {})
{
    // Has no one-of group and no messages for one.
    return {QString::fromLatin1(name), std::move(parameters), {}, {}, {}};
}

// The error text of what a core reader throws for value, or an empty text.
template <typename Read>
QString errorOf(Read read)
{
    // Only ql::Error becomes text; any other exception passes on to the caller.
    try {
        read();
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

std::vector<CommandDescription> makeTable()
{
    // A positional integer from 1 to 6. The value 9 gets "Unknown date form: 9", while a
    // non-number gets StrToInt's own message.
    ParameterDescription dateForm = integer("FORM", "1");
    dateForm.minimum = 1;
    dateForm.maximum = 6;
    dateForm.message = QStringLiteral("Unknown date form: %1");
    ParameterDescription now = ofType(ParameterType::Moment, "--now", "YYYY-MM-DDTHH:MM:SS");
    now.message = QStringLiteral("Invalid moment: %1 (YYYY-MM-DDTHH:MM:SS)");

    // --key and --key-file form a group in which exactly one must be given. decode copies the
    // whole description and changes only its name.
    CommandDescription code = command("code", {ofType(ParameterType::Text, "--key", "TEXT"),
                                               ofType(ParameterType::File, "--key-file", "FILE")});
    code.oneOf = QStringList{QStringLiteral("--key"), QStringLiteral("--key-file")};
    code.oneOfMissing = QStringLiteral("Missing key: give --key TEXT or --key-file FILE");
    code.oneOfBoth = QStringLiteral("Give either --key or --key-file, not both");
    CommandDescription decode = code;
    decode.name = QStringLiteral("decode");

    const ParameterDescription descending = ofType(ParameterType::Flag, "--descending");
    const ParameterDescription ignoreCase = ofType(ParameterType::Flag, "--ignore-case");
    const ParameterDescription ignoreSpaces = ofType(ParameterType::Flag, "--ignore-spaces");
    const ParameterDescription trim = ofType(ParameterType::Flag, "--trim");
    const ParameterDescription delimiter = ofType(ParameterType::Delimiter, "--delimiter", "D");
    const ParameterDescription pattern = ofType(ParameterType::Pattern, "PATTERN");
    const ParameterDescription fieldList = ofType(ParameterType::FieldList, "LIST");
    const ParameterDescription otherList = ofType(ParameterType::File, "FILE");
    const std::vector<ParameterDescription> matchOptions{ignoreCase, ignoreSpaces};

    // This group has only a oneOfBoth message, so giving neither member is allowed and the
    // synopsis shows the group in brackets.
    CommandDescription sortByField = command(
        "sort-by-field", {requiredOption(delimiter), requiredOption(fieldNumber("--field")),
                          ofType(ParameterType::Flag, "--natural"), ofType(ParameterType::Flag, "--numeric"), descending});
    sortByField.oneOf = QStringList{QStringLiteral("--natural"), QStringLiteral("--numeric")};
    sortByField.oneOfBoth = QStringLiteral("Give --natural or --numeric, not both");

    std::vector<CommandDescription> table{
        // The document alone.
        command("capitalize", {alphabet()}),
        command("check-emails"),
        command("delete-empty-lines"),
        command("delete-same-lines", {ignoreCase, ignoreSpaces, ofType(ParameterType::Flag, "--keep-last")}),
        command("delete-truly-empty-lines"),
        command("email-list"),
        command("http-encode"),
        command("lowercase", {alphabet()}),
        command("number-lines"),
        command("repair-utf8"),
        command("reverse-line-contents"),
        command("reverse-lines"),
        command("separate-lines"),
        command("sort-alphabetical", {descending}),
        command("sort-by-length", {descending}),
        command("trim-both"),
        command("trim-left"),
        command("trim-right"),
        command("turkish-to-latin"),
        command("uppercase", {alphabet()}),
        command("word-list"),
        // The list tools.
        command("sort-natural", {descending}),
        command("sort-numeric", {descending}),
        sortByField,
        command("keep-unique-lines", matchOptions),
        command("keep-repeated-lines", matchOptions),
        command("count-lines", matchOptions),
        command("keep-matching", {ignoreCase, pattern}),
        command("delete-matching", {ignoreCase, pattern}),
        command("replace-matching", {ignoreCase, pattern, text("REPLACEMENT")}),
        command("lines-also-in", {ignoreCase, trim, otherList}),
        command("lines-not-in", {ignoreCase, trim, otherList}),
        command("add-lines-from", {ignoreCase, trim, otherList}),
        command("lines-in-one-only", {ignoreCase, trim, otherList}),
        command("columns-keep", {delimiter, fieldList}),
        command("columns-delete", {delimiter, fieldList}),
        command("columns-reorder", {delimiter, fieldList}),
        command("split-at", {text("DELIMITER")}),
        command("join-with", {text("SEPARATOR")}),
        // With values.
        command("analyze", {ofType(ParameterType::Folder, "--csv-dir", "DIR")}),
        command("append-numbers", {arrowNumber("START", "1"), arrowNumber("STOP", "100")}),
        command("clip-lines", {withArrows(integer("START", "0"), 0, 100), withArrows(integer("END", "0"), 0, 100)}),
        command("combine-lines", {text("SEPARATOR", false, ", ")}),
        command("compare", {ofType(ParameterType::File, "OTHER_FILE"),
                            ofType(ParameterType::Folder, "--csv-dir", "DIR")}),
        code,
        decode,
        command("extract", {ofType(ParameterType::File, "TEMPLATE_FILE")}),
        command("filter-more-than", {withArrows(integer("N", "10"), kNumberArrowMin, kNumberArrowMax)}),
        command("filter-no-more-than", {withArrows(integer("N", "10"), kNumberArrowMin, kNumberArrowMax)}),
        command("filter-unwanted-chars", {text("CHARS")}),
        command("filter-unwanted-text", {text("TEXT")}),
        command("filter-wanted-chars", {text("CHARS")}),
        command("filter-wanted-text", {text("TEXT")}),
        command("id-transform", {ofType(ParameterType::File, "ABBREVIATIONS_FILE"),
                                 ofType(ParameterType::File, "MATCHING_FILE")}),
        command("insert-beginning", {text("TEXT")}),
        command("insert-date", {dateForm, now}),
        command("insert-end", {text("TEXT")}),
        command("picture-as-text", {ofType(ParameterType::File, "FILE.bmp")}),
        command("randomize-lines", {integer("--seed", "", "N")}),
        command("replace", {text("FIND"), text("REPLACEMENT"), ofType(ParameterType::Flag, "--ignore-case"),
                            ofType(ParameterType::Flag, "--whole-word")}),
    };
    // findCommandDescription's lower_bound depends on this order. Names compare as QString, so
    // case matters.
    std::sort(table.begin(), table.end(),
              [](const CommandDescription& a, const CommandDescription& b) { return a.name < b.name; });
    return table;
}

QString valueInSynopsis(const ParameterDescription& p)
{
    // A choice shows its values, as in "english|turkish". Other parameters show their valueName,
    // which is empty for most positionals.
    return p.type == ParameterType::Choice ? p.choices.join(QLatin1Char('|')) : p.valueName;
}

} // namespace

// Returns an empty text when value is acceptable, otherwise the message to show. A parameter's own
// message overrides the fallback, and either one is finished with .arg(value).
QString ParameterDescription::refusal(const QString& value) const
{
    const auto refuse = [&](const QString& fallback) { return (message.isEmpty() ? fallback : message).arg(value); };
    switch (type) {
    case ParameterType::Integer: {
        // Arrows numbers are never refused.
        if (reading == IntegerReading::Arrows)
            return {};
        if (reading == IntegerReading::Field)
            return errorOf([&] { fieldNumberFromText(value); });
        int n = 0;
        try {
            n = StrToInt(value);
        } catch (const Error& e) {
            return e.text(); // what the dialogs' number edits show too
        }
        if (n < minimum || n > maximum)
            return refuse(QStringLiteral("Out of range: %1 (%2 to %3)").arg(QStringLiteral("%1"), IntToStr(minimum), IntToStr(maximum)));
        return {};
    }
    case ParameterType::Choice:
        if (choices.contains(value))
            return {};
        // Uses the same approach: the name and choices are filled in now and the value later.
        // --alphabet has its own message, so "x" there gives "Unknown alphabet: x (english or
        // turkish)".
        return refuse(QStringLiteral("Unknown value for %1: %2 (%3)")
                          .arg(name, QStringLiteral("%1"), choices.join(QLatin1String(", "))));
    case ParameterType::Moment:
        if (QDateTime::fromString(value, kMomentForm).isValid())
            return {};
        return refuse(QStringLiteral("Invalid moment: %1"));
    case ParameterType::Delimiter:
        // Delimiter, FieldList and Pattern run the same core reader the command uses, and report
        // its error text.
        return errorOf([&] { delimiterFromText(value); });
    case ParameterType::FieldList:
        return errorOf([&] { fieldListFromText(value); });
    case ParameterType::Pattern: // whether letters of either case match does not change what compiles
        return errorOf([&] { LinePattern(value, false); });
    // Text, flags, files and folders are not checked here.
    case ParameterType::Text:
    case ParameterType::Flag:
    case ParameterType::File:
    case ParameterType::Folder:
        break;
    }
    return {};
}

// Returns the first parameter with that name, or null.
const ParameterDescription* CommandDescription::parameter(QStringView parameterName) const
{
    for (const auto& p : parameters)
        if (p.name == parameterName)
            return &p;
    return nullptr;
}

// Shows parameters in declared order, except that a one-of group appears whole at its first
// member's place and is skipped afterwards. The group is in parentheses when giving none is an
// error, otherwise in brackets. For example, code gives "(--key TEXT | --key-file FILE)" and
// sort-by-field gives "--delimiter D --field N [--natural | --numeric] [--descending]".
QString CommandDescription::synopsis() const
{
    QStringList parts;
    bool groupShown = false;
    for (const auto& p : parameters) {
        if (oneOf.contains(p.name)) {
            if (groupShown)
                continue;
            QStringList members;
            for (const QString& member : oneOf) {
                const ParameterDescription* m = parameter(member);
                // A group member that is not a parameter of the command is shown by its name
                // alone.
                members << (m && m->type != ParameterType::Flag ? m->name + QLatin1Char(' ') + valueInSynopsis(*m) : member);
            }
            parts << (oneOfMissing.isEmpty() ? QStringLiteral("[%1]") : QStringLiteral("(%1)"))
                         .arg(members.join(QLatin1String(" | ")));
            groupShown = true;
            continue;
        }
        QString shown = p.name;
        if (p.isOption() && p.type != ParameterType::Flag)
            shown += QLatin1Char(' ') + valueInSynopsis(p);
        if (p.repeated)
            shown += QLatin1String("...");
        // Optional parameters are bracketed, so combine-lines shows "[SEPARATOR]".
        parts << (p.required ? shown : QStringLiteral("[%1]").arg(shown));
    }
    return parts.join(QLatin1Char(' '));
}

const ArgumentValues::Value* ArgumentValues::find(QStringView parameterName) const
{
    for (const Value& v : m_values)
        if (v.name == parameterName)
            return &v;
    return nullptr;
}

QString ArgumentValues::text(QStringView parameterName) const
{
    const Value* v = find(parameterName);
    // Returns only the first text; an absent value or one with no text gives an empty QString.
    return v && !v->texts.isEmpty() ? v->texts.first() : QString();
}

int ArgumentValues::integer(QStringView parameterName) const
{
    const Value* v = find(parameterName);
    // Returns 0 for an unknown name or for a parameter with no text, such as --seed when it is not
    // given.
    return v ? v->number : 0;
}

QDateTime ArgumentValues::moment(QStringView parameterName) const
{
    // An absent value gives an invalid QDateTime.
    return QDateTime::fromString(text(parameterName), kMomentForm);
}

bool ArgumentValues::given(QStringView parameterName) const
{
    const Value* v = find(parameterName);
    return v && v->given;
}

QStringList ArgumentValues::list(QStringView parameterName) const
{
    const Value* v = find(parameterName);
    return v ? v->texts : QStringList();
}

// Example for columns-keep with the words "--delimiter", ";", "1,3": the option loop takes ";" for
// --delimiter and removes both words, leaving "1,3" for LIST. Only the first occurrence of an
// option name is taken, and an option's value is whatever word follows it.
ArgumentValues parseArguments(const CommandDescription& command, const QStringList& args)
{
    ArgumentValues values;
    QStringList rest = args;
    // Options first, wherever they stand; what is left is read in order as the positionals.
    for (const auto& p : command.parameters) {
        if (!p.isOption())
            continue;
        ArgumentValues::Value v{p.name, {}, 0, false};
        const qsizetype i = rest.indexOf(p.name);
        if (i >= 0) {
            v.given = true;
            if (p.type == ParameterType::Flag) {
                rest.removeAt(i);
            } else {
                if (i + 1 >= rest.size())
                    throw Error(QStringLiteral("Missing value for %1").arg(p.name));
                v.texts << rest[i + 1];
                rest.remove(i, 2);
            }
        } else if (p.required) {
            // A missing required option is reported with its value, as in "Missing option: --field
            // N".
            throw Error(QStringLiteral("Missing option: %1 %2").arg(p.name, valueInSynopsis(p)));
        } else if (p.type != ParameterType::Flag && !p.defaultValue.isEmpty()) {
            v.texts << p.defaultValue;
        }
        values.m_values.push_back(std::move(v));
    }
    // Counts the group's given members. None is an error only when oneOfMissing is set; more than
    // one is always an error.
    if (!command.oneOf.isEmpty()) {
        const auto given = std::count_if(command.oneOf.begin(), command.oneOf.end(),
                                         [&](const QString& name) { return values.given(name); });
        if (given == 0 && !command.oneOfMissing.isEmpty())
            throw Error(command.oneOfMissing);
        if (given > 1)
            throw Error(command.oneOfBoth);
    }
    for (const auto& p : command.parameters) {
        if (p.isOption())
            continue;
        ArgumentValues::Value v{p.name, {}, 0, false};
        // Positionals take the remaining words in declared order, and a repeated one takes them
        // all. With no words left, an optional positional gets its default, which is checked below
        // like a given value.
        if (rest.isEmpty()) {
            if (p.required)
                throw Error(QStringLiteral("Missing argument: %1").arg(p.name));
            if (!p.repeated)
                v.texts << p.defaultValue;
        } else if (p.repeated) {
            v.texts = rest;
            v.given = true;
            rest.clear();
        } else {
            v.texts << rest.takeFirst();
            v.given = true;
        }
        values.m_values.push_back(std::move(v));
    }
    // Any word that no positional took is refused.
    if (!rest.isEmpty())
        throw Error(QStringLiteral("Unexpected argument: %1").arg(rest.first()));

    // Every value checked; integers read once, here.
    for (ArgumentValues::Value& v : values.m_values) {
        // Every Value was made from one of the command's parameters, so this lookup finds one.
        const ParameterDescription& p = *command.parameter(v.name);
        for (const QString& value : std::as_const(v.texts)) {
            if (!v.given && p.isOption())
                continue; // a default is good by construction
            const QString refusal = p.refusal(value);
            if (!refusal.isEmpty())
                throw Error(refusal);
        }
        // The first text is read with the same reader its refusal used, so a value that passed the
        // check is not read differently here.
        if (p.type == ParameterType::Integer && !v.texts.isEmpty()) {
            const QString& value = v.texts.first();
            v.number = p.reading == IntegerReading::Arrows ? numberArrowPosition(value)
                       : p.reading == IntegerReading::Field ? fieldNumberFromText(value)
                                                            : StrToInt(value);
        }
    }
    return values;
}

const std::vector<CommandDescription>& commandDescriptions()
{
    // Built on the first call; a function-local static is initialized once even with concurrent
    // callers.
    static const std::vector<CommandDescription> table = makeTable();
    return table;
}

const CommandDescription* findCommandDescription(QStringView name)
{
    const auto& table = commandDescriptions();
    // Binary search over the sorted table; only an exact name match counts, otherwise the result
    // is null.
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const CommandDescription& c, QStringView n) { return c.name < n; });
    return it != table.end() && it->name == name ? &*it : nullptr;
}

} // namespace ql
