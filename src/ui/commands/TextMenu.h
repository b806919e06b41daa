/*
 * Declares the TEXT menu handlers in ql::handler, each a free function that takes the main window
 * it acts on. TextMenu.cpp defines them, and each reads the editor and runs its command through
 * that window.
 */
#pragma once
// The TEXT menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

// A forward declaration is enough, because every handler takes the window only by reference.
class TAppForm;

namespace handler {
void CropLines1Click(TAppForm& form);
void SeparateLines1Click(TAppForm& form);
void ConvertErroneousUTF8toANSI1Click(TAppForm& form);
void ConvertTurkishCharstoEnglishChars1Click(TAppForm& form);
void DeleteEmptyLines1Click(TAppForm& form);
void rulyEmptyLines1Click(TAppForm& form);
void DeleteSameLines1Click(TAppForm& form);
void GenerateEmailList1Click(TAppForm& form);
void FindErroneousEmails1Click(TAppForm& form);
void FilterLines1Click(TAppForm& form);
void FilterLinesbyCharacters1Click(TAppForm& form);
void FilterLinesbyLength1Click(TAppForm& form);
void GenerateWordList1Click(TAppForm& form);
void HTTPEncode1Click(TAppForm& form);
void ReverseLines1Click(TAppForm& form);
void ReverseLineContents1Click(TAppForm& form);
void SeparateLines2Click(TAppForm& form);
void SortLines1Click(TAppForm& form);
void LineLength1Click(TAppForm& form);
void rimBoth1Click(TAppForm& form);
void rimLeft1Click(TAppForm& form);
void rimRight1Click(TAppForm& form);
// The case items come in pairs, whole document first and then selection: upper, first letters,
// lower.
void All2Click(TAppForm& form);
void Selected2Click(TAppForm& form);
void EntireDocument1Click(TAppForm& form);
void Selected3Click(TAppForm& form);
void All1Click(TAppForm& form);
void Selected1Click(TAppForm& form);
void English1Click(TAppForm& form);
void Turkish1Click(TAppForm& form);
} // namespace handler

} // namespace ql
