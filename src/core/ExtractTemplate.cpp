#include "core/ExtractTemplate.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <limits>

namespace ql {

QString unknownLineText() { return QStringLiteral("UNKNOWN-LINE"); }

TemplateOperations::TemplateOperations(const QStringList& document, TemplateMessageSink messages)
    : m_document(document), m_messages(std::move(messages))
{
}

const QString* TemplateOperations::documentLine(qint64 line) const
{
    if (line < 1 || line > lineCount())
        return nullptr;
    return &m_document[qsizetype(line - 1)];
}

template <class Piece>
QString TemplateOperations::withLine(qint64 line, Piece&& piece) const
{
    const QString* l = documentLine(line);
    return l ? piece(*l) : unknownLineText();
}

void TemplateOperations::say(const QString& message) const
{
    if (m_messages)
        m_messages(message);
}

qint64 TemplateOperations::find(const QString& text, QStringView in) const
{
    const qint64 p = Pos(text, in);
    if (p == 0)
        say(text + QStringLiteral(" does not exist."));
    return p;
}

QString TemplateOperations::GetLine(qint64 line) const
{
    return withLine(line, [](const QString& l) { return l; });
}

QString TemplateOperations::GetPartOfLine1(qint64 line, const QString& starttext,
                                           const QString& stoptext) const
{
    return withLine(line, [&](const QString& l) {
        const qint64 p = find(starttext, l);
        // The stop text is searched after the first character of the start text, so the two
        // may overlap from the start text's second character on.
        const qint64 q = find(stoptext, QStringView(l).mid(p));
        return Copy(l, p, q);
    });
}

QString TemplateOperations::GetPartOfLine2(qint64 line, qint64 startpos, qint64 stoppos) const
{
    return withLine(line, [&](const QString& l) {
        const qint64 len = l.size();
        if (len < startpos)
            say(QStringLiteral("Start position is too big for that line."));
        if (len < stoppos)
            say(QStringLiteral("Stop position is too big for that line."));
        if (stoppos < startpos)
            say(QStringLiteral("Stop position must be bigger than start position"));
        return Copy(l, startpos, stoppos - startpos);
    });
}

QString TemplateOperations::GetPartOfLine3(qint64 line, qint64 startpos,
                                           const QString& stoptext) const
{
    return withLine(line, [&](const QString& l) {
        const qint64 q = find(stoptext, l);
        return Copy(l, startpos, q - startpos);
    });
}

QString TemplateOperations::GetPartOfLine4(qint64 line, const QString& starttext,
                                           qint64 stoppos) const
{
    return withLine(line, [&](const QString& l) {
        const qint64 p = find(starttext, l);
        return Copy(l, p, stoppos - p);
    });
}

namespace {

enum class Command { None, Url, Line, Part1, Part2, Part3, Part4 };

// The first command name the line contains, anywhere in it, in this order, chooses the
// command; the arguments are then cut at fixed positions, so only a command at the line's
// start reads sensible arguments.
Command detectCommand(const QString& t)
{
    static const struct {
        QLatin1String name;
        Command command;
    } kCommands[] = {
        {QLatin1String("$GETURL["), Command::Url},
        {QLatin1String("$GETLINE["), Command::Line},
        {QLatin1String("$GETPARTOFLINE1["), Command::Part1},
        {QLatin1String("$GETPARTOFLINE2["), Command::Part2},
        {QLatin1String("$GETPARTOFLINE3["), Command::Part3},
        {QLatin1String("$GETPARTOFLINE4["), Command::Part4},
    };
    for (const auto& c : kCommands) {
        if (t.contains(c.name, Qt::CaseSensitive))
            return c.command;
    }
    return Command::None;
}

// A 32-bit number of the template, widened.
qint64 number(const QString& argument) { return StrToInt(argument); }

// The text from character `from` up to the character before position `end`.
QString argumentBetween(const QString& t, qint64 from, qint64 end) { return Copy(t, from, end - from); }

struct PartArguments {
    QString line;
    QString first;
    QString second;
};

PartArguments partArguments(const QString& t)
{
    const qint64 semicolon = Pos(u";", t);
    const qint64 comma = Pos(u",", t);
    const qint64 bracket = Pos(u"]", t);
    return {argumentBetween(t, 17, semicolon), argumentBetween(t, semicolon + 1, comma),
            argumentBetween(t, comma + 1, bracket)};
}

// The result as one text, every entry followed by CR LF, grown only while it stays within
// its limit: no list of entries and no second copy of a downloaded text.
class ResultText {
public:
    explicit ResultText(qint64 limit) : m_limit(limit) {}

