// What the four record operations share on their screens: the question line (row 22),
// the window the record form stands in, the "All information correct ? " question,
// and taking a record out of the catalogue (marked and packed at once), which a
// record left without a title after the form also goes through.
#pragma once

#include <string>
#include <string_view>

#include "services/catalogue.h"

namespace reelix {

struct Runtime;

// View and delete: looks the record up by its title (FUNC the lookup's word) and, when
// found, shows it on the form under the frame of "<FUNC> Option" with the cursor hidden; the
// catalogue is the caller's to hold as GET_TITL gives it. Empty when the lookup found
// nothing: the catalogue is closed then.
OpenCatalogue show_looked_up(Runtime& rt, const std::string& FUNC);
// 78 blanks from column 1 of row 22, in white on blue.
void clear_question_line(Runtime& rt);
// A question at `col` of row 22, in white on blue; the cursor after it.
void say_question(Runtime& rt, int col, std::string_view question);
// Rows 5 to 19, columns 7 to 72, frame 1, red on grey, with its shadow.
void open_form_window(Runtime& rt);
// Asks "All information correct ? " on row 22 and clears the row again: 1 Yes, 2 No.
int ask_all_correct(Runtime& rt);
// Removes the current record from the table and every open index; the pointer is
// then at the top. What is on the screen reaches the terminal before the work starts.
void remove_record(Runtime& rt);
// A record whose title is blank is removed, never kept, under the notice
// "* DELETED *  (No title)" over the form's title. True when it was removed.
bool remove_if_untitled(Runtime& rt);
// "* DELETED *" blinking at row 6, column 59; then white on blue.
void show_deleted_mark(Runtime& rt);

}  // namespace reelix
