#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

#include <cstdint>

#include <QPushButton>

// The casino: the player sets a bet with six step buttons and plays it with "Apostar"; the server decides and
// answers in the status line. Shown modally by the server; unloaded when closed, so every opening starts at 10.
class frmCasino : public platform::LoadedForm<frmCasino, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmCasino, platform::PictureBox>;

 public:
  platform::Label* Label1;       // "CASINO"
  platform::Label* Label2;       // the question
  platform::Label* lblCantidad;  // the bet: the amount, then " Dorados"
  QPushButton* Command5;         // "-1000"
  QPushButton* Command1;         // "-100"
  QPushButton* Command2;         // "-10"
  QPushButton* Command3;         // "+10"
  QPushButton* Command4;         // "+100"
  QPushButton* Command6;         // "+1000"
  platform::Label* lblComenta;   // what the bet wins
  QPushButton* btApostar;        // "Apostar"
  platform::Label* lblEstado;    // the server's texts
  platform::Label* Label3;       // "X"

  // The amount at the start of lblCantidad's caption.
  std::int64_t bet() const;

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmCasino();
  QPushButton* StepButton(const QString& caption, std::int64_t step, int x);
  // The bet lives only in lblCantidad's caption; its comment follows every change of it.
  void setBet(std::int64_t amount);
  void Step(std::int64_t step);
  void btApostar_Click();
};
