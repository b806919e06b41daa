/*
 * Checks ql::itemEnabled against rows of ql::commandTable for three editor states. Each case
 * gives, as space-separated lists, the items that must be enabled and the items that must be
 * disabled. row() finds a row by its name and throws on an unknown one, so a misspelled name fails
 * the test instead of passing.
 */
#include "ui/commands/ItemStates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using ql::CommandRow;
using ql::ItemState;

namespace {

const CommandRow& row(const char* name)
{
    for (const CommandRow& r : ql::commandTable())
        if (std::strcmp(r.name, name) == 0)
            return r;
    throw std::runtime_error(std::string("no row ") + name);
}

ItemState idle() { return ItemState{}; }
ItemState withSelection()
{
    ItemState s;
    s.selection = true;
    s.canUndo = true;
    s.clipboardText = true;
    s.empty = false;
    return s;
}
ItemState running()
{
    // A run starts from the selection state and adds the run flag and a read-only editor.
    ItemState s = withSelection();
    s.running = true;
    s.writable = false; // the editor is read-only during a run
    return s;
}

struct Case {
    const char* situation;
    ItemState state;
    const char* on;  // the items enabled, among those checked
    const char* off; // the items disabled
};

class ItemStates : public testing::TestWithParam<Case> {};

// Splits on spaces and drops empty pieces, so an empty list, such as the off list of
// WithSelection, yields no names.
std::vector<std::string> names(const char* list)
{
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = list; ; ++p) {
        if (*p == ' ' || *p == 0) {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
            if (*p == 0)
                break;
        } else {
            cur += *p;
        }
    }
    return out;
}

TEST_P(ItemStates, OneDecisionForEveryItem)
{
    const Case& c = GetParam();
    for (const std::string& n : names(c.on))
        EXPECT_TRUE(ql::itemEnabled(row(n.c_str()), c.state)) << n;
    for (const std::string& n : names(c.off))
        EXPECT_FALSE(ql::itemEnabled(row(n.c_str()), c.state)) << n;
}

// The last argument names each instance after its situation.
INSTANTIATE_TEST_SUITE_P(
    Situations, ItemStates,
    testing::Values(
        // An empty document with nothing to undo, no selection, an empty clipboard.
        Case{"EmptyDocument", idle(), "FileSaveItem SortLines1 Wordwrap1 Find1",
             "Undo1 CutItem CopyItem PasteItem Delete1 SelectAll1"},
        Case{"WithSelection", withSelection(),
             "Undo1 CutItem CopyItem PasteItem Delete1 SelectAll1 SortLines1 HelpAboutItem", ""},
        // Only what reads the document or changes the view stays usable.
        Case{"DuringRun", running(), "CopyItem SelectAll1 Wordwrap1 StatusBar1 FullScreen1",
             "Undo1 CutItem PasteItem Delete1 Find1 SortLines1 FileSaveItem AlwaysonTop1 HelpAboutItem"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.situation); });

} // namespace
