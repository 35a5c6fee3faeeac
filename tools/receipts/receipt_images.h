#pragma once

#include <QImage>
#include <QString>

namespace receipts {

/// Kinds of code a picture can carry.
enum class Code { Code128, Ean13, Qr };

/// The code alone, black on white with a quiet zone, `width` × `height` pixels (ZXing-C++'s
/// writer). A null image when the text cannot be written in that code.
QImage codeImage(Code code, const QString &text, int width, int height);

/// A shop receipt: a white slip of `size` with a heading and the order's lines, and the code
/// of `text` in its middle (where a scan window centred on the picture reads it).
QImage receiptImage(Code code, const QString &text, const QSize &size = QSize(420, 640));

} // namespace receipts