    void append(QStringView entry, const QString& templateLine)
    {
        ensureRoom(entry.size() + 2, templateLine, entry.size() + 2, "characters");
        m_text += entry;
        m_text += QLatin1String("\r\n");
    }
    // A downloaded text as one entry: its lines each followed by CR LF, then one more break.
    void appendLines(QString text, const QString& templateLine)
    {
        text = normalizeLineBreaks(std::move(text));
        const bool ended = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
        const qint64 size = text.size() + (ended ? 2 : 4);
        ensureRoom(size, templateLine, size, "characters");
        m_text += text;
        text = QString(); // freed before the result may grow
        m_text += QLatin1String(ended ? "\r\n" : "\r\n\r\n");
    }
    // Throws unless `size` more characters fit; `amount unit` is what the message names.
    void ensureRoom(qint64 size, const QString& templateLine, qint64 amount, const char* unit) const
    {
        if (size > m_limit - m_text.size())
            throw Error(QStringLiteral("The result is too large: \"%1\" would add %2 %3.")
                            .arg(templateLine)
                            .arg(amount)
                            .arg(QLatin1String(unit)));
    }
    // Trimmed at both ends and split into lines again, in place where it can be.
    QString finish() &&
    {
        const QStringView trimmed = TrimView(m_text);
        if (trimmed.isEmpty())
            return QString();
        const qsizetype from = trimmed.data() - m_text.constData();
        const qsizetype size = trimmed.size();
        m_text.truncate(from + size);
        m_text.remove(0, from);
        QString out = normalizeLineBreaks(std::move(m_text));
        if (!out.isEmpty())
            out += QLatin1String("\r\n");
        return out;
    }

private:
    qint64 m_limit;
    QString m_text;
};

} // namespace

QString RunExtractTemplate(const QStringList& templateLines, const QStringList& document,
                           const TemplateMessageSink& messages, TemplateDownloader& downloader,
                           qint64 maxResultChars, const Progress* progress)
{
    const TemplateOperations ops(document, messages);
    // What a walk over every document line may add at most: no piece is longer than its line.
    qint64 documentChars = 0;
    for (const QString& l : document)
        documentChars += l.size() + 2;
    const qint64 unknownChars = unknownLineText().size() + 2;

    ResultText result(maxResultChars);
    const qint64 total = templateLines.size();
    ProgressMeter meter(progress, total);
    for (qint64 index = 0; index < total; ++index) {
        meter.at(index);
        const QString& t = templateLines[qsizetype(index)];
        const Command command = detectCommand(t);
        if (command == Command::None) {
            result.append(t, t);
            continue;
        }
        if (command == Command::Url) {
            meter.checkAt(index);
            result.appendLines(downloader.download(argumentBetween(t, 9, Pos(u"]", t)), progress), t);
            continue;
        }
        if (command == Command::Line) {
            result.append(ops.GetLine(number(argumentBetween(t, 10, Pos(u"]", t)))), t);
            continue;
        }
        const PartArguments args = partArguments(t);
        const qint64 n = number(args.line);
        // Positions are read at each call, the start before the stop, whether or not the
        // line exists.
        const auto partOf = [&](qint64 line) -> QString {
            switch (command) {
            case Command::Part1:
                return ops.GetPartOfLine1(line, args.first, args.second);
            case Command::Part2: {
                const qint64 startpos = number(args.first);
                return ops.GetPartOfLine2(line, startpos, number(args.second));
            }
            case Command::Part3:
                return ops.GetPartOfLine3(line, number(args.first), args.second);
            default:
                return ops.GetPartOfLine4(line, args.first, number(args.second));
            }
        };
        if (n > 0) {
            result.append(partOf(n), t);
            continue;
        }
        // 0 visits every line, at least line 1; a negative number starts below the first line.
        qint64 line = n == 0 ? 1 : n;
        const qint64 unknown = n < 0 ? 1 - n : (ops.lineCount() == 0 ? 1 : 0);
        const qint64 visits = unknown + ops.lineCount();
        // At most 2^31 unknown lines of 14 characters: no overflow in 64 bits.
        result.ensureRoom(unknown * unknownChars + documentChars, t, visits, "lines");
        qint64 walked = 0;
        do {
            if (++walked % ProgressMeter::kItemStride == 0)
                meter.checkAt(index);
            result.append(partOf(line), t);
            ++line;
        } while (line <= ops.lineCount());
    }
    meter.finish();
    return std::move(result).finish();
}

} // namespace ql
