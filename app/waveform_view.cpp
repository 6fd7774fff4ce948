/*
 * Shows a witness run in an FLTK window. waveform_view builds the window, its zoom buttons, a
 * summary line and a scroll around waveform_canvas, which owns the run and draws header, rows and
 * names itself. Keys and buttons both end in waveform_view::zoom, which resizes the canvas and
 * redraws the scroll. Drawing and the tooltip's hit test rely on the same pixel constants and zoom
 * level, so a change of layout has to reach both.
 */
#include "app/waveform_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

namespace {

constexpr int name_width = 170;
constexpr int header_height = 24;
constexpr int row_height = 26;
// Kept in ascending order: the constructor searches from the widest down, and draw_header and
// draw_row compare the width with 10, 16 and 24 to decide which text fits.
constexpr int zoom_widths[] = {6, 10, 16, 24, 36, 54, 80};
constexpr int zoom_count = sizeof(zoom_widths) / sizeof(zoom_widths[0]);
constexpr int default_zoom = 3;
constexpr int bar_height = 34;

const Fl_Color checked_background = fl_rgb_color(255, 244, 200);
const Fl_Color deciding_background = fl_rgb_color(255, 214, 214);
const Fl_Color trace_color = fl_rgb_color(0, 110, 0);
const Fl_Color unknown_color = fl_rgb_color(200, 0, 0);

}  // namespace

// The drawing: as wide and high as the whole run, inside a scroll. It draws only
// what the clip region shows, so a run of thousands of clocks stays quick.
class waveform_canvas : public Fl_Widget {
 public:
  explicit waveform_canvas(waveform_model model)
      : Fl_Widget(0, 0, 10, 10), model_(std::move(model)) {
    fit();
  }

  const waveform_model& model() const { return model_; }
  int zoom_level() const { return zoom_; }
  // Levels past either end are clamped, so callers can add steps without checking. This resizes
  // the canvas but leaves the redraw to the caller.
  void set_zoom(int level) {
    zoom_ = std::clamp(level, 0, zoom_count - 1);
    fit();
  }

  void draw() override {
    int cx, cy, cw, ch;
    fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
    fl_push_clip(cx, cy, cw, ch);
    fl_color(FL_WHITE);
    fl_rectf(cx, cy, cw, ch);
    const int column = zoom_widths[zoom_];
    // `last` is exclusive, and its + 1 takes in a column cut by the right edge. With 24-pixel
    // columns, a clip that starts 480 pixels into the canvas and is 880 wide gives (480 - 170) /
    // 24 = 12 and 1190 / 24 + 1 = 50: clocks 12 to 49, if the run is that long.
    const long first = std::max(0L, static_cast<long>((cx - x() - name_width) / column));
    const long last = std::min(static_cast<long>(model_.clocks),
                               static_cast<long>((cx + cw - x() - name_width) / column + 1));
    // An empty run has both at 0, so nothing is shaded.
    if (model_.deciding_clock < model_.clocks) {
      fl_color(deciding_background);
      fl_rectf(column_x(static_cast<long>(model_.deciding_clock)), y(), column, h());
    }
    draw_header(first, last);
    const long first_row = std::max(0L, static_cast<long>((cy - y() - header_height) / row_height));
    const long last_row = std::min(static_cast<long>(model_.rows.size()),
                                   static_cast<long>((cy + ch - y() - header_height) / row_height + 1));
    for (long r = first_row; r < last_row; ++r) draw_row(r, first, last);
    // Names are drawn after the waveforms because their column has to cover the clocks scrolled
    // beneath it.
    for (long r = first_row; r < last_row; ++r) draw_name(r);
    fl_pop_clip();
  }

  int handle(int event) override {
    switch (event) {
      // FLTK sends move and leave events to a widget that accepts the enter event.
      case FL_ENTER:
        return 1;
      case FL_MOVE: {
        update_tooltip();
        return 1;
      }
      case FL_LEAVE:
        tip_row_ = -1;
        tip_clock_ = -1;
        return 1;
      default:
        return Fl_Widget::handle(event);
    }
  }

