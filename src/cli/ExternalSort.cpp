#include "cli/ExternalSort.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Wtf8.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <deque>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::cli {

qint64 memoryBudgetFromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,15})([KMGT]?)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    const auto refuse = [&](const char* why) {
        return Error(QStringLiteral("Invalid memory size: %1 (%2)").arg(text, QString::fromUtf8(why)));
    };
    if (!m.hasMatch())
        throw refuse("a whole number of bytes, or of K, M, G or T, e.g. 512M");
    const qint64 number = m.captured(1).toLongLong();
    const int shift = int(QStringLiteral("KMGT").indexOf(m.captured(2).toUpper()) + 1) * 10;
    if (m.captured(2).isEmpty() ? false : number > (qint64(1) << (62 - shift)))
        throw refuse("too large");
    const qint64 bytes = m.captured(2).isEmpty() ? number : number << shift;
    if (bytes < (qint64(64) << 10))
        throw refuse("at least 64K");
    return bytes;
}

qint64 defaultMemoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return qint64(1) << 30;
    return qint64(pages) * pageSize / 4;
}

bool sortsInRuns(const std::vector<ChainStep>& steps)
{
    return steps.size() == 1 && steps.front().command->sortOrder;
}

namespace {

// Where a sorted run sits in the scratch file: its lines in generalised UTF-8 (core/Wtf8.h,
// every unit kept exactly, ASCII one byte a unit), each followed by CR LF.
struct Run {
    qint64 offset = 0;
    qint64 bytes = 0;
};

// Units encoded at a time on the way to the file.
constexpr qsizetype kEncodeUnits = qsizetype(1) << 20;

// The runs, one after another in one scratch file: one name to remove on a signal however
// many runs there are.
class RunFile {
public:
    RunFile() : m_file(QDir(bulkTempFolder()).filePath(QStringLiteral("quillory-sort-XXXXXX"))) {}

    // Starts a run at the end of the file.
    void begin() { m_runs.push_back({m_end, 0}); }
    // Lines, each with its CR LF, at the end of the run.
    void append(QStringView text)
    {
        for (qsizetype at = 0; at < text.size(); at += kEncodeUnits) {
            m_bytes.resize(0);
            m_encoder.encode(text.mid(at, std::min(kEncodeUnits, text.size() - at)), m_bytes);
            m_file.append(m_bytes);
            m_end += m_bytes.size();
            m_runs.back().bytes += m_bytes.size();
        }
    }
    const std::vector<Run>& runs() const { return m_runs; }
    PrivateTempFile& file() { return m_file; }

private:
    PrivateTempFile m_file;
    Wtf8Encoder m_encoder; // every text ends in CR LF: no surrogate waits past one
    QByteArray m_bytes;
    qint64 m_end = 0;
    std::vector<Run> m_runs;
};

// The lines of one run, read back a buffer at a time.
class RunReader {
public:
    RunReader(PrivateTempFile& file, const Run& run, qsizetype bufferBytes)
        : m_file(file), m_at(run.offset), m_end(run.offset + run.bytes), m_raw(bufferBytes, Qt::Uninitialized),
          m_buffer(bufferBytes, Qt::Uninitialized)
    {
    }

    // The next line, or false at the end of the run.
    bool next()
    {
        m_start = m_next;
        for (;;) {
            const char16_t* const data = reinterpret_cast<const char16_t*>(m_buffer.constData());
            const char16_t* const cr = findLineBreak(data + m_start, data + m_filled);
            if (cr + 1 < data + m_filled) {
                m_line = QStringView(data + m_start, cr - (data + m_start));
                m_next = (cr - data) + 2; // every break of a sorted run is CR LF
                return true;
            }
            if (m_at == m_end && m_rawFilled == 0)
                return false;
            load();
        }
    }
    QStringView line() const { return m_line; }

private:
    // More of the run behind what is left of the buffer: the bytes read up to their last
    // whole line decoded at once. Both buffers grow for a line longer than they are.
    void load()
    {
        char16_t* const data = reinterpret_cast<char16_t*>(m_buffer.data());
        std::copy(data + m_start, data + m_filled, data);
        m_filled -= m_start;
        m_next -= m_start;
        m_start = 0;
        qsizetype whole = 0;
        for (;;) {
            const char* const raw = m_raw.constData();
            if (const void* lf = memrchr(raw, '\n', size_t(m_rawFilled))) {
                whole = static_cast<const char*>(lf) - raw + 1;
                break;
            }
            if (m_at == m_end)
                fail();
            if (m_rawFilled == m_raw.size())
                m_raw.resize(2 * m_raw.size());
            const qint64 want = std::min(m_end - m_at, qint64(m_raw.size() - m_rawFilled));
            const qint64 n = m_file.read(m_at, m_raw.data() + m_rawFilled, want);
            if (n <= 0)
                fail();
            m_at += n;
            m_rawFilled += qsizetype(n);
        }
        const QByteArrayView bytes(m_raw.constData(), whole);
        const qsizetype units = wtf8Units(bytes);
        if (m_buffer.size() < m_filled + units)
            m_buffer.resize(m_filled + units);
        if (!wtf8Decode(bytes, reinterpret_cast<char16_t*>(m_buffer.data()) + m_filled, units))
            fail();
        m_filled += units;
        std::memmove(m_raw.data(), m_raw.constData() + whole, size_t(m_rawFilled - whole));
        m_rawFilled -= whole;
    }
    [[noreturn]] void fail() const
    {
        throw Error(QStringLiteral("Cannot read the sort's scratch file %1").arg(m_file.fileName()));
    }

