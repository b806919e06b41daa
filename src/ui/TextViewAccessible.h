#pragma once
// The text view as assistive technology sees it: an editable text whose caret, selection and
// text a screen reader can read and follow. Reads go to the buffer a line or a range at a
// time, never the whole document.
class QObject;

namespace ql {

class TextView;

// Registers the accessibility factory for TextView (once per process).
void installTextViewAccessibility();
// Tells assistive technology that the caret moved (and the text changed when textChanged).
void notifyAccessibleCaret(TextView* view, bool textChanged);

} // namespace ql
