#pragma once

namespace quarnel::platform {

// A program without a console of its own (the Windows launcher) writes its command-line output
// to the console it was started from. While alive, this joins that console for each standard
// stream that was not handed over already (redirected to a file or a pipe), and writes UTF-8 to
// it; on destruction the console's code page is set back. Elsewhere it does nothing.
class ConsoleAttachment {
 public:
  ConsoleAttachment();
  ~ConsoleAttachment();
  ConsoleAttachment(const ConsoleAttachment&) = delete;
  ConsoleAttachment& operator=(const ConsoleAttachment&) = delete;

 private:
  unsigned previous_code_page_ = 0;  // 0: the code page was not changed
};

}  // namespace quarnel::platform
