// The spell editor: labels from the record at opening, the sound it plays, the animation preview on a hand-moved
// clock, and the round trip of out-of-range values.
#include "recordeditorfixture.h"
#include "screenshots.h"

#include "core/recordlayouts.h"
#include "core/settings.h"
#include "editors/frmspelleditor.h"
#include "platform/audio.h"
#include "platform/tickcount.h"
#include "world/display.h"

#include <algorithm>
#include <vector>

#include <QFileInfo>

namespace {

// Stands in for the sound device and keeps only the file name of each path it is asked to play, so
// tests compare against names such as "magic7.wav"; stopping does nothing.
class FakeSound : public platform::SoundPlayer {
 public:
  void playSound(const QString& path) override { played << QFileInfo(path).fileName(); }
  void stopSound() override {}
  QStringList played;
};

class SpellEditor : public RecordEditorTest {
 protected:
  // The Sound switch is turned on and the fake player installed before any editor opens, so a
  // sound played at opening is recorded; the previous switch value and sheet are kept for
  // TearDown.
  void SetUp() override {
    RecordEditorTest::SetUp();
    soundWasOn = ConfigSwitchOn(QStringLiteral("Sound"));
    SetConfigSwitch(QStringLiteral("Sound"), true);
    platform::SetSoundDevice(&sound);
    savedSheet = SpellSurface;
    // A sheet whose every cell has a colour of its own.
    SpellSurface = platform::Surface(12 * 32, 4 * 32);
    // Red grows with the 32-pixel column, green with the row, and blue alternates from pixel to
    // pixel, so the cell at column 3, row 2 has red 60 and green 120; ShowsBlock can then tell
    // which cell the preview copied.
    for (int y = 0; y < SpellSurface.height(); ++y) {
      for (int x = 0; x < SpellSurface.width(); ++x) {
        SpellSurface.setPixel(x, y, qRgb(20 * (x / 32), 60 * (y / 32), (x + y) % 2 == 0 ? 10 : 30));
      }
    }
  }

  // Undoes SetUp in reverse order (the sheet, then the device, then the switch) before the base
  // fixture's teardown runs.
  void TearDown() override {
    SpellSurface = savedSheet;
    platform::SetSoundDevice(nullptr);
    SetConfigSwitch(QStringLiteral("Sound"), soundWasOn);
    RecordEditorTest::TearDown();
  }

  // The record the editor opens with is "editspell", index 1, then the spell's fields; the same
  // builder, passed through AsSaved, gives the SAVESPELL text a test expects.
  static OutgoingMessage Record(const Spell& spell) {
    OutgoingMessage record(u"editspell");
    record.addNumber(1);
    AddSpellFields(record, spell);
    return record;
  }

  // The baseline spell uses animation row 2, 100 ms a frame, one cycle, range 6 and no sound;
  // tests change single fields from here.
  static Spell Fireball() {
    Spell spell;
    spell.Name = QStringLiteral("Bola de fuego");
    spell.ClassReq = 3;
    spell.LevelReq = 12;
    spell.Type = SPELL_TYPE_SUBHP;
    spell.Param1 = 250;
    spell.Param2 = 77;
    spell.Param3 = 0;
    spell.Cost = 30;
    spell.SoundNum = 0;
    spell.Range = 6;
    spell.SpellAnim = 2;
    spell.SpellTime = 100;
    spell.SpellDone = 1;
    spell.Area = 1;
    return spell;
  }

  // Timer1 is switched off inside the callback, once the editor has opened, so the preview moves
  // only when a test fires it.
  void Open(const Spell& spell, const std::function<void(frmSpellEditor&)>& act) {
    EditingSpells = true;
    Edit(Record(spell), [act](QWidget& editor) {
      auto& form = static_cast<frmSpellEditor&>(editor);
      form.Timer1->setEnabled(false);  // the test runs the ticks itself
      act(form);
    });
  }

  // Runs ticks 50 ms apart and gives the preview's column after each.
  static std::vector<int> Ticks(frmSpellEditor& form, platform::ManualTickSource& clock, int count) {
    // Each tick fires first and reads the column, then moves the clock, so the first reading is
    // taken at the starting time; 40 ticks read at 0 to 1950 ms.
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
      form.Timer1->fire();
      frames.push_back(form.frame());
      clock.advance(50);
    }
    return frames;
  }

  // The columns a run of frames went through, each once.
  static std::vector<int> Columns(const std::vector<int>& frames) {
    std::vector<int> columns;
    // Only repeats next to each other are dropped, so {1, 1, 2, 2, 2, 0} gives {1, 2, 0}; a column
    // shown again later is listed again.
    for (int frame : frames) {
      if (columns.empty() || columns.back() != frame) {
        columns.push_back(frame);
      }
    }
    return columns;
  }

  FakeSound sound;
  bool soundWasOn = false;
  platform::Surface savedSheet;
};

