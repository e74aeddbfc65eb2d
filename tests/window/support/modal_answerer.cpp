#include "tests/window/support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace vorn::testing {

ModalAnswerer::ModalAnswerer() {
  FTimer.setInterval(10);
  connect(&FTimer, &QTimer::timeout, this, &ModalAnswerer::Poll);
  FTimer.start();
}

void ModalAnswerer::RecordAndClose(QMessageBox* box) {
  boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget(), box->size()});
  box->buttons().first()->click();
}

// The answer runs from the event loop, not from the timer, so that a dialog
// it opens in turn is answered as well.
void ModalAnswerer::Poll() {
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog == nullptr || dialog->property("answered").toBool()) return;
  dialog->setProperty("answered", true);
  ++dialogsSeen;
  Answer answer;
  if (!FAnswers.empty()) {
    answer = std::move(FAnswers.front());
    FAnswers.pop_front();
  } else {
    answer = [this](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w))
        RecordAndClose(box);
      else if (auto* other = qobject_cast<QDialog*>(w))
        other->reject();
    };
  }
  QTimer::singleShot(0, dialog, [answer, dialog] { answer(dialog); });
}

}  // namespace vorn::testing
