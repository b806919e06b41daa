#include "ui/window/AppForm.h"

#include "core/Error.h"
#include "core/SettingValues.h"
#include "core/StatusText.h"
#include "core/WindowSize.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "ui/window/ColourValues.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/CommandTable.h"
#include "ui/commands/DateClock.h"
#include "ui/commands/RecipeRecorder.h"
#include "ui/window/DialogPrompts.h"
#include "ui/window/FileWatch.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/commands/ItemStates.h"
#include "ui/commands/RecipesMenu.h"
#include "ui/editor/MemoEdit.h"
#include "ui/window/MenuIcons.h"
#include "ui/window/ViewToggles.h"
#include "ui/window/WindowDocument.h"
#include "ui/window/WindowState.h"
#include "ui/tools/FindReplaceDialogs.h"
#include "ui/tools/KeyPressSimulator.h"
#include "ui/tools/PictureImport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <algorithm>

namespace ql {

namespace {

struct PanelSpec {
    int width;
    Qt::Alignment alignment;
    bool sunken;
    const char* initial;
    bool yields; // may get narrower than its width when the window is too narrow for all
};

const PanelSpec panelSpecs[] = {
    {250, Qt::AlignLeft | Qt::AlignVCenter, false, "", true},
    {80, Qt::AlignCenter, true, "", false},
    {100, Qt::AlignCenter, true, "Ln 1:0", false},
    {100, Qt::AlignCenter, true, "Col 1:0", false},
    {90, Qt::AlignCenter, true, "0 Bytes", false},
    {50, Qt::AlignLeft | Qt::AlignVCenter, true, "", false},
};

// A status panel is at least its design width and wider when its text needs more room in the
// font in use, so large figures are never cut. The hint panel gives up width first, so the
// panels after it stay in a narrow window.
class StatusPanel : public QLabel {
public:
    StatusPanel(const PanelSpec& spec, QWidget* parent)
        : QLabel(QString::fromLatin1(spec.initial), parent), m_width(spec.width), m_yields(spec.yields)
    {
        setAlignment(spec.alignment);
        setFrameStyle(spec.sunken ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    }
    QSize sizeHint() const override
    {
        QSize s = QLabel::sizeHint();
        s.setWidth(std::max(s.width(), m_width));
        return s;
    }
    QSize minimumSizeHint() const override
    {
        QSize s = sizeHint();
        if (m_yields)
            s.setWidth(0);
        return s;
    }

private:
    int m_width;
    bool m_yields;
};

QFont designFont()
{
    QFont f(QStringLiteral("Fixedsys"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(12);
    return f;
}

} // namespace

TAppForm::TAppForm(const AppFormOptions& options, QWidget* parent)
    : QMainWindow(parent),
      m_options(options),
      m_prompts(options.prompts),
      m_locale(options.locale.value_or(QLocale::system())),
      m_collator(makeCollator(m_locale)),
      m_ansi(CodePage::forLocale(m_locale)),
      m_settingsFolder(options.settingsFolder.isEmpty() ? ql::settingsFolder() : options.settingsFolder),
      m_textColour(colour::clWindowText),
      m_backgroundColour(colour::clWindow),
      // What features keep for this window, made before anything can use them. The printer
      // is made on first use (printer()).
      m_dateClock(std::make_unique<DateClock>()),
      m_documentDialogs(std::make_unique<DocumentDialogs>()),
      m_watchedFile(std::make_unique<WatchedFile>()),
      m_findReplaceDialogs(std::make_unique<FindReplaceDialogs>()),
      m_pictureImport(std::make_unique<PictureImport>()),
      m_keyPressSimulator(std::make_unique<KeyPressSimulator>()),
      m_recipes(std::make_unique<WindowRecipes>())
{
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<DialogPrompts>(this);
        m_prompts = m_ownPrompts.get();
    }

    m_state = new WindowState(this);
    m_edit = new MemoEdit(this);
    m_edit->setObjectName(QStringLiteral("Memo1"));
    m_edit->setFont(designFont());
    m_memo = new EditorAdapter(m_edit, this);
    m_memo->setWordWrap(false);
    setCentralWidget(m_edit);
    buildMenus();
    buildStatusBar();
    showState();
    m_runner = new CommandRunner(*this, this);

    connect(m_memo, &EditorAdapter::changed, this, &TAppForm::Memo1Change);
    connect(m_memo, &EditorAdapter::layoutSettled, this, &TAppForm::ImlecNerede);
    m_edit->onKeyDown = [this](QKeyEvent& e) { return keyHooks(e); };
    m_edit->onKeyUp = [this](QKeyEvent&) { ImlecNerede(); };
    m_edit->onClick = [this] { ImlecNerede(); };
    // Files dropped on the text take the window's one path, before the editor sees the drop.
    m_edit->viewport()->installEventFilter(this);
    setAcceptDrops(true);

    // Esc in the editor leaves full screen.
    addKeyHook([this](QKeyEvent& e) {
        if (e.key() == Qt::Key_Escape && m_state->fullScreen())
            setFullScreenMode(false);
        return false;
    });

    // Creation, in order: caption, size, document name, settings store.
    setCaption(appCaption());
    setClientSize(initialClientSize(screenSize()));
    m_currentFileName.clear();
    m_ini = std::make_unique<IniFile>(QDir(m_settingsFolder).filePath(QStringLiteral("settings.ini")), m_ansi);
    runGuarded([this] { applyStoredSettings(); });

    // Last, in this order: the features that hook into the window's events.
    attachDocumentFlow(*this); // the close query; dropped files open
    followItemStates(*this);   // the menu items follow the editor and the clipboard
    watchDocumentFile(*this);  // the document's file is checked when the window comes back
    attachRecipes(*this);      // the Recording panel; the runner reports the steps it ran
}

TAppForm::~TAppForm() = default;

// ---- handler API ----------------------------------------------------------------------------

void TAppForm::ShowMessage(const QString& text) { m_prompts->showMessage(text); }

QPrinter& TAppForm::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TAppForm::showToolWindow(QWidget* window)
{
    const QPointer<QWidget> guarded(window);
    addCloseHook([guarded] {
        if (guarded)
            guarded->close();
    });
    window->show();
}

void TAppForm::setWordWrap(bool on)
{
    if (m_state->wordWrap() != on)
        runGuarded([&] { applyWordWrap(*this, on, Store::Yes); });
}

QString TAppForm::caption() const { return windowTitle(); }

void TAppForm::setCaption(const QString& text)
{
    setWindowTitle(text);
    setApplicationTitle(text);
}

QString TAppForm::panelText(int panel) const
{
    return panel >= 0 && panel < int(m_panels.size()) ? m_panels[size_t(panel)]->text() : QString();
}

void TAppForm::setPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= int(m_panels.size()) || m_panels[size_t(panel)]->text() == text)
        return;
    m_panels[size_t(panel)]->setText(text);
    fitStatusBar();
}

void TAppForm::fitStatusBar()
{
    // The status bar does not hold the window open by itself: a window too narrow for the
    // panels grows to fit them, so the last one stays in view. The bar's layout is brought up
    // to date first, or its size would be the one before the new text.
    QStatusBar* bar = statusBar();
    if (QLayout* l = bar->layout())
        l->activate();
    setMinimumWidth(bar->minimumSizeHint().width());
}

void TAppForm::ImlecNerede()
{
    setPanelText(4, sizePanelText(m_memo->length()));
    const EditorAdapter::Caret c = m_memo->caret();
    const CaretPanelTexts t = caretPanelTexts(c.row, c.column, c.rowCount, c.rowLength);
    setPanelText(2, t.line);
    setPanelText(3, t.column);
}

bool TAppForm::modified() const { return m_state->modified(); }

void TAppForm::setModified(bool on)
{
    m_state->setModified(on);
    for (const auto& hook : m_modifiedHooks)
        hook(on);
}

QAction* TAppForm::menuAction(const QString& itemName) const { return m_actions.value(itemName); }

bool TAppForm::isChecked(const QString& itemName) const
{
    const QAction* a = menuAction(itemName);
    return a && a->isChecked();
}

bool TAppForm::runHandler(MenuHandler handler)
{
    if (!handler || (m_runner->busy() && !usableDuringRun(handler)))
        return false;
    // A recording takes the step of a command that is always the same step; a dialog names its own.
    m_runner->setNextStep(recipeStepOf(*this, handler));
    runGuarded([&] { handler(*this); });
    m_runner->setNextStep({});
    return true;
}

void TAppForm::runGuarded(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Cancelled&) {
        // The user stopped it: nothing to say.
    } catch (const Error& e) {
        m_prompts->errorBox(errorBoxText(e.text()));
    } catch (const std::exception& e) {
        m_prompts->errorBox(errorBoxText(QString::fromLocal8Bit(e.what())));
    }
}

