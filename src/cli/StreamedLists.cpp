#include "cli/StreamedLists.h"
#include "core/Error.h"
#include "core/LineCleanup.h"
#include "core/LineKeys.h"
#include "core/ListTools.h"
#include "core/ViewSet.h"
#include "platform/AppPaths.h"
#include "platform/DocumentFile.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::cli {

namespace {

enum class Tool { DeleteSame, KeepUnique, KeepRepeated, Count, AlsoIn, NotIn, Add, OneOnly };

const struct {
    const char16_t* name;
    Tool tool;
} kTools[] = {
    {u"delete-same-lines", Tool::DeleteSame}, {u"keep-unique-lines", Tool::KeepUnique},
    {u"keep-repeated-lines", Tool::KeepRepeated}, {u"count-lines", Tool::Count},
    {u"lines-also-in", Tool::AlsoIn}, {u"lines-not-in", Tool::NotIn},
    {u"add-lines-from", Tool::Add}, {u"lines-in-one-only", Tool::OneOnly},
};

std::optional<Tool> toolOf(const std::vector<ChainStep>& steps)
{
    if (steps.size() != 1)
        return std::nullopt;
    for (const auto& t : kTools)
        if (steps.front().command->name == QStringView(t.name))
            return t.tool;
    return std::nullopt;
}

// Texts copied once and never moved, so that views of them stay valid.
class KeptTexts {
public:
    QStringView keep(QStringView text)
    {
        if (text.size() > m_room) {
            const qsizetype size = std::max(text.size(), kChunk);
            m_chunks.emplace_back(new char16_t[size_t(size)]);
            m_next = m_chunks.back().get();
            m_room = size;
        }
        std::copy(text.utf16(), text.utf16() + text.size(), m_next);
        const QStringView kept(m_next, text.size());
        m_next += text.size();
        m_room -= text.size();
        return kept;
    }

private:
    static constexpr qsizetype kChunk = qsizetype(1) << 20;
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    char16_t* m_next = nullptr;
    qsizetype m_room = 0;
};

// The distinct keys seen, each kept once, numbered in order of first occurrence.
class DistinctKeys {
public:
    ViewSet::Found add(QStringView key)
    {
        const size_t at = m_set.indexOf(key);
        if (at != ViewSet::npos)
            return {at, false};
        return m_set.insertIndexed(m_texts.keep(key));
    }
    size_t find(QStringView key) const { return m_set.indexOf(key); }
    // The keys, in order of first occurrence.
    const std::vector<QStringView>& keys() const { return m_set.views(); }

private:
    KeptTexts m_texts;
    ViewSet m_set;
};

// The input, read from its start as often as asked: fd itself when it is a regular file
// (from where it stood), otherwise a private scratch copy of it.
class Rereadable {
public:
    Rereadable(int fd, bool copy, const Progress& progress) : m_fd(fd)
    {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (m_start = lseek(fd, 0, SEEK_CUR)) >= 0)
            return;
        m_start = 0;
        if (!copy)
            return;
        m_copy.emplace(QDir(bulkTempFolder()).filePath(QStringLiteral("quillory-input-XXXXXX")));
        QByteArray block(kStreamBlock, Qt::Uninitialized);
        for (;;) {
            progress.throwIfStopped();
            const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed("Unable to read standard input.");
            if (n == 0)
                break;
            m_copy->append(QByteArrayView(block.constData(), n));
        }
        m_copy->flush();
        m_fd = ::open(QFile::encodeName(m_copy->fileName()).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            failed("Cannot read the scratch copy of standard input.");
        m_own = true;
    }
    ~Rereadable()
    {
        if (m_own)
            ::close(m_fd);
    }
    Rereadable(const Rereadable&) = delete;
    Rereadable& operator=(const Rereadable&) = delete;

    // The input's descriptor, at its start.
    int rewound()
    {
        if (lseek(m_fd, m_start, SEEK_SET) < 0)
            failed("Unable to read standard input again.");
        return m_fd;
    }

private:
    [[noreturn]] static void failed(const char* what)
    {
        throw Error(QString::fromUtf8(what) + QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(errno)));
    }
    int m_fd;
    off_t m_start = 0;
    bool m_own = false;
    std::optional<PrivateTempFile> m_copy;
};

