/*
 * Each WindowState setter goes through one helper, which stores the new value and emits the
 * matching change signal, and which does nothing when the field already holds that value.
 */
#include "ui/window/WindowState.h"

namespace ql {

namespace {

// Sets field to value and emits changed(value) when it differs.
template <class T, class Signal>
void update(WindowState* state, T& field, T value, Signal changed)
{
    // An unchanged value emits nothing, so a slot that sets the same state again in answer to a
    // signal does not start another round.
    if (field == value)
        return;
    field = value;
    // The field is written before the signal goes out, so a slot that reads the getter sees the
    // new value. The signal is called on state through its member pointer.
    emit(state->*changed)(value);
}

} // namespace

void WindowState::setModified(bool on) { update(this, m_modified, on, &WindowState::modifiedChanged); }
void WindowState::setAlphabet(Alphabet alphabet) { update(this, m_alphabet, alphabet, &WindowState::alphabetChanged); }
void WindowState::setEncoding(TextEncoding encoding) { update(this, m_encoding, encoding, &WindowState::encodingChanged); }
void WindowState::setWordWrap(bool on) { update(this, m_wordWrap, on, &WindowState::wordWrapChanged); }
void WindowState::setAlwaysOnTop(bool on) { update(this, m_alwaysOnTop, on, &WindowState::alwaysOnTopChanged); }
void WindowState::setStatusBar(bool on) { update(this, m_statusBar, on, &WindowState::statusBarChanged); }
void WindowState::setFullScreen(bool on) { update(this, m_fullScreen, on, &WindowState::fullScreenChanged); }
void WindowState::setComputerTyping(bool on)
{
    update(this, m_computerTyping, on, &WindowState::computerTypingChanged);
}
void WindowState::setUserTyping(bool on) { update(this, m_userTyping, on, &WindowState::userTypingChanged); }

} // namespace ql
