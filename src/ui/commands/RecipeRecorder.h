#pragma once
// Recording a recipe. While recording, every run of a menu command that changes the document
// adds its step: the quillory-text command line that does the same, with the values its
// dialog was given. A change that no step can repeat (an open, a paste, a picture import, an
// edit by hand) adds nothing. The recorder is the window's recipe too: what Edit Recipe
// shows, Save Recipe As writes and Run Recipe on Files runs.
#include "ui/commands/Handlers.h"

#include <QStringList>

class QLabel;

namespace ql {

class TAppForm;

class RecipeRecorder {
public:
    bool recording() const { return m_recording; }
    // A new recording: the recipe so far is dropped.
    void start();
    void stop() { m_recording = false; }
    // A run wrote a new text; step is its words, empty when no recipe step repeats it.
    void changed(const QStringList& step);
    // Steps that were run as a whole (a recipe run while recording).
    void append(const QStringList& lines);

    // The recipe: one recipe line per step.
    const QStringList& lines() const { return m_lines; }
    void setLines(QStringList lines) { m_lines = std::move(lines); }

private:
    bool m_recording = false;
    QStringList m_lines;
};

// How a menu command takes part in a recording.
enum class Recording {
    Unlisted,    // not classified: a command added without deciding (a test catches it)
    Step,        // always the same step, recipeStepOf gives it
    DialogStep,  // its dialog or window names the step, with the values given to it
    NotRecorded, // on purpose: it changes nothing, or nothing a step can repeat (reason says why)
};
Recording recordingOf(MenuHandler handler, const char** reason = nullptr);

// The step a Step command is now (the alphabet ticked counts); empty for any other command,
// and for a command on the display rows while word wrap is on (no step repeats those).
QStringList recipeStepOf(TAppForm& form, MenuHandler handler);

// What a window keeps of its recipes (TAppForm::recipes): the recorder, the Recording panel
// (made by attachRecipes) and the name the recipe file dialogs start from.
struct WindowRecipes {
    RecipeRecorder recorder;
    QLabel* recordingPanel = nullptr;
    QString recipeName;
};

} // namespace ql
