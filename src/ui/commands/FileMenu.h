#pragma once
// The File menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void FileNew1Execute(TAppForm& form);
void FileOpen1Execute(TAppForm& form);
void FileSave1Execute(TAppForm& form);
void FileSaveAsItemClick(TAppForm& form);
void FilePrintSetup1Execute(TAppForm& form);
void FilePrint1Execute(TAppForm& form);
void FileExit1Execute(TAppForm& form);
} // namespace handler

} // namespace ql
