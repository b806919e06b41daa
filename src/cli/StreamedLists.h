#pragma once
// The duplicates and the set operations on an input of any size: the input is read block by
// block and only what the result depends on is kept, the distinct lines (of the input, or of
// the other list for a set operation). A command that must know the whole input before it
// writes a line reads it twice: a regular file again from where it started, a pipe from a
// private scratch copy. The output is the in-memory command's, byte for byte, and so are its
// messages.
#include "cli/Streaming.h"

namespace ql::cli {

// Whether the steps are one of those commands alone.
bool listsPastMemory(const std::vector<ChainStep>& steps);

// Runs that command on the input read from fd (block bytes at a time) and hands the encoded
// output to write piece by piece. A stop throws Cancelled; a scratch copy is gone by then.
StreamOutcome runListPastMemory(const ChainStep& step, int fd, TextEncoding encoding, const CodePage& ansi,
                                const Progress& progress, const std::function<void(const QByteArray&)>& write,
                                qsizetype block = kStreamBlock);

} // namespace ql::cli
