#include "window/form/error_box.h"

#include <QMessageBox>

namespace vorn {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::NoIcon, text);
}

QString ReportText(const std::exception& error) {
  QString text = QString::fromLocal8Bit(error.what());
  if (!text.isEmpty() && text.back() > u'.') text += u'.';
  return text;
}

void ShowException(QWidget* parent, const std::exception& error) {
  ShowBox(parent, QMessageBox::Critical, ReportText(error));
}

}  // namespace vorn
