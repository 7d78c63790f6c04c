// Speaker: plays one tone and blocks for its length. Real backend: a square wave on
// the default ALSA device; headless: records each tone and advances virtual time.
#pragma once

namespace reelix {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void tone(int hz, int ms) = 0;
  // False when no audio device could be opened: tones are then waited out in silence
  // and the warning beeps ring the terminal bell instead.
  virtual bool audible() const = 0;
};

}  // namespace reelix