    PrivateTempFile& m_file;
    qint64 m_at;
    const qint64 m_end;
    QByteArray m_raw; // bytes read and not yet decoded, from its start
    qsizetype m_rawFilled = 0;
    QString m_buffer; // decoded units
    qsizetype m_filled = 0; // units of the buffer decoded
    qsizetype m_start = 0;  // of the current line
    qsizetype m_next = 0;   // after the current line's break
    QStringView m_line;
};

// Merges runs [first, last) of file by order, handing every line to sink in turn. Of lines that
// compare equal, the one of the earlier run goes first.
template <class Sink>
void mergeRuns(PrivateTempFile& file, const std::vector<Run>& runs, size_t first, size_t last,
               const LineSortOrder& order, qsizetype readAhead, const Progress& progress, Sink&& sink)
{
    std::deque<RunReader> readers;
    std::vector<LineSortOrder::Key> keys(last - first);
    std::vector<int> heap;
    for (size_t r = first; r < last; ++r) {
        RunReader& reader = readers.emplace_back(file, runs[r], readAhead);
        if (reader.next()) {
            order.keyOf(reader.line(), keys[r - first]);
            heap.push_back(int(r - first));
        }
    }
    // A heap of the readers by their lines: the greatest under after is on top.
    const auto after = [&](int a, int b) {
        const int c = order.compare(keys[size_t(a)], keys[size_t(b)]);
        return c > 0 || (c == 0 && a > b);
    };
    std::make_heap(heap.begin(), heap.end(), after);
    StopCheck stop(&progress);
    while (!heap.empty()) {
        stop.step();
        std::pop_heap(heap.begin(), heap.end(), after);
        const int r = heap.back();
        RunReader& reader = readers[size_t(r)];
        sink(reader.line());
        if (reader.next()) {
            order.keyOf(reader.line(), keys[size_t(r)]);
            std::push_heap(heap.begin(), heap.end(), after);
        } else {
            heap.pop_back();
        }
    }
}

// Runs merged at once at most; and under a run size the tests set.
constexpr qint64 kMergeWidth = 1024;
constexpr size_t kTestMergeWidth = 64;
// The bytes read ahead from each run being merged.
constexpr qint64 kLeastReadAhead = qint64(1) << 16;
constexpr qint64 kMostReadAhead = qint64(4) << 20;
constexpr qint64 kTestReadAhead = 5;
// Units of a run reserved at once at most.
constexpr qint64 kMostReserved = qint64(1) << 28;

// The encoded text handed to write in pieces cut after a line break, the mark only once: the
// whole output's bytes are never held at once.
void writeInPieces(QStringView text, TextEncoding encoding, const CodePage& ansi,
                   const std::function<void(const QByteArray&)>& write)
{
    const auto out = encodedTo(encoding, ansi, write);
    qsizetype at = 0;
    do {
        qsizetype end = text.size();
        if (end - at > kOutputUnits) {
            const qsizetype lf = text.indexOf(u'\n', at + kOutputUnits);
            end = lf < 0 ? text.size() : lf + 1;
        }
        out(text.mid(at, end - at));
        at = end;
    } while (at < text.size());
}

} // namespace

RunCost RunCost::of(const LineSort& sort, const QCollator& collator)
{
    const SortKey key = sort.kind == LineSort::Kind::ByField ? sort.field.key
                        : sort.kind == LineSort::Kind::Natural ? SortKey::Natural
                        : sort.kind == LineSort::Kind::Numeric ? SortKey::Numeric
                                                               : SortKey::Alphabetical;
    const bool collated = sort.kind != LineSort::Kind::ByLength && key != SortKey::Numeric
                          && collator.locale().language() != QLocale::C;
    // From the peaks of every sort on a list of long lines and one of short lines, with some
    // room: the text, the sorted copy and the line records; the collation keys where made.
    return collated ? RunCost{7, 176} : RunCost{5, 64};
}

