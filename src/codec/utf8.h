// UTF-8 in and out: one character appended as its bytes, and a strict decoder that
// takes bytes one at a time (a terminal's stream) or reads a character out of a text.
// Overlong forms, surrogates, numbers past U+10FFFF and cut sequences are no character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace reelix {

// `ch` must be a Unicode scalar value (at most U+10FFFF, no surrogate).
void append_utf8(std::string& out, char32_t ch);

class Utf8Decoder {
 public:
  enum class Step {
    more,       // the byte began or went on with a character: feed the next one
    character,  // the byte ended a character: character() holds it
    invalid,    // the byte can start no character here; it is dropped
    cut,        // a character begun was cut short by this byte, which was not taken:
                // the bytes before it are dropped and the decoder is back at the start
  };

  Step feed(unsigned char b);
  char32_t character() const { return ch_; }
  // Some bytes of a character have come and not yet all of them.
  bool midway() const { return left_ > 0; }
  void reset() { left_ = 0; }

 private:
  char32_t ch_ = 0;
  int left_ = 0;
  // The bounds of the next byte: the second byte's rule out overlong forms and
  // surrogates, and every later one is a plain continuation.
  unsigned char low_ = 0x80;
  unsigned char high_ = 0xBF;
};

struct Utf8Char {
  char32_t ch;
  std::size_t length;  // in bytes
  bool operator==(const Utf8Char&) const = default;
};

// The character that starts at s[at]; nothing when the bytes there are not one.
std::optional<Utf8Char> decode_utf8(std::string_view s, std::size_t at);

}  // namespace reelix
