#pragma once
// The main window: the editor, the menu bar built from the command table, the status bar,
// the settings store, and the seams through which the handler files reach them. Handlers
// (the functions the command table's rows name, see Handlers.h) touch the window only
// through the public API below.
#include "core/CodePage.h"
#include "core/DocumentFlow.h"
#include "core/CommandResult.h"
#include "core/Random.h"
#include "core/Strings.h"
#include "ui/commands/Handlers.h"
#include "ui/commands/RunnerHost.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;

namespace ql {

class CommandRunner;
class DialogPrompts;
class EditorAdapter;
class IniFile;
class MemoEdit;
class Prompts;
class WindowState;
struct DateClock;
struct DocumentDialogs;
struct FindReplaceDialogs;
struct KeyPressSimulator;
struct PictureImport;
struct WatchedFile;
struct WindowRecipes;

struct AppFormOptions {
    Prompts* prompts = nullptr;          // null: the real dialogs
    QString settingsFolder;              // empty: ql::settingsFolder()
    std::optional<QLocale> locale;       // empty: the user's locale
    std::optional<QSize> screenSize;     // empty: the primary screen's size in pixels
    QStringList arguments;               // the command line after the program's name
};

class TAppForm : public QMainWindow, private RunnerHost {
    Q_OBJECT
public:
    explicit TAppForm(const AppFormOptions& options = {}, QWidget* parent = nullptr);
    ~TAppForm() override;

    // ---- what handlers use --------------------------------------------------------------
    EditorAdapter& Memo1() { return *m_memo; }
    Prompts& prompts() { return *m_prompts; }
    void ShowMessage(const QString& text);

    // Runs commands off the window's thread; every result reaches the document through it.
    CommandRunner& runner() { return *m_runner; }

    const QLocale& locale() const { return m_locale; }
    const QCollator& collator() const { return m_collator; }
    const CodePage& ansiCodePage() const { return m_ansi; }
    RandomGenerator& random() { return m_random; }

    IniFile& Ini() { return *m_ini; }
    // The state the ticks and status panels show (modified, alphabet, encoding, toggles).
    WindowState& state() { return *m_state; }
    const WindowState& state() const { return *m_state; }
    // Switches word wrap as its menu item does (storing the setting) when it differs from on.
    void setWordWrap(bool on);

    QString caption() const;
    // Sets the caption, then the application title to it.
    void setCaption(const QString& text);
    // "name.txt - <AppCaption>" for a path, AppCaption for an empty one.
    static QString captionFor(const QString& fileName) { return documentCaption(fileName); }

    // The six status panels, 0 to 5. What a panel shows is for the eye and for tests; code
    // reads the state it shows from state().
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    // Refreshes the caret and size panels.
    void ImlecNerede();

    // The document state.
    const QString& currentFileName() const { return m_currentFileName; }
    void setCurrentFileName(const QString& name) { m_currentFileName = name; }
    // state().modified(); setModified also runs the modified hooks, on every call.
    bool modified() const;
    void setModified(bool on);

    // Menu items by name (FileNewItem, Wordwrap1, ...); nullptr for an unknown name.
    QAction* menuAction(const QString& itemName) const;
    // Whether the item shows a tick: for tests and the eye. A tick shows state(); code reads
    // the state there, never here.
    bool isChecked(const QString& itemName) const;
    // Runs a menu handler inside the error guard (as its menu item would); false for nullptr,
    // or while a run is going and its row is not usable during one (see CommandRunner).
    bool runHandler(MenuHandler handler);
    // The one error guard: a ql::Error (or any exception) ends fn and shows the standard
    // error box. A cancelled run (Cancelled) ends fn silently.
    void runGuarded(const std::function<void()>& fn) override;

    // ---- seams for features that hook into the window's events --------------------------
    using KeyHook = std::function<bool(QKeyEvent&)>; // true: the key is consumed
    // Every key pressed in the editor, before the editor sees it, in the order the hooks were
    // added; a hook that consumes it ends the list. No hook runs while a command runs: what
    // reaches the editor then is the runner's to decide (CommandRunner).
    void addKeyHook(KeyHook hook) { m_keyHooks.push_back(std::move(hook)); }
    // Asked before the window closes; false keeps it open.
    void setCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    // Run after every setModified with its state (a change, a save, an open, an emptied editor).
    void addModifiedHook(std::function<void(bool)> hook) { m_modifiedHooks.push_back(std::move(hook)); }
    // Run when the window closes.
    void addCloseHook(std::function<void()> hook) { m_closeHooks.push_back(std::move(hook)); }
    // Shows a modeless tool window that, if still open, closes with this window.
    void showToolWindow(QWidget* window);
    // Local files dropped on the window, in the order the drop lists them.
    void setFilesDropped(std::function<void(const QStringList&)> fn) { m_filesDropped = std::move(fn); }