StreamOutcome runSortInRuns(const ChainStep& step, int fd, const RunLimit& limit, TextEncoding encoding,
                            const CodePage& ansi, const Progress& progress,
                            const std::function<void(const QByteArray&)>& write, qsizetype block)
{
    Invocation inv = invocationWithValues(step, progress);
    const LineSort sort = step.command->sortOrder(inv);
    const LineSortOrder order(sort, inv.collator);
    const RunCost cost = limit.units > 0 ? RunCost{1, 0} : RunCost::of(sort, inv.collator);
    const qint64 room = limit.units > 0 ? qint64(limit.units) : limit.budget;
    BlockInput input(fd, block, ansi, progress);
    std::unique_ptr<RunFile> runs;
    // The run being gathered, made as large as the budget lets it grow and a block at once:
    // room it does not use is never touched, so never resident. A pipe's run may grow
    // further (by remapping, not by copying).
    QString pending;
    qint64 most = std::min(room / cost.perUnit, kMostReserved);
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        most = std::min<qint64>(most, st.st_size); // a unit takes a byte at least
    pending.reserve(qsizetype(most) + 4 * block + 2);
    qsizetype scanned = 0; // units of pending whose cost is counted
    qint64 spent = 0;      // their cost
    QString piece;
    // Sorts the lines of pending before cut into a run of the scratch file.
    const auto sortRun = [&](qsizetype cut) {
        CommandResult sorted = order.sort(QStringView(pending).first(cut), &progress);
        if (!sorted.text || sorted.refused || !sorted.message.isEmpty())
            throw std::logic_error("a sort refused or reported on a run");
        if (!runs)
            runs = std::make_unique<RunFile>();
        runs->begin();
        runs->append(*sorted.text);
        sorted.text.reset(); // the run is written: free its text before the rest moves
        // The rest moved to the front by hand: a removal from the front would leave its room
        // behind and let the run crawl through fresh memory.
        char16_t* const units = reinterpret_cast<char16_t*>(pending.data());
        std::copy(units + cut, units + pending.size(), units);
        pending.resize(pending.size() - cut);
        scanned -= cut;
    };
    for (;;) {
        const bool more = input.next(piece);
        pending.append(piece);
        piece = QString();
        // Every line the budget still holds joins the run; the first it does not ends it.
        while (scanned < pending.size()) {
            const qsizetype lf = pending.indexOf(u'\n', scanned);
            const qsizetype end = lf < 0 ? pending.size() : lf + 1;
            if (lf < 0 && more)
                break;
            const qint64 line = (end - scanned) * cost.perUnit + cost.perLine;
            if (scanned > 0 && spent + line > room) {
                sortRun(scanned);
                spent = 0;
                continue;
            }
            spent += line;
            scanned = end;
        }
        if (!more)
            break;
    }
    if (!runs) {
        // One run: the whole input sorted in memory, as a lone command.
        ChainOutcome outcome = runChain({step}, std::move(pending), progress, [] { return QString(); });
        writeInPieces(outcome.text, outcome.encoding.value_or(encoding), ansi, write);
        return {outcome.refused, outcome.messages};
    }
    if (!pending.isEmpty())
        sortRun(pending.size());
    pending = QString();

    // Merged as many runs at a time as their buffers let half the budget hold (three bytes of
    // buffer for every byte read ahead) into longer runs of a new file, until one merge is left.
    const qint64 share = limit.units > 0 ? qint64(limit.units) : limit.budget / 2;
    const size_t width = limit.units > 0 ? kTestMergeWidth
                                         : size_t(std::clamp<qint64>(share / (3 * kLeastReadAhead), 2, kMergeWidth));
    // Under the tests' run sizes, a few bytes: lines longer than the buffers and cut anywhere.
    const qint64 least = limit.units > 0 ? kTestReadAhead : kLeastReadAhead;
    const auto readAhead = [share, least](size_t runs) {
        return qsizetype(std::clamp<qint64>(share / (3 * qint64(runs)), least, kMostReadAhead));
    };
    while (runs->runs().size() > width) {
        auto merged = std::make_unique<RunFile>();
        const std::vector<Run>& from = runs->runs();
        for (size_t first = 0; first < from.size(); first += width) {
            const size_t last = std::min(first + width, from.size());
            merged->begin();
            LineGatherer gather([&merged](QStringView text) { merged->append(text); });
            mergeRuns(runs->file(), from, first, last, order, readAhead(width), progress, gather);
            gather.flush();
        }
        runs = std::move(merged);
    }
    LineGatherer gather(encodedTo(encoding, ansi, write));
    const std::vector<Run>& all = runs->runs();
    mergeRuns(runs->file(), all, 0, all.size(), order, readAhead(all.size()), progress, gather);
    gather.flush();
    return {};
}

} // namespace ql::cli
