/*
 * Holds one person record, shared by pointer with the page that passed it, and runs the settings
 * requests against it. An action posts first, and only a succeeded reply writes to the record;
 * then workerChanged is emitted, the panel flag is recomputed and an app-wide rebuild is
 * requested, which makes the other controllers of this kind re-read their rows. Clock ticks, where
 * followed, end in the same panel check. Sheet and dialog callbacks go through guarded(), and
 * requests carry this controller as their context.
 */
#include "modules/common/worker_detail_controller.h"

#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "widgets/url_util.h"
#include "widgets/dialog_util.h"

namespace app {

namespace {

// An invalid QVariant would reach QML as undefined; wrapping nullptr makes an absent value arrive
// as null, which the view can compare against.
QVariant optionalValue(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace

// m_worker starts as an empty record and setWorker() keeps it non-null, so the other methods
// dereference it without a check.
WorkerDetailController::WorkerDetailController(QString argumentKey, bool followsDispatchWindow, QObject *parent)
    : Controller(parent)
    , m_argumentKey(std::move(argumentKey))
    , m_followsDispatchWindow(followsDispatchWindow)
    , m_worker(std::make_shared<RiderModel>())
{
    // Every page's rows re-read the record when any page changed one in place.
    connect(&toolkit::Binding::ensureInitialized(), &toolkit::Binding::rebuildRequested, this, [this] {
        // This handler may only re-read. Calling changedInPlace() here would request a new rebuild
        // while one is being handled.
        Q_EMIT workerChanged();
        updatePanel();
    });
    if (m_followsDispatchWindow) {
        if (auto clock = pagekit::Container::instance().find<TimeCenterService>()) {
            // Held through a QPointer, so a destroyed clock reads as null in updatePanel(). If the
            // service is not found, m_clock stays null and the panel stays hidden.
            m_clock = clock.get();
            connect(m_clock, &TimeCenterService::currentSecondsChanged, this, &WorkerDetailController::updatePanel);
        }
    }
}

// The order carries meaning, since showRoleDrop() sends the index plus one. Reordering rows here
// needs the same change in the cases of roleWord(), whose wording for the loader is longer.
QStringList WorkerDetailController::roleRows()
{
    return {QStringLiteral("骑手"), QStringLiteral("装货"), QStringLiteral("管家")};
}

QString WorkerDetailController::roleWord(int userType)
{
    switch (userType) {
    case 1:
        return QStringLiteral("骑手");
    case 2:
        return QStringLiteral("装货人员");
    case 3:
        return QStringLiteral("管家");
    default:
        return {};
    }
}

QString WorkerDetailController::stateText(std::optional<qint64> workingState)
{
    static const QStringList texts = {QStringLiteral("休息中"), QStringLiteral("工作中"), QStringLiteral("排队中"),
                                      QStringLiteral("等待中"), QStringLiteral("配送中"), QStringLiteral("返程中"),
                                      QStringLiteral("派单中")};
    // The range is checked on the 64-bit value before it is narrowed to int, so a huge code cannot
    // wrap round to a valid index. With seven texts, 6 is the last code that has one.
    if (!workingState || *workingState < 0 || *workingState >= texts.size())
        return {};
    return texts.at(int(*workingState));
}

// Limits and texts fall back to 0 or empty, while the id, the state and the two times stay null
// when absent, so a view can tell "no value" from zero.
QVariantMap WorkerDetailController::rowOf(const RiderModel &worker)
{
    // Read once because the row shows it and also derives transferLeft from it: a limit of 3 with
    // 1 used leaves 2, and a record with neither value gives 0.
    const qint64 maxTransfer = worker.maxTransferCount.value_or(0);
    return {
        {QStringLiteral("id"), optionalValue(worker.id)},
        {QStringLiteral("name"), worker.name.value_or(QString())},
        {QStringLiteral("mobile"), worker.mobile.value_or(QString())},
        {QStringLiteral("isPartTime"), worker.isPartTime},
        {QStringLiteral("workType"), worker.isPartTime ? QStringLiteral("兼职") : QStringLiteral("全职")},
        {QStringLiteral("workingState"), optionalValue(worker.workingState)},
        {QStringLiteral("workingStateTime"), optionalValue(worker.workingStateTime)},
        {QStringLiteral("stateText"), stateText(worker.workingState)},
        {QStringLiteral("maxOrderCount"), worker.maxOrderCount.value_or(0)},
        {QStringLiteral("maxTransferCount"), maxTransfer},
        // An absent transfer count counts as none used.
        {QStringLiteral("transferLeft"), maxTransfer - worker.transferCount.value_or(0)},
        {QStringLiteral("waitingEndTime"), optionalValue(worker.waitingEndTime)},
    };
}

QVariantMap WorkerDetailController::workerRow() const
{
    return rowOf(*m_worker);
}

void WorkerDetailController::onInit()
{
    const QVariant argument = pagekit::Navigator::instance().arguments().value(m_argumentKey);
    // If the argument is missing or has another type, value() returns a null pointer and the empty
    // record from the constructor stays in place.
    if (auto worker = argument.value<RiderModelPtr>())
        setWorker(std::move(worker));
}

void WorkerDetailController::onClose()
{
    // Drops the clock connection only; the rebuild connection lasts until the controller is
    // destroyed. The check is needed because the clock may never have been found or may already be
    // gone.
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
}

void WorkerDetailController::setWorker(RiderModelPtr worker)
{
    // A null argument becomes an empty record instead of being stored, which keeps m_worker
    // non-null.
    m_worker = worker ? std::move(worker) : std::make_shared<RiderModel>();
    Q_EMIT workerChanged();
    // The new record has its own waitingEndTime, so the panel is recomputed now and not at the
    // next clock tick.
    updatePanel();
}

void WorkerDetailController::updatePanel()
{
    bool shown = false;
    // The end second itself is already outside the window: with waitingEndTime 100 the panel shows
    // at 99 and hides at 100. A record without an end time never shows it.
    if (m_followsDispatchWindow && m_clock && m_worker->waitingEndTime)
        shown = m_clock->currentSeconds() < *m_worker->waitingEndTime;
    // This runs on every clock signal, so the notification is sent only when the flag really
    // flips.
    if (shown == m_panelShown)
        return;
    m_panelShown = shown;
    Q_EMIT dispatchPanelShownChanged();
}

void WorkerDetailController::callWorker() const
{
    UrlUtil::callWithNum(m_worker->name.value_or(QString()), m_worker->mobile.value_or(QString()));
}

void WorkerDetailController::back() const
{
    // A tap that arrives after the page has closed must not pop the page that is now on top.
    if (isLive())
        pagekit::Navigator::instance().back();
}

qint64 WorkerDetailController::userId() const
{
    return m_worker->id.value_or(0);
}

QString WorkerDetailController::name() const
{
    return m_worker->name.value_or(QString());
}

// The reply handler captures a raw this, so it relies on the controller being passed as the
// request's context. A failed reply ends here without running onSuccess, and the record keeps its
// values.
void WorkerDetailController::post(const QString &path, const QVariantMap &body, std::function<void()> onSuccess)
{
    HttpUtil::create()->post(path, body, this,
                             [this, onSuccess = std::move(onSuccess)](const HttpUtil::Reply &reply) {
                                 if (HttpUtil::succeeded(reply))
                                     onSuccess();
                             },
                             {.useLoading = true});
}

// Assigning a field of the record emits nothing by itself, so code that writes to it in place has
// to call this afterwards or the rows keep showing the old values.
void WorkerDetailController::changedInPlace()
{
    Q_EMIT workerChanged();
    updatePanel();
    toolkit::Binding::ensureInitialized().requestRebuild();
}

void WorkerDetailController::updateConfig(const QVariantMap &body, const std::function<void(RiderModel &)> &apply)
{
    // The record takes the values that were sent once the server accepted them (not "one more
    // than now"), so two quick taps never leave a value the server did not see.
    const RiderModelPtr worker = m_worker;
    // The captured pointer pins the record the request was made for. If setWorker() replaces
    // m_worker before the reply comes, the values still go to the first person's record.
    post(kUpdateConfigPath, body, [this, worker, apply] {
        apply(*worker);
        changedInPlace();
    });
}

void WorkerDetailController::addMaxTakeCount()
{
    // The target value is fixed at the tap: with a limit of 5, two taps before the first reply
    // both send 6, and the record ends at 6.
    const qint64 value = m_worker->maxOrderCount.value_or(0) + 1;
    updateConfig({{QStringLiteral("userId"), userId()}, {QStringLiteral("maxOrderCount"), value}},
                 [value](RiderModel &w) { w.maxOrderCount = value; });
}

void WorkerDetailController::reduceMaxTakeCount()
{
    const qint64 value = m_worker->maxOrderCount.value_or(0) - 1;
    updateConfig({{QStringLiteral("userId"), userId()}, {QStringLiteral("maxOrderCount"), value}},
                 [value](RiderModel &w) { w.maxOrderCount = value; });
}

void WorkerDetailController::addMaxTransferCount()
{
    const qint64 value = m_worker->maxTransferCount.value_or(0) + 1;
    // The order limit only accompanies the request; apply writes the transfer limit alone, so the
    // record's order limit is not touched by the reply.
    updateConfig({{QStringLiteral("userId"), userId()},
                  {QStringLiteral("maxOrderCount"), m_worker->maxOrderCount.value_or(0)},
                  {QStringLiteral("maxTransferCount"), value}},
                 [value](RiderModel &w) { w.maxTransferCount = value; });
}

void WorkerDetailController::reduceTransferCount()
{
    const qint64 value = m_worker->maxTransferCount.value_or(0) - 1;
    updateConfig({{QStringLiteral("userId"), userId()},
                  {QStringLiteral("maxOrderCount"), m_worker->maxOrderCount.value_or(0)},
                  {QStringLiteral("maxTransferCount"), value}},
                 [value](RiderModel &w) { w.maxTransferCount = value; });
}

void WorkerDetailController::switchUserType()
{
    const QStringList rows = {QStringLiteral("全职"), QStringLiteral("兼职")};
    DialogUtil::showCommonSheet(rows, pagekit::guarded(this, [this](int index) {
                                    // The index follows rows above: 1 is part-time and any other
                                    // index counts as full-time. Picking the current type still
                                    // sends a request.
                                    const bool partTime = index == 1;
                                    updateConfig(
                                        {{QStringLiteral("userId"), userId()},
                                         {QStringLiteral("maxOrderCount"), m_worker->maxOrderCount.value_or(0)},
                                         {QStringLiteral("isPartTime"), partTime}},
                                        [partTime](RiderModel &w) { w.isPartTime = partTime; });
                                }));
}

void WorkerDetailController::showRoleDrop()
{
    // Row 1, for example, becomes userType 2, which is both the code that is sent and the one
    // roleWord() names in the question.
    DialogUtil::showCommonSheet(roleRows(), pagekit::guarded(this, [this](int index) { switchRole(index + 1); }));
}

void WorkerDetailController::switchRole(int userType)
{
    DialogUtil::showDialog({
        .title = QStringLiteral("提示"),
        .content = QStringLiteral("确认将") + name() + QStringLiteral("身份转为") + roleWord(userType)
                   + QStringLiteral("么?"),
        .onConfirm = pagekit::guarded(
            this,
            [this, userType] {
                // The record is not changed on success, unlike in the config actions. The page
                // closes instead, and its opener learns of the switch from the result true.
                post(kSwitchTypePath, {{QStringLiteral("userId"), userId()}, {QStringLiteral("userType"), userType}},
                     [this] {
                         CommonUtil::showToast(QStringLiteral("转换成功"));
                         closeOwnRoute(true);
                     });
            }),
    });
}

void WorkerDetailController::offlineRider()
{
    DialogUtil::showDialog({
        .title = QStringLiteral("确定要将骑手") + name() + QStringLiteral(" 强制下线"),
        .onConfirm = pagekit::guarded(this,
                                      [this] {
                                          // Nothing is written to the record here either; what a
                                          // page must do after the log-off belongs in its
                                          // riderOffline() override, which runs after the toast.
                                          post(kOfflinePath, {{QStringLiteral("userId"), userId()}}, [this] {
                                              CommonUtil::showToast(QStringLiteral("强制下线成功！"));
                                              riderOffline();
                                          });
                                      }),
    });
}

void WorkerDetailController::finishDispatch()
{
    DialogUtil::showDialog({
        .title = QStringLiteral("提示"),
        .content = QStringLiteral("确定停止给") + name() + QStringLiteral("派单?"),
        .onConfirm = pagekit::guarded(this,
                                      [this] {
                                          // Taken at the confirmation, so the reply clears the
                                          // window of the person it was sent for even if the page
                                          // has been given another record since.
                                          const RiderModelPtr worker = m_worker;
                                          post(kFinishDispatchPath, {{QStringLiteral("userId"), userId()}},
                                               [this, worker] {
                                                   // 0 is a set value, so the rows show 0 and not null;
                                                   // the clock comparison in updatePanel() then hides
                                                   // the panel without waiting for a tick.
                                                   worker->waitingEndTime = 0;
                                                   changedInPlace();
                                               });
                                      }),
    });
}

} // namespace app
