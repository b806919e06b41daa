#pragma once
// The INSERT menu; AddDate1Click runs as the Date submenu opens. The rows of
// CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void AddDate1Click(TAppForm& form);
void N8Click(TAppForm& form);
void N9Click(TAppForm& form);
void N10Click(TAppForm& form);
void N11Click(TAppForm& form);
void N12Click(TAppForm& form);
void N13Click(TAppForm& form);
void oExistingLines1Click(TAppForm& form);
void InsertNumbers1Click(TAppForm& form);
void oBeginningOfLines1Click(TAppForm& form);
void oEndOfLines1Click(TAppForm& form);
} // namespace handler

} // namespace ql
