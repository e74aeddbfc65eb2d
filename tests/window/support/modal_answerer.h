// Answers the modal dialogs that the code under test opens, so tests of the
// window program run without a user: each new modal dialog gets the next
// queued answer, or by default is recorded (message boxes) and closed.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace vorn::testing {

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* parent = nullptr;
  QSize size;  // as shown
};

class ModalAnswerer : public QObject {
 public:
  using Answer = std::function<void(QWidget* dialog)>;

  ModalAnswerer();

  // The answer for the next modal dialog that opens.
  void Then(Answer answer) { FAnswers.push_back(std::move(answer)); }
  // Records a message box and presses its first button.
  void RecordAndClose(QMessageBox* box);

  std::vector<SeenBox> boxes;  // message boxes seen, oldest first
  int dialogsSeen = 0;

 private:
  void Poll();

  QTimer FTimer;
  std::deque<Answer> FAnswers;
};

}  // namespace vorn::testing
