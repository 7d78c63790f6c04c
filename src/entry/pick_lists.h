// The record form's three pick lists: GETTYPE, GETSPEED and GETRATE open a menu at the
// top right over a saved screen, preselect the entry that matches the record's value,
// write the choice into the record field when the list closes and show it again on
// the form. "Other" in the types list goes on to a typed type name.
#pragma once

namespace reelix {

struct Runtime;

// Each expects the catalogue on the record being edited and Up, Down, PgUp and PgDn
// free for the menu. Tab, Shift+Tab and Ctrl+Enter leave the list and set TABBED.
void GETTYPE(Runtime& rt);
void GETSPEED(Runtime& rt);
void GETRATE(Runtime& rt);

}  // namespace reelix
