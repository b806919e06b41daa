#pragma once
// Menu handlers register themselves under a handler id; the command table binds each menu item
// to the id in its row. Both name the same constant below, so a misspelt handler does not
// compile. An item whose handler is not registered is shown disabled.
// A handler file does:
//   static const HandlerRegistration r{handler::SortLines1Click, [](TAppForm& f) {...}};
#include <QString>
#include <functional>

namespace ql {

class TAppForm;
using MenuHandler = std::function<void(TAppForm&)>;

// A handler's name. Made from the constants in namespace handler; a test's own handler may
// make one explicitly. The empty id stands for "no handler".
class HandlerId {
public:
    constexpr HandlerId() = default;
    constexpr explicit HandlerId(const char* name) : m_name(name) {}
    constexpr const char* name() const { return m_name; }
    constexpr bool isNone() const { return *m_name == 0; }
    // Reads as its name, for messages and for maps keyed by name.
    constexpr operator const char*() const { return m_name; }

private:
    const char* m_name = "";
};

// One constant per handler, spelt as the handler's name.
namespace handler {
#define QL_HANDLER(id) inline constexpr HandlerId id{#id};
QL_HANDLER(FileNew1Execute)
QL_HANDLER(FileOpen1Execute)
QL_HANDLER(FileSave1Execute)
QL_HANDLER(FileSaveAsItemClick)
QL_HANDLER(FilePrintSetup1Execute)
QL_HANDLER(FilePrint1Execute)
QL_HANDLER(FileExit1Execute)
QL_HANDLER(EditUndo1Execute)
QL_HANDLER(EditCut1Execute)
QL_HANDLER(EditCopy1Execute)
QL_HANDLER(EditPaste1Execute)
QL_HANDLER(EditDelete1Execute)
QL_HANDLER(Find1Click)
QL_HANDLER(Replace1Click)
QL_HANDLER(EditSelectAll1Execute)
QL_HANDLER(Wordwrap1Click)
QL_HANDLER(StatusBar1Click)
QL_HANDLER(AlwaysonTop1Click)
QL_HANDLER(FullScreen1Click)
QL_HANDLER(FontProperties1Click)
QL_HANDLER(BackgroundColor1Click)
QL_HANDLER(ANSI1Click)
QL_HANDLER(UTF81Click)
QL_HANDLER(AddDate1Click)
QL_HANDLER(N8Click)
QL_HANDLER(N9Click)
QL_HANDLER(N10Click)
QL_HANDLER(N11Click)
QL_HANDLER(N12Click)
QL_HANDLER(N13Click)
QL_HANDLER(oExistingLines1Click)
QL_HANDLER(InsertNumbers1Click)
QL_HANDLER(oBeginningOfLines1Click)
QL_HANDLER(oEndOfLines1Click)
QL_HANDLER(Analyzethetext1Click)
QL_HANDLER(CompareTwoTexts1Click)
QL_HANDLER(Code1Click)
QL_HANDLER(Decode1Click)
QL_HANDLER(Extract1Click)
QL_HANDLER(IDTransformer1Click)
QL_HANDLER(CropLines1Click)
QL_HANDLER(SeparateLines1Click)
QL_HANDLER(ConvertErroneousUTF8toANSI1Click)
QL_HANDLER(ConvertTurkishCharstoEnglishChars1Click)
QL_HANDLER(DeleteEmptyLines1Click)
QL_HANDLER(rulyEmptyLines1Click)
QL_HANDLER(DeleteSameLines1Click)
QL_HANDLER(GenerateEmailList1Click)
QL_HANDLER(FindErroneousEmails1Click)
QL_HANDLER(FilterLines1Click)
QL_HANDLER(FilterLinesbyCharacters1Click)
QL_HANDLER(FilterLinesbyLength1Click)
QL_HANDLER(GenerateWordList1Click)
QL_HANDLER(HTTPEncode1Click)
QL_HANDLER(ReverseLines1Click)
QL_HANDLER(ReverseLineContents1Click)
QL_HANDLER(SeparateLines2Click)
QL_HANDLER(SortLines1Click)
QL_HANDLER(LineLength1Click)
QL_HANDLER(rimBoth1Click)
QL_HANDLER(rimLeft1Click)
QL_HANDLER(rimRight1Click)
QL_HANDLER(All2Click)
QL_HANDLER(Selected2Click)
QL_HANDLER(EntireDocument1Click)
QL_HANDLER(Selected3Click)
QL_HANDLER(All1Click)
QL_HANDLER(Selected1Click)
QL_HANDLER(English1Click)
QL_HANDLER(Turkish1Click)
QL_HANDLER(ImportPictureAsText1Click)
QL_HANDLER(Computerwillpresskeys1Click)
QL_HANDLER(KeyPressSimulator1Click)
QL_HANDLER(RandomizeLines1Click)
QL_HANDLER(RecipesMenuPopup)
QL_HANDLER(RecordRecipe1Click)
QL_HANDLER(SaveRecipeAs1Click)
QL_HANDLER(RunRecipe1Click)
QL_HANDLER(EditRecipe1Click)
QL_HANDLER(RunRecipeOnFiles1Click)
QL_HANDLER(RecentRecipe1Click)
QL_HANDLER(RecentRecipe2Click)
QL_HANDLER(RecentRecipe3Click)
QL_HANDLER(RecentRecipe4Click)
QL_HANDLER(RecentRecipe5Click)
QL_HANDLER(RecentRecipe6Click)
QL_HANDLER(RecentRecipe7Click)
QL_HANDLER(RecentRecipe8Click)
QL_HANDLER(RecentRecipe9Click)
QL_HANDLER(RecentRecipe10Click)
QL_HANDLER(HelpAbout1Execute)
#undef QL_HANDLER
} // namespace handler

struct HandlerRegistration {
    HandlerRegistration(HandlerId id, MenuHandler handler);
};

// nullptr when no handler is registered under id.
const MenuHandler* findHandler(HandlerId id);

// Features that hook into the window's events (close query, drops, item states) register a
// setup that every new main window runs at the end of its creation.
using WindowSetupFn = std::function<void(TAppForm&)>;
struct WindowSetup {
    explicit WindowSetup(WindowSetupFn setup);
};
void runWindowSetups(TAppForm& form);

} // namespace ql
