/*
 * Keeps the name-to-handler map that static HandlerRegistration objects fill and findHandler
 * searches.
 */
#include "ui/Handlers.h"

#include <QHash>

namespace ql {

namespace {
QHash<QString, MenuHandler>& handlers()
{
    // A function-local static, so the map is built on first use, even when a registration in
    // another file runs first.
    static QHash<QString, MenuHandler> map;
    return map;
}
} // namespace

HandlerRegistration::HandlerRegistration(const char* name, MenuHandler handler)
{
    handlers().insert(QString::fromLatin1(name), std::move(handler));
}

const MenuHandler* findHandler(const QString& name)
{
    const auto it = handlers().constFind(name);
    return it == handlers().constEnd() ? nullptr : &it.value();
}

} // namespace ql
