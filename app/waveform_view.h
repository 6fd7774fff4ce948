// The window that draws a witness as a waveform: one row per signal (the
// checked output first, highlighted), one column per clock with its number,
// 0 and 1 as low and high lines with their values, the deciding clock shaded.
// It scrolls, zooms (the "-" and "+" buttons or keys) and shows a signal's
// full name and value under the mouse as a tooltip.
#pragma once

#include <memory>

#include "app/waveform_model.h"

class Fl_Double_Window;
class Fl_Scroll;
class waveform_canvas;

class waveform_view {
 public:
  explicit waveform_view(waveform_model model);
  ~waveform_view();
  waveform_view(const waveform_view&) = delete;
  waveform_view& operator=(const waveform_view&) = delete;

  void show();
  // Column width in pixels: a step of the zoom.
  void zoom(int steps);
  int column_width() const;
  const waveform_model& model() const;
  Fl_Double_Window* window() const { return window_; }

 private:
  Fl_Double_Window* window_;
  Fl_Scroll* scroll_;
  waveform_canvas* canvas_;
};
