#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// Saves images from the network into the phone's photo library.
class PhotoSaver
{
public:
    /// Downloads the image at `url` and saves it. `done` runs later with true only when the
    /// platform reports the image saved (false on any refusal or failure), unless `context` is
    /// gone by then.
    static void saveNetworkImage(const QString &url, QObject *context, std::function<void(bool saved)> done);
};

} // namespace plugins
