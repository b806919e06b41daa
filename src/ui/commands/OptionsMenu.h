#pragma once
// The Options menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void FontProperties1Click(TAppForm& form);
void BackgroundColor1Click(TAppForm& form);
void ANSI1Click(TAppForm& form);
void UTF81Click(TAppForm& form);
} // namespace handler

} // namespace ql
