#pragma once
// Running recipes in the window (the RECIPES menu's handlers are in RecipeHandlers.cpp).
#include "cli/Chain.h"
#include "core/Recipe.h"
#include "ui/commands/CommandRunner.h"

#include <QStringList>
#include <vector>

namespace ql {

class TAppForm;

// The steps of a recipe file. Throws ql::Error "PATH:LINE: what is wrong" for the first bad
// line, before anything runs, or "Cannot open file ..." when it cannot be read.
std::vector<RecipeStep> readRecipeFile(const QString& path);
// The steps of recipe lines (the window's recipe). Throws RecipeError.
std::vector<RecipeStep> recipeFromLines(const QStringList& lines);
// The steps ready to run with the window's locale; a step's messages name it "Step N".
std::vector<cli::ChainStep> windowChain(TAppForm& form, const std::vector<RecipeStep>& steps);

// Runs the steps on the document as one run of the window's runner: one progress bar over
// every step, one undo step; a step that refuses shows its message and the document stays as
// it was before the first step; Cancel leaves everything as it was.
CommandRunner::Outcome runRecipe(TAppForm& form, const std::vector<RecipeStep>& steps);

// The recipe files run last, the latest first (at most ten), as the settings keep them.
QStringList recentRecipes(TAppForm& form);

} // namespace ql
