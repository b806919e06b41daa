#include "cli/ExternalSort.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <deque>
#include <memory>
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

// Where a sorted run sits in the scratch file: UTF-16 units as they are in memory, every
// line followed by CR LF.
struct Run {
    qint64 offset = 0;
    qint64 bytes = 0;
};

constexpr qsizetype kUnitBytes = qsizetype(sizeof(char16_t));

QByteArrayView bytesOf(QStringView text)
{
    return {reinterpret_cast<const char*>(text.utf16()), text.size() * kUnitBytes};
}

// The runs, one after another in one scratch file: one name to remove on a signal however
// many runs there are.
class RunFile {
public:
    RunFile() : m_file(QDir(bulkTempFolder()).filePath(QStringLiteral("quillory-sort-XXXXXX"))) {}

    // Starts a run at the end of the file.
    void begin() { m_runs.push_back({m_end, 0}); }
    void append(QStringView text)
    {
        m_file.append(bytesOf(text));
        m_end += text.size() * kUnitBytes;
        m_runs.back().bytes += text.size() * kUnitBytes;
    }
    const std::vector<Run>& runs() const { return m_runs; }
    PrivateTempFile& file() { return m_file; }

private:
    PrivateTempFile m_file;
    qint64 m_end = 0;
    std::vector<Run> m_runs;
};

// The lines of one run, read back a buffer at a time.
class RunReader {
public:
    RunReader(PrivateTempFile& file, const Run& run, qsizetype bufferUnits)
        : m_file(file), m_at(run.offset), m_end(run.offset + run.bytes), m_buffer(bufferUnits, Qt::Uninitialized)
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
            if (m_at == m_end)
                return false;
            load();
        }
    }
    QStringView line() const { return m_line; }

private:
    // More of the run behind what is left of the buffer, which grows for a line longer than it.
    void load()
    {
        char16_t* const data = reinterpret_cast<char16_t*>(m_buffer.data());
        std::copy(data + m_start, data + m_filled, data);
        m_filled -= m_start;
        m_next -= m_start;
        m_start = 0;
        if (m_filled == m_buffer.size())
            m_buffer.resize(2 * m_buffer.size());
        const qint64 want = std::min(m_end - m_at, qint64(m_buffer.size() - m_filled) * kUnitBytes);
        const qint64 n = m_file.read(m_at, reinterpret_cast<char*>(m_buffer.data() + m_filled), want);
        if (n <= 0 || n % kUnitBytes != 0)
            throw Error(QStringLiteral("Cannot read the sort's scratch file %1").arg(m_file.fileName()));
        m_at += n;
        m_filled += qsizetype(n / kUnitBytes);
    }

    PrivateTempFile& m_file;
    qint64 m_at;
    const qint64 m_end;
    QString m_buffer;
    qsizetype m_filled = 0; // units of the buffer read
    qsizetype m_start = 0;  // of the current line
    qsizetype m_next = 0;   // after the current line's break
    QStringView m_line;
};