    // ---- what features keep for this window: made with it (see the constructor), gone with it
    // The clock the Date submenu reads (InsertMenu); tests fix the moment.
    DateClock& dateClock() { return *m_dateClock; }
    // The printer and page chosen last, used by the next print (FileMenu). Made on first use:
    // making one asks the print system for its printers.
    QPrinter& printer();
    // The names the open and save dialogs start from (WindowDocument).
    DocumentDialogs& documentDialogs() { return *m_documentDialogs; }
    // The document's file as last opened or saved, to see another program's change (FileWatch).
    WatchedFile& watchedFile() { return *m_watchedFile; }
    // The modeless find and replace dialogs, made when first shown (FindReplaceDialogs).
    FindReplaceDialogs& findReplaceDialogs() { return *m_findReplaceDialogs; }
    // The last imported picture and its palette (PictureImport).
    PictureImport& pictureImport() { return *m_pictureImport; }
    // The key-press simulator's saved document and mode (KeyPressSimulator).
    KeyPressSimulator& keyPressSimulator() { return *m_keyPressSimulator; }
    // The recipe recorder, the Recording panel and the recipe files' last name (RecipesMenu).
    WindowRecipes& recipes() { return *m_recipes; }

    // The editor's colours as stored values (see core/SettingValues.h); system colours are
    // the palette's.
    quint32 textColourValue() const { return m_textColour; }
    void setTextColourValue(quint32 value);
    quint32 backgroundColourValue() const { return m_backgroundColour; }
    void setBackgroundColourValue(quint32 value);
    // Full-screen mode: menu and status bar stay; leaving sizes the client area from the
    // screen again.
    void setFullScreenMode(bool on);

    // The folder settings.ini lives in.
    QString settingsFolder() const { return m_settingsFolder; }
    // The screen size the size rules use.
    QSize screenSize() const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool keyHooks(QKeyEvent& e);
    // Every drag and drop of files, on the editor or elsewhere on the window: true when the
    // event carried local files and was taken here.
    bool takeFileDrop(QEvent* e);
    // What the runner uses of the window (RunnerHost).
    EditorAdapter& runEditor() override { return *m_memo; }
    Prompts& runPrompts() override { return *m_prompts; }
    QStatusBar* runStatusBar() override;
    QWidget* runMenuBar() override;
    void runStateChanged(bool running) override;
    void closeAfterRun() override { close(); }

    void buildMenus();
    void buildStatusBar();
    // The ticks and the Modified panel follow state().
    void showState();
    void fitStatusBar();
    void Memo1Change();
    void FormShow();
    void openCommandLineFile();
    void setClientSize(QSize size);
    // Reads the stored settings in their order; a bad value stops the rest.
    void applyStoredSettings();
    void applyColours();

    AppFormOptions m_options;
    std::unique_ptr<DialogPrompts> m_ownPrompts;
    Prompts* m_prompts;
    QLocale m_locale;
    QCollator m_collator;
    CodePage m_ansi;
    RandomGenerator m_random;
    QString m_settingsFolder;
    std::unique_ptr<IniFile> m_ini;
    WindowState* m_state;
    MemoEdit* m_edit;
    EditorAdapter* m_memo;
    CommandRunner* m_runner;
    std::vector<QLabel*> m_panels;
    QHash<QString, QAction*> m_actions;
    QString m_currentFileName;
    bool m_shown = false;
    quint32 m_textColour;
    quint32 m_backgroundColour;

    std::vector<KeyHook> m_keyHooks;
    std::function<bool()> m_closeQuery;
    std::vector<std::function<void()>> m_closeHooks;
    std::vector<std::function<void(bool)>> m_modifiedHooks;
    std::function<void(const QStringList&)> m_filesDropped;

    // What features keep for this window (see their accessors).
    std::unique_ptr<DateClock> m_dateClock;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<DocumentDialogs> m_documentDialogs;
    std::unique_ptr<WatchedFile> m_watchedFile;
    std::unique_ptr<FindReplaceDialogs> m_findReplaceDialogs;
    std::unique_ptr<PictureImport> m_pictureImport;
    std::unique_ptr<KeyPressSimulator> m_keyPressSimulator;
    std::unique_ptr<WindowRecipes> m_recipes;
};

} // namespace ql
