/*
 * Checks how a command's arguments are read against its description: which bad arguments are
 * refused and with what message, the typed values and defaults returned, the synopsis built from a
 * description, and the defaults, limits and refusals a dialog reads from a parameter. parse looks
 * a command up by name and passes its description and arguments to parseArguments. Every refusal
 * arrives as an Error whose text is compared in full. Options are matched wherever they stand, and
 * unrecognised "--" words count as positional arguments.
 */
#include "core/CommandParameters.h"
#include "core/CsvFields.h"
#include "core/Error.h"

#include <gtest/gtest.h>
#include <string>

using namespace ql;

namespace {

// An unknown command name throws its own Error, so a mistyped name in a table shows up as a wrong
// message instead of a null dereference.
ArgumentValues parse(const char* command, const QStringList& args)
{
    const CommandDescription* description = findCommandDescription(QString::fromLatin1(command));
    if (!description)
        throw Error(QStringLiteral("no description"));
    return parseArguments(*description, args);
}

} // namespace

TEST(CommandParameters, BadArgumentsAreNamed)
{
    // Refusals cover bad integers (letters or a number past int such as 9999999999), missing and
    // extra arguments, insert-date forms outside 1 to 6, an impossible month, option pairs that
    // exclude or need each other, delimiter and field-number checks, and patterns that do not
    // compile.
    const struct {
        const char* command;
        QStringList args;
        const char* message;
    } cases[] = {
        {"clip-lines", {"x", "1"}, "''x'' is not a valid integer value"},
        {"clip-lines", {"1"}, "Missing argument: END"},
        {"clip-lines", {"1", "2", "3"}, "Unexpected argument: 3"},
        {"filter-more-than", {"9999999999"}, "''9999999999'' is not a valid integer value"},
        {"trim-both", {"x"}, "Unexpected argument: x"},
        {"insert-date", {"7"}, "Unknown date form: 7"},
        {"insert-date", {"0"}, "Unknown date form: 0"},
        {"insert-date", {"one"}, "''one'' is not a valid integer value"},
        {"insert-date", {"1", "--now", "2020-13-01T00:00:00"}, "Invalid moment: 2020-13-01T00:00:00 (YYYY-MM-DDTHH:MM:SS)"},
        {"uppercase", {"--alphabet", "greek"}, "Unknown alphabet: greek (english or turkish)"},
        {"randomize-lines", {"--seed"}, "Missing value for --seed"},
        {"randomize-lines", {"--seed", "x"}, "''x'' is not a valid integer value"},
        {"code", {}, "Missing key: give --key TEXT or --key-file FILE"},
        {"decode", {"--key", "a", "--key-file", "f"}, "Give either --key or --key-file, not both"},
        {"replace", {"a"}, "Missing argument: REPLACEMENT"},
        {"replace", {"a", "b", "--match-case"}, "Unexpected argument: --match-case"},
        // The list tools: their readers' own refusals, given before the command runs.
        {"sort-natural", {"--reverse"}, "Unexpected argument: --reverse"},
        {"sort-by-field", {"--delimiter", ","}, "Missing option: --field N"},
        {"sort-by-field", {"--field", "2"}, "Missing option: --delimiter D"},
        {"sort-by-field", {"--delimiter", "ab", "--field", "2"}, "The delimiter must be one character: ab"},
        {"sort-by-field", {"--delimiter", ",", "--field", "0"}, "Invalid field number: 0 (fields are counted from 1 to 65535)"},
        {"sort-by-field", {"--field", "65536", "--delimiter", "tab"},
         "Invalid field number: 65536 (fields are counted from 1 to 65535)"},
        {"sort-by-field", {"--delimiter", ",", "--field", "1", "--numeric", "--natural"},
         "Give --natural or --numeric, not both"},
        {"columns-keep", {"--delimiter", "", "1"}, "The delimiter is empty"},
        {"columns-reorder", {"1,65536"},
         "Invalid field list: 1,65536 (field numbers from 1 to 65535 and ranges such as 2-4 or 5-, separated by commas)"},
        {"keep-matching", {"--ignore-case", "a)"}, "Invalid pattern a): unmatched closing parenthesis (at offset 1)"},
        {"replace-matching", {"(a"}, "Missing argument: REPLACEMENT"},
        {"lines-not-in", {"--trim"}, "Missing argument: FILE"},
    };
    for (const auto& c : cases) {
        // Names the command and its arguments in any failure, since several cases share a command.
        SCOPED_TRACE(std::string(c.command) + " " + c.args.join(QLatin1Char(' ')).toStdString());
        try {
            parse(c.command, c.args);
            // Reached only when parse threw nothing, which counts as a failure for every case
            // here.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
        }
    }
}