TEST_F(SpellEditor, OkOnAnUnchangedEditorSendsTheSpellAsItCame) {
  Spell odd = Fireball();
  odd.Type = 9;
  odd.ClassReq = 7;
  odd.LevelReq = 600;
  odd.Param1 = -4;
  odd.Cost = 5000;
  odd.SoundNum = 101;
  odd.Range = 40;
  odd.SpellAnim = 3000;
  odd.SpellTime = 0;
  odd.SpellDone = 0;
  odd.Area = 3;
  Spell zeroRange = Fireball();
  zeroRange.Range = 0;
  Spell withParam3 = Fireball();
  withParam3.Param3 = 5;
  Spell allClasses = Fireball();
  allClasses.ClassReq = 0;
  allClasses.Type = 7;
  allClasses.Area = 0;
  Spell sentZeroRange = Fireball();
  sentZeroRange.Range = 1;
  // Each row gives what the editor opens with and what Ok must send and store. Out-of-range values
  // pass through unchanged, while range 0 goes out as 1 and Param3 goes out as 0.
  const struct {
    const char* name;
    Spell came;
    Spell sent;
  } rows[] = {
      {"plain", Fireball(), Fireball()},
      {"values no control holds, kept", odd, odd},
      {"all classes, the last type", allClasses, allClasses},
      {"range 0 goes out 1", zeroRange, sentZeroRange},
      {"Param3 goes out 0", withParam3, Fireball()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Open(row.came, [](frmSpellEditor& form) { QTest::mouseClick(form.cmdOk, Qt::LeftButton); });
    // Every Ok must yield exactly one message, equal to the expected record saved, and must store
    // that record and close the editor with EditingSpells cleared.
    EXPECT_EQ(SentTexts(), QStringList{AsSaved(Record(row.sent), QStringLiteral("SAVESPELL"))});
    EXPECT_TRUE(Spells(1) == row.sent);
    EXPECT_FALSE(EditingSpells);
    EXPECT_FALSE(frmSpellEditor::isLoaded());
  }
  // Cancel sends nothing and keeps the range that opening raised.
  Open(zeroRange, [](frmSpellEditor& form) { QTest::mouseClick(form.cmdCancel, Qt::LeftButton); });
  EXPECT_EQ(SentTexts(), QStringList{});
  EXPECT_EQ(Spells(1).Range, 1);
}

TEST_F(SpellEditor, LabelsShowTheRecordFromTheOpening) {
  const struct {
    const char* name;
    std::int32_t level;
    std::int32_t done;
    std::int32_t classReq;
    const char* levelText;
    const char* doneText;
    const char* classText;
  } rows[] = {
      {"gods only", 0, 1, 0, "God's Only Spell", "Cycle Animation 1 Time", "All Classes"},
      {"level 1", 1, 2, 3, " 1", "Cycle Animation 2 Times", "Guerrero"},
      {"beyond the bars", 600, 0, 9, " 600", "Cycle Animation 0 Times", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Spell spell = Fireball();
    spell.LevelReq = row.level;
    spell.SpellDone = row.done;
    spell.ClassReq = row.classReq;
    spell.Range = 0;
    Open(spell, [&row](frmSpellEditor& form) {
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Editor de Magias"));
      EXPECT_EQ(form.lblLevelReq->text(), QString::fromUtf8(row.levelText));
      EXPECT_EQ(form.lblSpellDone->text(), QString::fromUtf8(row.doneText));
      EXPECT_EQ(form.cmbClassReq->text(), QString::fromUtf8(row.classText));
      EXPECT_EQ(form.cmbClassReq->listCount(), 1 + MaxClasses + 1);
      EXPECT_EQ(form.cmbType->text(), QStringLiteral("Death (Sub HP)"));
      EXPECT_EQ(form.lblCost->text(), QStringLiteral(" 30"));
      EXPECT_EQ(form.lblVitalMod->text(), QStringLiteral(" 250"));
      EXPECT_EQ(form.lblSound->text(), QStringLiteral("No Sound"));
      EXPECT_EQ(form.lblRange->text(), QStringLiteral(" 1"));
      EXPECT_EQ(form.lblSpellAnim->text(), QStringLiteral("Anim: 2"));
      EXPECT_EQ(form.lblSpellTime->text(), QStringLiteral("Time: 100"));
      EXPECT_EQ(form.chkArea->value(), 1);
      EXPECT_EQ(form.Timer1->interval(), 50);
      QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });
  }
}

TEST_F(SpellEditor, TheSoundPlaysOnceAtOpeningAndAtEveryChange) {
  const struct {
    const char* name;
    std::int32_t sound;
    QStringList played;
    const char* label;
  } rows[] = {
      {"sound 7", 7, {QStringLiteral("magic7.wav")}, " 7"},
      {"no sound", 0, {}, "No Sound"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Spell spell = Fireball();
    spell.SoundNum = row.sound;
    sound.played.clear();
    // Opening plays the record's sound once unless it is 0. One Right key raises the bar by one,
    // so sound 7 then plays magic8.wav and sound 0 plays magic1.wav.
    Open(spell, [&](frmSpellEditor& form) {
      EXPECT_EQ(sound.played, row.played);
      EXPECT_EQ(form.lblSound->text(), QString::fromUtf8(row.label));
      sound.played.clear();
      form.scrlSound->setFocus();
      QTest::keyClick(form.scrlSound, Qt::Key_Right);
      EXPECT_EQ(sound.played, QStringList{QStringLiteral("magic%1.wav").arg(row.sound + 1)});
      QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });
  }
}

TEST_F(SpellEditor, ThePreviewRunsColumnsOneToElevenForEachCycleWanted) {
  platform::ManualTickSource clock(1000);
  Open(Fireball(), [&](frmSpellEditor& form) {
    // At once column 1; each column for more than the frame time; column 11 for one tick; then column 0 and still.
    std::vector<int> frames = Ticks(form, clock, 40);
    EXPECT_EQ(Columns(frames), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    EXPECT_EQ(form.cyclesDone(), 1);
    // Once the cycle has ended, column 0 of animation row 2 (y = 64) stays drawn.
    EXPECT_TRUE(ShowsBlock(*form.picSpell, SpellSurface, 0, 2 * 32));
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 11), 1);
    // With 100 ms a frame and ticks 50 ms apart, a column is read at 0, 50 and 100 ms before it
    // changes, which gives three readings.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 5), 3);
    // "Refrescar" runs it once more.
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    frames = Ticks(form, clock, 40);
    EXPECT_EQ(Columns(frames), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

TEST_F(SpellEditor, ThePreviewDrawsTheCellOfItsColumnAndRow) {
  platform::ManualTickSource clock(1000);
  Spell spell = Fireball();
  spell.SpellAnim = 3;
  // 40 ms a frame is shorter than a tick, so every fire moves one column, and column c is read at
  // x = 32 * c in row 3.
  spell.SpellTime = 40;
  spell.SpellDone = 2;
  Open(spell, [&](frmSpellEditor& form) {
    for (int column = 1; column <= 11; ++column) {
      form.Timer1->fire();
      ASSERT_EQ(form.frame(), column);
      EXPECT_TRUE(ShowsBlock(*form.picSpell, SpellSurface, 32 * column, 3 * 32)) << column;
      clock.advance(50);
    }
    // Two cycles wanted: the second starts from column 0.
    form.Timer1->fire();
    EXPECT_EQ(form.cyclesDone(), 1);
    EXPECT_EQ(form.frame(), 1);
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

TEST_F(SpellEditor, ThePreviewAcrossTheClocksWrap) {
  // The clock starts 121 ms before the 32-bit wrap. The fourth tick, 150 ms on, reads 29 after
  // wrapping, yet the column still changes there and gives the same {1, 1, 1, 2, 2, 2, 3} as a run
  // without a wrap.
  platform::ManualTickSource clock(0xFFFFFFFFu - 120);
  Open(Fireball(), [&](frmSpellEditor& form) {
    const std::vector<int> frames = Ticks(form, clock, 7);
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

TEST_F(SpellEditor, NoAnimationRowOrNoSheetDrawsNothing) {
  platform::ManualTickSource clock(1000);
  Spell spell = Fireball();
  spell.SpellAnim = 0;
  Open(spell, [&](frmSpellEditor& form) {
    Ticks(form, clock, 10);
    // Animation row 0 leaves the column at 0 and the canvas opaque black (0xff000000).
    EXPECT_EQ(form.frame(), 0);
    EXPECT_EQ(form.picSpell->canvas().pixel(5, 5), 0xff000000u);
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  // An empty sheet draws nothing either, and Ok still sends its one record.
  SpellSurface = platform::Surface();
  Open(Fireball(), [&](frmSpellEditor& form) {
    Ticks(form, clock, 10);
    EXPECT_EQ(form.picSpell->canvas().pixel(5, 5), 0xff000000u);
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(SentTexts().size(), 1);
}

TEST_F(SpellEditor, Screenshots) {
  // The test runs only when AMBERFALL_SCREENSHOTS names a folder, and the picture is saved there
  // as spell-editor.png.
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  platform::ManualTickSource clock(1000);
  Spell spell = Fireball();
  spell.LevelReq = 0;  // the longest level text
  spell.SoundNum = 5;
  Open(spell, [&](frmSpellEditor& form) {
    // One tick draws column 1 into the preview before the grab.
    form.Timer1->fire();
    EXPECT_TRUE(form.grab().save(target + QStringLiteral("/spell-editor.png")));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
}

}  // namespace
