// Puts the record form's piece where the layers below reach it: MODTYPE behind the
// menu's "modify labels" hook. The start-up calls it once; a test that runs the form
// without the start-up calls it itself.
#pragma once

namespace reelix {

struct Runtime;

void install_record_entry(Runtime& rt);

}  // namespace reelix
