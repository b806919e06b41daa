/*
 * Runs every text command through the Progress interface and checks how reporting and stopping
 * behave. Output is only compared between runs with and without progress. Each command is wrapped
 * as a CommandCase lambda with fixed arguments and driven by parameterised suites over a generated
 * mixed document and over the empty document. A Reports object records each (done, total) pair a
 * sink receives, and the tests check order, totals, and that a requested stop ends a command with
 * Cancelled. Further tests cover sorts stopped at their last report or from another thread, the
 * key-making half of the alphabetical sort, and ProgressMeter's stride.
 */
#include "core/CaseConversion.h"
#include "core/CellGrid.h"
#include "core/CombineLines.h"
#include "core/EmailWordLists.h"
#include "core/EncodingRepair.h"
#include "core/ExtractTemplate.h"
#include "core/IdTransform.h"
#include "core/KeyedCoding.h"
#include "core/LineCleanup.h"
#include "core/LineFilters.h"
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Columns.h"
#include "core/ListDuplicates.h"
#include "core/ListSets.h"
#include "core/ListSort.h"
#include "core/PatternFilter.h"
#include "core/Numbering.h"
#include "core/PictureText.h"
#include "core/Progress.h"
#include "core/Random.h"
#include "core/Strings.h"
#include "core/TextComparison.h"

#include <QCollator>
#include <QLocale>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

using namespace ql;

namespace {

using Command = std::function<CommandResult(QStringView document, const Progress* progress)>;

// Pairs a command's name, used for test names and printing, with a call that runs the command on a
// document under an optional Progress.
struct CommandCase {
    const char* name;
    Command run;
};

// Lets googletest print a parameter by its name when a parameterised test fails.
std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.name; }

const QCollator& cCollator()
{
    // Built once on first use and shared by every command that sorts with the C locale's order.
    static const QCollator c = makeCollator(QLocale::c());
    return c;
}

const QCollator& englishCollator()
{
    static const QCollator c = makeCollator(QLocale(QLocale::English, QLocale::UnitedStates));
    return c;
}

// Long enough that every loop passes several checks on its way: mixed lengths, repeats,
// blank lines, Turkish letters, spaces to trim, addresses, text mis-decoded from UTF-8, and
// all three kinds of line break.
QString generatedDocument(int lineCount)
{
    static const char16_t* const words[] = {u"fox", u"Çamlık", u"  ılık su ", u"", u"Ağaç",
                                            u"zebra\t", u"İzmir", u"quick brown", u"   ",
                                            u"Mail.Me@example.com?", u"ÅŸiÅŸ"};
    QString d;
    // A fixed seed gives the same document on every run, so any failure repeats the same way.
    RandomGenerator random(7);
    for (int i = 0; i < lineCount; ++i) {
        // The result indexes words, so Random(n) must return a value below n.
        d.append(QString::fromUtf16(words[random.Random(std::size(words))]));
        if (random.Random(3) == 0)
            d.append(QString::number(random.Random(500)));
        // One break in ten is LF, one in ten is CR, and the other eight are CRLF.
        const quint32 brk = random.Random(10);
        d.append(brk == 0 ? QStringLiteral("\n") : brk == 1 ? QStringLiteral("\r") : QStringLiteral("\r\n"));
    }
    return d;
}

const QString& bigDocument()
{
    // Built once and shared by all tests; at 30000 lines the commands report several times on
    // their way.
    static const QString d = generatedDocument(30000);
    return d;
}

// Every figure and table of an analysis, as one text.
QString statisticsText(const TextStatistics& stats)
{
    // Concatenates the general figures and the three frequency tables as CSV, so a single string
    // comparison covers the whole analysis.
    QString text = csvText(generalGrid(stats));
    for (FrequencyKind kind : {FrequencyKind::Chars, FrequencyKind::Words, FrequencyKind::Lines})
        text += csvText(frequencyGrid(frequencyTable(stats, kind), kind));
    return text;
}