QStatusBar* TAppForm::runStatusBar() { return statusBar(); }
QWidget* TAppForm::runMenuBar() { return menuBar(); }

void TAppForm::runStateChanged(bool running)
{
    // A status bar shown for the run alone goes back to the window's setting.
    if (!running)
        applyStatusBar(*this, m_state->statusBar(), Store::No);
    updateItemStates(*this);
}

QSize TAppForm::screenSize() const
{
    if (m_options.screenSize)
        return *m_options.screenSize;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1024, 768);
}

void TAppForm::setTextColourValue(quint32 value)
{
    m_textColour = value;
    applyColours();
}

void TAppForm::setBackgroundColourValue(quint32 value)
{
    m_backgroundColour = value;
    applyColours();
}

void TAppForm::applyColours()
{
    const QPalette system = QApplication::palette(m_edit);
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, toQColor(m_textColour, system, QPalette::Text));
    p.setColor(QPalette::Base, toQColor(m_backgroundColour, system, QPalette::Base));
    m_edit->setPalette(p);
}

void TAppForm::setFullScreenMode(bool on)
{
    m_state->setFullScreen(on);
    if (on) {
        showFullScreen();
        return;
    }
    showNormal();
    setClientSize(restoredClientSize(screenSize()));
}

// ---- building -------------------------------------------------------------------------------

