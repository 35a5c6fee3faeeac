#pragma once

#include "pagekit/controller.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

/// The offline cabinet-open code: a QR code, computed on the phone without any request, that
/// opens one cargo box of any vehicle on the day the page was opened.
///
/// The code is "cabinet_open", then the first 8 lower-case hex digits of the MD5 of the local
/// date ("yyyyMMdd") followed by the default cargo-box password setting, then the box number
/// minus one. The setting is a secret: it is never logged.
class OfflineQrcodeController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The text of the box-number field.
    Q_PROPERTY(QString boxNo READ boxNo WRITE setBoxNo NOTIFY boxNoChanged)
    /// The caption over the code.
    Q_PROPERTY(QString caption READ caption NOTIFY boxNoChanged)
    /// The text of the QR code; empty while the field holds no whole number (no code shown).
    Q_PROPERTY(QString qrText READ qrText NOTIFY boxNoChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    static constexpr int kMaxLength = 2;
    static inline const QString kCodeHead = QStringLiteral("cabinet_open");
    static inline const QString kEmptyCaption = QStringLiteral("请输入货箱号生成开箱码");
    static inline const QString kCaptionTail = QStringLiteral("号货箱开箱码");

    /// The code without its box index for `date`, with `constant` as the six-digit constant.
    [[nodiscard]] static QString codePrefixFor(const QDate &date, const QString &constant);
    /// The box index of a field text: the whole number it holds minus one ("01" gives 0, "0"
    /// gives -1); none for an empty text or one that is no whole number ("1.", ".").
    [[nodiscard]] static std::optional<int> boxIndexOf(const QString &text);
    /// What the box field accepts of `text`: digits and the point, at most two characters.
    Q_INVOKABLE static QString filterInput(const QString &text);

    [[nodiscard]] QString boxNo() const { return m_boxNo; }
    void setBoxNo(const QString &text);
    [[nodiscard]] QString codePrefix() const { return m_codePrefix; }
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QString qrText() const;
    [[nodiscard]] int maxLength() const { return kMaxLength; }

    /// Leaves the page.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void boxNoChanged();

protected:
    void onInit() override;

private:
    QString m_boxNo;
    QString m_codePrefix;
};

} // namespace app
