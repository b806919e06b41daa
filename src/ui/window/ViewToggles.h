#pragma once
// The stored toggles of the main window. Each function sets the window's state (its tick
// follows) and what else follows it; the reading of settings.ini at start calls it with
// Store::No, its menu item with Store::Yes, which also writes the key from the state (for
// word wrap between the state and the editor, for the others after the change).
#include "core/CaseConversion.h"

namespace ql {

class TAppForm;

enum class Store { No, Yes };

void applyWordWrap(TAppForm& form, bool on, Store store);
void applyStatusBar(TAppForm& form, bool on, Store store);
void applyAlwaysOnTop(TAppForm& form, bool on, Store store);
// Ticks the chosen alphabet in Default Alphabet and unticks the other.
void applyAlphabet(TAppForm& form, Alphabet alphabet, Store store);

} // namespace ql
