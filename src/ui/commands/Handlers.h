#pragma once
// A menu item's handler is a plain function of namespace handler, declared in the header of
// its menu (FileMenu.h, EditMenu.h, ... in ui/commands/) and defined in the file of the same
// name; the command table's row names the function itself, so "go to definition" on a row
// leads to its code. A row without a handler (a menu, a separator) holds nullptr.
#include <QString>
#include <functional>

namespace ql {

class TAppForm;
using MenuHandler = void (*)(TAppForm&);

} // namespace ql
