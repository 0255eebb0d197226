/*
 * Tests for the platform widgets: typing limits, list indexes, buttons set from code, labels,
 * skins, dragging and the window's key preview. The helpers Type and ClickAt build Qt key and
 * mouse events and deliver them with QApplication::sendEvent, so each widget's own event handlers
 * run as they would for real input. Each test then reads back the widget's state, or counts the
 * click signals through lambdas connected to them. The key preview tests first show the window,
 * make it active and give a control the focus, because the handlers are expected to see keys
 * before the focused control does.
 */
#include "platform/editbox.h"
#include "platform/keypreview.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/optionbutton.h"
#include "platform/picturebox.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace {

// Sends only a press, because the edit boxes act on the press alone. The text argument is what a
// box would insert, so keys that insert nothing, such as Backspace, leave it empty.
void Type(QWidget& w, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&w, &press);
}

// The limit applies only to keys typed: four typed letters keep three, while setText from code may
// go past it.
TEST(EditBox, MaxLengthLimitsTypingOnly) {
  platform::EditBox box;
  box.setMaxLength(3);
  Type(box, Qt::Key_A, "a");
  Type(box, Qt::Key_B, "b");
  Type(box, Qt::Key_C, "c");
  Type(box, Qt::Key_D, "d");
  EXPECT_EQ(box.text(), QStringLiteral("abc"));
  box.setText(QStringLiteral("longer than three"));  // from code: kept whole
  EXPECT_EQ(box.text(), QStringLiteral("longer than three"));
  // A box already past its limit takes no more typed characters, but Backspace still removes one:
  // 17 characters become 16.
  Type(box, Qt::Key_E, "e");
  EXPECT_EQ(box.text(), QStringLiteral("longer than three"));
  Type(box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), QStringLiteral("longer than thre"));
}

TEST(EditBox, NumericBoxesTakeDigitsAndBackspaceOnly) {
  platform::EditBox box;
  box.setNumeric(true);
  Type(box, Qt::Key_1, "1");
  // Letters and the minus sign are dropped, so typing 1, a, -, 2 leaves "12", and Backspace still
  // works.
  Type(box, Qt::Key_A, "a");
  Type(box, Qt::Key_Minus, "-");
  Type(box, Qt::Key_2, "2");
  EXPECT_EQ(box.text(), QStringLiteral("12"));
  Type(box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), QStringLiteral("1"));
}

TEST(EditBox, PasswordCharacterMasksTheText) {
  platform::EditBox box;
  box.setPasswordChar(u'*');
  box.setText(QStringLiteral("secreto"));
  box.ensurePolished();
  // displayText shows one mask character per character, seven for "secreto", while text() keeps
  // the real value.
  EXPECT_EQ(box.displayText(), QString(7, u'*'));
  EXPECT_EQ(box.text(), QStringLiteral("secreto"));
}

TEST(ListControls, ListIndexChangesFireClickAndMinusOneMeansNone) {
  platform::ListBox list;
  int clicks = 0;
  QObject::connect(&list, &platform::ListBox::click, [&] { ++clicks; });
  for (const char* entry : {"Ana", "Vacio", "Luis"}) {
    list.addItem(QString::fromUtf8(entry));
  }
  // A fresh list has no selection, reported as -1, before any index is set.
  EXPECT_EQ(list.listIndex(), -1);
  list.setListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.text(), QStringLiteral("Vacio"));
  // Setting the index it already has fires nothing, so the count stays at the single click from
  // the change to 1.
  list.setListIndex(1);  // no change, no click
  EXPECT_EQ(clicks, 1);
  // An index past the three entries clears the selection instead of being clamped to the last
  // entry, and text() becomes empty.
  list.setListIndex(7);  // outside the list: none
  EXPECT_EQ(list.listIndex(), -1);
  EXPECT_EQ(list.text(), QString());
  list.setListIndex(0);
  // clear() resets the index to -1 as well as removing the entries, even with entry 0 selected.
  list.clear();
  EXPECT_EQ(list.listIndex(), -1);
  EXPECT_EQ(list.listCount(), 0);

  // Entries are kept as given, so markup comes back unchanged.
  list.addItem(QStringLiteral("<b>negrita</b>"));
  EXPECT_EQ(list.list(0), QStringLiteral("<b>negrita</b>"));

  platform::ComboBox combo;
  int comboClicks = 0;
  QObject::connect(&combo, &platform::ComboBox::click, [&] { ++comboClicks; });
  combo.addItem(QStringLiteral("Guerrero"));  // the first entry becomes current by itself
  combo.addItem(QStringLiteral("Mago"));
  combo.setListIndex(1);
  EXPECT_EQ(combo.text(), QStringLiteral("Mago"));
  combo.setListIndex(-1);
  EXPECT_EQ(combo.listIndex(), -1);
  // At least two clicks come from the changes to 1 and to -1. Whether the automatic selection of
  // the first entry also fires is left open, hence GE rather than EQ.
  EXPECT_GE(comboClicks, 2);
}

