// Fuzz target for the terminal's input decoder, the one parser that reads untrusted
// bytes all the time: any bytes, read in any pieces at any gaps, decode to key codes the
// program has, pasted characters that are never controls, and mouse cells inside the
// terminal; how the bytes are cut into reads does not matter while no wait runs out; and
// once every wait is over the decoder waits for nothing and reads a typed "x" as 'x'.
//
// Input: pieces, each one header byte (the gap before it: (h % 8) * 80 ms; its length:
// h / 8 + 1 bytes) and its bytes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_codes.h"
#include "platform/terminal/input_decoder.h"

namespace {

using fuzz::broken_promise;
using reelix::InputDecoder;
using reelix::TerminalInput;
using std::chrono::milliseconds;

struct Piece {
  milliseconds gap;
  std::string bytes;
};

std::vector<Piece> pieces_of(const std::uint8_t* data, std::size_t size) {
  std::vector<Piece> pieces;
  std::size_t at = 0;
  while (at < size) {
    const unsigned h = data[at++];
    const std::size_t length = std::min<std::size_t>(h / 8 + 1, size - at);
    pieces.push_back({milliseconds((h % 8) * 80),
                      std::string(reinterpret_cast<const char*>(data + at), length)});
    at += length;
  }
  return pieces;
}

// A character code page 437 lacks arrives as its own code, so the form can store its
// nearest text; it is never ASCII, a surrogate or past Unicode's last character.
bool is_character_the_page_lacks(int k) {
  if (!reelix::key::is_unicode(k)) return false;
  const char32_t ch = reelix::key::unicode_of(k);
  return ch >= 0x80 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

bool is_key_code(int k) {
  // Characters and the control range (keys folded into it), F2-F10, Shift+Tab.
  return (k >= 1 && k <= 255) || (k >= reelix::key::f(10) && k <= reelix::key::f(2)) ||
         k == reelix::key::shift_tab || is_character_the_page_lacks(k);
}

void check(const TerminalInput& in) {
  switch (in.kind) {
    case TerminalInput::Kind::key:
      if (!is_key_code(in.key)) broken_promise();
      break;
    case TerminalInput::Kind::paste:
      if (!is_character_the_page_lacks(in.key) &&
          (in.key < 0x20 || in.key > 0xFF || in.key == 0x7F))
        broken_promise();
      break;
    case TerminalInput::Kind::mouse:
      if (in.mouse.row < 0 || in.mouse.col < 0 || in.mouse.button < 0 || in.mouse.button > 3)
        broken_promise();
      break;
  }
}

std::vector<TerminalInput> drain(InputDecoder& d) {
  std::vector<TerminalInput> out;
  while (std::optional<TerminalInput> in = d.next()) {
    check(*in);
    out.push_back(*in);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Piece> pieces = pieces_of(data, size);

  // As the terminal reads them: a wait that runs out before the next piece gives up
  // what it waited for.
  InputDecoder timed(true);
  InputDecoder::Time t{};
  std::size_t bytes = 0, expiries = 0, events = 0;
  for (const Piece& p : pieces) {
    t += p.gap;
    if (timed.deadline() && *timed.deadline() <= t) ++expiries;
    timed.expire(t);
    timed.feed(p.bytes, t);
    bytes += p.bytes.size();
    if (timed.deadline() && *timed.deadline() > t + InputDecoder::kSequenceWait) broken_promise();
    events += drain(timed).size();
  }
  timed.expire(t + std::chrono::seconds(1));
  events += drain(timed).size();
  // Each byte gives at most one event, and an expiry at most one Esc.
  if (events > bytes + expiries + 1) broken_promise();
  if (timed.deadline() || timed.incomplete()) broken_promise();
  timed.feed("x", t + std::chrono::seconds(2));
  const std::vector<TerminalInput> x = drain(timed);
  if (x.size() != 1 || x[0] != TerminalInput{TerminalInput::Kind::key, 'x', {}}) broken_promise();

  // Cut into reads with no wait running out, the same bytes decode the same as in one.
  InputDecoder pieced(true), whole(true);
  std::string all;
  for (const Piece& p : pieces) {
    pieced.feed(p.bytes, InputDecoder::Time{});
    all += p.bytes;
  }
  whole.feed(all, InputDecoder::Time{});
  if (drain(pieced) != drain(whole)) broken_promise();
  if (pieced.deadline() != whole.deadline()) broken_promise();

  // A single-byte locale decodes them too.
  InputDecoder single(false);
  single.feed(all, InputDecoder::Time{});
  drain(single);
  return 0;
}
