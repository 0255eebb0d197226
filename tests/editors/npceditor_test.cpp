// The NPC editor, opened by its record message and driven by real events against the scripted server.
#include "recordeditorfixture.h"
#include "screenshots.h"

#include "core/recordlayouts.h"
#include "editors/frmnpceditor.h"
#include <string_view>
#include <vector>

namespace {

// Fixture for the NPC editor. Each test builds an NPC record for slot 1, opens it through Edit and
// checks Npcs(1). MoveBar moves bars with keys, so each step passes through the bar's change
// handling.
class NpcEditor : public RecordEditorTest {
 protected:
  static OutgoingMessage Record(const Npc& npc) {
    OutgoingMessage record(u"editnpc");
    record.addNumber(1);
    AddNpcFields(record, npc);
    return record;
  }

  // Drop slot d holds item d, value 10·d and chance 100 + d. Slot 4, for example, is item 4, value
  // 40, chance 104, so a test can tell which slot a control is showing.
  static Npc Wolf() {
    Npc npc;
    npc.Name = QStringLiteral("Lobo gris");
    npc.AttackSay = QString(100, u'a');
    npc.Sprite = 3;
    npc.SpawnSecs = 30;
    npc.Behavior = NPC_BEHAVIOR_GUARD;
    npc.Range = 5;
    npc.Str = 10;
    npc.Def = 11;
    npc.Speed = 12;
    npc.Magi = 13;
    npc.StartHP = 300;
    npc.ExpGive = 40;
    for (std::int64_t d = 1; d <= kNpcDrops; ++d) {
      npc.Drops(d) = NpcDrop{static_cast<std::int32_t>(d), static_cast<std::int32_t>(10 * d),
                             static_cast<std::int32_t>(100 + d)};
    }
    npc.SkillNum = 1;
    npc.SkillExp = 77;
    return npc;
  }

  static frmNpcEditor& Form(QWidget& editor) { return static_cast<frmNpcEditor&>(editor); }

  // A bar moved to `value` with its keys, as the keyboard moves it.
  static void MoveBar(platform::ScrollBar* bar, int value) {
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Home);
    // Counts up from wherever Home left the bar. A target at or below that start adds no steps, so
    // MoveBar(bar, 0) depends on Home reaching 0.
    for (int v = bar->value(); v < value; ++v) {
      QTest::keyClick(bar, Qt::Key_Right);
    }
  }
};

// Each row is confirmed with Ok untouched and must come back as SAVENPC with the table equal to
// the row. It is then opened again and cancelled, which must send nothing.
TEST_F(NpcEditor, OkOnAnUnchangedEditorSendsTheRecordAsItCame) {
  Npc dayOnly = Wolf();
  dayOnly.SpawnTime = NPC_SPAWN_DAY;
  Npc nightOnly = Wolf();
  nightOnly.SpawnTime = NPC_SPAWN_NIGHT;
  nightOnly.SkillNum = 0;
  nightOnly.SkillExp = 55;  // kept with no skill
  Npc big = Wolf();
  big.Big = 1;
  // Values no control holds: clamped bars, a behaviour without an entry, a size and a time of no meaning, a
  // skill beyond the table, a drop of an item beyond the item bar.
  Npc odd = Wolf();
  odd.Sprite = 700;
  odd.Range = 40;
  odd.Str = 20000;
  odd.StartHP = 40000;
  odd.ExpGive = -5;
  odd.Behavior = 7;
  odd.Big = 5;
  odd.SpawnTime = 9;
  odd.SkillNum = 3;
  // Drop 1 gets an item, a value and a chance that no bar or box can hold.
  odd.Drops(1) = NpcDrop{900, 20000, -4};
  const struct {
    const char* name;
    Npc npc;
  } rows[] = {
      {"day and night", Wolf()}, {"day", dayOnly}, {"night, no skill", nightOnly}, {"big", big}, {"odd", odd},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Ok is expected to clear the flag, so it is set again for every row.
    EditingNpcs = true;
    const OutgoingMessage record = Record(row.npc);
    Edit(record, [](QWidget& editor) { QTest::mouseClick(Form(editor).cmdOk, Qt::LeftButton); });
    EXPECT_EQ(SentTexts(), QStringList{AsSaved(record, QStringLiteral("SAVENPC"))});
    EXPECT_TRUE(Npcs(1) == row.npc);
    EXPECT_FALSE(EditingNpcs);

    // Cancel leaves the record as it came: opening writes no drop.
    Edit(record, [](QWidget& editor) { QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton); });
    EXPECT_EQ(SentTexts(), QStringList{});
    EXPECT_TRUE(Npcs(1) == row.npc);
  }
}

