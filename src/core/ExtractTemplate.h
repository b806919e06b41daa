#pragma once
// The extraction template language: a template's lines are copied to a new document, and a
// line that starts with a command is replaced by a line of the current document, a part of
// one, or the text found at a URL.
//
// Commands (the "$" must be the line's first character; case matters):
//   $GETURL[url]                  the downloaded text, followed by one empty line
//   $GETLINE[n]                   document line n (1-based)
//   $GETPARTOFLINE1[n;start,stop] from the start text up to (not including) the stop text
//   $GETPARTOFLINE2[n;from,to]    from one position up to (not including) another
//   $GETPARTOFLINE3[n;from,stop]  from a position up to the stop text
//   $GETPARTOFLINE4[n;start,to]   from the start text up to a position
// A part-of-line command with n = 0 visits every line; with n < 0 every number from n on.
#include "core/Progress.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace ql {

// Shown to the user while the run goes on (a problem the run steps over).
using TemplateMessageSink = std::function<void(const QString&)>;

// Fetches what a URL delivers, as text. A URL that cannot be fetched gives the empty text;
// a local failure (the download file cannot be written or read) throws ql::Error. The bytes
// received go to progress (transferred); a stop it asks for ends the transfer with Cancelled
// and leaves no downloaded file behind.
class TemplateDownloader {
public:
    virtual ~TemplateDownloader() = default;
    virtual QString download(const QString& url, const Progress* progress) = 0;
};

// What the part-of-line operations yield for a line number that names no document line.
QString unknownLineText();

// The operations. document holds the document's rows; line numbers count from 1.
class TemplateOperations {
public:
    TemplateOperations(const QStringList& document, TemplateMessageSink messages);

    QString GetLine(qint64 line) const;
    QString GetPartOfLine1(qint64 line, const QString& starttext, const QString& stoptext) const;
    QString GetPartOfLine2(qint64 line, qint64 startpos, qint64 stoppos) const;
    QString GetPartOfLine3(qint64 line, qint64 startpos, const QString& stoptext) const;
    QString GetPartOfLine4(qint64 line, const QString& starttext, qint64 stoppos) const;

    qint64 lineCount() const { return m_document.size(); }

private:
    // nullptr when the number names no line.
    const QString* documentLine(qint64 line) const;
    // piece(line text), or "UNKNOWN-LINE" when the number names no line.
    template <class Piece>
    QString withLine(qint64 line, Piece&& piece) const;
    void say(const QString& message) const;
    // Pos of text in in; a text that is not there is reported.
    qint64 find(const QString& text, QStringView in) const;

    const QStringList& m_document;
    TemplateMessageSink m_messages;
};

// The most characters a run may build (1 GiB of UTF-16): a line such as
// "$GETPARTOFLINE2[-2147483648;1,2]" would otherwise walk thousands of millions of lines.
constexpr qint64 kMaxTemplateResultChars = qint64(1) << 29;

// Runs the template over the document's rows and returns the new document text (every line
// followed by CR LF; empty when nothing is left after the final trim). An argument that is no
// valid integer throws ql::Error and the run yields nothing. Messages go to the sink as they
// arise; errors of the downloader propagate. A result that would grow beyond maxResultChars
// throws ql::Error before the work that would make it (a walk over line numbers is measured
// before it starts). progress counts template lines; the bytes of a download go to its
// transferred reports.
QString RunExtractTemplate(const QStringList& templateLines, const QStringList& document,
                           const TemplateMessageSink& messages, TemplateDownloader& downloader,
                           qint64 maxResultChars = kMaxTemplateResultChars,
                           const Progress* progress = nullptr);

} // namespace ql