 private:
  int column_x(long clock) const { return x() + name_width + static_cast<int>(clock) * zoom_widths[zoom_]; }
  int row_y(long row) const { return y() + header_height + static_cast<int>(row) * row_height; }

  // Has to follow every change of zoom, as the scroll takes its range from the canvas's size. 20
  // clocks at 24 pixels make 170 + 480 + 10 = 660.
  void fit() {
    size(name_width + static_cast<int>(model_.clocks) * zoom_widths[zoom_] + 10,
         header_height + static_cast<int>(model_.rows.size()) * row_height + 4);
  }

  void draw_header(long first, long last) {
    const int column = zoom_widths[zoom_];
    // Every clock's number when it fits, every fifth or tenth one otherwise.
    const long every = column >= 24 ? 1 : column >= 10 ? 5 : 10;
    fl_font(FL_HELVETICA, 11);
    fl_color(FL_DARK3);
    for (long k = first; k < last; ++k) {
      // The deciding clock is numbered even off the grid: with 10-pixel columns and deciding clock
      // 13 the numbers read 10, 13, 15.
      if (k % every != 0 && static_cast<std::size_t>(k) != model_.deciding_clock) continue;
      const std::string number = std::to_string(k);
      fl_color(static_cast<std::size_t>(k) == model_.deciding_clock ? FL_RED : FL_DARK3);
      fl_draw(number.c_str(), column_x(k) + 2, y() + header_height - 8);
    }
    fl_color(FL_WHITE);
    fl_rectf(names_x(), y(), name_width, header_height);
    fl_color(FL_DARK3);
    fl_font(FL_HELVETICA_BOLD, 11);
    fl_draw("clock", names_x() + 4, y() + header_height - 8);
    fl_line(x(), y() + header_height - 1, x() + w(), y() + header_height - 1);
  }

  // The name column stays at the left edge of the scroll when the clocks scroll
  // under it, so that every row keeps its name in view.
  int names_x() const {
    if (parent() == nullptr) return x();
    // Once the canvas is scrolled to the right, x() lies left of the scroll's inner edge, and that
    // edge wins.
    return std::max(x(), parent()->x() + Fl::box_dx(parent()->box()));
  }

  void draw_name(long r) {
    const waveform_row& row = model_.rows[static_cast<std::size_t>(r)];
    const int top = row_y(r);
    const int left = names_x();
    fl_color(row.checked ? checked_background : FL_WHITE);
    fl_rectf(left, top, name_width, row_height - 1);
    fl_color(FL_LIGHT2);
    fl_line(left + name_width - 1, top, left + name_width - 1, top + row_height - 1);
    // The group in small grey letters at the right of the column, the name cut
    // before it (the tooltip shows it in full).
    fl_font(FL_HELVETICA, 9);
    fl_color(FL_DARK3);
    const char* group = waveform_group_name(row.group);
    // fl_width measures in the current font, so the small font must be set first.
    const int group_width = static_cast<int>(fl_width(group));
    fl_draw(group, left + name_width - group_width - 8, top + row_height / 2 + 3);
    fl_font(row.checked ? FL_HELVETICA_BOLD : FL_HELVETICA, 12);
    fl_color(FL_BLACK);
    fl_push_clip(left, top, name_width - group_width - 12, row_height);
    fl_draw(row.name.c_str(), left + 4, top + row_height / 2 + 4);
    fl_pop_clip();
  }