TextStatistics analysisOf(QStringView d, bool withLineTable, const Progress* p)
{
    AnalysisOptions options;
    options.withLineTable = withLineTable;
    options.progress = p;
    // The lambda copies the view into a QString each time it is called, handing the whole text to
    // AnalyzeText on demand.
    return AnalyzeText(splitLineViews(d), [d] { return d.toString(); }, options, englishCollator(), QLocale::c());
}

// A downloader for runs that have no URL lines.
class NoDownloads : public TemplateDownloader {
public:
    // Any call fails the test, because the template used below has no URL line. The empty result
    // lets the run go on.
    QString download(const QString& url, const Progress*) override
    {
        ADD_FAILURE() << url.toStdString();
        return QString();
    }
};

// The document's characters as the greys of a picture 64 pixels wide.
PixelGrid pictureOf(QStringView d)
{
    const int width = 64;
    // The height is the document's size divided by 64, rounded down. Characters that fill no full
    // row are dropped, and the empty document gives a grid with no rows.
    PixelGrid picture(width, int(d.size() / width));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low 8 bits of the UTF-16 code unit, so any character maps to a
            // grey from 0 to 255.
            const quint8 level = quint8(d[y * width + x].unicode());
            picture.setPixel(x, y, rgbColour(level, level, level));
        }
    return picture;
}

