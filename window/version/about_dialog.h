// The About box: product name in large type, version, copyright,
// description, contact address and web page, an OK button and one button of
// the program's own. The window exists only while it is shown.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vorn {

class TAboutDialog : public QObject {
  Q_OBJECT

 public:
  explicit TAboutDialog(QObject* owner = nullptr);

  QString CaptionTitle;  // the window's caption
  QString Appname;       // empty: the application's title is shown
  QString Version;
  QString Copyright;
  QString Description;  // left out when empty
  QString EMail;
  QString Jump;          // a web link
  QString CustomButton;  // the extra button's caption

  // Shows the box modally, centred over over, until it is closed.
  void Execute(QWidget* over);
  // The box while it is shown; null otherwise.
  QDialog* Window() const { return FWindow; }

 signals:
  // The extra button was clicked; the box stays open.
  void OnCustomClick(QObject* Sender);

 private:
  QPointer<QDialog> FWindow;
};

}  // namespace vorn
