// SoundCapture: ALSA's default device turned into a WAV file for one test. HOME points
// at a fresh folder whose .asoundrc sends "default" through the file plugin to the null
// device; ALSA's configuration is read again so the setting takes effect at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace reelix::testing {

// HOME at a fresh folder holding the given .asoundrc, for as long as this lives.
class AlsaHome {
 public:
  explicit AlsaHome(const std::string& asoundrc);
  ~AlsaHome();
  AlsaHome(const AlsaHome&) = delete;
  AlsaHome& operator=(const AlsaHome&) = delete;
  const std::filesystem::path& path() const { return home_.path(); }

 private:
  TempDir home_;
  std::optional<std::string> old_home_;
};

class SoundCapture {
 public:
  SoundCapture();

  // The captured mono 16-bit samples and their rate; read once the speaker is closed.
  std::vector<std::int16_t> samples() const;
  unsigned rate() const;

 private:
  TempDir folder_;
  std::filesystem::path wav_;
  AlsaHome home_;
};

// The frequency of a square wave from the mean spacing of its sign changes; 0 when
// there are fewer than two.
double square_wave_hz(std::span<const std::int16_t> samples, unsigned rate);

}  // namespace reelix::testing
