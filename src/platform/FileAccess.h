#pragma once
// Every file the program reads whole or writes goes through here.
//
// Names: on Linux a file name is bytes. Bytes that are not UTF-8 are held in the QString as
// the lone surrogates U+DC80..U+DCFF, so any name the system gives can be handed back to it
// unchanged (Qt's own conversion would turn them into U+FFFD and lose the file).
//
// Reading: only regular files, and only up to a size this computer can hold as a document.
//
// Writing: the new bytes go to a temporary file beside the target, which gets the old file's
// owner, group and mode and then replaces it; every write, the final sync and the close are
// checked, and on any failure the temporary file is removed and the old file stays as it
// was. A file with several hard links, or whose owner cannot be kept, is written in place
// after a backup copy, which puts the old bytes back when the write fails. A target that is
// not a regular file (device, FIFO) is written into directly, never replaced.
// The temporary file (".NAME.new-XXXXXX") is removed when SIGINT or SIGTERM ends the
// process (SignalCleanup.h); one that a harder end left behind is removed by the next save
// of the same file, once nobody holds it locked.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace ql {

QByteArray nativeFileName(const QString& path);
QString fileNameFromNative(QByteArrayView bytes);

// argv[1..argc-1] decoded as fileNameFromNative does: a file named on the command line is
// found by its bytes. Call after Q(Core)Application took its own options out of argv.
QStringList commandLineArguments(int argc, char** argv);
// The local file a dropped or pasted URL names, by the bytes its percent-encoding gives;
// empty when it names no local file.
QString localFileOfUrl(const QUrl& url);

// A path that went through Qt's own name conversion (a file dialog lists folders that way),
// where bytes that are not UTF-8 became U+FFFD: each such part is found back among the
// folder's entries by its bytes when exactly one entry reads that way; else unchanged.
QString fileNameFromQt(const QString& path);

// The largest file read whole: a document costs many times its size once decoded, split
// and laid out in the editor (see readableFileLimit in the source).
qint64 readableFileLimit();

// The bytes of a regular file. Throws ql::Error("Cannot open file ...") naming the reason:
// the system's, "not a regular file" for devices, FIFOs and sockets (which are never waited
// on), or the size when the file is larger than readableFileLimit().
QByteArray readRegularFile(const QString& path);

class Error;
// The same file read in pieces: the constructor makes the checks of readRegularFile and
// throws its errors; read throws them too (a file that grew past the limit included).
class RegularFileReader {
public:
    explicit RegularFileReader(const QString& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;
    // The size when it was opened (the file may grow or shrink while it is read).
    qint64 size() const;
    // Up to size bytes from where the last read ended; 0 at the end of the file.
    qint64 read(char* data, qint64 size);
    // Up to size bytes from offset, not moving the reads above; fewer only at the end.
    qint64 readAt(qint64 offset, char* data, qint64 size);

private:
    struct Open;
    Error tooLarge(qint64 size) const;
    std::unique_ptr<Open> m_open;
};

// Hands bytes to the file being written; false once a write failed (stop producing then).
using ByteSink = std::function<bool(QByteArrayView)>;
// Produces the file's bytes into the sink; false when the sink refused them.
using ByteProducer = std::function<bool(const ByteSink&)>;

struct WriteOutcome {
    bool ok = true;
    QString reason; // why it failed, in words fit for the end of a message
};

// Writes the produced bytes as the whole new content of path, as the header says. On
// failure the old file is intact (or, when even its restoring failed, the reason names
// where its backup copy is).
[[nodiscard]] WriteOutcome writeFileContent(const QString& path, const ByteProducer& produce);
[[nodiscard]] WriteOutcome writeFileContent(const QString& path, QByteArrayView bytes);

} // namespace ql
