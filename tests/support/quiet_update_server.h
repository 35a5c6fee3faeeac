#pragma once

#include "support/fake_http_server.h"

#include <QtGlobal>

namespace apptest {

/// An update server that never offers a version, set as the app's update host: the homes and
/// settings pages that tests open check for updates without reaching the outside.
struct QuietUpdateServer
{
    FakeHttpServer server;

    /// Listens on a free port and points the app's update setting at it.
    bool start()
    {
        if (!server.listen())
            return false;
        server.setFallback(FakeHttpReply::json(R"({"code":0,"msg":"","data":null})"));
        qputenv("BOOTVANE_UPDATE_BASE_URL", server.url().toString().toUtf8());
        return true;
    }
};

} // namespace apptest
