#pragma once
// The FUN menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void ImportPictureAsText1Click(TAppForm& form);
void Computerwillpresskeys1Click(TAppForm& form);
void KeyPressSimulator1Click(TAppForm& form);
void RandomizeLines1Click(TAppForm& form);
} // namespace handler

} // namespace ql
