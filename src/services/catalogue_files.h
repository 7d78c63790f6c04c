// The catalogue's files as a run that works on them first finds them: its lock taken
// (a second copy ends with "catalogue in use") and the temporaries a killed run left
// removed; whether the four indexes can be used as they stand, read no further than
// their roots; and the four rebuilt.
#pragma once

namespace reelix {

struct Runtime;

// Takes the lock, removes the temporaries a killed run left and cuts off what a kill
// left of an append that was never counted.
void take_catalogue(Runtime& rt);
// Each index there, sound and closed with the table as it stands; reads no index
// further than its root.
bool indexes_usable(Runtime& rt);
// The controlling index's stored key is the title order's.
bool title_order_first(Runtime& rt);
// Both of them: the indexes can be used as they are.
bool indexes_current(Runtime& rt);
// INDX over the table opened for it.
void rebuild_indexes(Runtime& rt);

}  // namespace reelix
