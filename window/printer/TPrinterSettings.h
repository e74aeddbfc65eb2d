// The page settings the printer chooser keeps and writes into the chosen
// printer's device mode: paper, bin, orientation, copies, print quality,
// duplex and the custom paper size.
#pragma once

#include <QObject>
#include <QString>

#include "window/printer/print_def_types.h"

namespace vorn {

class TPrinterDefinition;

class TPrinterSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString PaperSize READ PaperSize WRITE SetPaperSize)
  Q_PROPERTY(QString BinSource READ BinSource WRITE SetBinSource)
  Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
  Q_PROPERTY(int PrintQuality READ PrintQuality WRITE SetPrintQuality)
  Q_PROPERTY(double PaperWidth READ PaperWidth WRITE SetPaperWidth)
  Q_PROPERTY(double PaperLength READ PaperLength WRITE SetPaperLength)

 public:
  // Made by its chooser only; owned by it.
  explicit TPrinterSettings(TPrinterDefinition* printerDefinition);

  // The chosen paper: the name of the list entry whose code the device mode
  // holds, else the stored name. A write chooses the nearest paper by name.
  QString PaperSize();
  void SetPaperSize(const QString& name);
  // The same for the paper source.
  QString BinSource();
  void SetBinSource(const QString& name);

  TOrientation Orientation() const { return FOrientation; }
  // Announces a change (not an equal write) through OnOrientationChange.
  void SetOrientation(TOrientation value);
  int Copies() const { return FCopies; }
  // Below 1 counts as 1.
  void SetCopies(int value);
  // A device-mode print quality: negative for the DMRES levels, else dots
  // per inch.
  int PrintQuality() const { return FPrintQuality; }
  void SetPrintQuality(int value);
  TDuplexPrinting Duplex() const { return FDuplex; }
  void SetDuplex(TDuplexPrinting value);
  // Millimetres. Written only while the device mode holds the custom paper;
  // the value reaches the device mode with the next settings write.
  double PaperWidth() const { return FPaperWidth; }
  void SetPaperWidth(double value);
  double PaperLength() const { return FPaperLength; }
  void SetPaperLength(double value);

  TPrinterDefinition* PrinterDefinition() const { return FPrinterDefinition; }

 private:
  friend class TPrinterDefinition;

  TPrinterDefinition* FPrinterDefinition;
  QString FPaperName;
  QString FBinName;
  int FCopies = 1;
  TOrientation FOrientation = TOrientation::Portrait;
  int FPrintQuality = -4;  // DMRES_HIGH
  TDuplexPrinting FDuplex = TDuplexPrinting::Simplex;
  double FPaperWidth = 0;
  double FPaperLength = 0;
};

}  // namespace vorn