// Every command under test, each with fixed arguments that make it do real work over the generated
// document.
const CommandCase kCommands[] = {
    {"DeleteEmptyLines", [](QStringView d, const Progress* p) { return DeleteEmptyLines(d, p); }},
    {"DeleteTrulyEmptyLines", [](QStringView d, const Progress* p) { return DeleteTrulyEmptyLines(d, p); }},
    {"DeleteSameLines", [](QStringView d, const Progress* p) { return DeleteSameLines(d, p); }},
    {"TrimBothLines", [](QStringView d, const Progress* p) { return TrimBothLines(d, p); }},
    {"TrimLeftLines", [](QStringView d, const Progress* p) { return TrimLeftLines(d, p); }},
    {"TrimRightLines", [](QStringView d, const Progress* p) { return TrimRightLines(d, p); }},
    {"ReverseLines", [](QStringView d, const Progress* p) { return ReverseLines(d, p); }},
    {"ReverseLineContents", [](QStringView d, const Progress* p) { return ReverseLineContents(d, p); }},
    {"SortAlphabeticalC", [](QStringView d, const Progress* p) { return SortLinesAlphabetical(d, cCollator(), p); }},
    {"SortAlphabeticalEnglish",
     [](QStringView d, const Progress* p) { return SortLinesAlphabetical(d, englishCollator(), p); }},
    {"SortByLength", [](QStringView d, const Progress* p) { return SortLinesByLength(d, p); }},
    {"RandomizeLines",
     [](QStringView d, const Progress* p) {
         // Each run makes a fresh generator with the same seed, so the plain and watched runs
         // shuffle alike, which the comparison of their texts relies on.
         RandomGenerator random(42);
         return RandomizeLines(d, 20000, random, p);
     }},
    {"FilterUnwantedText", [](QStringView d, const Progress* p) { return FilterUnwantedText(d, u"fox", p); }},
    {"FilterWantedText", [](QStringView d, const Progress* p) { return FilterWantedText(d, u"fox", p); }},
    {"FilterUnwantedCharacters",
     [](QStringView d, const Progress* p) { return FilterUnwantedCharacters(d, u"zı", p); }},
    {"FilterWantedCharacters", [](QStringView d, const Progress* p) { return FilterWantedCharacters(d, u"zı", p); }},
    {"FilterMoreThan", [](QStringView d, const Progress* p) { return FilterMoreThan(d, QStringLiteral("4"), p); }},
    {"FilterNoMoreThan", [](QStringView d, const Progress* p) { return FilterNoMoreThan(d, QStringLiteral("4"), p); }},
    {"NumberLines", [](QStringView d, const Progress* p) { return NumberLines(d, p); }},
    {"AppendNumbers", [](QStringView d, const Progress* p) { return AppendNumbers(d, 30000, -30000, p); }},
    {"ClipLines",
     [](QStringView d, const Progress* p) { return ClipLines(d, QStringLiteral("1"), QStringLiteral("2"), p); }},
    {"CombineLines", [](QStringView d, const Progress* p) { return CombineLines(d, u", ", p); }},
    {"InsertAtBeginning", [](QStringView d, const Progress* p) { return InsertAtBeginning(d, u"> ", p); }},
    {"InsertAtEnd", [](QStringView d, const Progress* p) { return InsertAtEnd(d, u";", p); }},
    {"SeparateLines", [](QStringView d, const Progress* p) { return SeparateLines(d, p); }},
    {"SeparateRows",
     [](QStringView d, const Progress* p) { return SeparateRows(splitLines(d), p); }},
    {"UpperCaseEnglish",
     [](QStringView d, const Progress* p) {
         return ChangeCaseOfDocument(d.toString(), CaseStyle::Upper, Alphabet::English, p);
     }},
    {"LowerCaseTurkish",
     [](QStringView d, const Progress* p) {
         return ChangeCaseOfDocument(d.toString(), CaseStyle::Lower, Alphabet::Turkish, p);
     }},
    {"FirstLettersTurkish",
     [](QStringView d, const Progress* p) {
         return ChangeCaseOfDocument(d.toString(), CaseStyle::FirstLetters, Alphabet::Turkish, p);
     }},
    {"CaseOfSelection",
     [](QStringView d, const Progress* p) {
         return ChangeCaseOfSelection(d.toString(), 3, d.size() - 10, CaseStyle::FirstLetters, Alphabet::English,
                                      p);
     }},
    {"HTTPEncode", [](QStringView d, const Progress* p) { return HTTPEncodeDocument(d, p); }},
    {"TurkishToLatin", [](QStringView d, const Progress* p) { return ConvertTurkishCharsToEnglishChars(d, p); }},
    {"RepairUtf8", [](QStringView d, const Progress* p) { return ConvertErroneousUtf8ToAnsi(d, p); }},
    {"EmailList", [](QStringView d, const Progress* p) { return GenerateEmailList(d, englishCollator(), p); }},
    {"ErroneousEmails",
     [](QStringView d, const Progress* p) {
         // Every row an address that passes, so that the check runs over all of them.
         QStringList rows;
         forEachLine(d, [&](QStringView line) { rows.append(QStringLiteral("a.b") + line.toString()); });
         // The views point into rows, which must stay alive until FindErroneousEmails returns.
         std::vector<QStringView> views(rows.cbegin(), rows.cend());
         return FindErroneousEmails(views, p);
     }},
    {"WordList",
     [](QStringView d, const Progress* p) { return GenerateWordList(splitLineViews(d), englishCollator(), p); }},
    {"Statistics",
     [](QStringView d, const Progress* p) { return CommandResult::replaced(statisticsText(analysisOf(d, true, p))); }},
    {"CompareWords",
     [](QStringView d, const Progress* p) {
         // Both analyses get no Progress, so every report comes from compareWords alone; the
         // second text is the document's later half.
         const SharedWords shared = compareWords(analysisOf(d, false, nullptr),
                                                 analysisOf(d.mid(d.size() / 2), false, nullptr), p);
         return CommandResult::replaced(shared.words.join(QLatin1Char(' ')) + shared.summary);
     }},
    {"ExtractTemplate",
     [](QStringView d, const Progress* p) {
         NoDownloads downloads;
         QStringList messages;
         const QString text = RunExtractTemplate(
             {QStringLiteral("head"), QStringLiteral("$GETPARTOFLINE3[0;2,z]"), QStringLiteral("$GETLINE[3]")},
             splitLines(d), [&](const QString& m) { messages.append(m); }, downloads, kMaxTemplateResultChars, p);
         // Appending the messages puts them into the compared text, so a difference in messages
         // between runs is caught.
         return CommandResult::replaced(text + messages.join(QLatin1Char('|')));
     }},
    {"Code", [](QStringView d, const Progress* p) { return KeyedCoding(CodingDirection::Code, d, u"kÿ\x01", p); }},
    {"Decode",
     [](QStringView d, const Progress* p) { return KeyedCoding(CodingDirection::Decode, d, u"kÿ\x01", p); }},
    {"TransformIds",
     [](QStringView d, const Progress* p) {
         const QStringList abbreviations{QStringLiteral("fox"), QStringLiteral("Ağaç"), QStringLiteral("fox")};
         const QStringList texts{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
         return CommandResult::replaced(joinLines(TransformIds(abbreviations, texts, splitLines(d), p)));
     }},
    {"PictureAsText",
     [](QStringView d, const Progress* p) {
         PixelGrid picture = pictureOf(d);
         PicturePalette palette;
         return CommandResult::replaced(PictureAsText(picture, palette, p));
     }},
    {"SortNatural", [](QStringView d, const Progress* p) { return SortLinesNatural(d, englishCollator(), false, p); }},
    {"SortNaturalC", [](QStringView d, const Progress* p) { return SortLinesNatural(d, cCollator(), true, p); }},
    {"SortNumeric", [](QStringView d, const Progress* p) { return SortLinesNumeric(d, englishCollator(), false, p); }},
    {"SortByField",
     [](QStringView d, const Progress* p) {
         return SortLinesByField(d, FieldSort{u' ', 2, SortKey::Alphabetical, false}, englishCollator(), p);
     }},
    {"SortAlphabeticalDescending",
     [](QStringView d, const Progress* p) { return SortLinesAlphabeticalDescending(d, englishCollator(), p); }},
    {"SortByLengthDescending", [](QStringView d, const Progress* p) { return SortLinesByLengthDescending(d, p); }},
    {"DeleteSameLinesIgnoringCase",
     [](QStringView d, const Progress* p) {
         return DeleteSameLines(d, LineMatch{true, Alphabet::Turkish, false, true}, true, p);
     }},
    {"KeepUniqueLines", [](QStringView d, const Progress* p) { return KeepUniqueLines(d, LineMatch{}, p); }},
    {"KeepRepeatedLines", [](QStringView d, const Progress* p) { return KeepRepeatedLines(d, LineMatch{}, p); }},
    {"CountLines", [](QStringView d, const Progress* p) { return CountLines(d, LineMatch{}, p); }},
    {"KeepMatching", [](QStringView d, const Progress* p) { return KeepMatchingLines(d, "ı|\\d", false, p); }},
    {"DeleteMatching", [](QStringView d, const Progress* p) { return DeleteMatchingLines(d, "^\\s", true, p); }},
    {"ReplaceMatching", [](QStringView d, const Progress* p) { return ReplaceMatching(d, "(\\w)(\\d)", "$2$1", false, p); }},
    {"LinesNotIn",
     [](QStringView d, const Progress* p) {
         return CombineLists(d, u"fox\r\nİzmir", ListOperation::NotIn, LineMatch{true, Alphabet::English, true, false}, p);
     }},
    {"LinesInOneOnly",
     [](QStringView d, const Progress* p) { return CombineLists(d, d.left(d.size() / 2), ListOperation::OneOnly, LineMatch{}, p); }},
    {"ColumnsReorder",
     [](QStringView d, const Progress* p) {
         // Asks for fields 2 to the end and then field 1, with fields split at spaces.
         return SelectColumns(d, {FieldRange{2, INT_MAX}, FieldRange{1, 1}}, ColumnOperation::Reorder, u' ', p);
     }},
    {"SplitAt", [](QStringView d, const Progress* p) { return SplitLinesAt(d, QStringLiteral(" "), p); }},
    {"JoinWith", [](QStringView d, const Progress* p) { return JoinLinesWith(d, QStringLiteral(";"), p); }},
};

class CommandProgress : public ::testing::TestWithParam<CommandCase> {};

// Collects every (done, total) pair a Progress reports, in order. The sink captures this, so a
// Reports must outlive any Progress built from it.
struct Reports {
    std::vector<std::pair<qint64, qint64>> seen;
    Progress::Report sink()
    {
        // Each call appends one pair; nothing is filtered or merged.
        return [this](qint64 done, qint64 total) { seen.emplace_back(done, total); };
    }
};

} // namespace

