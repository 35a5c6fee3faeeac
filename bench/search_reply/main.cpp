// The order search page receiving a very large reply: the station simulator with every display
// text 100 k characters long answers "/task/search" with about 100 MB (50 orders, each with a
// dozen such texts). The page is on screen in the app root; the benchmark searches, waits until
// the results are shown and a few frames later, and records the longest time the UI thread was
// away from its event loop meanwhile (a timer beats every millisecond; the longest gap between
// two beats, less one beat). Run by bench/search_reply.sh.
//   search_reply_bench [--gtest_repeat=1] with SEARCH_BENCH_ROUNDS (default 5) and
//   SEARCH_BENCH_TEXT (characters per text, default 102400)
#include "../beat_gaps.h"
#include "support/order_history_fixture.h"

#include "modules/search_page/controllers/search_page_controller.h"
#include "modules/search_page/views/search_page_view.h"
#include "support/station_sim_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>

using namespace orderhistory;

namespace {

/// Posts a form to the simulator and returns the reply's "data" (blocking, outside the app).
QJsonObject simPost(QNetworkAccessManager &network, const QString &base, const QString &path,
                    const QList<QPair<QString, QString>> &form)
{
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QUrlQuery query;
    query.setQueryItems(form);
    QNetworkReply *reply = network.post(request, query.toString(QUrl::FullyEncoded).toUtf8());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
}

class SearchReplyBench : public OrderHistoryFixture
{
protected:
    StationSimProcess sim;
};

} // namespace

TEST_F(SearchReplyBench, LongestBlockWhileTheReplyArrivesAndShows)
{
    const QByteArray textSize = qgetenv("SEARCH_BENCH_TEXT").isEmpty() ? "102400" : qgetenv("SEARCH_BENCH_TEXT");
    const int rounds = qEnvironmentVariableIsEmpty("SEARCH_BENCH_ROUNDS")
                           ? 5
                           : qEnvironmentVariableIntValue("SEARCH_BENCH_ROUNDS");
    ASSERT_EQ(sim.start({QStringLiteral("--huge-texts"), QString::fromLatin1(textSize)}), QString());
    QNetworkAccessManager network;
    const QString base = sim.baseUrl();
    const QString mobile = QStringLiteral("13800000001");
    const QString bizId = simPost(network, base, "/login/get_verify_code_with_phone", {{"mobile", mobile}})
                              .value("bizId")
                              .toVariant()
                              .toString();
    const QJsonObject userInfo = simPost(network, base, "/login/login_with_verify_code",
                                         {{"mobile", mobile}, {"bizId", bizId}, {"code", "1234"}})
                                     .value("userInfo")
                                     .toObject();
    const app::UserModel user = app::UserModel::fromJson(userInfo);
    ASSERT_TRUE(user.hasSession()) << "no login";
    userService->setCurrentUser(user);
    app::setApiBaseUrl(base);
    app::HttpUtil::setTimingForTesting({10s, 60s, kRetryDelay});

    auto *view = open<app::SearchPageView>();
    ASSERT_NE(view, nullptr);
    QPointer<app::SearchPageController> controller = view->controller();
    QTest::qWait(300);

    std::printf("round\torders\tsearch to results ms\tlongest UI block ms\n");
    QList<double> blocks;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(controller);
        QTest::qWait(300);
        QSignalSpy shown(controller.data(), &app::SearchPageController::resultsChanged);
        bench::BeatGaps gaps;
        QElapsedTimer clock;
        gaps.start();
        clock.start();
        controller->searchWithKey(QStringLiteral("WJ"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 120000));
        ASSERT_TRUE(controller && !controller->results().isEmpty());
        const double toResults = double(clock.nsecsElapsed()) / 1e6;
        // The list's first frames with the results.
        bench::awaitFrames(window, 3);
        const double longest = gaps.stop();
        blocks.append(longest);
        std::printf("%d\t%lld\t%.0f\t%.0f\n", round + 1, qlonglong(controller->results().size()), toResults, longest);
        std::fflush(stdout);
    }
    std::sort(blocks.begin(), blocks.end());
    std::printf("longest UI block over %d rounds: median %.0f ms, worst %.0f ms\n", rounds,
                blocks.at(blocks.size() / 2), blocks.last());
}
