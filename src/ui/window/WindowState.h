#pragma once
// The main window's state that menu ticks and status panels show: whether the document is
// modified, the default alphabet, the encoding a save writes, word wrap, always on top, the
// status bar, full screen and the key-press simulator's modes. Handlers and the rest of the
// program read and set it here; the window's ticks and panels follow its signals, so no code
// reads a widget to learn the state. Setters signal only on a change.
#include "core/CaseConversion.h"
#include "core/CodePage.h"

#include <QObject>

namespace ql {

class WindowState : public QObject {
    Q_OBJECT
public:
    explicit WindowState(QObject* parent = nullptr) : QObject(parent) {}

    bool modified() const { return m_modified; }
    void setModified(bool on);

    // The alphabet the case commands use (Default Alphabet).
    Alphabet alphabet() const { return m_alphabet; }
    void setAlphabet(Alphabet alphabet);

    // The encoding the next save writes: the one the document was read in (UTF-8 without a
    // mark and UTF-16 included) until the user picks ANSI or UTF-8 from the menu.
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding);
    // What the two Encoding items show: ANSI, or UTF-8 with or without a mark (UTF-16 ticks
    // neither).
    bool ansiTicked() const { return m_encoding == TextEncoding::Ansi; }
    bool utf8Ticked() const { return m_encoding == TextEncoding::Utf8 || m_encoding == TextEncoding::Utf8Bom; }

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool alwaysOnTop() const { return m_alwaysOnTop; }
    void setAlwaysOnTop(bool on);
    bool statusBar() const { return m_statusBar; }
    void setStatusBar(bool on);
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);

    // The key-press simulator: the computer types the document, or the user's keys do.
    bool computerTyping() const { return m_computerTyping; }
    void setComputerTyping(bool on);
    bool userTyping() const { return m_userTyping; }
    void setUserTyping(bool on);

signals:
    void modifiedChanged(bool on);
    void alphabetChanged(ql::Alphabet alphabet);
    void encodingChanged(ql::TextEncoding encoding);
    void wordWrapChanged(bool on);
    void alwaysOnTopChanged(bool on);
    void statusBarChanged(bool on);
    void fullScreenChanged(bool on);
    void computerTypingChanged(bool on);
    void userTypingChanged(bool on);

private:
    // The design state, as the menu shows it before the settings are read.
    bool m_modified = false;
    Alphabet m_alphabet = Alphabet::English;
    TextEncoding m_encoding = TextEncoding::Ansi;
    bool m_wordWrap = false;
    bool m_alwaysOnTop = false;
    bool m_statusBar = true;
    bool m_fullScreen = false;
    bool m_computerTyping = false;
    bool m_userTyping = false;
};

} // namespace ql
