// The codes the record form's speed and rating lists store, each with the entry text
// the list shows for it, in list order. The lists and the checks of records filled
// from outside the form both take them from here.
#pragma once

#include <array>
#include <string_view>

namespace reelix {

struct PickCode {
  std::string_view text;  // the list's entry
  std::string_view code;  // what the field holds
};

inline constexpr std::array<PickCode, 5> kSpeedCodes{{
    {"SP (Standard)", "SP"},
    {"LP (Long)", "LP"},
    {"EP (Extended)", "EP"},
    {"ELP (Ext Long)", "EL"},
    {"LASERDISK", "LD"},
}};

inline constexpr std::array<PickCode, 7> kRatingCodes{{
    {"Not Rated", "N/R"},
    {"G", "G"},
    {"PG", "PG"},
    {"PG-13", "PG-13"},
    {"R", "R"},
    {"NC-17", "NC-17"},
    {"X", "X"},
}};

}  // namespace reelix