void TAppForm::buildMenus()
{
    std::vector<QMenu*> open; // open[d]: the menu that rows of depth d + 1 go into
    for (const CommandRow& row : commandTable()) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        open.resize(size_t(row.depth));
        QMenu* into = row.depth > 0 ? open.back() : nullptr;

        if (row.kind == CommandRow::Separator) {
            into->addSeparator()->setObjectName(name);
            continue;
        }
        QAction* action = nullptr;
        if (row.kind == CommandRow::Menu || row.kind == CommandRow::Submenu) {
            QMenu* menu = into ? into->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menu->setToolTipsVisible(false);
            action = menu->menuAction();
            open.push_back(menu);
            const MenuHandler handler = row.handler;
            if (handler)
                connect(menu, &QMenu::aboutToShow, this, [this, handler] { runHandler(handler); });
        } else {
            action = into->addAction(caption);
            // An item without a handler is greyed by the one decider (updateItemStates).
            const MenuHandler handler = row.handler;
            if (handler) {
                connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
                    // A checkable item's handler decides its tick: undo Qt's own toggle.
                    if (action->isCheckable())
                        action->setChecked(!checked);
                    runHandler(handler);
                });
            }
        }
        action->setObjectName(name);
        action->setToolTip(row.shortHint());
        action->setStatusTip(row.longHint());
        if (*row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (row.icon >= 0)
            action->setIcon(menuIcon(row.icon));
        if (row.flags & CommandRow::Checkable) {
            action->setCheckable(true);
            action->setChecked((row.flags & CommandRow::CheckedAtStart) == CommandRow::CheckedAtStart);
        }
        m_actions.insert(name, action);
    }
}

void TAppForm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    for (const PanelSpec& spec : panelSpecs) {
        auto* label = new StatusPanel(spec, bar);
        bar->addWidget(label);
        m_panels.push_back(label);
    }
    fitStatusBar();
}

