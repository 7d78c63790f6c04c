// The text-fitting functions of the screens: PADFUNC centres a text in a field,
// PAD cuts or fills a text to a width, CENTER gives the column that centres a text
// on the 80-column line.
#pragma once

#include <string>
#include <string_view>

namespace reelix {

// The field is PAD_LEN + 2 wide when ADD_TWO (one blank of margin each side); an odd
// remainder goes to the right. A text wider than the field comes back unchanged.
std::string PADFUNC(std::string_view PAD_STR, int PAD_LEN, bool ADD_TWO = true);
std::string PAD(std::string_view STR, int WIDTH);
int CENTER(std::string_view STRING);

}  // namespace reelix
