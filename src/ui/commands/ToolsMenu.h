#pragma once
// The TOOLS menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void Analyzethetext1Click(TAppForm& form);
void CompareTwoTexts1Click(TAppForm& form);
void Code1Click(TAppForm& form);
void Decode1Click(TAppForm& form);
void Extract1Click(TAppForm& form);
void IDTransformer1Click(TAppForm& form);
} // namespace handler

} // namespace ql
