/*
 * Sends ALSA's default device into a WAV file by way of a generated .asoundrc, then reads the
 * samples and rate back by walking the file's chunks. SoundCapture's members are built in
 * declaration order: the folder gives the path, and the path goes into the configuration text.
 */
#include "support/sound_capture.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace reelix::testing {

namespace {

// Starts at the highest byte, so 44 AC 00 00 gives 0xAC44 = 44100. The cast keeps bytes from 0x80
// up from being sign-extended over the others.
std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// The offset and length of a RIFF chunk; the data chunk's length may be left unset
// by a writer that could not seek back, so it runs to the end of the file then.
std::pair<std::size_t, std::size_t> chunk(const std::string& wav, const char* id) {
  // The chunks start after the 12 bytes of "RIFF", size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    std::size_t len = le32(wav, at + 4);
    if (wav.compare(at, 4, id) == 0) return {at + 8, std::min(len, wav.size() - (at + 8))};
    // Chunks are padded to an even length: one of 5 bytes advances 8 + 5 + 1 = 14.
    at += 8 + len + (len & 1);
  }
  throw std::runtime_error(std::string("no ") + id + " chunk in the captured WAV file");
}

}  // namespace

AlsaHome::AlsaHome(const std::string& asoundrc) {
  if (const char* h = std::getenv("HOME")) old_home_ = h;
  write_file(home_ / ".asoundrc", asoundrc);
  ::setenv("HOME", home_.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  snd_config_update_free_global();
}

AlsaHome::~AlsaHome() {
  // Without an earlier HOME the variable is removed rather than set empty.
  if (old_home_)
    ::setenv("HOME", old_home_->c_str(), 1);
  else
    ::unsetenv("HOME");
  snd_config_update_free_global();
}

SoundCapture::SoundCapture()
    : wav_(folder_ / "OUT.wav"),
      home_("pcm.!default { type file; slave.pcm \"null\"; file \"" + wav_.string() +
            "\"; format \"wav\" }\n") {}

std::vector<std::int16_t> SoundCapture::samples() const {
  std::string wav = read_file(wav_);
  auto [at, len] = chunk(wav, "data");
  std::vector<std::int16_t> out(len / 2);
  std::memcpy(out.data(), wav.data() + at, out.size() * 2);
  return out;
}

unsigned SoundCapture::rate() const {
  std::string wav = read_file(wav_);
  auto [at, len] = chunk(wav, "fmt ");
  if (len < 16) throw std::runtime_error("short fmt chunk in the captured WAV file");
  // The rate follows the two-byte format tag and two-byte channel count.
  return le32(wav, at + 4);
}

// Zero counts as positive. Changes at 10, 60 and 110 span two half periods of 50 samples, so a
// rate of 8000 gives 80 Hz.
double square_wave_hz(std::span<const std::int16_t> samples, unsigned rate) {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i] < 0) != (samples[i - 1] < 0)) {
      if (changes++ == 0) first = i;
      last = i;
    }
  }
  if (changes < 2) return 0;
  const double half_period = static_cast<double>(last - first) / static_cast<double>(changes - 1);
  return rate / (2 * half_period);
}

}  // namespace reelix::testing