TEST(Buttons, ValuesSetFromCodeFireTheirClick) {
  QWidget group;
  platform::OptionButton small(QStringLiteral("800x600"), &group);
  platform::OptionButton large(QStringLiteral("1024x768"), &group);
  QStringList clicks;
  QObject::connect(&small, &platform::OptionButton::click, [&] { clicks << QStringLiteral("chica"); });
  QObject::connect(&large, &platform::OptionButton::click, [&] { clicks << QStringLiteral("grande"); });
  // Values set from code fire click as a user's choice would, in the order of the calls.
  small.setValue(true);
  large.setValue(true);
  EXPECT_FALSE(small.value());  // one group: choosing one unchooses the other
  EXPECT_EQ(clicks, (QStringList{QStringLiteral("chica"), QStringLiteral("grande")}));

  platform::CheckBox box(QStringLiteral("Musica"), nullptr);
  int boxClicks = 0;
  QObject::connect(&box, &platform::CheckBox::click, [&] { ++boxClicks; });
  // Only changes fire: 0 to 1 fires, 1 to 1 does not, and 1 to 0 fires, for two clicks.
  box.setValue(1);
  box.setValue(1);
  box.setValue(0);
  EXPECT_EQ(boxClicks, 2);
  EXPECT_EQ(box.value(), 0);
}

