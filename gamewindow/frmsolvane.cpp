#include "gamewindow/frmsolvane.h"

#include "core/chatoutput.h"
#include "core/connection.h"

frmSolvane::frmSolvane() {
  setFixedSize(800, 600);
  Socket = new platform::Winsock(this);
  connect(Socket, &platform::Winsock::dataArrival, this, &frmSolvane::Socket_DataArrival);
  txtChat = new platform::RichTextBox(this);
  chkAutoScroll = new platform::CheckBox(QStringLiteral("Auto Scroll en el chat"), this);
  chkAutoScroll->setValue(1);
}

void frmSolvane::RegisterSocketHost() {
  SetSocketHost([] { return get().Socket; });
}

namespace {

class SolvaneChat final : public ChatOutput {
 public:
  platform::RichTextBox& chatBox() override { return *frmSolvane::get().txtChat; }
  bool autoScrollOn() override { return frmSolvane::get().chkAutoScroll->value() == 1; }
};

}  // namespace

void frmSolvane::RegisterChatOutput() {
  static SolvaneChat chat;
  SetChatOutput(&chat);
}

void frmSolvane::Socket_DataArrival(std::int64_t bytesTotal) {
  if (IsConnected()) {
    ReceiveSocketData(bytesTotal);
  }
}