void TAppForm::showState()
{
    const auto showTicks = [this] {
        const WindowState& s = *m_state;
        const std::pair<const char*, bool> ticks[] = {
            {"Wordwrap1", s.wordWrap()},
            {"StatusBar1", s.statusBar()},
            {"AlwaysonTop1", s.alwaysOnTop()},
            {"FullScreen1", s.fullScreen()},
            {"ANSI1", s.ansiTicked()},
            {"UTF81", s.utf8Ticked()},
            {"English1", s.alphabet() == Alphabet::English},
            {"Turkish1", s.alphabet() == Alphabet::Turkish},
            {"Computerwillpresskeys1", s.computerTyping()},
            {"KeyPressSimulator1", s.userTyping()},
        };
        for (const auto& [item, on] : ticks)
            if (QAction* a = menuAction(QString::fromLatin1(item)))
                a->setChecked(on);
    };
    const auto showModified = [this] { setPanelText(1, m_state->modified() ? QStringLiteral("Modified") : QString()); };
    connect(m_state, &WindowState::wordWrapChanged, this, showTicks);
    connect(m_state, &WindowState::statusBarChanged, this, showTicks);
    connect(m_state, &WindowState::alwaysOnTopChanged, this, showTicks);
    connect(m_state, &WindowState::fullScreenChanged, this, showTicks);
    connect(m_state, &WindowState::encodingChanged, this, showTicks);
    connect(m_state, &WindowState::alphabetChanged, this, showTicks);
    connect(m_state, &WindowState::computerTypingChanged, this, showTicks);
    connect(m_state, &WindowState::userTypingChanged, this, showTicks);
    connect(m_state, &WindowState::modifiedChanged, this, showModified);
    showTicks();
    showModified();
}

void TAppForm::setClientSize(QSize size)
{
    resize(size.width(), size.height() + menuBar()->sizeHint().height());
}

// ---- events ---------------------------------------------------------------------------------

void TAppForm::Memo1Change()
{
    setModified(true);
    ImlecNerede();
}

bool TAppForm::event(QEvent* e)
{
    // The highlighted menu item's long hint goes to panel 0, not over the whole bar.
    if (e->type() == QEvent::StatusTip) {
        setPanelText(0, static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TAppForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    FormShow();
}

void TAppForm::FormShow()
{
    if (!m_options.arguments.isEmpty()) {
        bool opened = false;
        runGuarded([&] {
            openCommandLineFile();
            opened = true;
        });
        if (!opened)
            return;
    }
    ImlecNerede();
}

void TAppForm::openCommandLineFile()
{
    // An unquoted path with spaces arrives split: join the pieces with single spaces.
    QString joined = m_currentFileName;
    for (const QString& arg : m_options.arguments)
        joined += u' ' + arg;
    QString path = Trim(joined);
    // The document's name is its full path, as a name chosen in the open dialog is.
    if (!path.isEmpty())
        path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    loadWindowDocument(*this, path);
}

void TAppForm::closeEvent(QCloseEvent* e)
{
    if (m_runner->busy()) {
        // The run ends first; the window closes after it when the user chose to stop it.
        m_runner->offerToStopForClose();
        e->ignore();
        return;
    }
    if (m_closeQuery) {
        bool mayClose = false;
        runGuarded([&] { mayClose = m_closeQuery(); });
        if (!mayClose) {
            e->ignore();
            return;
        }
    }
    for (const auto& hook : m_closeHooks)
        runGuarded(hook);
    e->accept();
}

bool TAppForm::keyHooks(QKeyEvent& e)
{
    if (m_runner->busy())
        return false; // the document is the run's until it ends
    bool consumed = false;
    for (const KeyHook& hook : m_keyHooks) {
        runGuarded([&] { consumed = hook(e); });
        if (consumed)
            break;
    }
    return consumed;
}

bool TAppForm::takeFileDrop(QEvent* e)
{
    const auto* drop = static_cast<QDropEvent*>(e); // DragEnter and DragMove are drops too
    const QStringList files = m_filesDropped ? droppedFiles(drop->mimeData()) : QStringList();
    if (files.isEmpty())
        return false;
    if (e->type() != QEvent::Drop) {
        static_cast<QDropEvent*>(e)->acceptProposedAction();
        return true;
    }
    if (m_runner->busy())
        return true;
    static_cast<QDropEvent*>(e)->acceptProposedAction();
    runGuarded([&] { m_filesDropped(files); });
    return true;
}

bool TAppForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_edit->viewport()
        && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop))
        return takeFileDrop(e);
    return QMainWindow::eventFilter(watched, e);
}

void TAppForm::dragEnterEvent(QDragEnterEvent* e) { takeFileDrop(e); }

void TAppForm::dropEvent(QDropEvent* e) { takeFileDrop(e); }

} // namespace ql
