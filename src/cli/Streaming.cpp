/*
 * Runs a chain of line-by-line commands over input read from a file descriptor, block by block.
 * BlockInput gathers raw bytes in m_pending and settles the byte coding once. It uses a byte-order
 * mark if there is one, a read-ahead of a regular file, or, for a pipe, a scratch copy made at its
 * first non-ASCII byte. It then hands out decoded pieces that end on whole lines. runStreamed
 * passes each piece through runChain on its own and encodes it, with the encoding's mark on the
 * first piece only. LineGatherer and encodedTo batch and encode the same way for callers that
 * produce lines one at a time.
 */
#include "cli/Streaming.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "platform/AppPaths.h"
#include "platform/PrivateTempFile.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::cli {

namespace {

// An empty view counts as ASCII; any byte of 0x80 or above means the coding must be known before
// the bytes can be decoded.
bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (quint8(c) >= 0x80)
            return false;
    return true;
}

} // namespace

TextEncoding withoutMark(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8Bom ? TextEncoding::Utf8 : encoding;
}

LineGatherer::LineGatherer(std::function<void(QStringView)> flush) : m_flush(std::move(flush))
{
    // Room for the flush threshold plus one CR LF, so the usual append does not regrow the text; a
    // longer line still can.
    m_text.reserve(kOutputUnits + 2);
}

void LineGatherer::operator()(QStringView line)
{
    m_text.append(line);
    m_text.append(QLatin1String("\r\n"));
    // Texts are handed on in pieces of at least kOutputUnits units, except the last one, which the
    // owner must hand on with an explicit flush().
    if (m_text.size() >= kOutputUnits)
        flush();
}

void LineGatherer::flush()
{
    if (!m_text.isEmpty())
        m_flush(m_text);
    m_text.resize(0);
}

std::function<void(QStringView)> encodedTo(TextEncoding encoding, const CodePage& ansi,
                                           const std::function<void(const QByteArray&)>& write)
{
    // ansi is captured by reference and must outlive the returned function; first is per function,
    // so a Utf8Bom caller gets the mark on the first text and plain Utf8 after it.
    return [encoding, &ansi, write, first = true](QStringView text) mutable {
        write(encodeText(text, first ? encoding : withoutMark(encoding), ansi));
        first = false;
    };
}

BlockInput::BlockInput(int fd, qsizetype block, const CodePage& ansi, const Progress& progress)
    : m_fd(fd), m_block(block), m_ansi(ansi), m_progress(progress)
{
}

BlockInput::~BlockInput() = default;

bool BlockInput::next(QString& text)
{
    // Nothing is read until the first call, so building a BlockInput touches no input.
    if (!m_started)
        start();
    for (;;) {
        m_progress.throwIfStopped();
        // Pieces are about a block long: reading goes on until a block is pending or the input has
        // ended.
        if (!m_end && m_pending.size() < m_block) {
            fill();
            continue;
        }
        // The coding is still unset only when start() found no mark and did no read-ahead; from
        // the first non-ASCII byte on, the rest is spilled and the coding is decided from all of
        // it.
        if (!m_coding && !isAscii(m_pending)) {
            spill();
            continue;
        }
        // While the coding is unset, only ASCII is pending, which decodes alike as ANSI.
        const ByteCoding coding = m_coding.value_or(ByteCoding::Ansi);
        const qsizetype cut = m_end ? m_pending.size() : endOfWholeLines(m_pending, coding, false);
        // At the end, a zero cut means nothing is left; before the end, it means no line ends in
        // the pending bytes, so they grow by another block.
        if (cut == 0) {
            if (m_end)
                return false;
            fill(); // a line longer than a block
            continue;
        }
        text = normalizeLineBreaks(decodeAs(QByteArrayView(m_pending).first(cut), coding, m_ansi));
        m_pending.remove(0, cut);
        return true;
    }
}

