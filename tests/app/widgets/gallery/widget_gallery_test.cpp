// Renders every section of the component gallery under a pinned clock, in a phone-sized window,
// to $BOOTVANE_BIN_DIR/renders/gallery/<Component>.png (other widths: <Component>@<width>.png;
// dialogs and sheets: <Component>-<form>.png), for review by eye. A section fails on any QML
// warning, on zero size and on a blank picture; the coverage test fails when a view component of
// the kit has no section.
#include "gallery.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/time_center_service.h"
#include "support/qml_warning_collector.h"
#include "toolkit/binding.h"
#include "toolkit/media_data.h"
#include "utils/common_util.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using gallery::GalleryHostView;
using pagekit::Container;
using pagekit::Navigator;

namespace {

constexpr int kPhoneWidth = 375;
constexpr int kPhoneHeight = 812;
constexpr int kSettleMs = 450;        // page and dialog transitions, picture loading
constexpr int kShowTimeoutMs = 10000; // an overlay's first frame on a loaded machine

/// Frames of the app root, which other renders show: no section of their own.
// The station lists' rows are shown by the home's view tests and renderings, the staff detail
// pages' rows, switch buttons, steppers, sheets and legends by those pages' view tests, the frame
// of the two homes by the homes' view tests.
const QStringList kExempt = {
    QStringLiteral("ToastLayer"),     QStringLiteral("PlaceholderPage"),  QStringLiteral("StationEmptyView"),
    QStringLiteral("StationWorkTag"), QStringLiteral("StationLoaderRow"), QStringLiteral("StationVehicleRow"),
    QStringLiteral("WorkerStepper"),  QStringLiteral("WorkerSettingRow"), QStringLiteral("WorkerSwitchButton"),
    QStringLiteral("WorkerMapSheet"), QStringLiteral("WorkerMapLegend"),  QStringLiteral("WorkerSheetHeader"),
    QStringLiteral("HomeTabs")};
/// Painters that draw into pictures rather than items (the map markers: the bubble, and UIUtil's
/// numbered markers), shown through a picture item of the gallery's own.
const QStringList kPicturePainters = {QStringLiteral("PainBubblePainter"), QStringLiteral("UIUtil")};

constexpr auto kScene = R"(
import QtQuick
import PageKit
import App

Item {
    NavigatorHost {
        anchors.fill: parent
        loadingOverlay: LoadingOverlay {}
        toastLayer: ToastLayer {}
    }
}
)";

QString renderFolder()
{
    QDir dir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
    dir.mkpath(QStringLiteral("renders/gallery"));
    return dir.filePath(QStringLiteral("renders/gallery"));
}

/// True when every pixel of `image` has one colour.
bool isBlank(const QImage &image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

void collectBands(QQuickItem *item, QList<QQuickItem *> &bands)
{
    if (item->objectName() == QLatin1String("galleryBand") && !item->childItems().isEmpty())
        bands.append(item);
    for (QQuickItem *child : item->childItems())
        collectBands(child, bands);
}

class WidgetGalleryTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        Navigator::instance().reset();
        Container::instance().reset();
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->setMicrosClock([] { return gallery::kGalleryEpochMs * 1000; });
        clock->init();
        Container::instance().put<app::TimeCenterService>(std::move(clock), Container::Scope::Permanent);

        gallery::registerPlatformViews();
        QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine());
        component.setData(kScene, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("gallery_scene.qml"))));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        resize(kPhoneWidth, kPhoneHeight);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override
    {
        app::CommonUtil::dismissLoading();
        Navigator::instance().reset();
        QTest::qWait(50);
        root.reset();
        Container::instance().reset();
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    void resize(int width, int height)
    {
        toolkit::MediaData::instance().setSize(QSizeF(width, height));
        window.resize(width, height);
        root->setSize(QSizeF(width, height));
    }

    /// Pushes the host page with `component`'s section alone and returns the section's root.
    QQuickItem *showSection(const QString &component)
    {
        Navigator::instance().offAll([component] { return std::make_unique<GalleryHostView>(QStringList{component}); },
                                     {}, pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        QQuickItem *section = nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            const pagekit::Route *route = Navigator::instance().topRoute();
            QQuickItem *page = route && route->view() ? route->view()->item() : nullptr;
            if (page)
                QMetaObject::invokeMethod(page, "sectionItem", Q_RETURN_ARG(QQuickItem *, section),
                                          Q_ARG(QString, component));
            return section != nullptr;
        });
        QTest::qWait(kSettleMs);
        return loaded ? section : nullptr;
    }

    static QString suffixFor(int width) { return width == kPhoneWidth ? QString() : QStringLiteral("@%1").arg(width); }

    QmlWarningCollector collector;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

