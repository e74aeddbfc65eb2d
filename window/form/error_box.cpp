#include "window/form/error_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "window/version/title_width.h"

namespace vorn {
namespace {

// The box sizes itself to its text; a spacer across its layout keeps it
// wide enough for its title.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(WidthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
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
