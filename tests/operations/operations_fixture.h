// A headless run for the record operations: the palette set, a catalogue of given
// records made and closed (each operation opens it itself), and readers for what the
// operations leave: the table's titles in title order, and the tones played.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "platform/key_codes.h"
#include "services/settings.h"
#include "storage/text.h"
#include "support/headless_catalogue.h"
#include "toolkit/toolkit_fixture.h"

namespace reelix::testing {

class OperationsTest : public ToolkitTest {
 protected:
  // The form settings the program runs with: confirm on, Esc ignored in reads.
  // The record form's checks, as the start-up sets them.
  OperationsTest() {
    apply_global_settings(rt());
    rt().hooks.refused_character = [](Runtime& r) { BEEP(r, 2); };  // as the start-up does
  }

  // Runs `check` when the operation next waits for a key once every key before it is
  // read; it and the keys after it come ten virtual seconds later, so the pauses and
  // tones on the way (which wait too) never reach it.
  ScriptedConsole& look(std::function<void()> check) {
    return console().after(10'000).then(std::move(check));
  }
  // Keys for a question come later than everything before them: the choice bar throws
  // away keys typed before it asks.
  ScriptedConsole& answer() { return console().after(10'000); }
  // The whole form, ended by Enter in each field: `title` typed into the first (over
  // what it held), "Drama" picked from the types by its letter, the speed and rating
  // lists left on the entries they open on.
  ScriptedConsole& form(const std::string& title = "") {
    if (!title.empty()) console().text(title).key(key::ctrl('Y'));
    console().keys({key::enter, key::enter, key::enter, 'd'});
    for (int field = 4; field <= 15; ++field) console().key(key::enter);
    return console();
  }

  void catalogue(const std::vector<Record>& records) {
    make_catalogue(rt(), records);
    rt().work.close();
  }

  // Every record's title, blanks trimmed, in title order; the table is closed again.
  std::vector<std::string> titles() {
    open_catalogue(rt(), true);
    std::vector<std::string> out;
    for (rt().work.go_top(); !rt().work.eof(); rt().work.skip(1))
      out.push_back(trim(rt().work.read_field("TITLE")));
    rt().work.close();
    return out;
  }

  const std::vector<Tone>& tones() { return h.rig.speaker().tones(); }
  // The warning beeps played so far: BEEP(1) is one 450 Hz tone, BEEP(2) 1000 Hz
  // then 750 Hz (the window sweeps pass through neither pair).
  int long_beeps() { return static_cast<int>(std::ranges::count(tones(), 450, &Tone::hz)); }
  int short_beeps() {
    int n = 0;
    for (std::size_t i = 1; i < tones().size(); ++i)
      n += tones()[i - 1].hz == 1000 && tones()[i].hz == 750;
    return n;
  }
};

}  // namespace reelix::testing