TEST(CommandParameters, TypedValuesAndDefaults)
{
    const ArgumentValues clip = parse("clip-lines", {"$10", "-2"});
    EXPECT_EQ(clip.integer(u"START"), 16); // StrToInt's hexadecimal
    EXPECT_EQ(clip.integer(u"END"), -2);

    // The number dialog's numbers are never refused: no integer is 0, the rest is clamped.
    const ArgumentValues numbers = parse("append-numbers", {"abc", "99999"});
    EXPECT_EQ(numbers.integer(u"START"), 0);
    EXPECT_EQ(numbers.integer(u"STOP"), 32767);

    // Without an argument the default ", " is returned but given stays false.
    const ArgumentValues combine = parse("combine-lines", {});
    EXPECT_EQ(combine.text(u"SEPARATOR"), QStringLiteral(", "));
    EXPECT_FALSE(combine.given(u"SEPARATOR"));
    // An explicit empty argument is given and replaces the default with empty text.
    EXPECT_EQ(parse("combine-lines", {""}).text(u"SEPARATOR"), QString());

    EXPECT_EQ(parse("uppercase", {}).text(u"--alphabet"), QStringLiteral("english"));
    EXPECT_EQ(parse("uppercase", {"--alphabet", "turkish"}).text(u"--alphabet"), QStringLiteral("turkish"));

    // An option is taken wherever it stands; any other argument is positional, "--" or not.
    const ArgumentValues replace = parse("replace", {"--whole-word", "--x", "y"});
    EXPECT_TRUE(replace.given(u"--whole-word"));
    EXPECT_FALSE(replace.given(u"--ignore-case"));
    EXPECT_EQ(replace.text(u"FIND"), QStringLiteral("--x"));
    EXPECT_EQ(replace.text(u"REPLACEMENT"), QStringLiteral("y"));
    // The --now option and its value come first, and FORM is still the only positional argument,
    // 6.
    EXPECT_EQ(parse("insert-date", {"--now", "2024-02-29T23:59:00", "6"}).integer(u"FORM"), 6);
    EXPECT_EQ(parse("code", {"--key-file", "k.txt"}).text(u"--key-file"), QStringLiteral("k.txt"));

    // Options in any order; the delimiter is returned as typed, "tab" not turned into a character.
    const ArgumentValues byField = parse("sort-by-field", {"--numeric", "--field", "12", "--delimiter", "tab"});
    EXPECT_EQ(byField.integer(u"--field"), 12);
    EXPECT_EQ(byField.text(u"--delimiter"), QStringLiteral("tab"));
    EXPECT_TRUE(byField.given(u"--numeric"));
    EXPECT_FALSE(byField.given(u"--natural"));
    EXPECT_FALSE(parse("columns-keep", {"2-"}).given(u"--delimiter")); // found in the document then
    EXPECT_EQ(parse("columns-keep", {"2-"}).text(u"LIST"), QStringLiteral("2-"));
    // A file is looked at when the command runs, not before.
    EXPECT_EQ(parse("lines-also-in", {"/nonexistent/list.txt"}).text(u"FILE"), QStringLiteral("/nonexistent/list.txt"));
    // The replacement is returned exactly as typed, "$1" included, and the option between the two
    // positionals does not shift them.
    const ArgumentValues pattern = parse("replace-matching", {"(\\w+)", "--ignore-case", "[$1]"});
    EXPECT_EQ(pattern.text(u"PATTERN"), QStringLiteral("(\\w+)"));
    EXPECT_EQ(pattern.text(u"REPLACEMENT"), QStringLiteral("[$1]"));
    EXPECT_TRUE(pattern.given(u"--ignore-case"));
}

