#pragma once
// A chain of line-by-line commands run on standard input block by block: the memory it takes
// does not grow with the input, and the output bytes are those of the whole-input run.
#include "cli/Chain.h"

namespace ql::cli {

// Whether every step works line by line (CliCommand::perLine) and only the last one may turn
// its lines into a text without breaks.
bool streams(const std::vector<ChainStep>& steps);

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
