#include "ui/commands/Handlers.h"
#include "ui/commands/CommandRunner.h"
#include "ui/window/AppForm.h"

#include <QHash>
#include <vector>

namespace ql {

namespace {
QHash<QString, MenuHandler>& handlers()
{
    static QHash<QString, MenuHandler> map;
    return map;
}
} // namespace

HandlerRegistration::HandlerRegistration(HandlerId id, MenuHandler handler)
{
    handlers().insert(QString::fromLatin1(id.name()), std::move(handler));
}

const MenuHandler* findHandler(HandlerId id)
{
    const auto it = handlers().constFind(QString::fromLatin1(id.name()));
    return it == handlers().constEnd() ? nullptr : &it.value();
}

MenuHandler documentCommandHandler(DocumentCommand command)
{
    return [command](TAppForm& form) {
        form.runner().runCommand([command](const QString& document, const Progress& progress) {
            return command(document, &progress);
        });
    };
}

} // namespace ql
