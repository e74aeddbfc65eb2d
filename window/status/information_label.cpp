#include "window/status/information_label.h"

#include <QMouseEvent>

#include "window/status/system_information.h"

namespace vorn {

TInformationLabel::TInformationLabel(const Clock& clock, QWidget* parent)
    : TShorteningLabel(parent), FClock(clock) {
  setAlignment(Qt::AlignCenter);
  // The date and time stay current: once a second.
  FTicker.setInterval(1000);
  connect(&FTicker, &QTimer::timeout, this, &TInformationLabel::Refresh);
  Refresh();
}

void TInformationLabel::SetInfoType(TLMDInfoType kind) {
  FInfoType = kind;
  if (kind == TLMDInfoType::itCurrentDateTime)
    FTicker.start();
  else
    FTicker.stop();
  Refresh();
}

void TInformationLabel::SetUseStandardCaption(bool on) {
  FUseStandardCaption = on;
  Refresh();
}

void TInformationLabel::SetCaption(const QString& caption) {
  FCaption = caption;
  Refresh();
}

void TInformationLabel::SetValueOnly(bool on) {
  FValueOnly = on;
  Refresh();
}

void TInformationLabel::SetDateTimeFormat(std::function<QString(const std::tm&)> format) {
  FDateTimeFormat = std::move(format);
  Refresh();
}

void TInformationLabel::SetProgComments(std::function<QString()> comments) {
  FProgComments = std::move(comments);
  Refresh();
}

QString TInformationLabel::Title(TLMDInfoType kind) {
  switch (kind) {
    case TLMDInfoType::itUser:
      return QStringLiteral("Username");
    case TLMDInfoType::itWinDir:
      return QStringLiteral("Windows directory");
    case TLMDInfoType::itCurrentDir32:
      return QStringLiteral("Current directory");
    case TLMDInfoType::itComputerName32:
      return QStringLiteral("Computername");
    case TLMDInfoType::itPlatform32:
      return QStringLiteral("Platform");
    default:
      return {};
  }
}

void TInformationLabel::Refresh() {
  const QString title = FUseStandardCaption ? Title(FInfoType) : FCaption;
  setText(FValueOnly ? Value() : title + u'\t' + Value());
  TextChanged();
}

QString TInformationLabel::Value() const {
  switch (FInfoType) {
    case TLMDInfoType::itUser:
      return UserName();
    case TLMDInfoType::itWinDir:
      return WindowsDirectory();
    case TLMDInfoType::itCurrentDir32:
      return CurrentDirectory();
    case TLMDInfoType::itComputerName32:
      return ComputerName();
    case TLMDInfoType::itPlatform32:
      return PlatformName();
    case TLMDInfoType::itProgComments:
      return FProgComments ? FProgComments() : QString();
    case TLMDInfoType::itCurrentDateTime:
      return FDateTimeFormat ? FDateTimeFormat(FClock.Now()) : QString();
    default:
      return {};
  }
}

void TInformationLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit OnClick(this);
}

}  // namespace vorn