TEST_P(CommandProgress, StopAskedBeforeTheFirstCheckThrowsCancelled)
{
    // The empty document is included because even a command with no lines must check for a stop.
    for (const QString& document : {bigDocument(), QString()}) {
        Reports reports;
        Progress progress(reports.sink());
        // The stop is asked for before the run starts, so the command must throw at its first
        // check and never call the sink.
        progress.requestStop();
        EXPECT_THROW(GetParam().run(document, &progress), Cancelled) << "document size " << document.size();
        EXPECT_TRUE(reports.seen.empty());
    }
}

TEST_P(CommandProgress, SinkThatNeverStopsChangesNothingAndReportsUpToTheTotal)
{
    for (const QString& document : {bigDocument(), QString()}) {
        SCOPED_TRACE(document.size());
        // A run with no Progress gives the reference result, which the watched run must match
        // field for field.
        const CommandResult plain = GetParam().run(document, nullptr);
        Reports reports;
        Progress progress(reports.sink());
        const CommandResult watched = GetParam().run(document, &progress);
        EXPECT_EQ(watched.text, plain.text);
        EXPECT_EQ(watched.message, plain.message);
        EXPECT_EQ(watched.refused, plain.refused);

        ASSERT_FALSE(reports.seen.empty());
        // The first report fixes the total. Every later report must carry the same total, never go
        // back, and stay within the total.
        const qint64 total = reports.seen.front().second;
        qint64 last = 0;
        for (const auto& [done, t] : reports.seen) {
            EXPECT_EQ(t, total);
            EXPECT_GE(done, last);
            EXPECT_LE(done, total);
            last = done;
        }
        // The last report must reach the total, for the empty document as well.
        EXPECT_EQ(reports.seen.back().first, total);
    }
}