// A press and release of the left button at a point of the widget, as the mouse delivers them.
void ClickAt(QWidget& w, QPoint at) {
  // The press lists the left button among those held and the release lists none, as real mouse
  // events report them.
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

// The options panel's boxes are much wider than their captions; the empty part of the area takes the click too.
TEST(Buttons, AClickAnywhereOnTheAreaSwitchesThem) {
  QWidget panel;
  platform::CheckBox box(QStringLiteral("Nombre"), &panel);
  // 141 pixels is far wider than the caption, so points such as (139, 15) land on the empty part
  // of the box.
  box.setGeometry(0, 0, 141, 17);
  platform::OptionButton first(QStringLiteral("Suelo"), &panel);
  first.setGeometry(0, 20, 141, 17);
  platform::OptionButton second(QStringLiteral("Mascara"), &panel);
  second.setGeometry(0, 40, 141, 17);
  panel.show();
  // Each click toggles the box, so each result is compared with the value just before that click
  // rather than with a fixed one.
  for (const QPoint at : {QPoint(70, 8), QPoint(139, 15), QPoint(1, 1)}) {
    const int before = box.value();
    ClickAt(box, at);
    EXPECT_NE(box.value(), before) << at.x() << "," << at.y();
  }
  ClickAt(second, QPoint(130, 8));
  EXPECT_TRUE(second.value());
  // Both options share one parent, so choosing the first unchooses the second.
  ClickAt(first, QPoint(70, 8));
  EXPECT_TRUE(first.value());
  EXPECT_FALSE(second.value());
}

TEST(Label, ShowsTextNeverMarkupAndClicks) {
  platform::Label label(QStringLiteral("<b>Hola</b>"), nullptr);
  // Plain text format makes the tags show as characters instead of bold text.
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  int clicks = 0;
  QObject::connect(&label, &platform::Label::click, [&] { ++clicks; });
  label.resize(50, 20);
  // Only a release is sent: one release on the label is enough to fire its click.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&label, &release);
  EXPECT_EQ(clicks, 1);
}

// Over a window's skin a hot area draws its caption only when the caption is the label's own; one whose caption
// only the designed look gives leaves the skin's painted button to show. Without a skin both are buttons.
TEST(Label, AHotAreaDrawsItsOwnCaptionOverTheSkinAndADesignedOneNothing) {
  // setForeColor below takes the value with red in its low byte, so the value passed there gives
  // this colour.
  const QColor ink(240, 184, 79);
  // Draws the label inside a black 120 x 30 window and counts the pixels exactly in the caption
  // colour and exactly in the designed border colour. The label is detached again before the local
  // window is destroyed, so the window does not delete the label, which lives on the caller's
  // stack.
  const auto inked = [&](platform::Label& label) {
    QWidget window;
    window.resize(120, 30);
    window.setAutoFillBackground(true);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    label.setParent(&window);
    label.setGeometry(10, 5, 100, 20);
    // Converting to RGB32 makes pixel() comparable with ink.rgb() whatever format the grab
    // returns.
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    label.setParent(nullptr);
    int count = 0;
    int border = 0;  // the designed button's border
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        count += picture.pixel(x, y) == ink.rgb() ? 1 : 0;
        border += picture.pixel(x, y) == qRgb(214, 176, 98) ? 1 : 0;
      }
    }
    return std::pair{count, border};
  };
  for (const auto skinned :
       {platform::Label::SkinnedCaption::Drawn, platform::Label::SkinnedCaption::Hidden}) {
    SCOPED_TRACE(skinned == platform::Label::SkinnedCaption::Drawn ? "own caption" : "designed caption");
    platform::Label label(QStringLiteral("Comenzar"), nullptr);
    label.setHotArea(true, skinned);
    label.setForeColor(0x4FB8F0);  // RGB(240, 184, 79)
    const auto designed = inked(label);
    // More than 20 pixels means the caption's text was drawn, not just a stray matching pixel.
    EXPECT_GT(designed.first, 20);
    EXPECT_GT(designed.second, 0) << "the designed button";
    // After this call the border count must drop to zero for both kinds, while the caption stays
    // only for Drawn.
    label.setSkinned(true);
    const auto overSkin = inked(label);
    if (skinned == platform::Label::SkinnedCaption::Drawn) {
      EXPECT_GT(overSkin.first, 20);
    } else {
      EXPECT_EQ(overSkin.first, 0);
    }
    EXPECT_EQ(overSkin.second, 0) << "no button over the skin";
  }
}

