// The printer destination: one page on the configured printer (or the default one
// when no printer has that name), portrait or landscape, the shot at the top-left.
#include "delivery/USendTo.h"

#include "core/SharedImages.h"
#include "delivery/PrintLayout.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool SendToPrinter() {
    // QPrinter quietly falls back to some other queue for an unknown name, so the
    // name is looked up first.
    QPrinterInfo info = QPrinterInfo::printerInfo(Config.DstPrinterName);
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Kapto"));
    printer.setPageOrientation(Config.DstPrinterPortrait ? QPageLayout::Portrait
                                                         : QPageLayout::Landscape);
    // The page in device pixels, counted from the printable area's corner.
    const TRect target = PrintRect(OutputImage.Width(), OutputImage.Height(), printer.width(),
                                   printer.height(), Config.DstPrinterFitToPage);
    QPainter painter;
    if (target.IsEmpty() || !painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage image = OutputImage.View();
    painter.drawImage(QRect(target.Left, target.Top, target.Width(), target.Height()), image);
    return painter.end() && printer.printerState() != QPrinter::Error;
}
