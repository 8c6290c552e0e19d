// The printer destination: one page on the configured printer (or the default one
// when no printer has that name), portrait or landscape, the shot at the top-left.
#include "delivery/USendTo.h"

#include "delivery/PrintLayout.h"
#include "gfx/Bitmap32.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool SendToPrinter(const Bitmap32& APicture, QString& AWhy) {
    // QPrinter quietly falls back to some other queue for an unknown name, so the
    // name is looked up first.
    QPrinterInfo info = QPrinterInfo::printerInfo(Config.DstPrinterName);
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        AWhy = QPrinterInfo::availablePrinterNames().isEmpty()
                   ? QStringLiteral("No printer is installed")
                   : QStringLiteral("No printer is chosen and there is no default printer");
        return false;
    }
    AWhy = QStringLiteral("The printer %1 did not take the page").arg(info.printerName());

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Kapto"));
    printer.setPageOrientation(Config.DstPrinterPortrait ? QPageLayout::Portrait
                                                         : QPageLayout::Landscape);
    // The page in device pixels, counted from the printable area's corner.
    const TRect target = PrintRect(APicture.Width(), APicture.Height(), printer.width(),
                                   printer.height(), Config.DstPrinterFitToPage);
    QPainter painter;
    if (target.IsEmpty() || !painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Read-only, sharing the picture's memory.
    const QImage image(reinterpret_cast<const uchar*>(APicture.Bits()), APicture.Width(),
                       APicture.Height(), APicture.Width() * 4, QImage::Format_ARGB32);
    painter.drawImage(QRect(target.Left, target.Top, target.Width(), target.Height()), image);
    return painter.end() && printer.printerState() != QPrinter::Error;
}
