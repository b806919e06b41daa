#pragma once
// The Help menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void HelpAbout1Execute(TAppForm& form);
} // namespace handler

} // namespace ql
