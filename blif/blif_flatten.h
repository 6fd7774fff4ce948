// The models of a file flattened into the core form the grammar reads: one model,
// one `.inputs` and one `.outputs` line, `.latch D Q init` lines and `.names` tables.
// Instances of the file's models are expanded with their inner signals named
// "M_<k>/signal"; yosys' cells become tables and latches; the clock (one, one
// edge) leaves the inputs unless a table reads it; an output that is an input is a
// copy of it, renamed "<name>.input"; `$false`, `$true`, `$undef` without a table
// become constant tables.
#pragma once

#include <string>
#include <vector>

#include "blif/blif_models.h"

struct blif_flat_text {
  std::string text;
  std::vector<long> origin;  // line k + 1 of text comes from line origin[k] of the file
};

// The core text of `file`'s first model; after a refusal (reported) it is incomplete.
blif_flat_text flatten_blif_models(blif_model_file& file, blif_refusal& refuse);
