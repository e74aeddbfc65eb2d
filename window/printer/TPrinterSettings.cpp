#include "window/printer/TPrinterSettings.h"

#include "window/printer/RTavPrintDef.h"

namespace vorn {

TPrinterSettings::TPrinterSettings(TPrinterDefinition* printerDefinition)
    : QObject(printerDefinition), FPrinterDefinition(printerDefinition) {}

QString TPrinterSettings::PaperSize() {
  return FPrinterDefinition->CurrentEntryName(TPrinterDefinition::Entry::Paper);
}

void TPrinterSettings::SetPaperSize(const QString& name) {
  FPrinterDefinition->ChooseEntry(TPrinterDefinition::Entry::Paper, name);
}

QString TPrinterSettings::BinSource() {
  return FPrinterDefinition->CurrentEntryName(TPrinterDefinition::Entry::Bin);
}

void TPrinterSettings::SetBinSource(const QString& name) {
  FPrinterDefinition->ChooseEntry(TPrinterDefinition::Entry::Bin, name);
}

void TPrinterSettings::SetOrientation(TOrientation value) {
  const bool changed = value != FOrientation;
  FOrientation = value;
  FPrinterDefinition->ApplySettings();
  if (changed) emit FPrinterDefinition->OnOrientationChange(this);
}

void TPrinterSettings::SetCopies(int value) {
  FCopies = value < 1 ? 1 : value;
  FPrinterDefinition->ApplySettings();
}

void TPrinterSettings::SetPrintQuality(int value) {
  FPrintQuality = value;
  FPrinterDefinition->ApplySettings();
}

void TPrinterSettings::SetDuplex(TDuplexPrinting value) {
  FDuplex = value;
  FPrinterDefinition->ApplySettings();
}

void TPrinterSettings::SetPaperWidth(double value) {
  if (FPrinterDefinition->LastDevModeHoldsCustomPaper()) FPaperWidth = value;
}

void TPrinterSettings::SetPaperLength(double value) {
  if (FPrinterDefinition->LastDevModeHoldsCustomPaper()) FPaperLength = value;
}

}  // namespace vorn
