/*
 * Answers questions of size, tag style and marker drawing for the whole app, without instances.
 * The scaling functions share one latched screen width. The tag functions look up fixed texts and
 * colours, and the power tag is put together from the separate text and colour functions so that
 * they agree. generate() builds a marker by loading its picture through getImage(), placing the
 * number with markerTextOrigin() and encoding the result as PNG.
 */
#include "utils/ui_util.h"

#include "pagekit/screen_adapter.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

std::optional<double> UIUtil::s_screenWidth;

double UIUtil::screenWidth()
{
    if (!s_screenWidth)
        s_screenWidth = pagekit::ScreenAdapter::instance().screenWidth();
    return *s_screenWidth;
}

void UIUtil::resetScreenWidthForTesting()
{
    s_screenWidth.reset();
}

double UIUtil::currentScreenWidth()
{
    return pagekit::ScreenAdapter::instance().screenWidth();
}

double UIUtil::getRealSize(double size)
{
    // On a 414-point screen the factor is 1.104, so 10 becomes 11.04; on a 768-point screen 2.048
    // is capped and 10 becomes 12.
    return size * std::min(screenWidth() / kDesignWidth, kMaxRealRatio);
}

double UIUtil::getScaleWithMaxSize(double size)
{
    // Only narrower screens change the size: at 320 points 10 becomes about 8.53, at 414 it stays
    // 10.
    return size * std::min(screenWidth() / kDesignWidth, kMaxScaleRatio);
}

// --- tags --------------------------------------------------------------------------------------

namespace {

/// Working states 0-6: resting, working, queueing, waiting, delivering, returning, dispatching.
const std::array<TagStyle, 7> kWorkStates = {{
    {QStringLiteral("休息中"), QColor::fromRgba(0xFF98989A), QColor::fromRgba(0xFFECEEF0)},
    {QStringLiteral("工作中"), QColor::fromRgba(0xFF00B260), QColor::fromRgba(0xFFE9F9E7)},
    {QStringLiteral("排队中"), QColor::fromRgba(0xFFFF2400), QColor::fromRgba(0xFFFFEDE7)},
    {QStringLiteral("等待中"), QColor::fromRgba(0xFFDE4825), QColor::fromRgba(0xFFFEE8E4)},
    {QStringLiteral("配送中"), QColor::fromRgba(0xFF0855F2), QColor::fromRgba(0xFFE4F2FA)},
    {QStringLiteral("返程中"), QColor::fromRgba(0xFFFB7600), QColor::fromRgba(0xFFFBF0E7)},
    {QStringLiteral("派单中"), QColor::fromRgba(0xFF00A2FF), QColor::fromRgba(0xFFE9F9E7)},
}};
const TagStyle kUnknownWorkState{QString(), QColor::fromRgba(0xFF767777), QColor::fromRgba(0xFFE9F9E7)};

// The range is checked on the signed 64-bit value before the cast, since a negative state would
// turn into a huge index and at() would throw. The returned reference is to a constant that lives
// as long as the program.
const TagStyle &workState(std::optional<qint64> state)
{
    if (!state || *state < 0 || *state >= qint64(kWorkStates.size()))
        return kUnknownWorkState;
    return kWorkStates.at(std::size_t(*state));
}

const TagStyle kPowerOff{QStringLiteral("已关机"), QColor::fromRgba(0xFFF13603), QColor::fromRgba(0xFFFEE8E4)};
const TagStyle kPowerOn{QStringLiteral("已开机"), QColor::fromRgba(0xFF0057FB), QColor::fromRgba(0xFFE0ECFF)};

} // namespace

QString UIUtil::getWorkStateText(std::optional<qint64> state)
{
    return workState(state).text;
}

QColor UIUtil::getDisplayTextColor(std::optional<qint64> state)
{
    return workState(state).color;
}

QColor UIUtil::getDisplayBgColor(std::optional<qint64> state)
{
    return workState(state).background;
}

bool UIUtil::showsWorkCounter(std::optional<qint64> workingStateTime)
{
    return workingStateTime && *workingStateTime != 0;
}

WorkTypeStyle UIUtil::getWorkType(bool isPartTime)
{
    if (isPartTime)
        return {QStringLiteral("兼职"), QColor::fromRgba(0xFFF3B33E), QColor::fromRgba(0xFFEE7F31)};
    return {QStringLiteral("全职"), QColor::fromRgba(0xFF56BCF9), QColor::fromRgba(0xFF0855F2)};
}

std::optional<VehicleStateTagStyle> UIUtil::getStatusTag(std::optional<qint64> state)
{
    // An absent state becomes -1, which has no case and so gets no tag.
    switch (state.value_or(-1)) {
    case 1:
        return VehicleStateTagStyle{
            {QStringLiteral("空闲中"), QColor::fromRgba(0xFF01B556), QColor::fromRgba(0xFFDAF8EE)},
            QStringLiteral("assets/svg/state_free.svg"),
            10};
    case 4:
        return VehicleStateTagStyle{
            {QStringLiteral("配送中"), QColor::fromRgba(0xFF1187DB), QColor::fromRgba(0xFFE2F5FF)},
            QStringLiteral("assets/svg/state_delivering.svg"),
            12};
    case 5:
        return VehicleStateTagStyle{
            {QStringLiteral("返程中"), QColor::fromRgba(0xFFEE8031), QColor::fromRgba(0xFFFFF4DA)},
            QStringLiteral("assets/svg/state_return.svg"),
            12};
    default:
        return std::nullopt;
    }
}

