#include "reg_util.h"

#include "utils/num_display_util.h"

#include <QRegularExpression>

namespace app {

bool RegUtil::isPhone(const QString &text)
{
    // \z rather than $: "$" would also accept a final line break.
    static const QRegularExpression mobile(
        QStringLiteral(R"(^((13[0-9])|(14[0-9])|(15[0-9])|(16[0-9])|(17[0-9])|(18[0-9])|(19[0-9]))\d{8}\z)"));
    return mobile.match(NumDisplayUtil::getPhoneNum(text)).hasMatch();
}

} // namespace app
