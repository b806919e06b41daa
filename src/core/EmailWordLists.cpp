#include "core/EmailWordLists.h"
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Strings.h"
#include "core/ViewSet.h"

#include <deque>

namespace ql {

bool isAddressChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_';
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || (u >= '0' && u <= '9') || (u >= 0xC0 && u <= 0xFF);
}

QStringList FindEmails(QStringView document, const Progress* progress)
{
    // Each entry is cut out of the text before the next "@" is looked for; what stands
    // before a cut is never an address character, so the run before the next "@" stops
    // where the previous entry ended. One forward scan gives the same entries.
    QStringList found;
    const qsizetype n = document.size();
    ProgressMeter meter(progress, n, ProgressMeter::kUnitStride);
    qsizetype from = 0;
    for (qsizetype at = document.indexOf(u'@', from); at >= 0; at = document.indexOf(u'@', from)) {
        meter.at(at);
        qsizetype start = at;
        while (start > from && isAddressChar(document[start - 1]))
            --start;
        qsizetype end = at + 1;
        while (end < n && isAddressChar(document[end]))
            ++end;
        found.append(LowerCase(document.mid(start, end - start)));
        from = end;
    }
    meter.finish();
    return found;
}

namespace {
// The line list's sort of the texts (the same quicksort, so the same order), then its text.
QString sortedText(const std::vector<QStringView>& items, const QCollator& collator, const Progress* progress)
{
    std::vector<QStringView> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : collationOrder(items, collator, progress))
        sorted.push_back(items[size_t(i)]);
    return joinLines(sorted);
}
} // namespace

QString noEmailMessage() { return QStringLiteral("No e-mail is found in the text!"); }

CommandResult GenerateEmailList(QStringView document, const QCollator& collator, const Progress* progress)
{
    // Finding the addresses, then sorting them: each phase half of the way.
    const qint64 n = document.size();
    ProgressMeter meter(progress, 2 * n);
    if (document.isEmpty()) {
        meter.finish();
        return CommandResult::unchanged();
    }
    const QStringList found = FindEmails(document, ProgressPhase(progress, 0, n, 2 * n).get());
    // Later copies go, the first one stays.
    ViewSet seen(size_t(found.size()));
    for (const QString& e : found)
        seen.insert(e);
    if (seen.size() == 0) {
        meter.finish();
        return CommandResult::refusal(noEmailMessage());
    }
    QString text = sortedText(seen.views(), collator, ProgressPhase(progress, n, n, 2 * n).get());
    meter.finish();
    return CommandResult::replaced(std::move(text));
}

QStringView EmailExtension(QStringView s)
{
    const qsizetype dot = s.indexOf(u'.');
    return dot < 0 ? QStringView() : s.mid(dot + 1);
}

QString CheckEmail(QStringView s)
{
    const auto reason = [](const char* text) { return QLatin1Char('\r') + QLatin1String(text); };
    if (!s.contains(u'.'))
        return reason("E-mail does not include dot.");
    if (s.front() == u'.')
        return reason("E-mail starts with dot.");
    if (s.front() == u'-')
        return reason("E-mail starts with hyphen.");
    if (EmailExtension(s).isEmpty())
        return reason("E-mail has no extension.");
    return {};
}

CommandResult FindErroneousEmails(const std::vector<QStringView>& rows, const Progress* progress)
{
    const qsizetype count = std::max<qsizetype>(qsizetype(rows.size()), 1);
    ProgressMeter meter(progress, count);
    for (qsizetype i = 0; i < count; ++i) {
        meter.at(i);
        const QStringView row = i < qsizetype(rows.size()) ? rows[size_t(i)] : QStringView();
        const QString reason = CheckEmail(row);
        if (!reason.isEmpty()) {
            meter.finish();
            return CommandResult::refusal(QStringLiteral("E-mail: ") + row.toString() + QLatin1Char('\r') + reason);
        }
    }
    meter.finish();
    return CommandResult::unchanged();
}

QString WordListLine(const std::vector<QStringView>& rows, const QCollator& collator, const Progress* progress)
{
    // Reading the rows, then sorting the words: each phase half of the way.
    const qint64 n = qint64(rows.size());
    ProgressMeter meter(progress, 2 * n);
    // The distinct lower-cased words in the order first seen; the hash finds the same
    // entries as looking each word up from the start of the list.
    std::deque<QString> words;
    ViewSet seen;
    for (QStringView original : rows) {
        meter.step();
        // Lower-casing keeps every character's kind, so the words of the lower-cased row
        // are the lower-cased words.
        const QString row = LowerCase(original);
        const char16_t* p = reinterpret_cast<const char16_t*>(row.utf16());
        const qsizetype n = row.size();
        qsizetype i = 0;
        while (i < n) {
            if (!isWordChar(p[i])) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < n && isWordChar(p[i]))
                ++i;
            const QStringView word = QStringView(row).mid(start, i - start);
            if (seen.indexOf(word) == ViewSet::npos) {
                words.push_back(word.toString());
                seen.insert(words.back());
            }
        }
    }
    const QString text = sortedText(seen.views(), collator, ProgressPhase(progress, n, n, 2 * n).get());
    meter.finish();
    return TrimView(text).toString();
}

CommandResult GenerateWordList(const std::vector<QStringView>& rows, const QCollator& collator,
                               const Progress* progress)
{
    return CommandResult::replaced(addLineText(QStringView(), WordListLine(rows, collator, progress)));
}

} // namespace ql