// One pass over the lines of the input: onLine(line, key, whether a break follows), in order.
template <class OnLine>
void eachLine(int fd, const LineMatch& match, qsizetype block, const CodePage& ansi, const Progress& progress,
              OnLine&& onLine)
{
    BlockInput input(fd, block, ansi, progress);
    QString piece;
    while (input.next(piece)) {
        const LineKeys keys(piece, match);
        const std::vector<QStringView>& lines = keys.lines();
        const char16_t* const end = QStringView(piece).utf16() + piece.size();
        for (size_t i = 0; i < lines.size(); ++i)
            onLine(lines[i], keys.keys()[i], lines[i].utf16() + lines[i].size() < end);
        progress.throwIfStopped();
    }
}

// What the command writes: lines (each with CR LF) or a text as it is, encoded; an output of
// nothing is the encoding's empty text (its mark alone, where it has one).
class Output {
public:
    Output(TextEncoding encoding, const CodePage& ansi, const std::function<void(const QByteArray&)>& write)
        : m_encoding(encoding), m_ansi(ansi), m_write(write),
          m_text(encodedTo(encoding, ansi, [this](const QByteArray& bytes) {
              m_written = true;
              m_write(bytes);
          })),
          m_lines(m_text)
    {
    }
    void line(QStringView line) { m_lines(line); }
    void text(QStringView text)
    {
        m_lines.flush();
        m_text(text);
    }
    void finish()
    {
        m_lines.flush();
        if (!m_written)
            m_write(encodeText(QString(), m_encoding, m_ansi));
    }

private:
    const TextEncoding m_encoding;
    const CodePage& m_ansi;
    const std::function<void(const QByteArray&)>& m_write;
    bool m_written = false;
    std::function<void(QStringView)> m_text;
    LineGatherer m_lines;
};

struct Pass {
    int fd;
    const LineMatch& match;
    qsizetype block;
    const CodePage& ansi;
    const Progress& progress;
    template <class OnLine>
    void operator()(OnLine&& onLine) const
    {
        eachLine(fd, match, block, ansi, progress, onLine);
    }
};

// The first copy of every line kept where it is. Exact lines alone, a single line is left as
// it is (its break or none); otherwise every kept line ends with a break.
qint64 deleteLaterCopies(const Pass& pass, bool exact, Output& out)
{
    DistinctKeys seen;
    qint64 lines = 0;
    qint64 kept = 0;
    QString first; // held until a second line shows whether the input stays as it was
    bool firstBreak = false;
    pass([&](QStringView line, QStringView key, bool hasBreak) {
        const bool keep = seen.add(key).inserted;
        kept += keep ? 1 : 0;
        if (++lines == 1) {
            first = line.toString();
            firstBreak = hasBreak;
            return;
        }
        if (lines == 2) {
            out.line(first);
            first = QString();
        }
        if (keep)
            out.line(line);
    });
    if (lines == 1 && exact && !firstBreak)
        out.text(first);
    else if (lines == 1)
        out.line(first);
    return lines - kept;
}

// Two passes: the first tells, for every distinct key, what the second keeps of its lines
// (keep(group, line number) on the second pass).
template <class Learn, class Keep>
qint64 keepLearned(Rereadable& input, const Pass& pass, Output& out, Learn&& learn, Keep&& keep)
{
    DistinctKeys seen;
    qint64 lines = 0;
    Pass first = pass;
    first.fd = input.rewound();
    first([&](QStringView, QStringView key, bool) { learn(seen.add(key), lines++); });
    Pass second = pass;
    second.fd = input.rewound();
    qint64 at = 0;
    qint64 kept = 0;
    second([&](QStringView line, QStringView key, bool) {
        if (keep(seen.find(key), at++)) {
            out.line(line);
            ++kept;
        }
    });
    return lines - kept;
}