TagStyle UIUtil::getLockTag(std::optional<bool> locked)
{
    if (locked.value_or(false))
        return {QStringLiteral("关"), QColor::fromRgba(0xFF01B556), QColor::fromRgba(0xFFECF8E8)};
    return {QStringLiteral("开"), QColor::fromRgba(0xFFF13604), QColor::fromRgba(0xFFFAE9E5)};
}

QStringList UIUtil::getTextsWithOpenStatus(VehicleStatus status)
{
    // Each state has its own case and there is no default; a value outside the enumerators ends in
    // the empty list below, which getPowerTag() has to cope with.
    switch (status) {
    case VehicleStatus::Shutdown:
        return {kPowerOff.text, QStringLiteral("开机")};
    case VehicleStatus::Startup:
        return {kPowerOn.text, QStringLiteral("关机")};
    case VehicleStatus::StartupInProgress:
        return {QStringLiteral("开机中"), QStringLiteral("开机中")};
    case VehicleStatus::ShutdownInProgress:
        return {QStringLiteral("关机中"), QStringLiteral("关机中")};
    }
    return {};
}

QList<QColor> UIUtil::getColorsWithOpenStatus(VehicleStatus status)
{
    // A switching vehicle already takes the colours of the state it is heading for: starting up
    // looks like on, shutting down like off.
    const bool on = status == VehicleStatus::Startup || status == VehicleStatus::StartupInProgress;
    const TagStyle &style = on ? kPowerOn : kPowerOff;
    return {style.color, style.background};
}

PowerTagStyle UIUtil::getPowerTag(VehicleStatus status)
{
    // value(0) gives an empty text when the list is empty, where at(0) would not be allowed. The
    // colour list has two entries for every status, so at() is fine there.
    const QString text = getTextsWithOpenStatus(status).value(0);
    const QList<QColor> colors = getColorsWithOpenStatus(status);
    // Blinking follows from the wording: "开机中" and "关机中" contain the character, "已开机" and "已关机" do
    // not. Rewording these texts can therefore change which states blink.
    return {{text, colors.at(0), colors.at(1)}, text.contains(QStringLiteral("中"))};
}

TagStyle UIUtil::getBleControlTag(bool supported)
{
    return {supported ? QStringLiteral("推荐使用") : QStringLiteral("本车不支持"), QColor::fromRgba(0xFF0057FB),
            QColor::fromRgba(0xFFE0ECFF)};
}

// --- markers -----------------------------------------------------------------------------------

qreal UIUtil::devicePixelRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage UIUtil::getImage(const QString &asset, int size, qreal r)
{
    QImageReader reader(QStringLiteral(":/") + asset);
    // The size is asked for before decoding because the target height depends on it. A format that
    // cannot tell its size in advance ends in the null image below.
    const QSize natural = reader.size();
    const int width = int(std::floor(size * r));
    if (!natural.isValid() || natural.width() <= 0 || width <= 0)
        return {};
    // With size 30 and r = 2.625 the width is ⌊78.75⌋ = 78, and a 60 × 72 picture gets the height
    // 93.6, rounded to 94. A very flat picture keeps at least one row.
    const int height = std::max(1, int(std::lround(double(width) * natural.height() / natural.width())));
    // Has to be set before read(), which then delivers the picture at this size.
    reader.setScaledSize(QSize(width, height));
    return reader.read(); // the first frame
}

QPointF UIUtil::markerTextOrigin(int number, int size, qreal r)
{
    // A number of two or more digits starts further left, so that it stays on the marker.
    const qreal x = number < 10 ? size / 3.3 * r : size / 6.0 * r;
    return {x, (size / 5.0 - 1) * r};
}

QByteArray UIUtil::generate(const QString &asset, const QColor &color, int number, int size, qreal r)
{
    const QImage picture = getImage(asset, size, r);
    if (picture.isNull())
        return {};
    // The same formula as the picture's width in getImage(), so the picture fills the marker from
    // side to side, and a picture taller than it is wide is cut off at the bottom. A picture that
    // is not null also means that this is at least 1.
    const int side = int(std::floor(size * r));
    QImage marker(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the picture is blended onto it.
    marker.fill(Qt::transparent);
    {
        QPainter painter(&marker);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), picture);
        QFont font;
        font.setPixelSize(std::max(1, int(std::lround(14 * r))));
        font.setWeight(QFont::DemiBold);
        font.setStyle(QFont::StyleNormal);
        painter.setFont(font);
        painter.setPen(color);
        const QPointF origin = markerTextOrigin(number, size, r);
        // The box is as wide as the whole marker but starts at the origin, so it reaches past the
        // right edge; digits that run that far are cut off there.
        painter.drawText(QRectF(origin, QSizeF(size * r, side)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::number(number));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    marker.save(&buffer, "PNG");
    return bytes;
}

} // namespace app
