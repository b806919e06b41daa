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

QString normalizeLineBreaks(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'\n' && (i == 0 || p[i - 1] != u'\r'))
            ++lone;
        else if (p[i] == u'\r' && (i + 1 >= n || p[i + 1] != u'\n'))
            ++lone;
    }
    if (lone == 0)
        return text.toString();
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
    if (count < 2)
        return;
    // Explicit recursion on L..J, loop on I..R, exactly as the program's quicksort.
    std::function<void(qsizetype, qsizetype)> sortRange = [&](qsizetype L, qsizetype R) {
        qsizetype I;
        do {
            I = L;
            qsizetype J = R;
            qsizetype P = (L + R) >> 1;
            do {
                while (compare(I, P) < 0)
                    ++I;
                while (compare(J, P) > 0)
                    --J;
                if (I <= J) {
                    if (I != J) {
                        exchange(I, J);
                        if (P == I)
                            P = J;
                        else if (P == J)
                            P = I;
                    }
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                sortRange(L, J);
            L = I;
        } while (I < R);
    };
    sortRange(0, count - 1);
}

void TStringList::Sort(const QCollator& collator)
{
    CustomSort([&](const TStringList& l, qsizetype x, qsizetype y) {
        return AnsiCompareText(l[x], l[y], collator);
    });
}

} // namespace ql
