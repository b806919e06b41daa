#pragma once
// The Edit menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void EditUndo1Execute(TAppForm& form);
void EditCut1Execute(TAppForm& form);
void EditCopy1Execute(TAppForm& form);
void EditPaste1Execute(TAppForm& form);
void EditDelete1Execute(TAppForm& form);
void Find1Click(TAppForm& form);
void Replace1Click(TAppForm& form);
void EditSelectAll1Execute(TAppForm& form);
void Wordwrap1Click(TAppForm& form);
} // namespace handler

} // namespace ql
