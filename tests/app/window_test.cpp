// The main window's widgets, how a window model shows in them, and the text
// handed to the message boxes; runs without a display (nothing is shown).
#include "app/winquorvane_interface.h"

#include <gtest/gtest.h>

#include "app/fl_messages.h"

namespace {

struct expected_widget {
  int x, y, w, h;
  const char* label;  // null: no label
};

TEST(Window, WidgetsInTheirOrderAndPlaces) {
  winquorvane_interface window;
  Fl_Double_Window* main = window.main_window;
  EXPECT_EQ(main->w(), 695);
  EXPECT_EQ(main->h(), 490);
  EXPECT_STREQ(main->label(), "quorvane");
  const std::vector<expected_widget> children = {
      {20, 80, 100, 35, "load"},
      {270, 26, 170, 30, "quorvane version"},
      {140, 80, 530, 35, nullptr},
      {145, 185, 235, 45, "Always TRUE"},
      {20, 218, 110, 32, "properties:"},
      {415, 185, 255, 45, "Always FALSE"},
      {145, 305, 235, 45, "Exists with TRUE"},
      {415, 305, 255, 45, "Exists with FALSE"},
      {430, 440, 100, 35, "exit"},
      {140, 130, 530, 30, "check:      "},
      {145, 438, 200, 37, "computing process ..."},
      {145, 365, 235, 45, "Exhaustive Exists with TRUE"},
      {415, 365, 255, 45, "Exhaustive Exists with FALSE"},
      {415, 244, 255, 45, "Always FALSE by Backtrack"},
  };
  ASSERT_EQ(main->children(), static_cast<int>(children.size()));
  for (int k = 0; k < main->children(); ++k) {
    const Fl_Widget* child = main->child(k);
    const expected_widget& want = children[k];
    EXPECT_EQ(child->x(), want.x) << k;
    EXPECT_EQ(child->y(), want.y) << k;
    EXPECT_EQ(child->w(), want.w) << k;
    EXPECT_EQ(child->h(), want.h) << k;
    if (want.label == nullptr) {
      EXPECT_EQ(child->label(), nullptr) << k;
    } else {
      EXPECT_STREQ(child->label(), want.label) << k;
    }
  }
  EXPECT_EQ(main->child(0), window.load_button);
  EXPECT_EQ(main->child(9), window.output_choice);
  EXPECT_EQ(main->child(13), window.backtrack_button);
}

TEST(Window, ChoiceShowsEveryNameAsOneItem) {
  winquorvane_interface window;
  window_model model;
  model.choice_visible = true;
  // Characters that the toolkit's menu and label code would otherwise interpret.
  model.choice_items = {"a/b", "x|y", "_u", "p@q", "&r", "t\tab", "@", "z"};
  window.apply(model);
  Fl_Choice* choice = window.output_choice;
  ASSERT_EQ(choice->size() - 1, static_cast<int>(model.choice_items.size()));
  for (int k = 0; k < choice->size() - 1; ++k) {
    EXPECT_STREQ(choice->text(k), model.choice_items[k].c_str()) << k;
    EXPECT_EQ(choice->menu()[k].submenu(), 0) << k;
  }
  EXPECT_EQ(choice->value(), -1);
  EXPECT_TRUE(choice->visible());

  model.choice_value = 3;
  window.apply(model);
  EXPECT_EQ(choice->value(), 3);
  window.apply(model);  // the same items again keep the selection
  EXPECT_EQ(choice->value(), 3);
}

TEST(Window, ModelStatesShowInTheWidgets) {
  winquorvane_interface window;
  window_model model;
  model.choice_visible = true;
  model.choice_items = {"a", "z"};
  model.choice_value = 1;
  model.check_buttons_visible = true;
  model.file_text = "/tmp/100%s/c.blif";
  model.computing_visible = true;
  window.apply(model);
  for (Fl_Button* button : window.check_buttons()) EXPECT_TRUE(button->visible());
  EXPECT_STREQ(window.file_output->value(), "/tmp/100%s/c.blif");
  EXPECT_TRUE(window.computing_box->visible());

  clear(model);
  model.computing_visible = false;
  window.apply(model);
  EXPECT_FALSE(window.output_choice->visible());
  EXPECT_EQ(window.output_choice->size(), 0);
  for (Fl_Button* button : window.check_buttons()) EXPECT_FALSE(button->visible());
  EXPECT_STREQ(window.file_output->value(), "");
  EXPECT_FALSE(window.computing_box->visible());
}

}  // namespace

namespace {

TEST(MessageBoxes, EveryAtSignIsDoubledForTheToolkit) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"output a@b always true: 100%s", "output a@@b always true: 100%s"},
      {"@z", "@@z"},
      {"x@", "x@@"},
      {"@@", "@@@@"},
      {"no symbol & here", "no symbol & here"},
  };
  for (const auto& [text, drawn] : cases) EXPECT_EQ(verbatim_box_text(text), drawn) << text;
}

}  // namespace
