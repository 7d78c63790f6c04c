// PRT_INFO: "Print entries". The user picks an order with SORTINDX and confirms; the
// printer gets at most three readiness tests with two prompts between them, then the
// whole catalogue in pages of 48 rows under a title block, each page numbered at
// row 59 and ejected.
#pragma once

namespace reelix {

struct Runtime;

void PRT_INFO(Runtime& rt);

}  // namespace reelix