  void draw_row(long r, long first, long last) {
    const waveform_row& row = model_.rows[static_cast<std::size_t>(r)];
    const int top = row_y(r);
    const int column = zoom_widths[zoom_];
    // This fill covers the shade that draw() laid down, so the deciding column is painted again on
    // top.
    if (row.checked) {
      fl_color(checked_background);
      fl_rectf(x(), top, w(), row_height);
      if (model_.deciding_clock < model_.clocks) {
        fl_color(deciding_background);
        fl_rectf(column_x(static_cast<long>(model_.deciding_clock)), top, column, row_height);
      }
    }
    fl_color(FL_LIGHT2);
    fl_line(x(), top + row_height - 1, x() + w(), top + row_height - 1);
    fl_font(FL_HELVETICA, 10);
    const int high = top + 5;
    const int low = top + row_height - 6;
    std::int8_t before = first > 0 ? row.values[static_cast<std::size_t>(first - 1)] : literal_free;
    for (long k = first; k < last; ++k) {
      const std::int8_t v = row.values[static_cast<std::size_t>(k)];
      const int left = column_x(k);
      if (v == 0 || v == 1) {
        fl_color(trace_color);
        // On Windows, FLTK needs the line style set after the color.
        fl_line_style(FL_SOLID, 2);
        const int level = v == 1 ? high : low;
        fl_line(left, level, left + column, level);
        // An edge is drawn where the values on both sides are known and differ. `before` starts
        // with the clock left of the drawn range, so an edge at the first drawn column shows too.
        if (k > 0 && (before == 0 || before == 1) && before != v) fl_line(left, high, left, low);
        // Back to the default style, or the boxes and separators that follow would come out thick.
        fl_line_style(0);
      } else {
        fl_color(unknown_color);
        fl_rect(left + 1, high, column - 2, low - high);
      }
      if (column >= 16) {
        fl_color(FL_BLACK);
        fl_draw(waveform_value_text(v), left + column / 2 - 3, (high + low) / 2 + 4);
      }
      before = v;
    }
  }

  void update_tooltip() {
    const int mx = Fl::event_x();
    const int my = Fl::event_y();
    // -1 stands for the header here and for the name column in `k`. 30 pixels below the header, 30
    // / 26 = 1 means the second row.
    const long r = my < y() + header_height ? -1 : (my - y() - header_height) / row_height;
    // Compared with where the name column is now, so that clocks hidden under it are not picked.
    const long k = mx < names_x() + name_width ? -1 : (mx - x() - name_width) / zoom_widths[zoom_];
    if (r >= static_cast<long>(model_.rows.size()) || k >= static_cast<long>(model_.clocks)) return;
    if (r == tip_row_ && k == tip_clock_) return;
    tip_row_ = r;
    tip_clock_ = k;
    std::string text;
    if (r < 0) {
      text = k >= 0 ? "clock " + std::to_string(k) : std::string();
    } else {
      const waveform_row& row = model_.rows[static_cast<std::size_t>(r)];
      text = row.name + " (" + waveform_group_name(row.group) +
             (row.checked ? ", checked" : "") + ")";
      if (k >= 0)
        text += "\nclock " + std::to_string(k) + ": " +
                waveform_value_text(row.values[static_cast<std::size_t>(k)]);
    }
    // The toolkit reads the text while the tooltip shows, so it lives here; the
    // two strings take turns, so that a new text is never at the old one's
    // address, which the toolkit would take for the tooltip already shown.
    tip_index_ = 1 - tip_index_;
    std::string& tip = tips_[tip_index_];
    tip = std::move(text);
    const int top = r < 0 ? y() : row_y(r);
    const int left = k < 0 ? names_x() : column_x(k);
    // enter_area expects the cell's rectangle relative to the widget, hence the subtractions. A
    // null text, as over the corner above the names, shows no tooltip.
    Fl_Tooltip::enter_area(this, left - x(), top - y(), k < 0 ? name_width : zoom_widths[zoom_],
                           r < 0 ? header_height : row_height, tip.empty() ? nullptr : tip.c_str());
  }

  waveform_model model_;
  int zoom_ = default_zoom;
  std::string tips_[2];
  int tip_index_ = 0;
  long tip_row_ = -1;
  long tip_clock_ = -1;
};