// Merges runs [first, last) of file by order, handing every line to sink in turn. Of lines that
// compare equal, the one of the earlier run goes first.
template <class Sink>
void mergeRuns(PrivateTempFile& file, const std::vector<Run>& runs, size_t first, size_t last,
               const LineSortOrder& order, qsizetype bufferUnits, const Progress& progress, Sink&& sink)
{
    std::deque<RunReader> readers;
    std::vector<LineSortOrder::Key> keys(last - first);
    std::vector<int> heap;
    for (size_t r = first; r < last; ++r) {
        RunReader& reader = readers.emplace_back(file, runs[r], bufferUnits);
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

// Runs merged at once at most: their buffers share half the budget.
constexpr size_t kMergeWidth = 64;
// Text gathered before it is written on.
constexpr qsizetype kOutputUnits = qsizetype(1) << 20;

// Lines gathered into a text with CR LF after each, handed on a large piece at a time.
class LineGatherer {
public:
    explicit LineGatherer(std::function<void(QStringView)> flush) : m_flush(std::move(flush))
    {
        m_text.reserve(kOutputUnits + 2);
    }
    void operator()(QStringView line)
    {
        m_text.append(line);
        m_text.append(QLatin1String("\r\n"));
        if (m_text.size() >= kOutputUnits)
            flush();
    }
    void flush()
    {
        if (!m_text.isEmpty())
            m_flush(m_text);
        m_text.resize(0);
    }

private:
    std::function<void(QStringView)> m_flush;
    QString m_text;
};

// The end of the first run of pending: after the first line break that ends at or past
// runUnits, or nothing when no such break is there yet.
qsizetype runEnd(const QString& pending, qsizetype runUnits)
{
    const qsizetype cr = pending.indexOf(QLatin1String("\r\n"), std::max<qsizetype>(runUnits - 2, 0));
    return cr < 0 ? -1 : cr + 2;
}

} // namespace

StreamOutcome runSortInRuns(const ChainStep& step, int fd, qsizetype runUnits, TextEncoding encoding,
                            const CodePage& ansi, const Progress& progress,
                            const std::function<void(const QByteArray&)>& write, qsizetype block)
{
    Invocation inv = invocationWithValues(step, progress);
    const LineSortOrder order(step.command->sortOrder(inv), inv.collator);
    runUnits = std::max<qsizetype>(runUnits, 1);
    BlockInput input(fd, block, ansi, progress);
    std::unique_ptr<RunFile> runs;
    QString pending;
    QString piece;
    for (;;) {
        const bool more = input.next(piece);
        pending.append(piece);
        piece = QString();
        if (!more && !runs && pending.size() <= runUnits) {
            // One run: the whole input sorted in memory, as a lone command.
            ChainOutcome outcome = runChain({step}, std::move(pending), progress, [] { return QString(); });
            write(encodeText(outcome.text, outcome.encoding.value_or(encoding), ansi));
            return {outcome.refused, outcome.messages};
        }
        while (!pending.isEmpty() && (pending.size() >= runUnits || !more)) {
            qsizetype cut = runEnd(pending, runUnits);
            if (cut < 0 && more)
                break;
            if (cut < 0)
                cut = pending.size();
            CommandResult sorted = order.sort(QStringView(pending).first(cut), &progress);
            if (!sorted.text || sorted.refused || !sorted.message.isEmpty())
                throw std::logic_error("a sort refused or reported on a run");
            if (!runs)
                runs = std::make_unique<RunFile>();
            runs->begin();
            runs->append(*sorted.text);
            pending.remove(0, cut);
        }
        if (!more)
            break;
    }

    // Merged a few runs at a time into longer runs of a new file, until one merge is left.
    const auto bufferUnits = [runUnits](size_t width) {
        return std::clamp<qsizetype>(2 * runUnits / qsizetype(width), qsizetype(1) << 15, qsizetype(1) << 21);
    };
    while (runs->runs().size() > kMergeWidth) {
        auto merged = std::make_unique<RunFile>();
        const std::vector<Run>& from = runs->runs();
        for (size_t first = 0; first < from.size(); first += kMergeWidth) {
            const size_t last = std::min(first + kMergeWidth, from.size());
            merged->begin();
            LineGatherer gather([&merged](QStringView text) { merged->append(text); });
            mergeRuns(runs->file(), from, first, last, order, bufferUnits(kMergeWidth), progress, gather);
            gather.flush();
        }
        runs = std::move(merged);
    }
    bool first = true;
    LineGatherer gather([&](QStringView text) {
        write(encodeText(text, first ? encoding : withoutMark(encoding), ansi));
        first = false;
    });
    const std::vector<Run>& all = runs->runs();
    mergeRuns(runs->file(), all, 0, all.size(), order, bufferUnits(all.size()), progress, gather);
    gather.flush();
    return {};
}

} // namespace ql::cli
