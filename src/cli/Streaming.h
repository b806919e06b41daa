#pragma once
// A chain of line-by-line commands run on standard input block by block: the memory it takes
// does not grow with the input, and the output bytes are those of the whole-input run.
#include "cli/Chain.h"
#include "platform/PrivateTempFile.h"

namespace ql::cli {

// Whether every step works line by line (CliCommand::perLine) and only the last one may turn
// its lines into a text without breaks.
bool streams(const std::vector<ChainStep>& steps);

// The input decoded in pieces of whole lines, every break CR LF. Without a byte-order mark the
// whole input decides between UTF-8 and ANSI: a regular file is read through once ahead; a
// pipe is passed on while it holds only ASCII (the same text either way), and from its first
// other byte on it is kept in a scratch file until its end is seen.
class BlockInput {
public:
    // Pieces of about block bytes read from fd.
    BlockInput(int fd, qsizetype block, const CodePage& ansi, const Progress& progress);
    ~BlockInput();
    BlockInput(const BlockInput&) = delete;
    BlockInput& operator=(const BlockInput&) = delete;

    // The next piece, or false at the end.
    bool next(QString& text);

private:
    void start();
    void spill();
    void fill();
    qint64 read(char* data, qint64 size);
    [[noreturn]] static void readFailed();

    const int m_fd;
    const qsizetype m_block;
    const CodePage& m_ansi;
    const Progress& m_progress;
    QByteArray m_pending; // bytes read and not yet passed on
    bool m_started = false;
    bool m_end = false;
    std::optional<ByteCoding> m_coding; // unset while a pipe without a mark has shown only ASCII
    std::optional<PrivateTempFile> m_spill;
    bool m_fromSpill = false; // the rest is read back from m_spill
    qint64 m_spillOffset = 0;
};

// The encoding of every piece of an output after the first: the mark only once.
TextEncoding withoutMark(TextEncoding encoding);

// Lines gathered into a text with CR LF after each, handed on a large piece at a time.
class LineGatherer {
public:
    explicit LineGatherer(std::function<void(QStringView)> flush);
    void operator()(QStringView line);
    // Hands on what is gathered.
    void flush();

private:
    std::function<void(QStringView)> m_flush;
    QString m_text;
};

// Units of text gathered before they are written on.
constexpr qsizetype kOutputUnits = qsizetype(1) << 20;

// Texts encoded and handed to write, the encoding's mark with the first one only.
std::function<void(QStringView)> encodedTo(TextEncoding encoding, const CodePage& ansi,
                                           const std::function<void(const QByteArray&)>& write);

struct StreamOutcome {
    bool refused = false;
    QStringList messages;
};

// Raw bytes read at a time: the decoded block, the command's result and its bytes together
// stay far below 64 MB.
constexpr qsizetype kStreamBlock = qsizetype(2) << 20;

// Runs the chain on the input read from fd, block by block (of about block bytes), and hands the encoded output to
// write piece by piece (write throws when it fails). An empty input runs the chain once on
// the empty document, as a whole-input run would. A stop throws Cancelled, with the output of
// the blocks before it already written.
StreamOutcome runStreamed(const std::vector<ChainStep>& steps, int fd, TextEncoding encoding, const CodePage& ansi,
                          const Progress& progress, const std::function<void(const QByteArray&)>& write,
                          qsizetype block = kStreamBlock);

} // namespace ql::cli