void BlockInput::start()
{
    m_started = true;
    // Enough bytes for a three-byte UTF-8 mark to be seen, unless the input is shorter.
    while (!m_end && m_pending.size() < 3)
        fill();
    if (const auto mark = byteOrderMark(m_pending)) {
        m_coding = mark->coding;
        // The mark's bytes are dropped and never decoded.
        m_pending.remove(0, mark->length);
        return;
    }
    struct stat st {};
    // Only a regular file is read ahead; a pipe, or a failed fstat, leaves the coding to next().
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    Utf8Check check;
    check.feed(m_pending);
    // pread at the current offset leaves the descriptor's position unchanged, so later read()
    // calls still continue right after the pending bytes.
    off_t at = lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        return;
    QByteArray ahead(std::max<qsizetype>(m_block, 1 << 16), Qt::Uninitialized);
    // A single invalid sequence settles on ANSI, so the read-ahead stops there instead of reading
    // the whole file.
    while (!check.invalid()) {
        m_progress.throwIfStopped();
        const ssize_t n = pread(m_fd, ahead.data(), size_t(ahead.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readFailed();
        if (n == 0)
            break;
        check.feed(QByteArrayView(ahead.constData(), n));
        at += n;
    }
    m_coding = check.isUtf8() ? ByteCoding::Utf8 : ByteCoding::Ansi;
}

// Everything not passed on yet, and the rest of the input, into a scratch file.
void BlockInput::spill()
{
    m_spill.emplace(QDir(bulkTempFolder()).filePath(QStringLiteral("quillory-input-XXXXXX")));
    Utf8Check check;
    // Each pass checks and stores the pending bytes, then reads the next block into them; the loop
    // ends when a read returns nothing, which means the whole pipe is in the scratch file.
    while (!m_pending.isEmpty()) {
        check.feed(m_pending);
        m_spill->append(m_pending);
        m_pending.clear();
        m_progress.throwIfStopped();
        fill();
    }
    m_coding = check.isUtf8() ? ByteCoding::Utf8 : ByteCoding::Ansi;
    // Reading restarts at offset 0 of the scratch file, which begins with the bytes not yet passed
    // on, so no byte is lost or repeated.
    m_end = false;
    m_fromSpill = true;
}

void BlockInput::fill()
{
    // The buffer grows by a block, and then shrinks to what was actually read; read() throws on
    // failure, so n is never negative.
    const qsizetype used = m_pending.size();
    m_pending.resize(used + m_block);
    const qint64 n = read(m_pending.data() + used, m_block);
    m_pending.resize(used + n);
    if (n == 0)
        m_end = true;
}

qint64 BlockInput::read(char* data, qint64 size)
{
    if (m_fromSpill) {
        const qint64 n = m_spill->read(m_spillOffset, data, size);
        m_spillOffset += n;
        return n;
    }
    // An interrupted read is retried; any other failure throws with the system's message.
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(size));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            readFailed();
    }
}

void BlockInput::readFailed()
{
    throw Error(QStringLiteral("Unable to read standard input. %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

bool streams(const std::vector<ChainStep>& steps)
{
    // PerLine::No rules a chain out at any position, and LastStep rules it out unless it is the
    // final step. For example, uppercase then http-encode streams, but http-encode then uppercase
    // does not.
    for (size_t k = 0; k < steps.size(); ++k) {
        const CliCommand::PerLine how = steps[k].command->perLine;
        if (how == CliCommand::PerLine::No || (how == CliCommand::PerLine::LastStep && k + 1 < steps.size()))
            return false;
    }
    // An empty chain does not stream.
    return !steps.empty();
}

StreamOutcome runStreamed(const std::vector<ChainStep>& steps, int fd, TextEncoding encoding, const CodePage& ansi,
                          const Progress& progress, const std::function<void(const QByteArray&)>& write, qsizetype block)
{
    BlockInput input(fd, block, ansi, progress);
    QString piece;
    bool first = true;
    while (input.next(piece)) {
        // first stays true, so the mark goes with the first piece that has text.
        if (piece.isEmpty()) // bytes that decode to nothing (an odd last byte of UTF-16)
            continue;
        // Each piece is a document of its own, which is why only commands whose result does not
        // cross line breaks may stream.
        ChainOutcome outcome = runChain(steps, std::move(piece), progress);
        // A line-by-line command neither refuses a text with a line nor says anything.
        if (outcome.refused || !outcome.messages.isEmpty() || outcome.encoding)
            throw std::logic_error("a line-by-line command refused or reported on a block");
        write(encodeText(outcome.text, first ? encoding : withoutMark(encoding), ansi));
        first = false;
    }
    // At least one piece went out: success, with no messages.
    if (!first)
        return {};
    // An empty input: the chain's own answer to an empty document.
    ChainOutcome outcome = runChain(steps, QString(), progress, [] { return QString(); });
    // Unlike the blocks, the empty document may choose its own output encoding.
    write(encodeText(outcome.text, outcome.encoding.value_or(encoding), ansi));
    return {outcome.refused, outcome.messages};
}

} // namespace ql::cli
