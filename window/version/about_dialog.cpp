#include "window/version/about_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "window/version/title_width.h"

namespace vorn {
namespace {

constexpr int kLeastWidth = 360;

QLabel* AddLine(QVBoxLayout* layout, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

QLabel* AddLink(QVBoxLayout* layout, const QString& href, const QString& text, QWidget* parent) {
  QLabel* label = AddLine(
      layout, QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text.toHtmlEscaped()), parent);
  label->setTextFormat(Qt::RichText);
  label->setOpenExternalLinks(true);
  return label;
}

}  // namespace

TAboutDialog::TAboutDialog(QObject* owner) : QObject(owner) {}

void TAboutDialog::Execute(QWidget* over) {
  QDialog box(over);
  FWindow = &box;
  box.setWindowTitle(CaptionTitle);
  auto* layout = new QVBoxLayout(&box);

  QLabel* name =
      AddLine(layout, Appname.isEmpty() ? QApplication::applicationName() : Appname, &box);
  QFont large = name->font();
  large.setPixelSize(large.pixelSize() > 0 ? large.pixelSize() * 2 : 20);
  large.setBold(true);
  name->setFont(large);
  AddLine(layout, QStringLiteral("Version ") + Version, &box);
  AddLine(layout, Copyright, &box);
  if (!Description.isEmpty()) AddLine(layout, Description, &box);
  AddLink(layout, QStringLiteral("mailto:") + EMail, EMail, &box);
  AddLink(layout, Jump, Jump, &box);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QPushButton* custom = buttons->addButton(CustomButton, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  connect(custom, &QPushButton::clicked, this, [this] { emit OnCustomClick(this); });
  layout->addWidget(buttons);

  box.setMinimumWidth(std::max(kLeastWidth, WidthForTitle(CaptionTitle)));
  box.adjustSize();
  if (over != nullptr) box.move(over->frameGeometry().center() - box.rect().center());
  box.exec();
}

}  // namespace vorn
