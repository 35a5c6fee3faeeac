#pragma once

#include "pagekit/navigator.h"
#include "pagekit/view.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "url_launcher/url_launcher_channel.h"

#include <QSet>
#include <QStringList>

#include <memory>

/// The URL launcher's native half as a test sees it: opens only the schemes it is told to, and
/// records what the app asked about and what it launched.
class FakeUrlLauncher
{
public:
    explicit FakeUrlLauncher(QSet<QString> openableSchemes)
        : m_state(std::make_shared<State>())
    {
        m_state->openable = std::move(openableSchemes);
        channel().setMethodCallHandler(
            [state = m_state](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                const QString url = call.arguments.toMap().value(QStringLiteral("url")).toString();
                const bool openable = state->openable.contains(QUrl(url).scheme());
                if (call.method == QLatin1String("canLaunch")) {
                    state->asked.append(url);
                    result.success(openable);
                } else if (call.method == QLatin1String("launch")) {
                    state->launched.append(url);
                    result.success(openable);
                } else {
                    result.notImplemented();
                }
            });
    }
    ~FakeUrlLauncher() { channel().setMethodCallHandler({}); }
    FakeUrlLauncher(const FakeUrlLauncher &) = delete;
    FakeUrlLauncher &operator=(const FakeUrlLauncher &) = delete;

    [[nodiscard]] QStringList asked() const { return m_state->asked; }
    [[nodiscard]] QStringList launched() const { return m_state->launched; }

private:
    struct State
    {
        QSet<QString> openable;
        QStringList asked;
        QStringList launched;
    };

    static toolkit::MethodChannel channel()
    {
        return {QString::fromLatin1(plugins::url_launcher::kChannel),
                toolkit::Binding::ensureInitialized().platformMessenger()};
    }

    std::shared_ptr<State> m_state;
};

/// A page without a screen, under the dialogs and sheets of a test.
class BlankPage : public pagekit::View
{
    Q_OBJECT
};

/// The top route's view as `V`, or null when the top route shows something else.
template <class V>
V *topViewAs()
{
    pagekit::Route *top = pagekit::Navigator::instance().topRoute();
    return top ? qobject_cast<V *>(top->view()) : nullptr;
}
