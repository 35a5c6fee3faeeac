#include "support/qml_warning_collector.h"

namespace {

// The collectors alive, oldest first, and the handler that was there before the first one.
QList<QList<QmlWarningCollector::Collected> *> g_collectors;
QtMessageHandler g_previous = nullptr;

// Said by Qt's own reply machinery when a reply is torn down while its error is still on its
// way (seen on loaded machines); no code of ours, nor the page's, can cause or prevent it.
bool isQtInternalNoise(const QString &message)
{
    return message.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem"));
}

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !isQtInternalNoise(message)) {
        for (auto *list : g_collectors)
            list->append({QString::fromLatin1(context.category ? context.category : ""), message});
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

QmlWarningCollector::QmlWarningCollector()
{
    if (g_collectors.isEmpty())
        g_previous = qInstallMessageHandler(collect);
    g_collectors.append(&m_warnings);
}

QmlWarningCollector::~QmlWarningCollector()
{
    g_collectors.removeOne(&m_warnings);
    if (g_collectors.isEmpty()) {
        qInstallMessageHandler(g_previous);
        g_previous = nullptr;
    }
}

QStringList QmlWarningCollector::warnings() const
{
    QStringList out;
    for (const Collected &w : m_warnings)
        out.append(w.message);
    return out;
}

QStringList QmlWarningCollector::qmlWarnings() const
{
    QStringList out;
    for (const Collected &w : m_warnings) {
        if (isQmlWarning(w.category, w.message) && !isAllowedQtNotice(w.message))
            out.append(w.message);
    }
    return out;
}

void QmlWarningCollector::clear()
{
    m_warnings.clear();
}

bool QmlWarningCollector::isQmlWarning(const QString &category, const QString &message)
{
    if (category == QLatin1String("qml") || category == QLatin1String("js")
        || category.startsWith(QLatin1String("qt.qml")))
        return true;
    static const QLatin1String kMarks[] = {
        QLatin1String(".qml"),          QLatin1String("TypeError"),      QLatin1String("ReferenceError"),
        QLatin1String("QQmlComponent"), QLatin1String("QQmlExpression"), QLatin1String("QML "),
    };
    for (const QLatin1String &mark : kMarks) {
        if (message.contains(mark))
            return true;
    }
    return false;
}

bool QmlWarningCollector::isAllowedQtNotice(const QString &message)
{
    static const QLatin1String kNotices[] = {
        // Qt's list view, under load, may still be building a delegate of its cache buffer when
        // its model empties; it drops that delegate and says so.
        QLatin1String("DelegateModel::cancel: index out range"),
    };
    for (const QLatin1String &notice : kNotices) {
        if (message.startsWith(notice))
            return true;
    }
    return false;
}