namespace {

// A scroll that draws its whole area again after a scroll: the canvas's name
// column stays put while the rest moves, which copying the old pixels along
// (what a scroll does by default) would smear.
class waveform_scroll : public Fl_Scroll {
 public:
  using Fl_Scroll::Fl_Scroll;
  void draw() override {
    // Despite its name, clear_damage(c) sets the damage flags to c, so this requests a full
    // redraw.
    if (damage() & FL_DAMAGE_SCROLL) clear_damage(FL_DAMAGE_ALL);
    Fl_Scroll::draw();
  }
};

// The view's window only hides when closed; its owner deletes it.
void hide_window(Fl_Widget* window, void*) { window->hide(); }

// A window that zooms on "+", "=" and "-" typed anywhere in it.
class waveform_window : public Fl_Double_Window {
 public:
  waveform_window(int w, int h, const char* title, waveform_view* view)
      : Fl_Double_Window(w, h, title), view_(view) {}
  int handle(int event) override {
    // The key may arrive as a plain keystroke or, if nothing used it, as a shortcut. Returning 1
    // ends its handling, so one press zooms once.
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      const int key = Fl::event_key();
      const char* text = Fl::event_text();
      if (key == '-' || key == FL_KP + '-') {
        view_->zoom(-1);
        return 1;
      }
      // "=" shares a key with "+" on many keyboards and works without Shift; the text test covers
      // layouts where "+" sits elsewhere.
      if (key == '=' || key == FL_KP + '+' || (text != nullptr && text[0] == '+')) {
        view_->zoom(1);
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  waveform_view* view_;
};

}  // namespace

waveform_view::waveform_view(waveform_model model) {
  const int width = 900;
  const int height = std::min(640, bar_height + header_height +
                                       static_cast<int>(model.rows.size()) * row_height + 30);
  // The new window becomes the current group, so the widgets created before its end() become its
  // children and are deleted with it.
  window_ = new waveform_window(width, std::max(height, 200), nullptr, this);
  window_->copy_label(("witness: " + model.title).c_str());
  window_->callback(hide_window);
  Fl_Button* zoom_out = new Fl_Button(10, 4, 30, 26, "-");
  zoom_out->tooltip("narrower clocks (key -)");
  zoom_out->callback([](Fl_Widget*, void* view) { static_cast<waveform_view*>(view)->zoom(-1); },
                     this);
  Fl_Button* zoom_in = new Fl_Button(45, 4, 30, 26, "+");
  zoom_in->tooltip("wider clocks (key +)");
  zoom_in->callback([](Fl_Widget*, void* view) { static_cast<waveform_view*>(view)->zoom(1); },
                    this);
  const std::string summary = std::to_string(model.clocks) + " clocks, " +
                              std::to_string(model.rows.size()) +
                              " signals; the deciding clock is shaded";
  Fl_Widget* legend = new Fl_Box(85, 4, width - 95, 26);
  legend->copy_label(summary.c_str());
  legend->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  scroll_ = new waveform_scroll(0, bar_height, width, window_->h() - bar_height);
  scroll_->box(FL_DOWN_BOX);
  // A short run opens with the widest columns that still fit the window.
  const std::size_t clocks = model.clocks;
  // The move empties `model`, so the title, row count and clock count have to be read before this
  // point.
  canvas_ = new waveform_canvas(std::move(model));
  // 870 pixels are available: 8 clocks fit at 80 (170 + 640 = 810), 12 at 54 and 19 at 36. From 20
  // clocks on, the default of 24 stays.
  for (int level = zoom_count - 1; level > default_zoom; --level) {
    if (name_width + static_cast<long>(clocks) * zoom_widths[level] <= width - 30) {
      canvas_->set_zoom(level);
      break;
    }
  }
  canvas_->position(scroll_->x() + 2, scroll_->y() + 2);
  scroll_->end();
  window_->resizable(scroll_);
  window_->end();
}

// Deleting the window deletes its children too, the canvas and its model among them.
waveform_view::~waveform_view() { delete window_; }

void waveform_view::show() { window_->show(); }

void waveform_view::zoom(int steps) {
  // Keeps the scroll position's clock in place as far as the new width allows.
  canvas_->set_zoom(canvas_->zoom_level() + steps);
  // A narrower canvas may end before the old offset, so the offset is capped at what still lies
  // beyond the scroll's width, or 0 if the canvas fits.
  scroll_->scroll_to(std::min(scroll_->xposition(), std::max(0, canvas_->w() - scroll_->w())),
                     scroll_->yposition());
  scroll_->redraw();
}

int waveform_view::column_width() const { return zoom_widths[canvas_->zoom_level()]; }

// The canvas took over the run in the constructor, so this reference is valid only as long as the
// view exists.
const waveform_model& waveform_view::model() const { return canvas_->model(); }
