// The list of tape types as the record form and the menu draw it at placement 10: the
// 17 entries with the default user labels, framed from row 2, column 62, with
// "F10 Modify" on the bottom line. Tests give it to screen_shows with a legend of
// their own, since the colours depend on the caller's.
#pragma once

#include <string_view>

namespace reelix::testing {

inline constexpr int kTypeListTop = 2;
inline constexpr int kTypeListLeft = 62;

inline constexpr std::string_view kTypeListPicture = R"(
╒════════════╕
│    Types   │
╞════════════╡
│ Adventure  │
│   Adult    │
│   Comedy   │
│  Classic   │
│   Drama    │
│   Family   │
│  General   │
│   Horror   │
│   Music    │
│   Sci-Fi   │
│   Sports   │
│ Self-help  │
│    War     │
│  Western   │
│ User Def 1 │
│ User Def 2 │
│   Other    │
╘═F10 Modify═╛
)";

}  // namespace reelix::testing