// The big document passes more than one check on the way, not only the first and the last.
TEST_P(CommandProgress, LongDocumentIsCheckedOnTheWay)
{
    const QByteArray name(GetParam().name);
    if (name == "ReverseLines")
        GTEST_SKIP() << "one reversal of views, checked before and after";
    if (name == "SortByLength")
        GTEST_SKIP() << "a sort of one phase reports its start and end; it looks for a stop inside";
    Reports reports;
    Progress progress(reports.sink());
    GetParam().run(bigDocument(), &progress);
    // More than two reports means at least one came between the first and the last.
    EXPECT_GT(reports.seen.size(), 2u);
}

// Test names come from the case names, so those names must be unique and valid as googletest
// names.
INSTANTIATE_TEST_SUITE_P(Commands, CommandProgress, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// The sorts and the shuffle put their lines together after the last report, reading them
// from all over the text: a stop asked for at that report still ends the command there.
class ReorderingProgress : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ReorderingProgress, StopAskedAtTheLastReportThrowsCancelled)
{
    // self is filled in after construction because the callback needs the Progress it belongs to.
    // The report where done equals the total asks that Progress to stop.
    Progress* self = nullptr;
    Progress progress([&](qint64 done, qint64 total) {
        if (done == total)
            self->requestStop();
    });
    self = &progress;
    // The stop comes only after the final report, so the command must still check once more before
    // returning.
    EXPECT_THROW(GetParam().run(bigDocument(), &progress), Cancelled);
}

