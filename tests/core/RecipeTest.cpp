/*
 * Checks the recipe format. splitShellWords breaks a line into words with shell-like quoting and
 * comments. parseRecipe turns UTF-8 recipe bytes into numbered steps, or throws RecipeError naming
 * the line and the reason. chainSteps splits command-line words into steps at a lone plus.
 * recipeLine writes words back as a line that splitShellWords reads to the same words.
 */
#include "core/Recipe.h"

#include <gtest/gtest.h>
#include <string>

using namespace ql;

TEST(Recipe, LinesSplitIntoWordsAsAShellQuotes)
{
    // The cases fix the quoting rules. Pieces with no space between them join into one word. In
    // double quotes a backslash escapes only a quote, backslash, dollar or backtick. Single quotes
    // keep every character. A # starts a comment only at the start of a word. Empty quotes give
    // empty words, and nothing is expanded.
    const struct {
        const char* line;
        QStringList words;
    } cases[] = {
        {"trim-both", {"trim-both"}},
        {"  filter-wanted-text \t \"pay pal\"  ", {"filter-wanted-text", "pay pal"}},
        {"insert-beginning '- '", {"insert-beginning", "- "}},
        {"a\"b c\"d'e f'g", {"ab cde fg"}},
        {R"("a\"b\\c\$d\`e\f\ g")", {R"(a"b\c$d`e\f\ g)"}},
        {R"('a\b"c' "it's")", {R"(a\b"c)", "it's"}},
        {R"(a\ b \'c \# \\)", {"a b", "'c", "#", "\\"}},
        {"x # a comment", {"x"}},
        {"x a#b '#'c", {"x", "a#b", "#c"}},
        {"\"\" '' x\"\"", {"", "", "x"}},
        {"$HOME * ~ ; |", {"$HOME", "*", "~", ";", "|"}},
        {"# a whole comment", {}},
        {" \t ", {}},
        {"çöğ \"ıİ ş\"", {"çöğ", "ıİ ş"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The bytes are decoded as UTF-8 so the Turkish letters reach the splitter intact.
        EXPECT_EQ(splitShellWords(QString::fromUtf8(c.line)), c.words);
    }
}

TEST(Recipe, StepsWithTheirLines)
{
    const QByteArray recipe = "\xEF\xBB\xBF# tidy a list\r\n"
                              "trim-both\r\n"
                              "\r\n"
                              "   # indented comment\n"
                              "filter-wanted-text \"pay pal\"  # keep these\n"
                              "--locale tr_TR sort-alphabetical\r"
                              "insert-beginning '- '";
    const std::vector<RecipeStep> steps = parseRecipe(recipe);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].command, QStringLiteral("trim-both"));
    EXPECT_TRUE(steps[0].arguments.isEmpty());
    EXPECT_EQ(steps[1].line, 5);
    EXPECT_EQ(steps[1].arguments, QStringList{QStringLiteral("pay pal")});
    EXPECT_EQ(steps[2].line, 6);
    EXPECT_EQ(steps[2].localeName, QStringLiteral("tr_TR"));
    EXPECT_EQ(steps[2].command, QStringLiteral("sort-alphabetical"));
    EXPECT_EQ(steps[3].line, 7);
    EXPECT_EQ(steps[3].arguments, QStringList{QStringLiteral("- ")});
}

