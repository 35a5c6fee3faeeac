#pragma once

// The cellular control loop on its own: a clock driven by the test, a transport that records the
// decoded commands, page hooks that record what the loop does to the screen, and a wall clock the
// test sets.
#include "data/models/remote_control_command.h"
#include "drive/remote_control_panel_state.h"
#include "drive/ble_remote_control_panel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace paneltest {

using app::RemoteControlCommand;
using app::RemoteControlPageHooks;
using app::RemoteControlPanelState;

/// Ticks only when the test says so.
class ManualTickClock final : public app::TickClock
{
public:
    void start(std::chrono::milliseconds period, OnTick onTick) override
    {
        period_ = period;
        onTick_ = std::move(onTick);
        tick_ = 0;
        active_ = true;
        ++starts;
    }
    void stop() override { active_ = false; }
    [[nodiscard]] bool isActive() const override { return active_; }

    /// The next tick (or the one `skipped` periods later, as after a stall); false when stopped.
    bool fire(qint64 skipped = 0)
    {
        if (!active_)
            return false;
        tick_ += 1 + skipped;
        const OnTick onTick = onTick_;
        onTick(tick_);
        return true;
    }

    int starts = 0;
    std::chrono::milliseconds period_{0};

private:
    OnTick onTick_;
    qint64 tick_ = 0;
    bool active_ = false;
};

/// Records every command it is handed, decoded.
class RecordingTransport final : public app::RemoteControlTransport
{
public:
    struct Shared
    {
        QList<RemoteControlCommand> sent;
        bool connected = false;
        bool closed = false;
        int refused = 0;
        /// How many commands had been sent when the link closed (-1: not closed).
        qsizetype sentAtClose = -1;
        Callbacks callbacks;
        qint64 userId = -1;
    };

    explicit RecordingTransport(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }

    [[nodiscard]] app::RemoteControlTopics topics() const override { return app::RemoteControlTopics::forVehicle(301); }
    void start(qint64 userId, Callbacks callbacks) override
    {
        m_shared->userId = userId;
        m_shared->callbacks = std::move(callbacks);
    }
    bool send(const QByteArray &bytes) override
    {
        if (m_shared->closed || !m_shared->connected) {
            ++m_shared->refused;
            return false;
        }
        RemoteControlCommand command;
        EXPECT_TRUE(command.ParseFromArray(bytes.constData(), int(bytes.size())));
        m_shared->sent.append(command);
        return true;
    }
    void close() override
    {
        if (m_shared->closed)
            return;
        m_shared->closed = true;
        m_shared->sentAtClose = m_shared->sent.size();
    }
    [[nodiscard]] bool isClosed() const override { return m_shared->closed; }
    [[nodiscard]] bool isConnected() const override { return m_shared->connected && !m_shared->closed; }

private:
    std::shared_ptr<Shared> m_shared;
};

/// What the loop did to the page around it.
struct PageRecord
{
    bool pageIsTop = true;
    bool sheetOnTop = false;
    int leaves = 0;
    int backToVehiclePage = 0;
    QStringList toasts;
    QList<std::pair<QString, QVariantMap>> records;
    int overTimeEvents = 0;
    QStringList overTimeDialogs;
    std::function<void()> overTimeConfirm;
    int idleDialogs = 0;
    std::function<void()> idleExit, idleContinue, idleCountdownEnd;
    int closedDialogs = 0;
    QObject dialogToken; // a live object to hand out as dialog handle

    RemoteControlPageHooks hooks()
    {
        RemoteControlPageHooks h;
        h.pageIsTop = [this] { return pageIsTop; };
        h.sheetOnTop = [this] { return sheetOnTop; };
        h.leavePage = [this] {
            ++leaves;
            pageIsTop = false;
        };
        h.backToVehiclePage = [this] { ++backToVehiclePage; };
        h.toast = [this](const QString &text) { toasts.append(text); };
        h.record = [this](const QString &type, const QVariantMap &message) { records.append({type, message}); };
        h.publishOverTime = [this] { ++overTimeEvents; };
        h.showOverTimeDialog = [this](const QString &reason, std::function<void()> onConfirm) {
            overTimeDialogs.append(reason);
            overTimeConfirm = std::move(onConfirm);
            return RemoteControlPageHooks::DialogHandle(&dialogToken);
        };
        h.showIdleDialog = [this](std::function<void()> onExit, std::function<void()> onContinue,
                                  std::function<void()> onEnd) {
            ++idleDialogs;
            idleExit = std::move(onExit);
            idleContinue = std::move(onContinue);
            idleCountdownEnd = std::move(onEnd);
            return RemoteControlPageHooks::DialogHandle(&dialogToken);
        };
        h.closeDialog = [this](const RemoteControlPageHooks::DialogHandle &dialog) {
            if (dialog)
                ++closedDialogs;
        };
        return h;
    }
};

