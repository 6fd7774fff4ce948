// Reading tiny BLIF texts in tests, with the alerts, the error stream and the log
// recorded.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "blif/blif_read.h"

struct diagnostics_recorder {
  std::vector<std::string> alerts;
  std::ostringstream err;
  diag_sink sink;

  diagnostics_recorder() {
    sink.stream = &err;
    sink.on_alert = [this](const std::string& text) { alerts.push_back(text); };
  }
  diagnostics_recorder(const diagnostics_recorder&) = delete;
  diagnostics_recorder& operator=(const diagnostics_recorder&) = delete;
};

struct recorded_read {
  // The circuit reports through the recorder, which therefore outlives it.
  std::unique_ptr<diagnostics_recorder> recorder = std::make_unique<diagnostics_recorder>();
  blif_circuit circuit;
  std::vector<std::string> alerts;
  std::string err;  // everything written on the error stream
  std::string log;  // what the scanner passed through
};

inline recorded_read read_text(const std::string& text) {
  std::ostringstream log;
  recorded_read r;
  r.circuit = read_blif_text(text, "c.blif", log, r.recorder->sink);
  r.alerts = r.recorder->alerts;
  r.err = r.recorder->err.str();
  r.log = log.str();
  return r;
}

// A read that fails with exactly one alert, `alert`, also written on the error stream.
// The location line "c.blif:N:" that the alert box gets is left out.
inline void expect_refused(const std::string& text, const std::string& alert) {
  const recorded_read r = read_text(text);
  EXPECT_FALSE(r.circuit.ok());
  ASSERT_EQ(r.alerts.size(), 1u);
  EXPECT_EQ(r.alerts[0].substr(0, r.alerts[0].rfind("\nc.blif:")), alert);
  EXPECT_NE(r.err.find(alert + "\n"), std::string::npos);
}
