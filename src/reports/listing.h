// LST_INFO: "List entries". The user picks an index order with SORTINDX and the whole
// catalogue is listed on screen in it, 16 rows a page with a prompt between pages; the
// last column is the year in year order and the rating in the others.
#pragma once

namespace reelix {

struct Runtime;

void LST_INFO(Runtime& rt);

}  // namespace reelix
