#pragma once
// The RECIPES menu's dialogs: Edit Recipe (the steps in a list, each checked as typed) and
// Run Recipe on Files (the chain on every chosen file, written back through the safe writer,
// with a table of what happened to each).
#include "core/Recipe.h"
#include "ui/tools/ToolRun.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ql {

class TAppForm;

// Why a recipe line cannot be a step, or an empty text when it can.
QString recipeLineProblem(const QString& line);

class TRecipeEditor : public QDialog {
    Q_OBJECT
public:
    explicit TRecipeEditor(const QStringList& lines, QWidget* parent = nullptr);
    QStringList lines() const;

    QListWidget* Steps;
    QLineEdit* StepEdit;  // the selected step's command line
    QLabel* Problem;      // what is wrong with it, as typed
    QPushButton* AddButton;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* DeleteButton;
    QPushButton* OkButton;

private:
    void showSelected();
    void stepEdited(const QString& text);
    void move(int by);
    void refresh();
};

class TRecipeFiles : public QDialog {
    Q_OBJECT
public:
    TRecipeFiles(TAppForm& form, std::vector<RecipeStep> steps, QWidget* parent = nullptr);

    void setFiles(const QStringList& files);
    QStringList files() const;
    // Runs the chain on every file through the window's runner; the table says what happened.
    // Nothing happens while another run goes; an error (a backup suffix naming a folder) is
    // shown in the error box; Close (or closing the window) stops the run between or inside a
    // file, and the window closes once it is over.
    void run();

    QListWidget* Files;
    QPushButton* AddButton;
    QPushButton* RemoveButton;
    QLineEdit* BackupSuffix; // empty: no backup copy
    QPushButton* RunButton;
    QTableWidget* Summary;   // file, lines before, lines after, result
    QPushButton* CloseButton;

private:
    // run's steps, inside the run's error guard and close guard.
    void runOn(const QStringList& paths, const QString& suffix);

    TAppForm& m_form;
    std::vector<RecipeStep> m_steps;
    ToolRun m_run;
};

} // namespace ql
