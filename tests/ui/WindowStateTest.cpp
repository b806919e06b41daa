// The window's state model: each setter changes its value and signals once, only on a change;
// the main window's ticks and the Modified panel show what the model holds.
#include "TestWindow.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/window/WindowState.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using ql::Alphabet;
using ql::TextEncoding;
using ql::WindowState;

namespace {

// What the window shows of a field: a menu item's tick, or the Modified panel.
using Shown = bool (*)(const ql::TAppForm&);
bool modifiedPanel(const ql::TAppForm& form) { return form.panelText(1) == QStringLiteral("Modified"); }
template <const char* item>
bool tick(const ql::TAppForm& form)
{
    return form.isChecked(QString::fromLatin1(item));
}
constexpr char kWordwrap1[] = "Wordwrap1";
constexpr char kAlwaysonTop1[] = "AlwaysonTop1";
constexpr char kStatusBar1[] = "StatusBar1";
constexpr char kFullScreen1[] = "FullScreen1";
constexpr char kComputerwillpresskeys1[] = "Computerwillpresskeys1";
constexpr char kKeyPressSimulator1[] = "KeyPressSimulator1";

// One boolean field of the model: its name, getter, setter, signal, design value and what
// shows it.
struct Toggle {
    const char* name;
    bool (WindowState::*get)() const;
    void (WindowState::*set)(bool);
    void (WindowState::*changed)(bool);
    bool designValue;
    Shown shown;
};

const Toggle kToggles[] = {
    {"modified", &WindowState::modified, &WindowState::setModified, &WindowState::modifiedChanged, false, modifiedPanel},
    {"wordWrap", &WindowState::wordWrap, &WindowState::setWordWrap, &WindowState::wordWrapChanged, false, tick<kWordwrap1>},
    {"alwaysOnTop", &WindowState::alwaysOnTop, &WindowState::setAlwaysOnTop, &WindowState::alwaysOnTopChanged, false,
     tick<kAlwaysonTop1>},
    {"statusBar", &WindowState::statusBar, &WindowState::setStatusBar, &WindowState::statusBarChanged, true,
     tick<kStatusBar1>},
    {"fullScreen", &WindowState::fullScreen, &WindowState::setFullScreen, &WindowState::fullScreenChanged, false,
     tick<kFullScreen1>},
    {"computerTyping", &WindowState::computerTyping, &WindowState::setComputerTyping,
     &WindowState::computerTypingChanged, false, tick<kComputerwillpresskeys1>},
    {"userTyping", &WindowState::userTyping, &WindowState::setUserTyping, &WindowState::userTypingChanged, false,
     tick<kKeyPressSimulator1>},
};

class WindowStateToggle : public ::testing::TestWithParam<Toggle> {};

TEST_P(WindowStateToggle, ChangesAndSignalsOnlyOnAChange)
{
    const Toggle& t = GetParam();
    WindowState state;
    QSignalSpy spy(&state, t.changed);
    EXPECT_EQ((state.*t.get)(), t.designValue);
    (state.*t.set)(t.designValue);
    EXPECT_EQ(spy.count(), 0);
    (state.*t.set)(!t.designValue);
    EXPECT_EQ((state.*t.get)(), !t.designValue);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), !t.designValue);
    (state.*t.set)(!t.designValue);
    EXPECT_EQ(spy.count(), 1);
    (state.*t.set)(t.designValue);
    EXPECT_EQ((state.*t.get)(), t.designValue);
    EXPECT_EQ(spy.count(), 2);
}

// The window shows the model: its tick or panel follows each change, whoever makes it.
TEST_P(WindowStateToggle, TheWindowShowsIt)
{
    const Toggle& t = GetParam();
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    auto form = makeTestWindow(prompts, dir.path());
    WindowState& state = form->state();
    const bool start = (state.*t.get)();
    EXPECT_EQ(t.shown(*form), start);
    (state.*t.set)(!start);
    EXPECT_EQ(t.shown(*form), !start);
    (state.*t.set)(start);
    EXPECT_EQ(t.shown(*form), start);
}

