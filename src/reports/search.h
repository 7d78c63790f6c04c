// LOC_INFO: "Search entries". The user picks one of nine fields and types a text; the
// whole catalogue is scanned in record order for entries whose field contains it (the
// tape ID and the rating: equals it), case ignored, and the hits are shown 16 a page
// with the matched characters highlighted. Esc in the field menu ends it.
#pragma once

namespace reelix {

struct Runtime;

void LOC_INFO(Runtime& rt);

}  // namespace reelix
