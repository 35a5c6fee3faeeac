#pragma once

#include "modules/account_deletion/controllers/account_deletion_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the AccountDeletion page's controller lazily for the route table.
class AccountDeletionBinding : public pagekit::LazyBinding<AccountDeletionController>
{
};

} // namespace app
