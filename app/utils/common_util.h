#pragma once

#include "utils/overlay_state.h"

#include <QString>

#include <optional>

namespace app {

/// Shared facilities used across the pages: toasts, the loading overlay and MD5.
class CommonUtil
{
public:
    using ToastGravity = OverlayState::ToastGravity;

    /// Shows `message` as a toast for one second, replacing any toast on screen; an empty or
    /// null message shows nothing.
    static void showToast(const QString &message, ToastGravity gravity = ToastGravity::Center);
    /// Shows the loading overlay with the loading car, unless it is showing already.
    static void showLoading();
    /// Hides the loading overlay, whoever showed it and however often.
    static void dismissLoading();
    /// Whether the loading overlay is showing.
    [[nodiscard]] static bool isLoadingShowing();

    /// The number of characters of `text` as a person counts them (grapheme clusters: an emoji
    /// sequence or a letter with its combining marks is one).
    [[nodiscard]] static int characterCount(const QString &text);
    /// `text` cut to at most `max` characters as characterCount counts them; never splits one.
    [[nodiscard]] static QString limitCharacters(const QString &text, int max);
    /// A server's text for one line of a row, cut to kOneLineCharacters characters (and "…"
    /// after the cut): more than any row can show, few enough that laying it out costs nothing,
    /// whether or not the row has its width yet.
    [[nodiscard]] static QString oneLine(const QString &text);
    /// The same for a text the server may leave out: "" when it did.
    [[nodiscard]] static QString oneLine(const std::optional<QString> &text);
    static constexpr int kOneLineCharacters = 200;
    /// A server's text for a wrapped, multi-line text, cut to kParagraphCharacters characters
    /// (and "…" after the cut): more than any wrapped text of the app shows, few enough that
    /// wrapping it costs little. Short texts stay exactly as they are.
    [[nodiscard]] static QString paragraph(const QString &text);
    static constexpr int kParagraphCharacters = 2000;
    /// `text` cut to `max` characters with "…" after the cut; itself when it has no more.
    [[nodiscard]] static QString bounded(const QString &text, int max);

    /// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString generateMd5(const QString &text);

    /// Saves the image at `url` into the photo library and then shows "保存成功"; a refused URL
    /// or a failed download or save shows nothing.
    static void saveNetworkImage(const QString &url);
};

} // namespace app
