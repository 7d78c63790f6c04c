// Puts the record form's pieces where the layers below reach them: MODTYPE behind the
// menu's "modify labels" hook, the refusal beep behind the inputs' refused character. The start-up
// calls it once; a test that runs the form without the start-up calls it itself.
#pragma once

namespace reelix {

struct Runtime;

void install_record_entry(Runtime& rt);

}  // namespace reelix
