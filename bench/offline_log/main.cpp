// The event log while the internet probe answers "offline": every new record probes again and the
// whole log is copied to "logs.txt". Measures what that costs the UI thread per record once the
// log has gone through 1,000, 5,000 and 20,000 offline records (the log keeps the newest 5,000):
//   offline_log_bench [--sizes 1000,5000,20000] [--records 100] [--pace-ms 150]
// Each record is a "ble_cmd" of a 14-byte frame, as the Bluetooth drive records one per command.
// Per record it reports the time the UI thread is busy from recordLog to the probe's answer
// handled (wall clock: the file's sync counts when it runs on this thread), and the UI thread's
// CPU time over the whole run divided by the records (this includes the event loop between
// records). A first row runs the same loop with a queued no-op in place of the record: the
// harness's own cost (the event loop's wake-ups on this machine), to be subtracted.
// The file is written to the app data folder: set XDG_DATA_HOME to choose the disk.
#include "utils/log_util.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using app::LogUtil;

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void recordCommand(int i)
{
    QVariantList cmd{0xAA, 0x55, 0x01, 0x08};
    for (int b = 0; b < 8; ++b)
        cmd.append((i + b * 31) & 0xFF);
    cmd << 13 << 10;
    LogUtil::recordLog(QStringLiteral("ble_cmd"),
                       {{QStringLiteral("ble_name"), QStringLiteral("TV-0301")}, {QStringLiteral("cmd"), cmd}});
}

double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size()))));
}

void harness(int measured, int paceMs)
{
    QObject context;
    int answered = 0;
    QList<double> busy;
    const double cpu0 = threadCpuMs();
    for (int i = 0; i < measured; ++i) {
        wait(paceMs);
        const int before = answered;
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(
            &context, [&answered] { ++answered; }, Qt::QueuedConnection);
        while (answered == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        busy.append(double(timer.nsecsElapsed()) / 1e6);
    }
    wait(paceMs);
    const double cpuPerRecord = (threadCpuMs() - cpu0) / measured;
    double sum = 0;
    for (double b : busy)
        sum += b;
    std::printf("%7s %8s %10.3f %10.3f %10.3f %10.3f   %s\n", "-", "-", sum / busy.size(), percentile(busy, 0.5),
                percentile(busy, 0.95), cpuPerRecord, "(harness alone)");
    std::fflush(stdout);
}

void run(int size, int measured, int paceMs)
{
    LogUtil::resetForTesting();

    // Fill: the first probe is held, so the records gather without any file write.
    std::function<void(bool)> held;
    LogUtil::setProbeForTesting([&held](QObject *, std::function<void(bool)> answer) { held = std::move(answer); });
    for (int i = 0; i < size; ++i)
        recordCommand(i);
    if (held)
        held(false); // the whole log is copied once
    wait(2000);

    // Measured: each record probes, the answer "offline" comes from the event loop as a look-up's would.
    int answered = 0;
    QObject context;
    LogUtil::setProbeForTesting([&answered](QObject *ctx, std::function<void(bool)> answer) {
        QMetaObject::invokeMethod(
            ctx,
            [&answered, answer = std::move(answer)] {
                answer(false);
                ++answered;
            },
            Qt::QueuedConnection);
    });
    QList<double> busy;
    const double cpu0 = threadCpuMs();
    for (int i = 0; i < measured; ++i) {
        wait(paceMs);
        const int before = answered;
        QElapsedTimer timer;
        timer.start();
        recordCommand(size + i);
        while (answered == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        busy.append(double(timer.nsecsElapsed()) / 1e6);
    }
    wait(paceMs);
    const double cpuPerRecord = (threadCpuMs() - cpu0) / measured;
    wait(2000); // a write still running ends

    QFile file(LogUtil::logFilePath());
    const bool read = file.open(QIODevice::ReadOnly);
    const QVariant written = read ? QJsonDocument::fromJson(file.readAll()).toVariant() : QVariant();
    const bool whole = written == QVariant(LogUtil::records());
    double sum = 0;
    for (double b : busy)
        sum += b;
    std::printf("%7d %8lld %10.3f %10.3f %10.3f %10.3f   %s\n", size + measured,
                static_cast<long long>(LogUtil::records().size()), sum / busy.size(), percentile(busy, 0.5),
                percentile(busy, 0.95), cpuPerRecord, whole ? "whole log" : "NOT THE WHOLE LOG");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("offline_log_bench"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("sizes"), QStringLiteral("offline records before measuring"),
                      QStringLiteral("list"), QStringLiteral("1000,5000,20000")});
    parser.addOption({QStringLiteral("records"), QStringLiteral("records measured per size"), QStringLiteral("n"),
                      QStringLiteral("100")});
    parser.addOption({QStringLiteral("pace-ms"), QStringLiteral("time between two records"), QStringLiteral("ms"),
                      QStringLiteral("150")});
    parser.process(app);
    const int measured = parser.value(QStringLiteral("records")).toInt();
    const int pace = parser.value(QStringLiteral("pace-ms")).toInt();

    std::printf("file: %s, a record every %d ms, %d records measured per size\n", qPrintable(LogUtil::logFilePath()),
                pace, measured);
    std::printf("%7s %8s %10s %10s %10s %10s   %s\n", "offline", "in log", "busy mean", "median", "p95", "CPU/rec",
                "file after the run");
    std::printf("%7s %8s %10s %10s %10s %10s\n", "records", "", "ms", "ms", "ms", "ms");
    harness(measured, pace);
    for (const QString &size : parser.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        run(size.toInt(), measured, pace);
    LogUtil::resetForTesting();
    return 0;
}
