// Writes receipt pictures for the scanner's image source: one Code 128 receipt per order number
// given (by default the simulator's orders that can be picked up), and one QR code receipt,
// which the scan page refuses.
//   make_receipts <folder> [serial ...]
#include "receipt_images.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for the receipts' texts
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: make_receipts <folder> [serial ...]\n");
        return 2;
    }
    const QDir folder(arguments.first());
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_receipts: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    QStringList serials = arguments.mid(1);
    if (serials.isEmpty()) {
        // Waiting at the counter (-1), for the station master (1) or for loading (10).
        serials = {QStringLiteral("WJ202612160001"), QStringLiteral("WJ202612160013"), QStringLiteral("WJ202612160006"),
                   QStringLiteral("WJ202612160132")};
    }
    int written = 0;
    for (const QString &serial : serials) {
        const QString path = folder.filePath(
            QStringLiteral("receipt_%1_%2.png").arg(written + 1, 2, 10, QLatin1Char('0')).arg(serial));
        if (!receipts::receiptImage(receipts::Code::Code128, serial).save(path)) {
            std::fprintf(stderr, "make_receipts: cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    const QString qrPath = folder.filePath(
        QStringLiteral("receipt_%1_qr.png").arg(written + 1, 2, 10, QLatin1Char('0')));
    if (!receipts::receiptImage(receipts::Code::Qr, QStringLiteral("https://example.invalid/order/qr")).save(qrPath)) {
        std::fprintf(stderr, "make_receipts: cannot write %s\n", qPrintable(qrPath));
        return 1;
    }
    std::printf("make_receipts: %d receipts in %s\n", written + 1, qPrintable(folder.path()));
    return 0;
}
