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

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;

namespace ql {

class CommandRunner;
class DialogPrompts;
class EditorAdapter;
class IniFile;
class MemoEdit;
class Prompts;

struct AppFormOptions {
    Prompts* prompts = nullptr;          // null: the real dialogs
    QString settingsFolder;              // empty: ql::settingsFolder()
    std::optional<QLocale> locale;       // empty: the user's locale
    std::optional<QSize> screenSize;     // empty: the primary screen's size in pixels
    QStringList arguments;               // the command line after the program's name
};

class TAppForm : public QMainWindow {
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
    // Switches word wrap as its menu item does (storing the setting) when the tick differs
    // from on.
    void setWordWrap(bool on);

    QString caption() const;
    // Sets the caption, then the application title to it.
    void setCaption(const QString& text);
    // "name.txt - <AppCaption>" for a path, AppCaption for an empty one.
    static QString captionFor(const QString& fileName) { return documentCaption(fileName); }

    // The six status panels, 0 to 5.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    // Refreshes the caret and size panels.
    void ImlecNerede();

    // The document state.
    const QString& currentFileName() const { return m_currentFileName; }
    void setCurrentFileName(const QString& name) { m_currentFileName = name; }
    // The document counts as modified while status panel 1 is not empty.
    bool modified() const;
    void setModified(bool on);

    // Menu items by name (FileNewItem, Wordwrap1, ...); nullptr for an unknown name.
    QAction* menuAction(const QString& itemName) const;
    bool isChecked(const QString& itemName) const;
    void setChecked(const QString& itemName, bool on);
    // Runs a menu handler inside the error guard (as its menu item would); false for nullptr,
    // or while a run is going and its row is not usable during one (see CommandRunner).
    bool runHandler(MenuHandler handler);
    // The one error guard: a ql::Error (or any exception) ends fn and shows the standard
    // error box. A cancelled run (Cancelled) ends fn silently.
    void runGuarded(const std::function<void()>& fn);

    // ---- seams for features that hook into the window's events --------------------------
    using KeyHook = std::function<bool(QKeyEvent&)>; // true: the key is consumed
    // The editor's key-down (every key) and key-press (character keys) events.
    void addKeyDownHook(KeyHook hook) { m_keyDownHooks.push_back(std::move(hook)); }
    void addKeyPressHook(KeyHook hook) { m_keyPressHooks.push_back(std::move(hook)); }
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
    // Per-window state of a feature, created on first use and owned by the window.
    template <class T>
    T& extension()
    {
        std::shared_ptr<void>& slot = m_extensions[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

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

private:
    void buildMenus();
    void buildStatusBar();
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
    MemoEdit* m_edit;
    EditorAdapter* m_memo;
    CommandRunner* m_runner;
    std::vector<QLabel*> m_panels;
    QHash<QString, QAction*> m_actions;
    QString m_currentFileName;
    bool m_shown = false;
    quint32 m_textColour;
    quint32 m_backgroundColour;

    std::vector<KeyHook> m_keyDownHooks;
    std::vector<KeyHook> m_keyPressHooks;
    std::function<bool()> m_closeQuery;
    std::vector<std::function<void()>> m_closeHooks;
    std::vector<std::function<void(bool)>> m_modifiedHooks;
    std::function<void(const QStringList&)> m_filesDropped;
    std::map<std::type_index, std::shared_ptr<void>> m_extensions;
};

} // namespace ql
