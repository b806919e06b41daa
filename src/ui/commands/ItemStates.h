#pragma once
// Which menu items are enabled. One function decides for every item, from whether a command
// runs and from the editor; the runner asks it when a run starts and ends, the editor's
// changes of selection, undo and clipboard ask it in between.
#include "ui/commands/CommandTable.h"

namespace ql {

class TAppForm;

// What the decision reads.
struct ItemState {
    bool running = false;       // a command runs
    bool writable = true;       // the editor takes edits (it is read-only during a run)
    bool selection = false;     // the editor has a selection
    bool canUndo = false;
    bool clipboardText = false; // the clipboard holds text to paste
    bool empty = true;          // the document is empty
    bool opening = false;       // a large file is being read (documentOpening)
};

// While a command runs only the items that read the document or change the view stay on
// (CommandRow::DuringRun); the Edit items are on only while their command can act.
bool itemEnabled(const CommandRow& row, const ItemState& state);

// Reads the state of form and sets every item of its menu bar. An item without a handler
// stays off.
void updateItemStates(TAppForm& form);
// Keeps form's items up to date as its editor and the clipboard change.
void followItemStates(TAppForm& form);

} // namespace ql