TEST_P(WidgetGalleryTest, SectionRenders)
{
    const QString component = GetParam();
    QQuickItem *section = showSection(component);
    ASSERT_NE(section, nullptr) << "the section did not load";
    const QVariantList widths = section->property("widths").toList();
    const QStringList overlays = section->property("overlays").toStringList();
    ASSERT_FALSE(widths.isEmpty());

    for (const QVariant &widthValue : widths) {
        const int width = widthValue.toInt();
        SCOPED_TRACE(width);
        resize(width, kPhoneHeight);
        QTest::qWait(kSettleMs);
        ASSERT_GT(section->width(), 0);
        ASSERT_GT(section->height(), 0);

        if (overlays.isEmpty()) {
            // The section alone: the window as tall as the section, the section cut out of it.
            const int height = int(std::ceil(section->height()));
            resize(width, std::max(height, 1));
            QTest::qWait(kSettleMs);
            QImage image = window.grabWindow();
            const qreal ratio = image.devicePixelRatio();
            const QRectF area = section->mapRectToScene(QRectF(0, 0, section->width(), section->height()));
            image = image.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
            ASSERT_TRUE(
                image.save(QDir(renderFolder()).filePath(component + suffixFor(width) + QStringLiteral(".png"))));
            QList<QQuickItem *> bands;
            collectBands(section, bands);
            EXPECT_FALSE(bands.isEmpty()) << "a section shows its component in GalleryCase items";
            for (QQuickItem *band : bands) {
                const QRectF rect = band->mapRectToItem(section, QRectF(0, 0, band->width(), band->height()));
                EXPECT_FALSE(isBlank(image.copy(QRectF(rect.topLeft() * ratio, rect.size() * ratio).toRect())))
                    << "a case shows nothing";
            }
            continue;
        }

        // Dialogs and sheets: opened by the app's opener over the host page, the window grabbed.
        const QImage page = window.grabWindow();
        for (int index = 0; index < overlays.size(); ++index) {
            SCOPED_TRACE(overlays.at(index).toStdString());
            QMetaObject::invokeMethod(section, "open", Q_ARG(int, index));
            // A loaded machine can take longer than the transition to build and show the form (the
            // date picker's wheels are the slowest): wait for its first frame, then let it settle.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.grabWindow() != page; }, kShowTimeoutMs))
                << "nothing showed over the page";
            QTest::qWait(kSettleMs);
            const QImage image = window.grabWindow();
            ASSERT_TRUE(image.save(QDir(renderFolder())
                                       .filePath(component + QLatin1Char('-') + overlays.at(index) + suffixFor(width)
                                                 + QStringLiteral(".png"))));
            EXPECT_NE(image, page) << "the form did not show";
            EXPECT_FALSE(isBlank(image));
            QMetaObject::invokeMethod(section, "close", Q_ARG(int, index));
            while (Navigator::instance().depth() > 1)
                Navigator::instance().back();
            QTest::qWait(kSettleMs);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, WidgetGalleryTest, ::testing::ValuesIn([] {
                             std::vector<QString> names;
                             for (const gallery::Section &section : gallery::sections())
                                 names.push_back(section.component);
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

TEST(WidgetGalleryCoverage, EveryViewComponentOfTheKitHasASection)
{
    const QDir widgets(qEnvironmentVariable("BOOTVANE_SOURCE_DIR") + QStringLiteral("/app/widgets"));
    ASSERT_TRUE(widgets.exists());
    QStringList components;
    for (const QString &file : widgets.entryList({QStringLiteral("*.qml")}, QDir::Files))
        components.append(file.chopped(4));
    // Visual elements written in C++.
    static const QRegularExpression visual(
        QStringLiteral(R"(class\s+(\w+)\s*:\s*public\s+QQuick(?:Painted)?Item\b[^{]*\{[^}]*?QML_ELEMENT)"));
    for (const QString &file : widgets.entryList({QStringLiteral("*.h")}, QDir::Files)) {
        QFile header(widgets.filePath(file));
        ASSERT_TRUE(header.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(header.readAll());
        for (auto it = visual.globalMatch(text); it.hasNext();)
            components.append(it.next().captured(1));
    }
    components.append(kPicturePainters);
    ASSERT_FALSE(components.isEmpty());

    QSet<QString> shown;
    for (const gallery::Section &section : gallery::sections())
        shown.insert(section.component);
    QStringList missing;
    for (const QString &component : components) {
        if (!shown.contains(component) && !kExempt.contains(component))
            missing.append(component);
    }
    EXPECT_EQ(missing, QStringList()) << "add sections/<Component>Section.qml to the gallery";
    // And no section names a component the kit does not have (a misspelt file name).
    QStringList unknown;
    for (const QString &name : shown) {
        if (!components.contains(name))
            unknown.append(name);
    }
    EXPECT_EQ(unknown, QStringList());
}
