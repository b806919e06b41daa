#pragma once
// The RECIPES menu. The rows of CommandTable.cpp name these, in menu order.

namespace ql {

class TAppForm;

// The Recording panel and the runner's step observer, made with the window.
void attachRecipes(TAppForm& form);

namespace handler {
void RecipesMenuPopup(TAppForm& form);
void RecordRecipe1Click(TAppForm& form);
void SaveRecipeAs1Click(TAppForm& form);
void RunRecipe1Click(TAppForm& form);
void EditRecipe1Click(TAppForm& form);
void RunRecipeOnFiles1Click(TAppForm& form);
void RecentRecipe1Click(TAppForm& form);
void RecentRecipe2Click(TAppForm& form);
void RecentRecipe3Click(TAppForm& form);
void RecentRecipe4Click(TAppForm& form);
void RecentRecipe5Click(TAppForm& form);
void RecentRecipe6Click(TAppForm& form);
void RecentRecipe7Click(TAppForm& form);
void RecentRecipe8Click(TAppForm& form);
void RecentRecipe9Click(TAppForm& form);
void RecentRecipe10Click(TAppForm& form);
} // namespace handler

} // namespace ql
