/*
 * Declares the LISTS menu's handlers, each taking the window by reference; ListsMenu.cpp defines
 * them, and RecipeRecorder.cpp lists every one as a dialog step. The four sorts run at once with
 * no dialog, PatternFilter1Click opens its own dialog, and each of the others opens a
 * ListToolDialog.
 */
#pragma once
// The LISTS menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

namespace handler {
void SortNatural1Click(TAppForm& form);
void SortNaturalDescending1Click(TAppForm& form);
void SortNumeric1Click(TAppForm& form);
void SortNumericDescending1Click(TAppForm& form);
void SortByField1Click(TAppForm& form);
void DeleteSameLinesOptions1Click(TAppForm& form);
void KeepUniqueLines1Click(TAppForm& form);
void KeepRepeatedLines1Click(TAppForm& form);
void CountLines1Click(TAppForm& form);
void PatternFilter1Click(TAppForm& form);
void LinesAlsoIn1Click(TAppForm& form);
void LinesNotIn1Click(TAppForm& form);
void AddLinesFrom1Click(TAppForm& form);
void LinesInOneOnly1Click(TAppForm& form);
void KeepColumns1Click(TAppForm& form);
void DeleteColumns1Click(TAppForm& form);
void ReorderColumns1Click(TAppForm& form);
void SplitLinesAt1Click(TAppForm& form);
void JoinLinesWith1Click(TAppForm& form);
} // namespace handler

} // namespace ql
