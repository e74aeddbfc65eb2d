// The information label of the status bar: shows one piece of system
// information, chosen by its kind, as a title, a tab and the value;
// shortened with "…" when too long for its room.
#pragma once

#include <QTimer>
#include <functional>

#include "engine/listing/clock.h"
#include "window/status/shortening_label.h"

namespace vorn {

// The kinds of information, at their positions in the list of kinds; the
// status bar's cycling goes by these positions.
enum class TLMDInfoType : int {
  itUser = 0,
  itWinDir = 1,
  itCurrentDir32 = 2,
  itCurrentDateTime = 3,
  itFreeUserRes = 14,
  itComputerName32 = 15,
  itPlatformID32 = 24,
  itPlatform32 = 25,
  itProgDescription = 39,
  itProgComments = 40,
  itCPUSpeed = 41,
};

class TInformationLabel : public TShorteningLabel {
  Q_OBJECT

 public:
  // clock gives the current date and time; it must outlive the label.
  TInformationLabel(const Clock& clock, QWidget* parent = nullptr);

  TLMDInfoType InfoType() const { return FInfoType; }
  void SetInfoType(TLMDInfoType kind);
  bool UseStandardCaption() const { return FUseStandardCaption; }
  // False: the label's own caption stands where the kind's title would.
  void SetUseStandardCaption(bool on);
  void SetCaption(const QString& caption);
  // Without the title and the tab: the value alone.
  void SetValueOnly(bool on);
  // How the current date and time are written.
  void SetDateTimeFormat(std::function<QString(const std::tm&)> format);
  // Where the program's comments come from.
  void SetProgComments(std::function<QString()> comments);

  // The kind's title, "Username" and so on; empty for kinds without one.
  static QString Title(TLMDInfoType kind);
  // Shows the information afresh.
  void Refresh();

 signals:
  void OnClick(QObject* Sender);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString Value() const;

  const Clock& FClock;
  TLMDInfoType FInfoType = TLMDInfoType::itUser;
  bool FUseStandardCaption = true;
  bool FValueOnly = false;
  QString FCaption;
  std::function<QString(const std::tm&)> FDateTimeFormat;
  std::function<QString()> FProgComments;
  QTimer FTicker;
};

}  // namespace vorn
