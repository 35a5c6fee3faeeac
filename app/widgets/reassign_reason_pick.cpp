/*
 * Holds the choices made on the reassignment sheet and passes them to a callback. The state object
 * builds its reason list and heading once, then choose and onInputChange update what confirm later
 * sends. The view owns that state and gives it to the QML page as a property.
 */
#include "widgets/reassign_reason_pick.h"

#include "pagekit/navigator.h"
#include "utils/common_util.h"


namespace app {

namespace {

// A name's position becomes the value handed to the callback, so inserting or reordering entries
// changes the values of those after them.
const char *const kReasonNames[] = {
    "骑手主动要单", "顺路单没派", "派单不顺路", "系统派单少", "可车送", "车坏了", "未打包完成", "其他原因",
};

/// The heading: plain parts in #333333, the title and the name in bold; server text escaped.
QString headingFor(const QString &title, const QString &name)
{
    // Each text is escaped before it enters the markup, and fills its own template, so a "%1"
    // inside a title or name is not substituted again.
    const auto plain = [](const QString &text) {
        return QStringLiteral("<font color=\"#333333\">%1</font>").arg(text.toHtmlEscaped());
    };
    const auto bold = [](const QString &text) { return QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()); };
    return plain(QStringLiteral("确认要将 ")) + bold(CommonUtil::oneLine(title)) + plain(QStringLiteral(" 改派给 "))
           + bold(CommonUtil::oneLine(name) + QLatin1Char(' ')) + plain(QStringLiteral("? "));
}

} // namespace

// The initial selection has value -1, which canConfirm reads as nothing chosen.
ReassignReasonPickState::ReassignReasonPickState(ReassignCallback onChosen, const TaskModel &task, QString assigneeName,
                                                 QObject *parent)
    : QObject(parent)
    , m_onChosen(std::move(onChosen))
    , m_selectedReason(QString(), -1)
    , m_heading(headingFor(task.title.value_or(QString()), assigneeName))
{
    qint64 value = 0;
    // Values count up from 0 in list order; choose relies on this to use a value as an index.
    for (const char *name : kReasonNames)
        m_reasons.append(AbnormalType(QString::fromUtf8(name), value++));
}

QStringList ReassignReasonPickState::reasonNames() const
{
    QStringList names;
    for (const AbnormalType &reason : m_reasons)
        names.append(reason.name);
    return names;
}

void ReassignReasonPickState::choose(int value)
{
    // Values out of range are ignored, and choosing the current reason again sends no signal.
    if (value < 0 || value >= m_reasons.size() || value == m_selectedReason.value)
        return;
    m_selectedReason = m_reasons.at(value);
    Q_EMIT selectedReasonChanged();
}

void ReassignReasonPickState::onInputChange(const QString &text)
{
    m_inputText = text.trimmed();
}

void ReassignReasonPickState::confirm()
{
    // Does nothing without a chosen reason or without a callback.
    if (!canConfirm() || !m_onChosen)
        return;
    const auto onChosen = m_onChosen; // the callback may close the sheet
    onChosen(m_selectedReason, m_inputText.value_or(QString()));
}

void ReassignReasonPickState::cancel()
{
    pagekit::Navigator::instance().back();
}

int ReassignReasonPickState::characterCount(const QString &text)
{
    return CommonUtil::characterCount(text);
}

QString ReassignReasonPickState::limited(const QString &text, int max)
{
    return CommonUtil::limitCharacters(text, max);
}

QString ReassignReasonPickState::fieldText(const QString &text, bool composing)
{
    // Cutting during composition would change the text under the input method, so it passes
    // through untouched until then.
    return composing ? text : limited(text, kMaxLength);
}

ReassignReasonPickView::ReassignReasonPickView(ReassignCallback onChosen, const TaskModel &task, QString assigneeName)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/ReassignReasonPick.qml")))
    , m_state(new ReassignReasonPickState(std::move(onChosen), task, std::move(assigneeName), this))
{
    keepCppOwned(m_state);
}

QVariantMap ReassignReasonPickView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

} // namespace app
