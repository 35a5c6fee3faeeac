#pragma once

#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// Manual code entry: the last six digits of an order number typed on a number pad, sent as
/// soon as six are there (as the scan page sends a scanned code, marked as not scanned).
class CodeTakeController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// 0 pick-up, any other value dispatch by scan.
    Q_PROPERTY(int modeIndex READ modeIndex NOTIFY modeIndexChanged)
    /// The typed digits (0-9), at most kCodeLength.
    Q_PROPERTY(QVariantList digits READ digitList NOTIFY digitsChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeIndexChanged)
public:
    static constexpr int kCodeLength = 6;
    /// The delete key.
    static constexpr int kDeleteKey = -1;

    [[nodiscard]] int modeIndex() const { return m_modeIndex; }
    [[nodiscard]] QList<int> digits() const { return m_digits; }
    [[nodiscard]] QVariantList digitList() const;
    [[nodiscard]] QString title() const;

    /// One key press: a digit 0-9, or kDeleteKey.
    Q_INVOKABLE void keyboardClick(int key);
    /// Sends the typed code as the mode says.
    void dealWithCode(const QString &code);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void modeIndexChanged();
    void digitsChanged();

protected:
    void onInit() override;

private:
    int m_modeIndex = 0;
    QList<int> m_digits;
};

} // namespace app
