// Collation keys: code page 437 text turned into bytes that compare, byte by byte, in
// the order a reader expects: by base letter with case ignored (Eagle, Éclair, Ferris),
// the accents only breaking ties. Plain ASCII text keeps its upper-case byte order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace reelix {

// The key of a text of w characters, w + (3w + 7) / 8 bytes:
//
// | Bytes         | Content                                                           |
// |---------------|-------------------------------------------------------------------|
// | 0 .. w-1      | each character's base: A-Z for a letter of either case and any    |
// |               | accent, the byte itself for anything else                         |
// | w ..          | each character's accent as its rank among the forms of its base   |
// |               | (cp437_letters.h), 3 bits each, the first character in the top    |
// |               | bits of the first byte, zero bits to the end; 0 for no accent, so |
// |               | a plain letter comes before its accented forms                    |
//
// Two texts have the same key exactly when they are the same apart from case.
std::size_t collation_length(std::size_t width);
void append_collation_key(std::string& out, std::string_view text);
// The first part alone, for a prefix that compares on base letters only.
void append_base_letters(std::string& out, std::string_view text);

}  // namespace reelix
