/*
 * Checks RunExtractTemplate, which builds a new document from template lines. A plain line is
 * copied with its blanks trimmed at both ends, and a line holding a $GETLINE, $GETPARTOFLINE1 to 4
 * or $GETURL command becomes text taken from the document or from a downloader. Each row of the
 * main table gives the expected result or the thrown Error text, the messages sent to the sink in
 * order, and the URLs requested. A second table passes a size limit and expects a run that would
 * exceed it to throw.
 */
#include "core/Error.h"
#include "core/ExtractTemplate.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QMap>
#include <limits>

using namespace ql;

namespace {

// Serves fixed texts by URL and records what was asked for.
class FakeDownloader : public TemplateDownloader {
public:
    // An unknown URL gives an empty page through QMap::value, which the empty-download row relies
    // on.
    explicit FakeDownloader(QMap<QString, QString> pages) : m_pages(std::move(pages)) {}
    QString download(const QString& url, const Progress*) override
    {
        // Recorded before the lookup, so a request counts whether or not the page exists.
        requested.append(url);
        return m_pages.value(url);
    }
    QStringList requested;

private:
    QMap<QString, QString> m_pages;
};

// One row of the main table; pages and requested default to empty, so most rows spell out only the
// first six fields.
struct TemplateCase {
    const char* name;
    QStringList document;
    QStringList templateLines;
    QString expected;          // the new document, when the run ends normally
    QStringList messages;      // shown while it ran, in order
    QString error;             // non-empty: the run stops with this text
    // Maps each URL to its page text. A downloaded page becomes its lines followed by one empty
    // line, with each LF or lone CR turned into a CR LF break.
    QMap<QString, QString> pages = {};
    QStringList requested = {};
};

// Joins lines, each followed by CR LF, which is the shape of a result: every result line, the last
// included, ends in a break.
QString lines(std::initializer_list<const char*> ls)
{
    QString s;
    for (const char* l : ls)
        s += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return s;
}

QStringList list(std::initializer_list<const char*> ls)
{
    QStringList r;
    for (const char* l : ls)
        r.append(QString::fromUtf8(l));
    return r;
}

const QStringList kAlphaBeta = list({"alpha", "beta"});
const QStringList kBold = list({"x<b>bold</b>y"});
const QStringList kAbc = list({"abc"});
const QStringList kLetters = list({"abcdefgh"});
const QStringList kThree = list({"one", "two", "three"});

// Numbers are read as 32-bit integers, with '$' or '0x' marking hex and leading blanks skipped; a
// bad one throws at once and the result so far is dropped. The argument is cut from a fixed
// offset, just past where the command name would end if the line began with it, so "see
// $GETLINE[1]" reads "INE[1". GETLINE outside 1 to the line count gives UNKNOWN-LINE. Positions
// count from 1 and the stop is excluded: in "x<b>bold</b>y", positions 3 and 6 give "b>b". Start
// texts are kept and stop texts dropped.
const TemplateCase kCases[] = {
    {"no commands: copied, trimmed at both ends", kAlphaBeta,
     list({"", "  first", "", "middle  text", "last  ", " ", ""}),
     lines({"first", "", "middle  text", "last"}), {}, {}},
    {"empty template empties the document", kAlphaBeta, {}, QString(), {}, {}},
    {"template of blank lines empties the document", kAlphaBeta, list({" ", "\t", ""}), QString(), {}, {}},
    {"GETLINE reads a line", kAlphaBeta, list({"$GETLINE[2]"}), lines({"beta"}), {}, {}},
    {"GETLINE beyond the last line", kAlphaBeta, list({"$GETLINE[3]"}), lines({"UNKNOWN-LINE"}), {}, {}},
    {"GETLINE of line 0", kAlphaBeta, list({"$GETLINE[0]"}), lines({"UNKNOWN-LINE"}), {}, {}},
    {"GETLINE of a negative line makes one entry", kAlphaBeta, list({"$GETLINE[-1]"}), lines({"UNKNOWN-LINE"}), {}, {}},
    {"GETLINE skips leading blanks of the number", kAlphaBeta, list({"$GETLINE[ 2]"}), lines({"beta"}), {}, {}},
    {"GETLINE reads hexadecimal numbers", kAlphaBeta, list({"$GETLINE[$2]", "$GETLINE[0x1]"}),
     lines({"beta", "alpha"}), {}, {}},
    {"a trailing blank in the number stops the run", kAlphaBeta, list({"$GETLINE[2 ]"}), QString(), {},
     QStringLiteral("''2 '' is not a valid integer value")},
    {"a command not at the line start reads the wrong argument", kAlphaBeta, list({" $GETLINE[2]"}),
     QString(), {}, QStringLiteral("''[2'' is not a valid integer value")},
    {"letters in the number stop the run, the result so far discarded", kAlphaBeta,
     list({"kept?", "$GETLINE[two]"}), QString(), {}, QStringLiteral("''two'' is not a valid integer value")},
    {"an empty number stops the run", kAlphaBeta, list({"$GETLINE[]"}), QString(), {},
     QStringLiteral("'''' is not a valid integer value")},
    {"a number beyond 32 bits stops the run", kAlphaBeta, list({"$GETLINE[2147483648]"}), QString(), {},
     QStringLiteral("''2147483648'' is not a valid integer value")},
    {"lower-case command names are text", kAlphaBeta, list({"$getline[2]"}), lines({"$getline[2]"}), {}, {}},
    {"text after the closing bracket is dropped", kAlphaBeta, list({"$GETLINE[1] and more"}), lines({"alpha"}), {}, {}},
    {"a text before the command name makes it unreadable", kAlphaBeta, list({"see $GETLINE[1]"}),
     QString(), {}, QStringLiteral("''INE[1'' is not a valid integer value")},
    {"a line is replaced by the first command name it holds", kAlphaBeta,
     list({"$GETLINE[1]$GETURL[x]"}), QString(), {}, {},
     {}, list({"[1"})},
    {"PARTOFLINE1 from the start text up to the stop text", kBold, list({"$GETPARTOFLINE1[1;<b>,</b>]"}),
     lines({"<b>bold"}), {}, {}},
    {"PARTOFLINE3 from a position up to the stop text", kBold, list({"$GETPARTOFLINE3[1;3,</b>]"}),
     lines({"b>bold"}), {}, {}},
    {"PARTOFLINE4 from the start text up to a position", kBold, list({"$GETPARTOFLINE4[1;<b>,9]"}),
     lines({"<b>bold"}), {}, {}},
    {"PARTOFLINE2 between two positions", kBold, list({"$GETPARTOFLINE2[1;3,6]"}), lines({"b>b"}), {}, {}},
    {"PARTOFLINE1 without its start text yields up to the stop text", kAbc,
     list({"$GETPARTOFLINE1[1;z,c]"}), lines({"abc"}), list({"z does not exist."}), {}},
    {"PARTOFLINE1 without its stop text yields nothing", kAbc, list({"$GETPARTOFLINE1[1;a,z]"}),
     QString(), list({"z does not exist."}), {}},
    {"PARTOFLINE1 with neither text shows both messages", kAbc, list({"<", "$GETPARTOFLINE1[1;y,z]", ">"}),
     lines({"<", "", ">"}), list({"y does not exist.", "z does not exist."}), {}},
    {"PARTOFLINE1 stop text may overlap the start text", list({"abab"}), list({"$GETPARTOFLINE1[1;aba,bab]"}),
     lines({"a"}), {}, {}},
    {"an empty stop text is never found", kAbc, list({"<", "$GETPARTOFLINE3[1;2,]", ">"}),
     lines({"<", "", ">"}), list({" does not exist."}), {}},
    {"PARTOFLINE3 stop text before the start position", list({"a:bcdef"}), list({"<", "$GETPARTOFLINE3[1;4,:]", ">"}),
     lines({"<", "", ">"}), {}, {}},
    {"PARTOFLINE4 without its start text yields the first characters", kLetters,
     list({"$GETPARTOFLINE4[1;z,4]"}), lines({"abcd"}), list({"z does not exist."}), {}},
    {"PARTOFLINE2 stop beyond the line", kLetters, list({"$GETPARTOFLINE2[1;3,20]"}), lines({"cdefgh"}),
     list({"Stop position is too big for that line."}), {}},
    {"PARTOFLINE2 stop before start", kLetters, list({"<", "$GETPARTOFLINE2[1;6,3]", ">"}),
     lines({"<", "", ">"}), list({"Stop position must be bigger than start position"}), {}},
    {"PARTOFLINE2 equal positions", kLetters, list({"<", "$GETPARTOFLINE2[1;4,4]", ">"}),
     lines({"<", "", ">"}), {}, {}},
    {"PARTOFLINE2 all three checks, in order", kLetters, list({"<", "$GETPARTOFLINE2[1;30,20]", ">"}),
     lines({"<", "", ">"}),
     list({"Start position is too big for that line.", "Stop position is too big for that line.",
           "Stop position must be bigger than start position"}),
     {}},
    {"PARTOFLINE2 start below 1 counts from the first character, the count unreduced", kLetters,
     list({"$GETPARTOFLINE2[1;-1,3]"}), lines({"abcd"}), {}, {}},
    {"line 0 visits every line", kThree, list({"$GETPARTOFLINE2[0;1,3]"}), lines({"on", "tw", "th"}), {}, {}},
    {"line 0 on an empty document visits line 1 once", {}, list({"$GETPARTOFLINE2[0;1,3]"}),
     lines({"UNKNOWN-LINE"}), {}, {}},
    {"a negative line starts below the first line", list({"one", "two"}), list({"$GETPARTOFLINE2[-1;1,3]"}),
     lines({"UNKNOWN-LINE", "UNKNOWN-LINE", "on", "tw"}), {}, {}},
    {"a negative line on an empty document", {}, list({"$GETPARTOFLINE1[-1;a,b]"}),
     lines({"UNKNOWN-LINE", "UNKNOWN-LINE"}), {}, {}},
    {"a line beyond the document is unknown, no message", kAbc, list({"$GETPARTOFLINE1[2;y,z]"}),
     lines({"UNKNOWN-LINE"}), {}, {}},
    {"messages come for every visited line", list({"a1", "b2"}), list({"$GETPARTOFLINE4[0;b,2]"}),
     lines({"a1", "b"}), list({"b does not exist."}), {}},
    {"the line number is read before the positions", kAbc, list({"$GETPARTOFLINE2[q;r,s]"}), QString(), {},
     QStringLiteral("''q'' is not a valid integer value")},
    {"the start position is read before the stop position", kAbc, list({"$GETPARTOFLINE2[1;r,s]"}), QString(), {},
     QStringLiteral("''r'' is not a valid integer value")},
    {"positions are read even for an unknown line", kAbc, list({"$GETPARTOFLINE3[5;r,c]"}), QString(), {},
     QStringLiteral("''r'' is not a valid integer value")},
    {"a missing semicolon leaves an empty line number", kAbc, list({"$GETPARTOFLINE2[1,1]"}), QString(), {},
     QStringLiteral("'''' is not a valid integer value")},
    {"messages before an error are still shown", kAbc, list({"$GETPARTOFLINE1[1;y,c]", "$GETLINE[w]"}),
     QString(), list({"y does not exist."}), QStringLiteral("''w'' is not a valid integer value")},
    {"a download is its lines and one empty line", {}, list({"A", "$GETURL[http://h/p]", "B"}),
     lines({"A", "L1", "L2", "", "B"}), {}, {}, {{QStringLiteral("http://h/p"), QStringLiteral("L1\nL2")}},
     list({"http://h/p"})},
    {"a download's breaks become CR LF", {}, list({"$GETURL[u]", "end"}),
     lines({"x", "", "y", "", "end"}), {}, {}, {{QStringLiteral("u"), QStringLiteral("x\r\ry\r\n")}}, list({"u"})},
    {"an empty download leaves one empty line", {}, list({"A", "$GETURL[http://h/]", "B"}),
     lines({"A", "", "B"}), {}, {}, {}, list({"http://h/"})},
    {"a download at the end loses its empty line in the trim", {}, list({"$GETURL[u]"}),
     lines({"L1"}), {}, {}, {{QStringLiteral("u"), QStringLiteral("  L1  ")}}, list({"u"})},
    {"the URL runs up to the first bracket", {}, list({"$GETURL[http://h/a?b=[1]]"}),
     QString(), {}, {}, {}, list({"http://h/a?b=[1"})},
    {"blanks inside the result stay", list({"  in  "}), list({"  x", "$GETLINE[1]", "y  "}),
     lines({"x", "  in  ", "y"}), {}, {}},
    {"a no-break space is not trimmed", {}, list({"\xC2\xA0" "a" "\xC2\xA0"}), lines({"\xC2\xA0" "a" "\xC2\xA0"}), {}, {}},
};

// Found by argument-dependent lookup, so gtest names a failing row by its name instead of dumping
// its bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class ExtractTemplateCases : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ExtractTemplateCases, Run)
{
    const TemplateCase& c = GetParam();
    FakeDownloader downloader(c.pages);
    QStringList shown;
    // Collects messages in order, so the whole sequence is compared, including messages shown
    // before an error stopped the run.
    const TemplateMessageSink sink = [&](const QString& m) { shown.append(m); };
    if (c.error.isEmpty()) {
        const QString out = RunExtractTemplate(c.templateLines, c.document, sink, downloader);
        EXPECT_EQ(out, c.expected);
    } else {
        // The run is called only inside try, so a row that expects an error fails if the run
        // returns normally.
        try {
            RunExtractTemplate(c.templateLines, c.document, sink, downloader);
            ADD_FAILURE() << "the run did not stop";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
    // Checked after both branches, so messages and requests are compared for failing runs too.
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(downloader.requested, c.requested);
}

// Tests are named by row index because gtest accepts only letters, digits and underscores in these
// names, and the rows' own names contain spaces.
INSTANTIATE_TEST_SUITE_P(Table, ExtractTemplateCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// A downloader error ends the run and no result comes out.
class FailingDownloader : public TemplateDownloader {
public:
    QString download(const QString&, const Progress*) override { throw Error(QStringLiteral("Cannot open file \"t\". gone")); }
};

TEST(ExtractTemplate, DownloaderErrorStopsTheRun)
{
    FailingDownloader downloader;
    int shown = 0;
    // The plain line "a" comes before the failing command, yet nothing reaches the sink and no
    // partial result comes back, because the Error propagates out of the run.
    EXPECT_THROW(RunExtractTemplate(list({"a", "$GETURL[x]"}), {}, [&](const QString&) { ++shown; }, downloader),
                 Error);
    EXPECT_EQ(shown, 0);
}

// The result's size is known before a walk over line numbers starts: one that cannot fit is
// refused at once, one that fits runs as always.
struct LimitCase {
    const char* name;
    QStringList templateLines;
    // The maximum result length in characters, passed as the run's last argument.
    qint64 limit;
    QString error;          // empty: the run ends normally
    qsizetype lines = 0;    // of the result, when it ends normally
};

// A 300-character page. As a download it adds its line, a CR LF and the empty line's CR LF, 304
// characters in all, so a limit of 304 fits and 300 does not. The trim then drops the empty line,
// leaving one break.
const QString kBigPage(300, QLatin1Char('p'));

const LimitCase kLimitCases[] = {
    // Two document lines of 3 characters: a walk from -40 adds at most 41 * 14 + 2 * 5.
    {"walk that fits", list({"$GETPARTOFLINE2[-40;1,2]"}), 1000, {}, 43},
    {"walk that exactly fits", list({"$GETPARTOFLINE2[-40;1,2]"}), 41 * 14 + 10, {}, 43},
    {"walk one character too large", list({"$GETPARTOFLINE2[-40;1,2]"}), 41 * 14 + 9,
     QStringLiteral("The result is too large: \"$GETPARTOFLINE2[-40;1,2]\" would add 43 lines.")},
    {"walk far too large", list({"$GETPARTOFLINE2[-100;1,2]"}), 1000,
     QStringLiteral("The result is too large: \"$GETPARTOFLINE2[-100;1,2]\" would add 103 lines.")},
    {"second walk over what the first left", list({"$GETPARTOFLINE2[-40;1,2]", "$GETPARTOFLINE1[-40;o,e]"}), 1000,
     QStringLiteral("The result is too large: \"$GETPARTOFLINE1[-40;o,e]\" would add 43 lines.")},
    {"walk from the lowest number", list({"$GETPARTOFLINE2[-2147483648;1,2]"}), kMaxTemplateResultChars,
     QStringLiteral("The result is too large: \"$GETPARTOFLINE2[-2147483648;1,2]\" would add 2147483651 lines.")},
    {"walk from the lowest number, every part command",
     list({"$GETPARTOFLINE4[-2147483648;o,2]"}), kMaxTemplateResultChars,
     QStringLiteral("The result is too large: \"$GETPARTOFLINE4[-2147483648;o,2]\" would add 2147483651 lines.")},
    {"plain line over the limit", list({"0123456789"}), 11,
     QStringLiteral("The result is too large: \"0123456789\" would add 12 characters.")},
    {"download over the limit", list({"$GETURL[big]"}), 300,
     QStringLiteral("The result is too large: \"$GETURL[big]\" would add 304 characters.")},
    {"download that fits", list({"$GETURL[big]"}), 304, {}, 1},
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ExtractTemplateLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ExtractTemplateLimit, Run)
{
    const LimitCase& c = GetParam();
    FakeDownloader downloader({{QStringLiteral("big"), kBigPage}});
    const QStringList document = list({"one", "two"});
    // No sink is given; the fifth argument is the limit, which the main table leaves at its
    // default.
    const auto run = [&] { return RunExtractTemplate(c.templateLines, document, {}, downloader, c.limit); };
    if (c.error.isEmpty()) {
        const QString out = run();
        EXPECT_LE(out.size(), c.limit);
        EXPECT_EQ(out.count(QStringLiteral("\r\n")), c.lines);
    } else {
        try {
            run();
            ADD_FAILURE() << "the run was not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExtractTemplateLimit, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(ExtractTemplate, OperationsTakeSixtyFourBitNumbers)
{
    const QStringList doc = list({"abcdef"});
    const TemplateOperations ops(doc, {});
    EXPECT_EQ(ops.GetLine(qint64(1) << 32 | 1), QStringLiteral("UNKNOWN-LINE"));
    EXPECT_EQ(ops.GetPartOfLine2(1, 2, qint64(1) << 40), QStringLiteral("bcdef"));
    EXPECT_EQ(ops.GetPartOfLine3(1, std::numeric_limits<qint64>::min() / 2, QStringLiteral("c")), QStringLiteral("abcdef"));
}

} // namespace
