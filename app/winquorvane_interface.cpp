/*
 * Builds the FLTK main window and keeps it in step with a window_model. The constructor creates
 * the widgets once; apply() then copies the model into them, and read_settings() goes the other
 * way for the engine and the limit fields. The output names live in item_names_, and the menu
 * items point into those strings. They are drawn through a label type that the constructor
 * registers before any item uses it.
 */
#include "app/winquorvane_interface.h"

#include <cstring>
#include <utility>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace {

// Label type of the output items: draws the name as plain text, without the
// "@" symbol and "&" shortcut conventions of the toolkit's normal labels.
constexpr Fl_Labeltype verbatim_label = FL_FREE_LABELTYPE;

// Draws with the fl_draw form that takes a character count, which gives "@" and "&" no special
// meaning. A label aligned to neither side is centred.
void draw_verbatim(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  if (label->value == nullptr) return;
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  const int n = static_cast<int>(std::strlen(label->value));
  const double width = fl_width(label->value, n);
  int tx = x;
  if (align & FL_ALIGN_RIGHT) {
    tx = x + w - static_cast<int>(width);
  } else if (!(align & FL_ALIGN_LEFT)) {
    tx = x + (w - static_cast<int>(width)) / 2;
  }
  // fl_draw wants the baseline, which lies one descent above the bottom of the centred line. With
  // h 30, a font height of 16 and a descent of 4, it falls at y + 7 + 16 - 4 = y + 19.
  const int ty = y + (h - fl_height()) / 2 + fl_height() - fl_descent();
  // Keeps a name wider than its item from spilling over its neighbours.
  fl_push_clip(x, y, w, h);
  fl_draw(label->value, n, tx, ty);
  fl_pop_clip();
}

// Must choose the same font and count characters as draw_verbatim does, or the measured size would
// not fit the drawn text.
void measure_verbatim(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  w = label->value ? static_cast<int>(fl_width(label->value, static_cast<int>(std::strlen(label->value)))) : 0;
  h = fl_height();
}

// A check button: its label in bold.
Fl_Button* check_button(int x, int y, int w, int h, const char* label) {
  Fl_Button* button = new Fl_Button(x, y, w, h, label);
  button->labelfont(FL_HELVETICA_BOLD);
  return button;
}

}  // namespace

winquorvane_interface::winquorvane_interface() {
  Fl::set_labeltype(verbatim_label, draw_verbatim, measure_verbatim);

  // A new window becomes FLTK's current group, so the widgets created from here until end() become
  // its children without being added by hand.
  main_window = new Fl_Double_Window(695, 600, "quorvane");
  main_window->labelfont(FL_HELVETICA_BOLD);
  main_window->labelsize(16);

  load_button = new Fl_Button(20, 80, 100, 35, "load");

  version_output = new Fl_Output(270, 26, 170, 30, "quorvane version");
  version_output->box(FL_FLAT_BOX);
  version_output->color(FL_BACKGROUND_COLOR);

  file_output = new Fl_Output(140, 80, 530, 35);
  file_output->color(FL_BACKGROUND_COLOR);

  always_true_button = check_button(145, 185, 235, 45, "Always TRUE");

  // Created for its label only.
  Fl_Box* properties_box = new Fl_Box(20, 218, 110, 32, "properties:");
  properties_box->labelsize(18);

  always_false_button = check_button(415, 185, 255, 45, "Always FALSE");

  exists_true_button = check_button(145, 305, 235, 45, "Exists with TRUE");

  exists_false_button = check_button(415, 305, 255, 45, "Exists with FALSE");

  exit_button = new Fl_Button(570, 545, 100, 35, "exit");

  output_choice = new Fl_Choice(140, 130, 200, 30, "check:      ");
  output_choice->down_box(FL_BORDER_BOX);
  output_choice->labelsize(18);

  computing_box = new Fl_Box(20, 530, 400, 60, "checking ...");
  computing_box->box(FL_FLAT_BOX);
  computing_box->color(FL_DARK2);
  computing_box->labelfont(FL_HELVETICA_BOLD);
  computing_box->labelsize(16);
  computing_box->labelcolor(FL_RED);
  computing_box->align(FL_ALIGN_INSIDE);

  exh_exists_true_button = check_button(145, 365, 235, 45, "Exhaustive Exists with TRUE");

  exh_exists_false_button = check_button(415, 365, 255, 45, "Exhaustive Exists with FALSE");

  backtrack_button = check_button(415, 244, 255, 45, "Always FALSE by Backtrack");

  engine_choice = new Fl_Choice(420, 130, 250, 30, "engine:");
  engine_choice->down_box(FL_BORDER_BOX);
  // Items are added in the order of window_engine_names(), so an item's position is its engine's
  // index; apply() and read_settings() both rely on this.
  for (const std::string& name : window_engine_names()) {
    // Fl_Menu_::add reads "/" and "&" as menu syntax; the labels hold neither.
    engine_choice->add(window_engine_label(name).c_str());
  }
  engine_choice->value(0);

  Fl_Box* limits_box = new Fl_Box(20, 425, 110, 30, "limits:");
  limits_box->labelsize(18);
  time_input = new Fl_Input(210, 425, 70, 30, "time (s):");
  memory_input = new Fl_Input(370, 425, 90, 30, "memory:");
  report_input = new Fl_Input(580, 425, 90, 30, "report size:");
  for (Fl_Input* input : {time_input, memory_input, report_input}) {
    input->tooltip(input == time_input ? "seconds a check may run; empty for no limit"
                                       : "bytes, or a number with K, M, G or T; empty for no limit");
  }

  stop_button = new Fl_Button(445, 545, 100, 35, "Stop");
  stop_button->labelfont(FL_HELVETICA_BOLD);
  stop_button->labelcolor(FL_RED);

  witness_button = new Fl_Button(145, 475, 150, 35, "Witness");
  save_vcd_button = new Fl_Button(305, 475, 150, 35, "Save VCD...");
  report_button = new Fl_Button(520, 475, 150, 35, "Open report");

  main_window->end();
}