// COUNT<TAB>LINE for every distinct line as it first occurs, most frequent first.
void countLines(const Pass& pass, bool exact, Output& out)
{
    DistinctKeys seen;
    std::vector<qint64> counts;
    std::vector<QStringView> firsts; // the first line of every key where it is not the key
    KeptTexts lines;
    pass([&](QStringView line, QStringView key, bool) {
        const ViewSet::Found found = seen.add(key);
        if (found.inserted) {
            counts.push_back(0);
            if (!exact)
                firsts.push_back(lines.keep(line));
        }
        ++counts[found.index];
    });
    if (exact)
        firsts = seen.keys();
    std::vector<quint32> order(counts.size());
    for (size_t g = 0; g < order.size(); ++g)
        order[g] = quint32(g);
    std::stable_sort(order.begin(), order.end(), [&counts](quint32 a, quint32 b) { return counts[a] > counts[b]; });
    QString row;
    for (const quint32 g : order) {
        row = QString::number(counts[g]) + QLatin1Char('\t');
        row += firsts[g];
        out.line(row);
    }
}

} // namespace

bool listsPastMemory(const std::vector<ChainStep>& steps) { return toolOf(steps).has_value(); }

StreamOutcome runListPastMemory(const ChainStep& step, int fd, TextEncoding encoding, const CodePage& ansi,
                                const Progress& progress, const std::function<void(const QByteArray&)>& write,
                                qsizetype block)
{
    const Tool tool = *toolOf({step});
    Invocation inv = invocationWithValues(step, progress);
    const LineMatch match = lineMatchOf(inv.values, inv.locale);
    const bool exact = !match.ignoreCase && !match.trim && !match.ignoreSpaces;
    Output out(encoding, ansi, write);
    const Pass pass{fd, match, block, ansi, progress};
    const auto deleted = [](qint64 n) { return StreamOutcome{false, {deletedLinesMessage(qsizetype(n))}}; };
    switch (tool) {
    case Tool::DeleteSame: {
        if (!inv.values.given(u"--keep-last")) {
            const qint64 n = deleteLaterCopies(pass, exact, out);
            out.finish();
            return deleted(n);
        }
        Rereadable input(fd, true, progress);
        std::vector<qint64> last;
        const qint64 n = keepLearned(
            input, pass, out,
            [&](ViewSet::Found group, qint64 line) {
                if (group.inserted)
                    last.push_back(line);
                last[group.index] = line;
            },
            [&](size_t group, qint64 line) { return last[group] == line; });
        out.finish();
        return deleted(n);
    }
    case Tool::KeepUnique:
    case Tool::KeepRepeated: {
        Rereadable input(fd, true, progress);
        // 1: once; 2: more often; 3: more often, and its first copy written.
        std::vector<quint8> seen;
        const bool unique = tool == Tool::KeepUnique;
        const qint64 n = keepLearned(
            input, pass, out,
            [&](ViewSet::Found group, qint64) {
                if (group.inserted)
                    seen.push_back(0);
                seen[group.index] = quint8(std::min(seen[group.index] + 1, 2));
            },
            [&](size_t group, qint64) {
                if (unique)
                    return seen[group] == 1;
                if (seen[group] != 2)
                    return false;
                seen[group] = 3;
                return true;
            });
        out.finish();
        return deleted(n);
    }
    case Tool::Count:
        countLines(pass, exact, out);
        out.finish();
        return {};
    case Tool::AlsoIn:
    case Tool::NotIn:
    case Tool::Add:
    case Tool::OneOnly:
        break;
    }
    // A set operation: the other list in memory, the input streamed past it.
    const QString otherText = readDocumentFile(inv.values.text(u"FILE"), inv.ansi);
    const LineKeys other(otherText, match);
    ViewSet otherKeys(other.keys().size());
    for (const QStringView key : other.keys())
        otherKeys.insert(key);
    std::vector<bool> inInput(otherKeys.size());
    const bool keepIn = tool == Tool::AlsoIn;
    const bool keepAll = tool == Tool::Add;
    pass([&](QStringView line, QStringView key, bool) {
        const size_t at = otherKeys.indexOf(key);
        if (at != ViewSet::npos)
            inInput[at] = true;
        if (keepAll || (at != ViewSet::npos) == keepIn)
            out.line(line);
    });
    if (tool == Tool::Add || tool == Tool::OneOnly) {
        for (size_t i = 0; i < other.lines().size(); ++i)
            if (!inInput[otherKeys.indexOf(other.keys()[i])])
                out.line(other.lines()[i]);
    }
    out.finish();
    return {};
}

} // namespace ql::cli
