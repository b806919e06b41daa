#include "core/CommandParameters.h"
#include "core/Error.h"

#include <gtest/gtest.h>
#include <string>

using namespace ql;

namespace {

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args.join(QLatin1Char(' ')).toStdString());
        try {
            parse(c.command, c.args);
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

    const ArgumentValues combine = parse("combine-lines", {});
    EXPECT_EQ(combine.text(u"SEPARATOR"), QStringLiteral(", "));
    EXPECT_FALSE(combine.given(u"SEPARATOR"));
    EXPECT_EQ(parse("combine-lines", {""}).text(u"SEPARATOR"), QString());

    EXPECT_EQ(parse("uppercase", {}).text(u"--alphabet"), QStringLiteral("english"));
    EXPECT_EQ(parse("uppercase", {"--alphabet", "turkish"}).text(u"--alphabet"), QStringLiteral("turkish"));

    // An option is taken wherever it stands; any other argument is positional, "--" or not.
    const ArgumentValues replace = parse("replace", {"--whole-word", "--x", "y"});
    EXPECT_TRUE(replace.given(u"--whole-word"));
    EXPECT_FALSE(replace.given(u"--ignore-case"));
    EXPECT_EQ(replace.text(u"FIND"), QStringLiteral("--x"));
    EXPECT_EQ(replace.text(u"REPLACEMENT"), QStringLiteral("y"));
    EXPECT_EQ(parse("insert-date", {"--now", "2024-02-29T23:59:00", "6"}).integer(u"FORM"), 6);
    EXPECT_EQ(parse("code", {"--key-file", "k.txt"}).text(u"--key-file"), QStringLiteral("k.txt"));
}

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(findCommandDescription(QString::fromLatin1(c.command))->synopsis(), QString::fromLatin1(c.synopsis))
            << c.command;
}

// What a dialog needs to take its values from a description: the first value shown, the
// range of its arrows, and the refusal it shows.
TEST(CommandParameters, CarryWhatTheDialogsShow)
{
    const ParameterDescription* start = findCommandDescription(u"append-numbers")->parameter(u"START");
    const ParameterDescription* stop = findCommandDescription(u"append-numbers")->parameter(u"STOP");
    EXPECT_EQ(start->defaultValue, QStringLiteral("1"));
    EXPECT_EQ(stop->defaultValue, QStringLiteral("100"));
    EXPECT_EQ(start->minimum, -32767);
    EXPECT_EQ(start->maximum, 32767);
    const ParameterDescription* head = findCommandDescription(u"clip-lines")->parameter(u"START");
    EXPECT_EQ(head->defaultValue, QStringLiteral("0"));
    EXPECT_EQ(head->arrowMinimum, 0);
    EXPECT_EQ(head->arrowMaximum, 100);
    EXPECT_EQ(head->minimum, INT_MIN); // the edit's text counts, not the arrows
    EXPECT_EQ(head->refusal(QStringLiteral("1x")), QStringLiteral("''1x'' is not a valid integer value"));
    EXPECT_EQ(head->refusal(QStringLiteral("12")), QString());
    EXPECT_EQ(findCommandDescription(u"combine-lines")->parameter(u"SEPARATOR")->defaultValue, QStringLiteral(", "));
    const ParameterDescription* length = findCommandDescription(u"filter-more-than")->parameter(u"N");
    EXPECT_EQ(length->defaultValue, QStringLiteral("10"));
    EXPECT_EQ(length->arrowMinimum, -32767);
    EXPECT_EQ(length->arrowMaximum, 32767);
    EXPECT_EQ(findCommandDescription(u"no-such-command"), nullptr);
}
