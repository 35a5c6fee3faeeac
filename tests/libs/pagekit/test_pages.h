#pragma once

// Small controllers and views without QML for the container and navigator tests.

#include "pagekit/controller.h"
#include "pagekit/navigator.h"
#include "pagekit/view.h"

#include <QStringList>

/// The shared log of every probe controller's hooks ("A init", "B close", "A freed", ...).
QStringList &probeLog();

/// A controller that logs its hooks under a letter; one C++ type per letter.
template <char Letter>
class Probe : public pagekit::Controller
{
public:
    Probe() = default;
    ~Probe() override { probeLog().append(tag(QStringLiteral("freed"))); }
    static QString tag(const QString &what) { return QChar(QLatin1Char(Letter)) + QLatin1Char(' ') + what; }

    QVariantMap seenArguments;

protected:
    void onInit() override
    {
        seenArguments = pagekit::Navigator::instance().arguments();
        probeLog().append(tag(QStringLiteral("init")));
    }
    void onReady() override { probeLog().append(tag(QStringLiteral("ready"))); }
    void onClose() override { probeLog().append(tag(QStringLiteral("close"))); }
};

using ProbeA = Probe<'A'>;
using ProbeB = Probe<'B'>;
using ProbeC = Probe<'C'>;

/// A page of probe A without QML.
class PageA : public pagekit::PageView<ProbeA>
{
    Q_OBJECT
public:
    PageA()
        : PageView(QUrl())
    {
    }
};

/// A page of probe B without QML.
class PageB : public pagekit::PageView<ProbeB>
{
    Q_OBJECT
public:
    PageB()
        : PageView(QUrl())
    {
    }
};

/// A dialog or sheet without QML that registers probe C.
class PopupC : public pagekit::PageView<ProbeC>
{
    Q_OBJECT
public:
    PopupC()
        : PageView(QUrl())
    {
    }
};

/// A view that registers nothing.
class PlainView : public pagekit::View
{
    Q_OBJECT
public:
    PlainView() = default;
};
