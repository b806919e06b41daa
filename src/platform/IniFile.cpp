#include "platform/IniFile.h"

#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include "platform/FileAccess.h"

#include <vector>

#include <unistd.h>

namespace ql {

namespace {

constexpr qsizetype kMaxValue = 2047;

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

IniFile::~IniFile() = default;

QString IniFile::currentText() const
{
    // A missing file reads as empty, as does one that cannot be opened; a file that is no
    // regular file or too large for memory is said so (readRegularFile's message).
    if (::access(nativeFileName(m_path).constData(), R_OK) != 0)
        return QString();
    return decodeText(readRegularFile(m_path), m_ansi);
}

void IniFile::remember(QString text) const
{
    m_held = std::make_unique<Held>();
    m_held->text = std::move(text);
    m_held->lines = splitLineViews(m_held->text);
}

QString IniFile::ReadString(const QString& section, const QString& key) const
{
    if (!m_held) {
        remember(QString()); // a file that cannot be read is not tried again per key
        remember(currentText());
    }
    const std::vector<QStringView>& lines = m_held->lines;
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
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const QString& section, const std::vector<std::pair<QString, QString>>& keyValues)
{
    const QString failed = QStringLiteral("Unable to write to %1").arg(m_path);
    // A file that is there but cannot be read would be rewritten without its other lines.
    const QByteArray name = nativeFileName(m_path);
    if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), R_OK) != 0)
        throw Error(failed);
    QString text;
    try {
        text = currentText(); // what other programs wrote since stays
    } catch (const Error&) {
        throw Error(failed);
    }
    // Keep the file's own line break; a new file gets CR LF.
    const QString lineBreak = (text.contains(u'\n') && !text.contains(QLatin1String("\r\n")))
        ? QStringLiteral("\n")
        : QStringLiteral("\r\n");
    std::vector<QStringView> lines = splitLineViews(text);
    // The new lines, which lines views into until the file is written.
    std::vector<QString> keyLines;
    keyLines.reserve(keyValues.size());
    const QString sectionLine = u'[' + section + u']';

    for (const auto& [key, value] : keyValues) {
        const QString& keyLine = keyLines.emplace_back(key + u'=' + value);
        const auto [from, to] = findSection(lines, section);
        if (from < 0) {
            lines.push_back(sectionLine);
            lines.push_back(keyLine);
            continue;
        }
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
    if (!writeFileContent(m_path, encodeOwnFile(out, m_ansi)).ok)
        throw Error(failed);
    remember(std::move(out));
}

} // namespace ql
