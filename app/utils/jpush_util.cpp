#include "utils/jpush_util.h"

namespace app {

void JpushUtil::init() {}

void JpushUtil::clearBadge() {}

} // namespace app