// A synopsis shows optional parts in brackets, alternatives with "|", a required choice in
// parentheses, and option values by name; a command without parameters has an empty synopsis.
TEST(CommandParameters, Synopses)
{
    const struct {
        const char* command;
        const char* synopsis;
    } cases[] = {
        {"trim-both", ""},
        {"combine-lines", "[SEPARATOR]"},
        {"append-numbers", "START STOP"},
        {"randomize-lines", "[--seed N]"},
        {"lowercase", "[--alphabet english|turkish]"},
        {"insert-date", "FORM [--now YYYY-MM-DDTHH:MM:SS]"},
        {"code", "(--key TEXT | --key-file FILE)"},
        {"replace", "FIND REPLACEMENT [--ignore-case] [--whole-word]"},
        {"sort-by-field", "--delimiter D --field N [--natural | --numeric] [--descending]"},
        {"delete-same-lines", "[--ignore-case] [--ignore-spaces] [--keep-last]"},
        {"keep-matching", "[--ignore-case] PATTERN"},
        {"lines-also-in", "[--ignore-case] [--trim] FILE"},
        {"columns-keep", "[--delimiter D] LIST"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findCommandDescription(QString::fromLatin1(c.command))->synopsis(), QString::fromLatin1(c.synopsis))
            << c.command;
}

// What a dialog needs to take its values from a description: the first value shown, the
// range of its arrows, and the refusal it shows.
TEST(CommandParameters, CarryWhatTheDialogsShow)
{
    // append-numbers takes any value from -32767 to 32767, starting at 1 and 100.
    const ParameterDescription* start = findCommandDescription(u"append-numbers")->parameter(u"START");
    const ParameterDescription* stop = findCommandDescription(u"append-numbers")->parameter(u"STOP");
    EXPECT_EQ(start->defaultValue, QStringLiteral("1"));
    EXPECT_EQ(stop->defaultValue, QStringLiteral("100"));
    EXPECT_EQ(start->minimum, -32767);
    EXPECT_EQ(start->maximum, 32767);
    // Its arrows run from 0 to 100, while typed text is checked only as an integer.
    const ParameterDescription* head = findCommandDescription(u"clip-lines")->parameter(u"START");
    EXPECT_EQ(head->defaultValue, QStringLiteral("0"));
    EXPECT_EQ(head->arrowMinimum, 0);
    EXPECT_EQ(head->arrowMaximum, 100);
    EXPECT_EQ(head->minimum, INT_MIN); // the edit's text counts, not the arrows
    // refusal returns the message a parse would throw, and an empty string for acceptable text.
    EXPECT_EQ(head->refusal(QStringLiteral("1x")), QStringLiteral("''1x'' is not a valid integer value"));
    EXPECT_EQ(head->refusal(QStringLiteral("12")), QString());
    EXPECT_EQ(findCommandDescription(u"combine-lines")->parameter(u"SEPARATOR")->defaultValue, QStringLiteral(", "));
    const ParameterDescription* length = findCommandDescription(u"filter-more-than")->parameter(u"N");
    EXPECT_EQ(length->defaultValue, QStringLiteral("10"));
    EXPECT_EQ(length->arrowMinimum, -32767);
    EXPECT_EQ(length->arrowMaximum, 32767);
    // An unknown command name gives a null description rather than an error.
    EXPECT_EQ(findCommandDescription(u"no-such-command"), nullptr);

    // The field option is a required integer from 1 to kMaxFieldNumber, and 65535 is accepted.
    const ParameterDescription* field = findCommandDescription(u"sort-by-field")->parameter(u"--field");
    EXPECT_EQ(field->type, ParameterType::Integer);
    EXPECT_EQ(field->minimum, 1);
    EXPECT_EQ(field->maximum, kMaxFieldNumber);
    EXPECT_TRUE(field->required);
    EXPECT_EQ(field->refusal(QStringLiteral("65535")), QString());
    // A pattern's refusal carries the pattern compiler's own message and offset.
    const ParameterDescription* pattern = findCommandDescription(u"delete-matching")->parameter(u"PATTERN");
    EXPECT_EQ(pattern->type, ParameterType::Pattern);
    EXPECT_EQ(pattern->refusal(QStringLiteral("^\\d+$")), QString());
    EXPECT_EQ(pattern->refusal(QStringLiteral("[a")),
              QStringLiteral("Invalid pattern [a: missing terminating ] for character class (at offset 2)"));
}
