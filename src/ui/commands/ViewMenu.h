#pragma once
// The View menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void StatusBar1Click(TAppForm& form);
void AlwaysonTop1Click(TAppForm& form);
void FullScreen1Click(TAppForm& form);
} // namespace handler

} // namespace ql
