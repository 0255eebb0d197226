// The game window's skills panel and its information box over the view.
#include "core/tables.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/skillreads.h"
#include "gamewindow/windowparts.h"
#include "platform/controlname.h"
#include "platform/numbers.h"

#include <QFont>

#include <algorithm>

namespace {

// The name as the list and the box show it; empty for a skill without a name or outside the table.
QString ShownSkillName(std::int32_t skill) { return GetSkillName(skill).trimmed(); }

QFont Bold(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  return bold;
}

platform::PictureBox* Bar(QWidget* parent, std::uint32_t colour) {
  auto* bar = new platform::PictureBox(parent);
  bar->setGeometry(20, 74, 280, 12);
  bar->setBackColor(colour);
  return bar;
}

}  // namespace

void frmSolvane::buildSkillsPanel() {
  SET_CONTROL(picSkills, HiddenPanel(this, 8, 344, 175, 167));
  SET_CONTROL(lblSkillInfo, HotArea(picSkills, "Info", 60, 143, 55, 20));
  lblSkillInfo->setFont(Bold(lblSkillInfo->font()));
  connect(lblSkillInfo, &platform::Label::click, this, &frmSolvane::lblSkillInfo_Click);
}

void frmSolvane::buildSkillInfo() {
  NEW_CONTROL(picSkillInfo, picScreen);
  // In the middle of the view's top, where the player looks, between the floating guild and options panels.
  picSkillInfo->setGeometry(143, 8, 320, 112);
  picSkillInfo->setBackColor(RgbColor(0, 0, 128));
  picSkillInfo->hide();
  SET_CONTROL(lblSkillName, TextLabel(picSkillInfo, "", 20, 6, 280, 16));
  lblSkillName->setFont(Bold(lblSkillName->font()));
  lblSkillName->setAlignment(Qt::AlignCenter);
  SET_CONTROL(lblSkillDesc, TextLabel(picSkillInfo, "", 10, 24, 300, 46));
  lblSkillDesc->setWordWrap(true);
  lblSkillDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SET_CONTROL(shpSkillEmpty, Bar(picSkillInfo, RgbColor(255, 0, 0)));
  SET_CONTROL(shpSkillFull, Bar(picSkillInfo, RgbColor(0, 128, 0)));
  SET_CONTROL(lblSkillStatus, TextLabel(picSkillInfo, "XXX/XXX", 10, 90, 300, 16));
  lblSkillStatus->setAlignment(Qt::AlignCenter);
  SET_CONTROL(Label1, HotArea(picSkillInfo, "X", 302, 3, 15, 15));
  connect(Label1, &platform::Label::click, picSkillInfo, &QWidget::hide);
}

void frmSolvane::FillSkillsListView() {
  lvSkills->clear();
  for (std::int32_t i = 1; i <= MaxSkills; ++i) {
    const QString name = ShownSkillName(i);
    if (!name.isEmpty()) {
      lvSkills->addRow(name, QString::number(GetPlayerSkillLevel(i)), i);
    }
  }
}

int frmSolvane::FindSkillRow(std::int32_t skill) const {
  for (int row = 0; row < lvSkills->rowCount(); ++row) {
    if (lvSkills->tag(row) == skill) {
      return row + 1;
    }
  }
  return 0;
}

void frmSolvane::UpdateSkillRow(std::int32_t skill) {
  if (ShownSkillName(skill).isEmpty()) {
    return;
  }
  const int row = FindSkillRow(skill);
  if (row == 0) {
    return;
  }
  lvSkills->setSubItem(row - 1, QString::number(GetPlayerSkillLevel(skill)));
}

// Needed experience and percentage are 64-bit and real, so every step succeeds whatever the server's numbers.
void frmSolvane::lblSkillInfo_Click() {
  const int row = lvSkills->selectedRow();
  if (row < 0) {
    return;
  }
  const auto skill = static_cast<std::int32_t>(lvSkills->tag(row));
  const QString name = ShownSkillName(skill);
  if (name.isEmpty()) {
    return;
  }
  shpSkillEmpty->show();
  shpSkillFull->show();
  const std::int32_t level = GetPlayerSkillLevel(skill);
  lblSkillName->setCaption(name + QStringLiteral(" - Nivel ") + QString::number(level));
  lblSkillDesc->setCaption(Skills(skill).Desc.trimmed().replace(QStringLiteral("[][]"), QStringLiteral("\n")));
  const auto percent = static_cast<std::int64_t>(platform::RoundHalfEven(GetSkillExpPercent(skill)));
  // Above 100 % the green bar is longer than the red one, up to what a widget holds; the box clips it.
  const double width = platform::RoundHalfEven(static_cast<double>(shpSkillEmpty->width()) *
                                               static_cast<double>(percent) / 100.0);
  shpSkillFull->resize(static_cast<int>(std::clamp(width, 0.0, static_cast<double>(QWIDGETSIZE_MAX))),
                       shpSkillEmpty->height());
  lblSkillStatus->setCaption(QStringLiteral("%1 / %2(%3%)")
                                 .arg(GetPlayerSkillExp(skill))
                                 .arg(GetSkillExpNeeded(skill))
                                 .arg(percent));
  if (level >= GetSkillMaxLevel(skill)) {
    lblSkillStatus->setCaption(QStringLiteral("Alcanzado el nivel máximo"));
    shpSkillEmpty->hide();
    shpSkillFull->hide();
  }
  picSkillInfo->show();
}
