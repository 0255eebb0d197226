// The six record messages that open an editor, and what came with them in one read.
#include "recordeditorfixture.h"

#include "core/recordlayouts.h"
#include "oneread.h"

namespace {

using EditReads = RecordEditorTest;

// Each editor opens on record 1 (emoticon 0), the one the picker chose.
OutgoingMessage EditMessage(const char16_t* name) {
  OutgoingMessage message(name);
  const QStringView kind(name);
  if (kind == u"edititem") {
    AddItemFields(message.addNumber(1), std::as_const(Items)(1));
  } else if (kind == u"editnpc") {
    AddNpcFields(message.addNumber(1), std::as_const(Npcs)(1));
  } else if (kind == u"editshop") {
    AddShopFields(message.addNumber(1), std::as_const(Shops)(1));
  } else if (kind == u"editspell") {
    AddSpellFields(message.addNumber(1), std::as_const(Spells)(1));
  } else if (kind == u"editemoticon") {
    AddEmoticonFields(message.addNumber(0), std::as_const(Emoticons)(0));
  } else {
    message.addNumber(1).addText(QStringLiteral("Flecha"));
  }
  return message;
}

// The rest of the read is handled while the editor is open, in order, each once.
TEST_F(EditReads, MessagesInTheReadThatOpensAnEditorAreHandledWhileItIsOpen) {
  for (const char16_t* name : {u"edititem", u"editnpc", u"editshop", u"editspell", u"editemoticon", u"editarrow"}) {
    for (int count : {2, 3, 10}) {
      SCOPED_TRACE(QString::fromUtf16(name).toStdString() + " and " + std::to_string(count - 1));
      QStringList read{EditMessage(name).text().chopped(1)};
      for (int i = 1; i < count; ++i) {
        read << QStringLiteral("playerpoints|%1|").arg(i);
      }
      const HandledMessages handled;
      QStringList inside;
      std::int32_t points = -1;
      bool modal = false;
      platform::SetModalHook([&](QWidget& editor) {
        inside = handled.names();
        points = GetPlayerPoints(1);
        modal = editor.isModal() && editor.isVisible();
        UnloadEditors();
      });
      ReceiveText(OneRead(read));
      platform::SetModalHook({});
      EXPECT_TRUE(modal);
      EXPECT_EQ(inside, Names(read));
      EXPECT_EQ(points, count - 1);
      EXPECT_EQ(handled.names(), Names(read));
      platform::FlushDeferredDeletes();
    }
  }
}

}  // namespace