TEST_F(NpcEditor, LabelsAndBoxesShowTheRecordAtOpening) {
  Npc odd = Wolf();
  odd.Range = 1;
  odd.Drops(1) = NpcDrop{900, 1, 25};
  odd.Sprite = 700;
  Edit(Record(odd), [](QWidget& editor) {
    frmNpcEditor& form = Form(editor);
    EXPECT_EQ(form.lblRange->text(), QStringLiteral(" 1"));
    // Item 900 shows its number even though no item carries it.
    EXPECT_EQ(form.lblNum->text(), QStringLiteral(" 900"));
    EXPECT_EQ(form.lblItemName->text(), QString());  // no item 900
    EXPECT_EQ(form.lblValue->text(), QStringLiteral(" 1"));
    EXPECT_EQ(form.lblSprite->text(), QStringLiteral(" 700"));
    EXPECT_EQ(form.lblDropItem->text(), QStringLiteral("1"));
    // On opening, the numbers are written with a leading blank (" 30", " 25"). After a slot change
    // the chance box is rewritten without it.
    EXPECT_EQ(form.txtSpawnSecs->text(), QStringLiteral(" 30"));
    EXPECT_EQ(form.txtChance->text(), QStringLiteral(" 25"));
    // The skill label is the number, a colon, the name and 20 trailing blanks.
    EXPECT_EQ(form.lblSkill->text(), QStringLiteral("1: Pesca") + QString(20, u' '));
    EXPECT_EQ(form.txtSkillExp->text(), QStringLiteral("77"));
    EXPECT_EQ(form.cmbBehavior->text(), QStringLiteral("Guard"));
    // The speed and magic bars open disabled.
    EXPECT_FALSE(form.scrlSPEED->isEnabled());
    EXPECT_FALSE(form.scrlMAGI->isEnabled());
    // Another slot and back: the chance without the blank.
    MoveBar(form.scrlDropItem, 2);
    EXPECT_EQ(form.txtChance->text(), QStringLiteral("102"));
    EXPECT_EQ(form.lblNum->text(), QStringLiteral(" 2"));
    MoveBar(form.scrlDropItem, 1);
    EXPECT_EQ(form.txtChance->text(), QStringLiteral("25"));
    // The skill bar at 0 hides the experience box; Ok then leaves the experience as it was.
    MoveBar(form.scrlSkill, 0);
    EXPECT_EQ(form.lblSkill->text(), QStringLiteral("Ninguna"));
    EXPECT_FALSE(form.txtSkillExp->isVisibleTo(&form));
    EXPECT_FALSE(form.Label20->isVisibleTo(&form));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  // Ok stores skill 0 but keeps experience 77. Drop 1's item 900 survives the trip through slot 2
  // and back.
  EXPECT_EQ(Npcs(1).SkillNum, 0);
  EXPECT_EQ(Npcs(1).SkillExp, 77);
  EXPECT_EQ(Npcs(1).Drops(1).ItemNum, 900);
}

TEST_F(NpcEditor, DropEditsGoIntoTheRecordAtOnceAndStayAfterCancel) {
  Edit(Record(Wolf()), [](QWidget& editor) {
    frmNpcEditor& form = Form(editor);
    // Slot 4 opens with chance 104, from Wolf's 100 + d.
    MoveBar(form.scrlDropItem, 4);
    EXPECT_EQ(form.lblDropItem->text(), QStringLiteral("4"));
    EXPECT_EQ(form.txtChance->text(), QStringLiteral("104"));
    MoveBar(form.scrlNum, 3);
    // The drop's item is written to the table as soon as the bar moves, before any Ok.
    EXPECT_EQ(Npcs(1).Drops(4).ItemNum, 3);
    EXPECT_EQ(form.lblItemName->text(), QString());  // item 3 has no name
    MoveBar(form.scrlNum, 1);
    EXPECT_EQ(form.lblItemName->text(), QStringLiteral("Espada"));
    MoveBar(form.scrlValue, 2);
    EXPECT_EQ(Npcs(1).Drops(4).ItemValue, 2);
    const struct {
      const char* typed;
      std::int32_t chance;
    } chances[] = {{"25", 25}, {"7x", 7}, {"abc", 0}, {"1e12", 10}};  // "1e1" stored, "1e12" too large
    for (const auto& c : chances) {
      // Only leading digits count: "7x" stores 7 and "abc" stores 0.
      Retype(form.txtChance, QString::fromUtf8(c.typed));
      EXPECT_EQ(Npcs(1).Drops(4).Chance, c.chance) << c.typed;
    }
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  EXPECT_EQ(Sent(), QStringList{});
  EXPECT_FALSE(EditingNpcs);
  // After Cancel, slot 4 still holds item 1, value 2 and chance 10 from the edits, and slot 3 is
  // untouched.
  EXPECT_EQ(Npcs(1).Drops(4), (NpcDrop{1, 2, 10}));
  EXPECT_EQ(Npcs(1).Drops(3), Wolf().Drops(3));
}

TEST_F(NpcEditor, DayAndNightKeepOneCheckedAndStoreTheSpawnTime) {
  const struct {
    std::int32_t spawnTime;
    bool day, night;
    std::vector<const char*> clicks;
    std::int32_t stored;
  } rows[] = {
      {NPC_SPAWN_NIGHT, false, true, {"night"}, NPC_SPAWN_NIGHT},  // unchecking the only one checks it again
      {NPC_SPAWN_NIGHT, false, true, {"day"}, NPC_SPAWN_ALWAYS},
      {NPC_SPAWN_NIGHT, false, true, {"day", "night"}, NPC_SPAWN_DAY},
      {NPC_SPAWN_DAY, true, false, {}, NPC_SPAWN_DAY},
      {NPC_SPAWN_ALWAYS, true, true, {"day"}, NPC_SPAWN_NIGHT},
      // A time the boxes do not offer opens as day and night and survives an edit that leaves the boxes alone;
      // once a box is clicked, the boxes decide.
      {9, true, true, {}, 9},
      {9, true, true, {"day", "day"}, NPC_SPAWN_ALWAYS},
      {-1, true, true, {"night"}, NPC_SPAWN_DAY},
  };
  for (const auto& row : rows) {
    Npc npc = Wolf();
    npc.SpawnTime = row.spawnTime;
    Edit(Record(npc), [&](QWidget& editor) {
      frmNpcEditor& form = Form(editor);
      EXPECT_EQ(form.chkDay->value() == 1, row.day);
      EXPECT_EQ(form.chkNight->value() == 1, row.night);
      for (const char* box : row.clicks) {
        QTest::mouseClick(std::string_view(box) == "day" ? form.chkDay : form.chkNight, Qt::LeftButton);
        // Whatever the click, at least one of the two boxes must remain checked.
        EXPECT_TRUE(form.chkDay->value() == 1 || form.chkNight->value() == 1);
      }
      QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(Npcs(1).SpawnTime, row.stored) << row.spawnTime << " " << row.clicks.size();
  }
}

TEST_F(NpcEditor, NumbersThatDoNotFitAreRefusedWithAMessageAndNothingIsSent) {
  const struct {
    // A pointer to member, so each row names which box of the form receives the typed text.
    platform::EditBox* frmNpcEditor::*box;
    const char* typed;
    const char* caption;
  } rows[] = {
      {&frmNpcEditor::txtSpawnSecs, "99999999999", "Tarda en aparecer : (En segundos) :"},
      {&frmNpcEditor::txtChance, "1e12", "Chances al arrojar 1 de :"},
      {&frmNpcEditor::txtSkillExp, "12345678901234567890", "Experiencia"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    messageBoxes.clear();
    EditingNpcs = true;
    Edit(Record(Wolf()), [&](QWidget& editor) {
      frmNpcEditor& form = Form(editor);
      Retype(form.*row.box, QString::fromUtf8(row.typed));
      QTest::mouseClick(form.cmdOk, Qt::LeftButton);
      EXPECT_TRUE(form.isVisible());
      ASSERT_EQ(messageBoxes.size(), 1);
      // The message names the refused field by its caption in quotes.
      EXPECT_TRUE(messageBoxes[0].contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(row.caption))));
      EXPECT_EQ(Sent(), QStringList{});
      // The editing flag stays set while the form remains open after the refused Ok.
      EXPECT_TRUE(EditingNpcs);
      QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });
    Npc expected = Wolf();
    if (row.box == &frmNpcEditor::txtChance) {
      expected.Drops(1).Chance = 10;  // typed "1e1" on the way
    }
    EXPECT_TRUE(Npcs(1) == expected);
  }
}

TEST_F(NpcEditor, ThePreviewDrawsTheSpriteFromTheSheetOfItsSize) {
  const platform::Surface small = Sheet(QStringLiteral("sprites.bmp"));
  const platform::Surface large = Sheet(QStringLiteral("bigsprites.bmp"));
  Npc npc = Wolf();
  npc.Big = 1;
  Edit(Record(npc), [&](QWidget& editor) {
    frmNpcEditor& form = Form(editor);
    // The sprite timer is fired by hand so the preview draws a frame before it is checked.
    form.tmrSprite->fire();
    EXPECT_EQ(form.picSprite->geometry(), QRect(78, 53, 64, 64));
    // Big sprite 3 is expected from the big sheet at x 192, y 3 × 64.
    EXPECT_TRUE(ShowsBlock(*form.picSprite, large, 192, 3 * 64));
    QTest::mouseClick(form.BigNpc, Qt::LeftButton);
    form.tmrSprite->fire();
    // Unchecking "NPC grande" narrows the preview to 32 pixels at x 93 and switches it to the
    // small sheet.
    EXPECT_EQ(form.picSprite->geometry(), QRect(93, 53, 32, 64));
    EXPECT_TRUE(ShowsBlock(*form.picSprite, small, 96, 3 * 64));
    MoveBar(form.scrlSprite, 1);
    form.tmrSprite->fire();
    EXPECT_TRUE(ShowsBlock(*form.picSprite, small, 96, 64));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  // Ok stores the unchecked box as Big 0 and the bar's value 1 as the sprite.
  EXPECT_EQ(Npcs(1).Big, 0);
  EXPECT_EQ(Npcs(1).Sprite, 1);
}

// The preview stands at its first place, 93, 56 in its frame, until a size step moves it; a big NPC's opening is
// one, and every click on "NPC grande" is one, to 78, 53 or 93, 53 by the box.
TEST_F(NpcEditor, ThePreviewStandsAtItsFirstPlaceUntilTheFirstSizeStep) {
  const struct {
    std::int32_t big;
    QRect opened, clicked, clickedAgain;
  } cases[] = {
      {0, {93, 56, 32, 64}, {78, 53, 64, 64}, {93, 53, 32, 64}},
      {1, {78, 53, 64, 64}, {93, 53, 32, 64}, {78, 53, 64, 64}},
      {2, {93, 56, 32, 64}, {78, 53, 64, 64}, {93, 53, 32, 64}},  // shown unchecked, as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.big);
    Npc npc = Wolf();
    npc.Big = c.big;
    Edit(Record(npc), [&](QWidget& editor) {
      frmNpcEditor& form = Form(editor);
      EXPECT_EQ(form.picSprite->parentWidget(), form.fraGeneral);
      EXPECT_EQ(form.picSprite->geometry(), c.opened);
      QTest::mouseClick(form.BigNpc, Qt::LeftButton);
      EXPECT_EQ(form.picSprite->geometry(), c.clicked);
      QTest::mouseClick(form.BigNpc, Qt::LeftButton);
      EXPECT_EQ(form.picSprite->geometry(), c.clickedAgain);
      QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });
  }
}

TEST_F(NpcEditor, ASecondRecordWhileTheEditorIsOpenIsStoredAndOpensNothing) {
  Npc other = Wolf();
  other.Name = QStringLiteral("Oso");
  Edit(Record(Wolf()), [&](QWidget& editor) {
    // A second editnpc record, with its last character dropped, arrives while the editor is open.
    HandleServerMessage(Record(other).text().chopped(1));
    // The table takes the new name, compared trimmed, while the same form stays open.
    EXPECT_EQ(Npcs(1).Name.trimmed(), QStringLiteral("Oso"));
    EXPECT_EQ(&frmNpcEditor::get(), &editor);
    QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(frmNpcEditor::isLoaded());
  EXPECT_EQ(Sent(), QStringList{});
}

// Runs only when AMBERFALL_SCREENSHOTS names a folder, and saves a big NPC after one timer frame.
TEST_F(NpcEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Npc npc = Wolf();
  npc.Big = 1;
  Edit(Record(npc), [&](QWidget& editor) {
    Form(editor).tmrSprite->fire();
    EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/npc-editor.png")));
    QTest::mouseClick(Form(editor).cmdCancel, Qt::LeftButton);
  });
}

}  // namespace
