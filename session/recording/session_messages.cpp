#include "session/recording/session_messages.h"

#include <string>

#include "platform/base/log.h"
#include "shell/framework/messages.h"

void show_session_message(SInt16 number) {
  vx_log("session", "message " + std::to_string(number));
  show_message(number);
}
