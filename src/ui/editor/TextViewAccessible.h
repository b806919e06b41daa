#pragma once
// The text view as assistive technology sees it: an editable text whose caret, selection and
// text a screen reader can read and follow. Reads go to the buffer a line or a range at a
// time, never the whole document.
class QAccessibleEvent;

namespace ql {

class TextView;
struct TextChange;

// Registers the accessibility factory for TextView (once per process).
void installTextViewAccessibility();
// Whether anybody listens: Qt's accessibility layer is active (a screen reader asked for it),
// or a listener is installed.
bool accessibleEventsWanted();
// A receiver of the view's events in place of Qt's accessibility layer (nullptr: Qt's again);
// tests listen this way where the platform has no accessibility.
using AccessibleEventListener = void (*)(QAccessibleEvent* event);
void setAccessibleEventListener(AccessibleEventListener listener);
// Tells assistive technology that the caret moved (and the selection changed when
// selectionChanged).
void notifyAccessibleCaret(TextView* view, bool selectionChanged);
// Tells assistive technology what an edit of the buffer did. The text carried is bounded: a
// replacement of a whole large document costs no more than a keystroke.
void notifyAccessibleTextChange(TextView* view, const TextChange& change);

} // namespace ql
