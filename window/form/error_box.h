// The program's standard message dialog and its error report: boxes titled
// with the application's title.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace vorn {

inline constexpr const char* kApplicationTitle = "VornList GUI";

// A message with an OK button and no icon.
void ShowMessage(QWidget* parent, const QString& text);

// An error's message as the report shows it: with a full stop added when
// its last character comes after "." in character order.
QString ReportText(const std::exception& error);

// The error report: the message in a box with the error icon.
void ShowException(QWidget* parent, const std::exception& error);

// Runs handler; an exception it raises goes to the error report, as every
// exception that reaches the program's message loop does.
template <class Handler>
void HandleExceptions(QWidget* parent, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(parent, error);
  }
}

}  // namespace vorn