QByteArray Png(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The files are written in lower case under gui/ while the call names "GUI\Main", so the lookup
// ignores case and turns backslashes into folder separators. Every file holds PNG data whatever
// its extension, so the picture's width tells which file was loaded.
TEST(LoadSkin, TriesGifJpgPngAndTheLastOneFoundStays) {
  TestFolder folder;
  platform::PictureBox box;
  EXPECT_FALSE(platform::LoadSkin(box, "GUI\\Main"));
  EXPECT_FALSE(box.hasPicture());

  folder.write("gui/main.gif", Png(2));
  ASSERT_TRUE(platform::LoadSkin(box, "GUI\\Main"));
  EXPECT_EQ(box.picture().width(), 2);

  folder.write("gui/main.png", Png(3));
  folder.write("gui/main.jpg", Png(4));
  // With all three present, the extensions are tried as gif, jpg and png, and each one found
  // replaces the picture before. The png's width of 3 therefore remains, not the jpg's 4.
  ASSERT_TRUE(platform::LoadSkin(box, "GUI\\Main"));
  EXPECT_EQ(box.picture().width(), 3);

  folder.write("gui/broken.jpg", "not a picture");
  EXPECT_FALSE(platform::LoadSkinFile(box, "GUI\\broken.jpg"));
  EXPECT_EQ(box.picture().width(), 3);  // the old picture stays
}

TEST(DragPictureBox, MovesWithTheLeftButtonOnlyByWhatThePointerMoved) {
  QWidget parent;
  QWidget box(&parent);
  box.move(100, 50);
  platform::DragPictureBox(box, 2, 40, 40, 10, 20);  // right button: stays
  EXPECT_EQ(box.pos(), QPoint(100, 50));
  // The box moves by the pointer's move from (10, 20) to (15, 10), which is (5, -10), taking (100,
  // 50) to (105, 40).
  platform::DragPictureBox(box, 1, 15, 10, 10, 20);
  EXPECT_EQ(box.pos(), QPoint(105, 40));
  platform::DragPictureBox(box, 3, 0, 0, 10, 20);  // left and right together: not the left button alone
  EXPECT_EQ(box.pos(), QPoint(105, 40));
}

TEST(KeyPreview, TheWindowSeesKeysBeforeItsControlsOnce) {
  QWidget window;
  platform::EditBox* edit = new platform::EditBox(&window);
  window.show();
  edit->setFocus();
  QApplication::setActiveWindow(&window);
  int seen = 0;
  // The handler returns true to swallow a key: the x press reaches the edit box, and Escape is
  // seen but never typed.
  new platform::KeyPreview(&window, [&](QKeyEvent& key) {
    ++seen;
    return key.key() == Qt::Key_Escape;  // swallowed
  });
  Type(*edit, Qt::Key_X, "x");
  Type(*edit, Qt::Key_Escape);
  // Two keys seen, not more, so the preview does not see a key again as it passes from the edit
  // box to the window.
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(edit->text(), QStringLiteral("x"));
}

// A key that the focused control does not take goes on to its parents and the window as the same event: the
// handlers still see each press and each release once, whatever control has the focus and whether or not it takes
// the key, and so does a key sent while a handler runs.
TEST(KeyPreview, EachKeyReachesTheHandlersOnceWhateverControlHasTheFocus) {
  // The controls are created with new under a parent, so the window deletes them along with
  // itself.
  QWidget window;
  QWidget* panel = new QWidget(&window);
  platform::CheckBox* check = new platform::CheckBox(QStringLiteral("Musica"), panel);
  QPushButton* button = new QPushButton(QStringLiteral("Cerrar"), panel);
  platform::ListBox* list = new platform::ListBox(panel);
  list->addItem(QStringLiteral("uno"));
  list->addItem(QStringLiteral("dos"));
  platform::EditBox* edit = new platform::EditBox(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  QStringList seen;
  QWidget* nestedTarget = nullptr;
  new platform::KeyPreview(
      &window,
      [&](QKeyEvent& key) {
        seen << QStringLiteral("press %1").arg(key.key(), 0, 16);
        // std::exchange clears the target before the nested send, so only one nested F7 is sent
        // each time it is armed. Because the target is armed only after each control's key loop,
        // the F6 inside that loop sends nothing nested.
        if (key.key() == Qt::Key_F6 && nestedTarget != nullptr) {
          QKeyEvent inner(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
          QApplication::sendEvent(std::exchange(nestedTarget, nullptr), &inner);
        }
        return false;
      },
      [&](QKeyEvent& key) {
        seen << QStringLiteral("release %1").arg(key.key(), 0, 16);
        return false;
      });
  const struct {
    const char* name;
    QWidget* control;
  } controls[] = {{"check box", check}, {"button", button}, {"list", list}, {"edit box", edit}};
  const Qt::Key keys[] = {Qt::Key_F6, Qt::Key_Insert, Qt::Key_End, Qt::Key_Right, Qt::Key_Escape};
  for (const auto& c : controls) {
    for (const Qt::Key k : keys) {
      c.control->setFocus();
      seen.clear();
      // Escape carries its text as a real key press would, and the other keys carry none. The
      // result must not depend on the control taking or ignoring the key.
      QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Escape ? QStringLiteral("\x1b") : QString());
      QApplication::sendEvent(c.control, &press);
      QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
      QApplication::sendEvent(c.control, &release);
      // Exactly one press and one release with the same code: a key that the control passes up to
      // its parents must not reach the handlers a second time.
      const QString hex = QString::number(k, 16);
      EXPECT_EQ(seen, (QStringList{QStringLiteral("press ") + hex, QStringLiteral("release ") + hex})) << c.name << " " << qPrintable(hex);
    }
    // A key the handler lets through while it runs is a key of its own; the first goes on up once all the same.
    nestedTarget = c.control;
    seen.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(c.control, &press);
    // 1000035 and 1000036 are Qt::Key_F6 and Qt::Key_F7 in hex. The outer F6 is logged before the
    // nested F7 it triggers, and is not logged again as it goes on up.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("press 1000035"), QStringLiteral("press 1000036")})) << c.name;
  }
}

}  // namespace
