#include "core/LineList.h"
#include "core/Strings.h"

#include <QCollator>

namespace ql {

std::vector<QStringView> splitLineViews(QStringView text)
{
    std::vector<QStringView> lines;
    lines.reserve(size_t(text.size() / 40 + 16));
    forEachLine(text, [&](QStringView l) { lines.push_back(l); });
    return lines;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView l) { lines.append(l.toString()); });
    return lines;
}

QString normalizeLineBreaks(QString text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'\n' && (i == 0 || p[i - 1] != u'\r'))
            ++lone;
        else if (p[i] == u'\r' && (i + 1 >= n || p[i + 1] != u'\n'))
            ++lone;
    }
    if (lone == 0)
        return text;
    QString out(n + lone, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\r') {
            *o++ = u'\r';
            *o++ = u'\n';
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            *o++ = u'\r';
            *o++ = u'\n';
        } else {
            *o++ = c;
        }
    }
    return out;
}

void quickSortIndexes(qsizetype count, const std::function<int(qsizetype, qsizetype)>& compare,
                      const std::function<void(qsizetype, qsizetype)>& exchange)
{
    quickSort(count, compare, exchange);
}

void TStringList::Sort(const QCollator& collator)
{
    CustomSort([&](const TStringList& l, qsizetype x, qsizetype y) {
        return AnsiCompareText(l[x], l[y], collator);
    });
}

} // namespace ql
