// The global form and keyboard settings, set once at start-up and read by the form
// reads and the text comparisons.
#pragma once

namespace reelix {

struct Runtime;

struct Settings {
  bool bell = true;        // ring at the end of an input or on a refused key
  bool scoreboard = true;  // status line on row 0 during reads
  bool confirm = false;    // true: typing past the end of an input does not leave it
  bool exact = false;      // exact comparison for "="
  bool intensity = true;   // inputs shown in the enhanced colour
  bool escape = true;      // Esc ends a read
  bool break_key = true;   // Alt+C stops the program
};

// The settings the program runs with, made once at start-up: bell off, no scoreboard,
// confirm on, exact comparison off, inputs in the enhanced colour, Esc and the break
// key off.
void apply_global_settings(Runtime& rt);

}  // namespace reelix