INSTANTIATE_TEST_SUITE_P(Fields, WindowStateToggle, ::testing::ValuesIn(kToggles),
                         [](const ::testing::TestParamInfo<Toggle>& info) { return std::string(info.param.name); });

TEST(WindowState, AlphabetChangesAndSignalsOnlyOnAChange)
{
    WindowState state;
    QSignalSpy spy(&state, &WindowState::alphabetChanged);
    EXPECT_EQ(state.alphabet(), Alphabet::English);
    state.setAlphabet(Alphabet::English);
    EXPECT_EQ(spy.count(), 0);
    state.setAlphabet(Alphabet::Turkish);
    EXPECT_EQ(state.alphabet(), Alphabet::Turkish);
    EXPECT_EQ(spy.count(), 1);
    state.setAlphabet(Alphabet::Turkish);
    EXPECT_EQ(spy.count(), 1);
}

// Every encoding a document can be read in is kept whole; the two items show ANSI or UTF-8
// with or without a mark, and neither for UTF-16.
struct EncodingCase {
    TextEncoding encoding;
    bool ansi;
    bool utf8;
};

class WindowStateEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(WindowStateEncoding, IsKeptWholeAndTicksItsItem)
{
    const EncodingCase& c = GetParam();
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    auto form = makeTestWindow(prompts, dir.path());
    WindowState& state = form->state();
    // From another encoding, so that each case is a change.
    state.setEncoding(c.encoding == TextEncoding::Utf16BeBom ? TextEncoding::Utf16LeBom : TextEncoding::Utf16BeBom);
    QSignalSpy spy(&state, &WindowState::encodingChanged);
    state.setEncoding(c.encoding);
    EXPECT_EQ(state.encoding(), c.encoding);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(state.ansiTicked(), c.ansi);
    EXPECT_EQ(state.utf8Ticked(), c.utf8);
    EXPECT_EQ(form->isChecked("ANSI1"), c.ansi);
    EXPECT_EQ(form->isChecked("UTF81"), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Encodings, WindowStateEncoding,
                         ::testing::Values(EncodingCase{TextEncoding::Ansi, true, false},
                                           EncodingCase{TextEncoding::Utf8, false, true},
                                           EncodingCase{TextEncoding::Utf8Bom, false, true},
                                           EncodingCase{TextEncoding::Utf16LeBom, false, false},
                                           EncodingCase{TextEncoding::Utf16BeBom, false, false}));

// The design state is what the menu shows before the settings are read.
TEST(WindowState, StartsInTheMenusDesignState)
{
    WindowState state;
    EXPECT_FALSE(state.modified());
    EXPECT_EQ(state.alphabet(), Alphabet::English);
    EXPECT_EQ(state.encoding(), TextEncoding::Ansi);
    EXPECT_FALSE(state.wordWrap());
    EXPECT_FALSE(state.alwaysOnTop());
    EXPECT_TRUE(state.statusBar());
}

TEST(WindowState, TheAlphabetTicksFollow)
{
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    auto form = makeTestWindow(prompts, dir.path());
    form->state().setAlphabet(Alphabet::Turkish);
    EXPECT_TRUE(form->isChecked("Turkish1"));
    EXPECT_FALSE(form->isChecked("English1"));
    form->state().setAlphabet(Alphabet::English);
    EXPECT_FALSE(form->isChecked("Turkish1"));
    EXPECT_TRUE(form->isChecked("English1"));
}

// The Modified panel shows the model, and the window's modified() reads the model, not the panel.
TEST(WindowState, TheModifiedPanelFollows)
{
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    auto form = makeTestWindow(prompts, dir.path());
    EXPECT_EQ(form->panelText(1), QString());
    form->state().setModified(true);
    EXPECT_EQ(form->panelText(1), QStringLiteral("Modified"));
    EXPECT_TRUE(form->modified());
    form->setPanelText(1, QString()); // a panel's text says nothing about the document
    EXPECT_TRUE(form->modified());
    form->setModified(false);
    EXPECT_FALSE(form->state().modified());
    EXPECT_EQ(form->panelText(1), QString());
}

} // namespace