std::vector<CommandCase> reorderingCommands()
{
    std::vector<CommandCase> out;
    for (const CommandCase& c : kCommands) {
        const std::string name = c.name;
        // rfind at position 0 matches only at the start, so this picks every name beginning with
        // Sort, plus the shuffle.
        if (name.rfind("Sort", 0) == 0 || name == "RandomizeLines")
            out.push_back(c);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Commands, ReorderingProgress, ::testing::ValuesIn(reorderingCommands()),
                         [](const auto& info) { return std::string(info.param.name); });

// Making the collation keys is half the alphabetical sort: the bar moves while they are made.
TEST(SortProgress, ReportsWhileTheKeysAreMade)
{
    Reports reports;
    Progress progress(reports.sink());
    // The result is ignored; only the reports gathered during the sort matter here.
    SortLinesAlphabetical(bigDocument(), englishCollator(), &progress);
    ASSERT_FALSE(reports.seen.empty());
    // With a total of, say, 60000, keysDone is 30000, and reports strictly between 0 and 30000
    // fall inside the key phase.
    const qint64 keysDone = reports.seen.front().second / 2;
    const auto during = std::count_if(reports.seen.begin(), reports.seen.end(),
                                      [&](const auto& r) { return r.first > 0 && r.first < keysDone; });
    EXPECT_GE(during, 2);
}

// Stops asked for once the sort has begun, from another thread: the sort (on two threads
// for a list this long) ends with Cancelled instead of running to its end.
class SortStoppedFromAnotherThread : public ::testing::TestWithParam<bool> {};

TEST_P(SortStoppedFromAnotherThread, ThrowsCancelled)
{
    // The parameter picks the collator: true for English, false for C.
    const QCollator& collator = GetParam() ? englishCollator() : cCollator();
    const QString document = generatedDocument(200000);
    std::promise<void> begun;
    std::promise<void> stopAsked;
    // The shared future lets the callback wait on the stop from inside the sort.
    std::shared_future<void> stopAskedFuture = stopAsked.get_future().share();
    // Makes the callback block only once: a second set_value on begun would throw.
    bool first = true;
    // Once the keys are made, the sort waits until the stop is asked for.
    Progress progress([&](qint64 done, qint64 total) {
        // Done reaching half the total marks the end of key-making, as in the test above.
        if (2 * done >= total && first) {
            first = false;
            begun.set_value();
            // Holds the sorting thread here until the stopper thread has called requestStop, so
            // the stop is certain to be asked before the sort goes on.
            stopAskedFuture.wait();
        }
    });
    // The stopper waits for the sort to block, asks for the stop, and only then releases the
    // callback.
    std::thread stopper([&] {
        begun.get_future().wait();
        progress.requestStop();
        stopAsked.set_value();
    });
    // The sort must notice the stop after being released and throw rather than finish.
    EXPECT_THROW(SortLinesAlphabetical(document, collator, &progress), Cancelled);
    // Joining before the test returns keeps the thread from outliving the promises and the
    // Progress it refers to.
    stopper.join();
}

INSTANTIATE_TEST_SUITE_P(Collators, SortStoppedFromAnotherThread, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("English") : std::string("C"); });

TEST(ProgressMeter, ReportsEveryStrideAndTheEnd)
{
    Reports reports;
    Progress progress(reports.sink());
    // With a total of 10 and a stride of 4, the first report is 0, then one comes each time the
    // count reaches a multiple of 4.
    ProgressMeter meter(&progress, 10, 4);
    for (int i = 0; i < 10; ++i)
        meter.step();
    // finish adds the final report of 10 even though 10 is no multiple of the stride.
    meter.finish();
    const std::vector<std::pair<qint64, qint64>> expected{{0, 10}, {4, 10}, {8, 10}, {10, 10}};
    EXPECT_EQ(reports.seen, expected);
}