// Deleting the window deletes its children. The item arrays are members, destroyed only after this
// body, so output_choice never outlives the array it points to.
winquorvane_interface::~winquorvane_interface() { delete main_window; }

std::vector<Fl_Button*> winquorvane_interface::check_buttons() const {
  return {always_true_button,     always_false_button,    backtrack_button,
          exists_true_button,     exists_false_button,    exh_exists_true_button,
          exh_exists_false_button};
}

void winquorvane_interface::fill_choice(const std::vector<std::string>& names) {
  // Forgets the old items and the selection (clear() would keep an array the
  // choice does not own).
  output_choice->menu(nullptr);
  // The items below keep pointers to the characters of these strings, so the names are copied
  // first and must not change while the menu is in use. The menu was detached above because both
  // arrays may move here.
  item_names_ = names;
  items_.assign(item_names_.size() + 1, Fl_Menu_Item{});  // a zeroed item ends the array
  for (std::size_t k = 0; k < item_names_.size(); ++k) {
    items_[k].text = item_names_[k].c_str();
    items_[k].labeltype_ = verbatim_label;
    items_[k].labelfont_ = output_choice->textfont();
    items_[k].labelsize_ = output_choice->textsize();
    items_[k].labelcolor_ = FL_FOREGROUND_COLOR;
  }
  // With no names the choice keeps a null menu instead of an array that holds only the end item.
  if (!item_names_.empty()) output_choice->menu(items_.data());
  output_choice->value(-1);
  output_choice->clear_changed();
}

void winquorvane_interface::apply(const window_model& model) {
  // Refilling drops the selection, so it has to come before the model's selection is set.
  if (model.choice_items != item_names_) fill_choice(model.choice_items);
  // The model's selection wins: a pick in the widget lasts through this call only if choice_value
  // already holds it.
  if (output_choice->value() != model.choice_value) output_choice->value(model.choice_value);
  if (model.choice_visible) {
    output_choice->show();
  } else {
    output_choice->hide();
  }
  for (Fl_Button* button : check_buttons()) {
    if (model.check_buttons_visible) {
      button->show();
    } else {
      button->hide();
    }
  }
  // A null value is read as empty text, since a std::string cannot be compared with a null
  // pointer. The computing box's label below is treated likewise.
  if (model.file_text != (file_output->value() ? file_output->value() : "")) {
    file_output->value(model.file_text.c_str());
  }
  if (model.computing_text != (computing_box->label() ? computing_box->label() : "")) {
    // The progress takes a second line, in a smaller size to fit the box.
    const bool two_lines = model.computing_text.find('\n') != std::string::npos;
    computing_box->labelsize(two_lines ? 12 : 16);
    // copy_label gives the box its own copy; label() would keep a pointer into the model's string,
    // which may change or go away.
    computing_box->copy_label(model.computing_text.c_str());
  }
  // Witness and Save VCD... share one flag, so they appear and vanish together.
  const std::pair<Fl_Widget*, bool> shown[] = {
      {computing_box, model.computing_visible}, {stop_button, model.stop_visible},
      {witness_button, model.witness_visible},  {save_vcd_button, model.witness_visible},
      {report_button, model.report_visible}};
  for (const auto& [widget, visible] : shown) {
    if (visible) {
      widget->show();
    } else {
      widget->hide();
    }
  }
  // Compares with the settings last applied, not with what the fields hold. If "60" was applied
  // and the user types "90", a model still at "60" counts as unchanged and the "90" stays. The
  // flag forces the first apply, when a model with default settings would otherwise look already
  // applied.
  if (!settings_applied_ || model.settings != applied_settings_) {
    // An engine name not in the list selects item 0, so read_settings() then returns "explicit"
    // for it.
    engine_choice->value(window_engine_index(model.settings.engine));
    time_input->value(model.settings.time_limit.c_str());
    memory_input->value(model.settings.memory_limit.c_str());
    report_input->value(model.settings.report_limit.c_str());
    applied_settings_ = model.settings;
    settings_applied_ = true;
  }
}

window_settings winquorvane_interface::read_settings() const {
  window_settings settings;
  const int engine = engine_choice->value();
  const std::vector<std::string>& names = window_engine_names();
  // value() is -1 when no item is selected; the range test turns that into the first engine.
  settings.engine = engine >= 0 && engine < static_cast<int>(names.size()) ? names[engine] : names[0];
  settings.time_limit = time_input->value();
  settings.memory_limit = memory_input->value();
  settings.report_limit = report_input->value();
  return settings;
}
