// A headless run with the catalogue open on one record, for the record form and its
// pick lists: the palette and global settings of a started program, the entry's
// checks and label hook installed, and helpers to see beeps and the record's fields.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "services/settings.h"
#include "storage/catalogue_schema.h"
#include "storage/text.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix::testing {

class EntryTest : public ::testing::Test {
 protected:
  explicit EntryTest(const Record& record = {}) {
    apply_global_settings(rt());
    set_palette(rt());
    make_catalogue(rt(), {record});
  }

  Runtime& rt() { return h.rt; }
  ScriptedConsole& console() { return h.console(); }
  std::string text(int row, int first, int last) { return h.text(row, first, last); }
  std::uint8_t attr(int row, int col) { return h.attr(row, col); }
  std::string field(const std::string& name) { return rt().work.read_field(name); }
  std::string trimmed(const std::string& name) { return trim(field(name)); }
  // A value as the record holds it: blank-padded to the field's width.
  static std::string padded(std::string_view name, std::string value) {
    for (const catalogue::FieldDef& f : catalogue::kFields)
      if (f.name == name) value.resize(static_cast<std::size_t>(f.width), ' ');
    return value;
  }

  // Short two-tone warnings (BEEP 2: 1000 Hz, then 750 Hz) played so far.
  int warnings() {
    const auto& tones = h.rig.speaker().tones();
    return static_cast<int>(
        std::count_if(tones.begin(), tones.end(), [](const Tone& t) { return t.hz == 750; }));
  }
  ScriptedConsole& enters(int n) {
    for (int i = 0; i < n; ++i) console().key(key::enter);
    return console();
  }
  // Runs `check` when the form next waits for a key, once every key before it is read.
  // It and the keys after it come ten virtual seconds later, so that the pauses the
  // form makes while those keys are read never reach it.
  void check(std::function<void()> check) { console().after(10'000).then(std::move(check)); }
  // The cursor as the user sees it there.
  void expect_cursor_at(int row, int col) {
    check([this, row, col] {
      EXPECT_EQ(rt().screen.row(), row);
      EXPECT_EQ(rt().screen.col(), col);
    });
  }

  HeadlessRuntime h;
};

}  // namespace reelix::testing