/// A stop: no throttle, brake 30, straight, READY, remote engage off, parking brake on.
inline bool isStop(const RemoteControlCommand &c)
{
    return c.throttle() == 0 && c.brake() == 30 && c.steeringtarget() == 0
           && c.drivingmode() == RemoteControlCommand::READY && !c.enableremoteengage() && c.parkingbrake();
}

/// A panel of vehicle 301 for user 7002 on the recording transport and the manual clock, shown
/// and connected, with the wall clock at `now` (epoch ms).
class PanelFixture : public ::testing::Test
{
protected:
    static constexpr qint64 kStart = 1'797'413'511'000;
    static constexpr qint64 kUser = 7002;

    void SetUp() override { makePanel(); }

    void makePanel(bool keyControl = false)
    {
        link = std::make_shared<RecordingTransport::Shared>();
        auto clockOwned = std::make_unique<ManualTickClock>();
        clock = clockOwned.get();
        RemoteControlPanelState::Environment environment;
        environment.transport = std::make_unique<RecordingTransport>(link);
        environment.tickClock = std::move(clockOwned);
        environment.epochMs = [this] { return now; };
        environment.hooks = page.hooks();
        panel = std::make_unique<RemoteControlPanelState>(301, QStringLiteral("无人车01"), kUser, keyControl,
                                                          std::move(environment));
        panel->firstShow();
    }

    void connectLink()
    {
        link->connected = true;
        link->callbacks.connected();
    }

    /// One tick, 100 ms of wall time later (more when periods are skipped).
    bool tick(qint64 skipped = 0)
    {
        now += 100 * (1 + skipped);
        return clock->fire(skipped);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }

    /// The vehicle's state message, as JSON text.
    void state(const QJsonObject &json) { panel->readStates({QJsonDocument(json).toJson(QJsonDocument::Compact)}); }
    void raw(const QByteArray &payload) { panel->readStates({payload}); }

    /// A state of this drive in `mode`, stamped `delayMs` ago.
    QJsonObject ownState(int mode = 8, qint64 delayMs = 50) const
    {
        return {{"driving_mode", mode},
                {"source", 1},
                {"remote_cmd_timestamp", double(now - delayMs) / 1000.0},
                {"remote_client_id", panel->clientId()},
                {"gear_location", 1},
                {"timestamp_sec", double(now) / 1000.0}};
    }

    /// Connected, granted and past the brake phase.
    void driveGranted()
    {
        connectLink();
        state(ownState());
        for (int i = 0; i < 30; ++i) {
            tick();
            state(ownState());
        }
    }

    /// n ticks, the vehicle answering each with a fresh state of this drive in `mode`.
    void drive(int n, int mode = 8)
    {
        for (int i = 0; i < n; ++i) {
            tick();
            state(ownState(mode));
        }
    }

    [[nodiscard]] const RemoteControlCommand &last() const { return link->sent.last(); }

    qint64 now = kStart;
    std::shared_ptr<RecordingTransport::Shared> link;
    ManualTickClock *clock = nullptr;
    PageRecord page;
    std::unique_ptr<RemoteControlPanelState> panel;
};

/// A frame as the vehicle reads it.
struct SentFrame
{
    bool request = false;
    bool safety = false;
    int throttle = 0; // signed
    int brake = 0;
    int steer = 0; // signed, positive = left
    quint8 byte1 = 0;
};

/// Records the Bluetooth frames the loop writes, as the vehicle reads them.
class RecordingBleLink final : public app::BleDriveLink
{
public:
    struct Shared
    {
        QList<SentFrame> sent;
        Callbacks callbacks;
        QString bleName;
        bool connected = true;
        int disconnects = 0;
        qsizetype sentAtDisconnect = -1;
        quint8 lastSequenceByte = 0;
    };
    explicit RecordingBleLink(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }
    void start(QObject *, const QString &bleName, Callbacks callbacks) override
    {
        m_shared->bleName = bleName;
        m_shared->callbacks = std::move(callbacks);
    }
    [[nodiscard]] bool isConnect() const override { return m_shared->connected; }
    void send(const app::ControlUtil::Frame &f) override
    {
        EXPECT_EQ(m_shared->disconnects, 0) << "a frame after the link was dropped";
        m_shared->lastSequenceByte = f[5];
        m_shared->sent.append({(f[0] & 1) != 0, (f[0] & 2) != 0, int(qint8(f[1])), int(f[2]), int(qint8(f[3])), f[1]});
    }
    void disconnect() override
    {
        if (m_shared->disconnects++ == 0)
            m_shared->sentAtDisconnect = m_shared->sent.size();
        m_shared->connected = false;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace paneltest