TEST(Recipe, ErrorsNameTheLineAndWhatIsWrong)
{
    const struct {
        QByteArray recipe;
        int line;
        const char* reason;
    } cases[] = {
        {"trim-both\nno-such-command\n", 2, "Unknown command: no-such-command; see quillory-text --help"},
        {"trim-both\n\nfilter-more-than ten\n", 3, "''ten'' is not a valid integer value"},
        {"insert-beginning \"abc\n", 1, "Unterminated double quote"},
        {"# c\ninsert-end 'abc\n", 2, "Unterminated single quote"},
        {"trim-both\ninsert-end abc\\", 2, "A backslash ends the line (a step cannot go on to the next line)"},
        {"clip-lines 1\n", 1, "Missing argument: END"},
        {"--locale xx_nowhere trim-both\n", 1, "Unknown locale: xx_nowhere"},
        {"--locale\n", 1, "Missing value for --locale"},
        {"--encoding ansi trim-both\n", 1, "Unknown option: --encoding (a step takes only --locale before its command)"},
        {"trim-both\r\ntrim-left\r\ninsert-end \xFF\n", 3, "Not UTF-8 text"},
        {"# nothing but comments\n\n", 1, "The recipe has no step"},
        {"", 1, "The recipe has no step"},
        {"run other.recipe\n", 1, "Unknown command: run; see quillory-text --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe.toStdString());
        // Reaching ADD_FAILURE means parseRecipe accepted a recipe that should have failed.
        try {
            parseRecipe(c.recipe);
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.reason(), QString::fromUtf8(c.reason));
        }
    }
}

TEST(Recipe, ChainStepsSplitAtALonePlus)
{
    // A lone + ends a step, and any longer word of pluses loses one, so ++ becomes the argument +
    // and +++ becomes ++.
    const std::vector<RecipeStep> steps =
        chainSteps({"trim-both", "+", "insert-beginning", "++", "+", "--locale", "tr_TR", "insert-end", "+++"});
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].command, QStringLiteral("trim-both"));
    // Steps made from words take their position, counting from 1, as their line.
    EXPECT_EQ(steps[1].line, 2);
    EXPECT_EQ(steps[1].arguments, QStringList{QStringLiteral("+")});
    EXPECT_EQ(steps[2].localeName, QStringLiteral("tr_TR"));
    EXPECT_EQ(steps[2].arguments, QStringList{QStringLiteral("++")});
    // "a+" and "+a" are no separators and lose nothing.
    EXPECT_EQ(chainSteps({"insert-end", "a+"}).front().arguments, QStringList{QStringLiteral("a+")});

    // An empty step before or after a separator, or a missing argument, throws with that step's
    // number.
    const struct {
        QStringList words;
        int step;
        const char* reason;
    } errors[] = {
        {{"trim-both", "+"}, 2, "No command given"},
        {{"+", "trim-both"}, 1, "No command given"},
        {{"trim-both", "+", "insert-end"}, 2, "Missing argument: TEXT"},
    };
    for (const auto& e : errors) {
        try {
            chainSteps(e.words);
            ADD_FAILURE() << e.words.join(QLatin1Char(' ')).toStdString();
        } catch (const RecipeError& error) {
            EXPECT_EQ(error.line(), e.step);
            EXPECT_EQ(error.reason(), QString::fromUtf8(e.reason));
        }
    }
}

// A step written as a recipe line reads back as the same words, quoted only where needed.
TEST(Recipe, WordsWrittenAsALineReadBack)
{
    // Words that need it go in single quotes, a single quote inside is written as '\'', and an
    // empty word becomes ''.
    const struct {
        QStringList words;
        const char* line;
    } cases[] = {
        {{"trim-both"}, "trim-both"},
        {{"insert-beginning", "- "}, "insert-beginning '- '"},
        {{"replace", "it's", ""}, R"(replace 'it'\''s' '')"},
        {{"filter-wanted-text", "#tag"}, "filter-wanted-text '#tag'"},
        {{"x", "a\\b \"c\" $HOME *"}, R"(x 'a\b "c" $HOME *')"},
        {{"clip-lines", "2", "-3"}, "clip-lines 2 -3"},
        {{"insert-end", "çay\tşeker"}, "insert-end 'çay\tşeker'"},
        {{"--locale", "tr_TR", "sort-alphabetical"}, "--locale tr_TR sort-alphabetical"},
    };
    for (const auto& c : cases) {
        const QString line = recipeLine(c.words);
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(line, QString::fromUtf8(c.line));
        EXPECT_EQ(splitShellWords(line), c.words);
    }
    // A line break in a word cannot be written on one recipe line, so recipeLine throws.
    EXPECT_THROW(recipeLine({"insert-end", "a\nb"}), Error);
    EXPECT_THROW(recipeLine({"insert-end", "a\rb"}), Error);
}
