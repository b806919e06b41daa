#pragma once
// The key-press simulator: the document replayed as typing, by the computer (Talk) or by any
// keys the user presses. Its state is kept by the main window (TAppForm::keyPressSimulator).
#include "core/LineList.h"
#include "platform/PrivateTempFile.h"

#include <QString>
#include <functional>
#include <memory>

namespace ql {

class TAppForm;

struct KeyPressSimulator {
    TStringList SimulatorLines; // the saved document
    // A copy of the saved document on disk while the editor is emptied; removed at close.
    std::unique_ptr<PrivateTempFile> savedCopy;
    QString SimulatorText;      // user-key mode: the text typed from
    qint64 SimulatorPos = 0;    // user-key mode: 1-based index of the next character
    bool StopRequested = false;
    bool running = false;       // a computer run is in progress
    bool hooked = false;        // the editor's key hooks are installed
    // The pause between typed characters, in milliseconds; tests replace it.
    std::function<void(int)> pause;
};

// The refusal when there is nothing to type.
QString simulatorRefusalCaption(); // "KeyPress Simulator"
QString simulatorRefusalText();    // "Open a text file first.\rThen click KeyPress Simulator."

// KeyPress Simulator > Computer will press keys: the computer types the document back, unless
// a run or user-key mode is on; refused on an empty document.
void startComputerTyping(TAppForm& form);
// KeyPress Simulator > User will press keys: enters user-key mode (any key types the next
// character of the saved document), or leaves it when it is on.
void toggleUserTyping(TAppForm& form);
// The computer run: the editor is emptied and the document typed back character by character.
void Talk(TAppForm& form);
// Leaves user-key mode, restoring the saved document, when the mode is on.
void endUserKeyMode(TAppForm& form);
// Inserts text at the caret (a selection stays), the caret ending pushCursor further.
void Add(TAppForm& form, const QString& text, qsizetype pushCursor);

} // namespace ql
