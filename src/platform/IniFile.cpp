#include "platform/IniFile.h"

#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <QFile>
#include <QSaveFile>
#include <vector>

namespace ql {

namespace {

constexpr qsizetype kMaxValue = 2047;

struct Parsed {
    std::vector<QStringView> lines;
    QString lineBreak;
};

// The section name of a "[name]" line, or a null view.
QStringView sectionName(QStringView line)
{
    const QStringView t = TrimView(line);
    if (t.size() < 2 || t.front() != u'[')
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return TrimView(t.mid(1, close - 1));
}

bool sameName(QStringView a, QStringView b) { return CompareText(a, b) == 0; }

// Index of the key's line in [from, to), or -1. valueOut gets the raw value.
qsizetype findKey(const std::vector<QStringView>& lines, qsizetype from, qsizetype to,
                  const QString& key, QStringView* valueOut)
{
    for (qsizetype i = from; i < to; ++i) {
        const QStringView l = lines[size_t(i)];
        const qsizetype eq = l.indexOf(u'=');
        if (eq < 0)
            continue;
        if (sameName(TrimView(l.left(eq)), key)) {
            if (valueOut)
                *valueOut = l.mid(eq + 1);
            return i;
        }
    }
    return -1;
}

// [first line of the section's body, end of the body), or {-1, -1} when absent.
std::pair<qsizetype, qsizetype> findSection(const std::vector<QStringView>& lines, const QString& section)
{
    const qsizetype n = qsizetype(lines.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QStringView name = sectionName(lines[size_t(i)]);
        if (name.isNull() || !sameName(name, section))
            continue;
        qsizetype end = i + 1;
        while (end < n && sectionName(lines[size_t(end)]).isNull())
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

} // namespace

IniFile::IniFile(QString path, CodePage ansi) : m_path(std::move(path)), m_ansi(ansi) {}

QString IniFile::ReadString(const QString& section, const QString& key) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString text = decodeText(f.readAll(), m_ansi);
    const std::vector<QStringView> lines = splitLineViews(text);
    const auto [from, to] = findSection(lines, section);
    if (from < 0)
        return QString();
    QStringView value;
    if (findKey(lines, from, to, key, &value) < 0)
        return QString();
    return TrimView(value).left(kMaxValue).toString();
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QString text;
    {
        QFile f(m_path);
        if (f.exists() && f.open(QIODevice::ReadOnly))
            text = decodeText(f.readAll(), m_ansi);
    }
    // Keep the file's own line break; a new file gets CR LF.
    const QString lineBreak = (text.contains(u'\n') && !text.contains(QLatin1String("\r\n")))
        ? QStringLiteral("\n")
        : QStringLiteral("\r\n");
    std::vector<QStringView> lines = splitLineViews(text);
    const QString keyLine = key + u'=' + value;
    const QString sectionLine = u'[' + section + u']';

    const auto [from, to] = findSection(lines, section);
    if (from < 0) {
        lines.push_back(sectionLine);
        lines.push_back(keyLine);
    } else {
        const qsizetype at = findKey(lines, from, to, key, nullptr);
        if (at >= 0) {
            lines[size_t(at)] = keyLine;
        } else {
            // After the section's last line that is not blank.
            qsizetype insertAt = to;
            while (insertAt > from && TrimView(lines[size_t(insertAt - 1)]).isEmpty())
                --insertAt;
            lines.insert(lines.begin() + insertAt, keyLine);
        }
    }

    QString out;
    for (const QStringView l : lines) {
        out += l;
        out += lineBreak;
    }
    QSaveFile file(m_path);
    const QByteArray bytes = encodeOwnFile(out, m_ansi);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Unable to write to %1").arg(m_path));
}

} // namespace ql
