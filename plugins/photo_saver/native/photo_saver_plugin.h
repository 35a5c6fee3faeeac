#pragma once

#include "toolkit/plugin_registry.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

/// Native half of the photo saver plugin: downloads an image from an http(s) URL and saves it
/// under a new, generated name into the user's pictures folder (never overwriting a file).
class PhotoSaverPlugin
{
public:
    /// A download that moves no data for this long fails.
    static constexpr auto kTransferTimeout = std::chrono::milliseconds(30000);
    /// Larger images are refused.
    static constexpr qint64 kMaxImageBytes = 50 * 1024 * 1024;
    /// How many numbered names are tried when the generated one is taken.
    static constexpr int kMaxNameAttempts = 100;

    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);

    /// The file extension to save `url` with (one of the listed image extensions, without the
    /// dot), or nothing when the URL is not an acceptable image URL.
    [[nodiscard]] static std::optional<QString> imageExtension(const QString &url);
    /// Writes `data` into `folder` under a new name "IMG_<yyyyMMdd_HHmmss>[_n].<extension>";
    /// returns the path written, or nothing.
    [[nodiscard]] static std::optional<QString> writeNewFile(const QString &folder, const QString &extension,
                                                             const QByteArray &data);
};
