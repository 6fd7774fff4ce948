// The main window's widgets, how a window model shows in them, and the text
// handed to the message boxes; runs without a display (nothing is shown).
#include "app/winquorvane_interface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fstream>

#include <FL/Fl_Double_Window.H>

#include "app/fl_messages.h"
#include "app/report_view.h"
#include "app/waveform_view.h"
#include "app/window_preferences.h"

namespace fs = std::filesystem;

namespace {

// Expected geometry of one child, in pixels relative to the main window.
struct expected_widget {
  int x, y, w, h;
  const char* label;  // null: no label
};

TEST(Window, WidgetsInTheirOrderAndPlaces) {
  winquorvane_interface window;
  Fl_Double_Window* main = window.main_window;
  EXPECT_EQ(main->w(), 695);
  EXPECT_EQ(main->h(), 600);
  EXPECT_STREQ(main->label(), "quorvane");
  // The position in this list is the child index in the window, so a widget inserted in the middle
  // shifts every later row and the fixed indices checked after the loop.
  const std::vector<expected_widget> children = {
      {20, 80, 100, 35, "load"},
      {270, 26, 170, 30, "quorvane version"},
      {140, 80, 530, 35, nullptr},
      {145, 185, 235, 45, "Always TRUE"},
      {20, 218, 110, 32, "properties:"},
      {415, 185, 255, 45, "Always FALSE"},
      {145, 305, 235, 45, "Exists with TRUE"},
      {415, 305, 255, 45, "Exists with FALSE"},
      {570, 545, 100, 35, "exit"},
      {140, 130, 200, 30, "check:      "},
      {20, 530, 400, 60, "checking ..."},
      {145, 365, 235, 45, "Exhaustive Exists with TRUE"},
      {415, 365, 255, 45, "Exhaustive Exists with FALSE"},
      {415, 244, 255, 45, "Always FALSE by Backtrack"},
      {420, 130, 250, 30, "engine:"},
      {20, 425, 110, 30, "limits:"},
      {210, 425, 70, 30, "time (s):"},
      {370, 425, 90, 30, "memory:"},
      {580, 425, 90, 30, "report size:"},
      {445, 545, 100, 35, "Stop"},
      {145, 475, 150, 35, "Witness"},
      {305, 475, 150, 35, "Save VCD..."},
      {520, 475, 150, 35, "Open report"},
  };
  // This has to stop the test on a mismatch, because the loop indexes the expected list by child
  // number and would run past its end if the window had more children.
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
  // Ties members to rows of the table, since geometry alone does not show which pointer owns a
  // widget. Child 9, for example, is the choice at 140, 130.
  EXPECT_EQ(main->child(0), window.load_button);
  EXPECT_EQ(main->child(9), window.output_choice);
  EXPECT_EQ(main->child(13), window.backtrack_button);
  EXPECT_EQ(main->child(14), window.engine_choice);
  EXPECT_EQ(main->child(19), window.stop_button);
  // The engine choice lists what each engine gives, state by state first.
  const std::vector<std::string> engines = {"state by state: every path", "auto: one shortest witness",
                                            "symbolic: one shortest witness", "sat: one shortest witness"};
  // The toolkit counts the terminating entry of a menu in its size, so four engines give a size of
  // 5 and the loops stop one short.
  ASSERT_EQ(window.engine_choice->size() - 1, static_cast<int>(engines.size()));
  for (int k = 0; k < window.engine_choice->size() - 1; ++k)
    EXPECT_EQ(window.engine_choice->text(k), engines[k]) << k;
}

TEST(Window, ChoiceShowsEveryNameAsOneItem) {
  winquorvane_interface window;
  window_model model;
  model.choice_visible = true;
  // Characters that the toolkit's menu and label code would otherwise interpret.
  model.choice_items = {"a/b", "x|y", "_u", "p@q", "&r", "t\tab", "@", "z"};
  window.apply(model);
  Fl_Choice* choice = window.output_choice;
  // If a slash or a bar were interpreted, one name would turn into a submenu or several items, and
  // the indices of the model would no longer match those of the menu.
  ASSERT_EQ(choice->size() - 1, static_cast<int>(model.choice_items.size()));
  for (int k = 0; k < choice->size() - 1; ++k) {
    EXPECT_STREQ(choice->text(k), model.choice_items[k].c_str()) << k;
    EXPECT_EQ(choice->menu()[k].submenu(), 0) << k;
  }
  // Filling the list selects nothing by itself: the toolkit reports -1 until the model names an
  // item.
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

  // A running computation alone does not bring up the stop button; it has its own flag in the
  // model, as the witness and report buttons do.
  EXPECT_FALSE(window.stop_button->visible());
  EXPECT_FALSE(window.witness_button->visible());
  EXPECT_FALSE(window.report_button->visible());
  model.stop_visible = true;
  // This one flag governs two widgets, the witness button and the button that saves the waveform.
  model.witness_visible = true;
  model.report_visible = true;
  window.apply(model);
  EXPECT_TRUE(window.stop_button->visible());
  EXPECT_TRUE(window.witness_button->visible());
  EXPECT_TRUE(window.save_vcd_button->visible());
  EXPECT_TRUE(window.report_button->visible());

  // The computing and stop flags are lowered by hand here. The choice, check buttons, file name,
  // witness and report are left to clear, so the expectations below also test what it resets.
  clear(model);
  model.computing_visible = false;
  model.stop_visible = false;
  window.apply(model);
  EXPECT_FALSE(window.stop_button->visible());
  EXPECT_FALSE(window.witness_button->visible());
  EXPECT_FALSE(window.save_vcd_button->visible());
  EXPECT_FALSE(window.report_button->visible());
  EXPECT_FALSE(window.output_choice->visible());
  // Zero rather than 1: an emptied menu has no array left, so not even the terminating entry is
  // counted.
  EXPECT_EQ(window.output_choice->size(), 0);
  for (Fl_Button* button : window.check_buttons()) EXPECT_FALSE(button->visible());
  EXPECT_STREQ(window.file_output->value(), "");
  EXPECT_FALSE(window.computing_box->visible());
}

TEST(Window, SettingsShowInTheFieldsAndReadBack) {
  winquorvane_interface window;
  window_model model;
  model.settings = {"symbolic", "2.5", "6G", "512M"};
  window.apply(model);
  // The settings hold the engine's short name while the choice holds a position: auto is 1,
  // symbolic 2 and sat 3, in the order of the labels tested above.
  EXPECT_EQ(window.engine_choice->value(), 2);
  EXPECT_STREQ(window.time_input->value(), "2.5");
  EXPECT_EQ(window.read_settings(), model.settings);
  // What the user typed stays while the model's settings stay the same.
  window.time_input->value("9");
  // Window and model now disagree on purpose: sat and 9 in the fields, symbolic and 2.5 in the
  // model. Applying the unchanged model must not overwrite the fields.
  window.engine_choice->value(3);
  window.apply(model);
  EXPECT_EQ(window.read_settings(), (window_settings{"sat", "9", "6G", "512M"}));
  // One changed setting makes apply rewrite all the fields, so the typed 9 goes back to the
  // model's 2.5 although only the engine differs.
  model.settings.engine = "auto";
  window.apply(model);
  EXPECT_EQ(window.read_settings(), (window_settings{"auto", "2.5", "6G", "512M"}));
}

TEST(Window, SettingsSurviveARestart) {
  const fs::path folder = fs::temp_directory_path() / "quorvane preferences test";
  // The folder name is fixed, so leftovers of an interrupted run are removed first; otherwise the
  // first load could find saved settings instead of the defaults.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Must come before the first load or save, and stops the test on failure, so that the user's own
  // preferences are not overwritten.
  ASSERT_EQ(setenv("QUORVANE_PREFERENCES_DIR", folder.c_str(), 1), 0);
  const window_settings defaults{"explicit", "", "3G", "1G"};
  EXPECT_EQ(load_window_settings(defaults), defaults);  // nothing saved yet
  const window_settings chosen{"auto", "20", "", "100M"};
  save_window_settings(chosen);
  EXPECT_EQ(load_window_settings(defaults), chosen);
  EXPECT_FALSE(fs::is_empty(folder));  // the file is in the folder named, not the home
  unsetenv("QUORVANE_PREFERENCES_DIR");
  fs::remove_all(folder);
}

TEST(WitnessViews, WaveformZoomsWithinItsSteps) {
  waveform_model model;
  model.clocks = 500;
  // Clocks count from 0 here, so 499 is the last of the 500, and the row holds one value for each
  // of them.
  model.deciding_clock = 499;
  model.rows.push_back({"out", waveform_group::output, std::vector<std::int8_t>(500, 1), true});
  waveform_view view(model);
  EXPECT_EQ(view.model().rows.size(), 1u);
  const int start = view.column_width();
  view.zoom(1);
  EXPECT_GT(view.column_width(), start);
  // Twenty steps out are meant to be more than enough to reach the lower bound from one step above
  // the start; one further step must then leave the width as it is.
  for (int k = 0; k < 20; ++k) view.zoom(-1);
  const int narrowest = view.column_width();
  EXPECT_LT(narrowest, start);
  view.zoom(-1);
  EXPECT_EQ(view.column_width(), narrowest);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(std::string(view.window()->label()).rfind("witness: ", 0), 0u);
}

TEST(WitnessViews, ReportViewHoldsOnePageAtATime) {
  // The text display measures its font on the display (the pages themselves are
  // tested without one, in the pager's tests).
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
  const fs::path path = fs::temp_directory_path() / "quorvane report view test.rst";
  {
    // The inner block closes the stream, so the whole text is on disk before the size is taken and
    // the view opens the file.
    std::ofstream out(path);
    for (int k = 0; k < 40000; ++k) out << "case " << k << ": 0101\n";  // about 550 KB
  }
  const std::uint64_t size = fs::file_size(path);
  report_view view(path.string());
  EXPECT_EQ(view.page().begin, 0u);
  EXPECT_LT(view.page().text.size(), size);
  view.next_page();
  EXPECT_GT(view.page().begin, 0u);
  view.last_page();
  EXPECT_EQ(view.page().end, size);
  const std::uint64_t last_begin = view.page().begin;
  view.next_page();  // nothing after the last page
  EXPECT_EQ(view.page().begin, last_begin);
  // The previous page ends at the byte where the last one begins, so paging back neither skips nor
  // repeats text.
  view.previous_page();
  EXPECT_EQ(view.page().end, last_begin);
  view.first_page();
  EXPECT_EQ(view.page().text.rfind("case 0: 0101\n", 0), 0u);
  fs::remove(path);
}

TEST(Window, VerdictIconsDiffer) {
  const verdict_icon holds = verdict_icon_of(verdict_kind::holds);
  const verdict_icon fails = verdict_icon_of(verdict_kind::fails);
  const verdict_icon unknown = verdict_icon_of(verdict_kind::unknown);
  // Labels are compared by content and in all three pairs, since two unequal pairs would still
  // allow the third to match. The backgrounds must differ as well, so neither sign carries the
  // verdict alone.
  EXPECT_STRNE(holds.label, fails.label);
  EXPECT_STRNE(fails.label, unknown.label);
  EXPECT_STRNE(holds.label, unknown.label);
  EXPECT_NE(holds.background, fails.background);
  EXPECT_NE(fails.background, unknown.background);
  EXPECT_NE(holds.background, unknown.background);
}

}  // namespace

namespace {

// In toolkit labels an at sign starts a symbol and a doubled one draws a single sign. Each sign is
// doubled on its own, so two become four, while percent and ampersand pass through unchanged.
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
