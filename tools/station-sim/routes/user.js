'use strict';
// The logged-in user's own paths: log-out, the shops of the account and switching between them,
// and deleting the account.

const { ApiError, Codes, intField } = require('../src/envelope');

/** The shops an account works for: its "shopIds", or its one shop when it lists none. */
function shopIdsOf(account) {
  if (Array.isArray(account.shopIds) && account.shopIds.length) return account.shopIds;
  return account.shopId === null || account.shopId === undefined ? [] : [account.shopId];
}

function register(router) {
  // No fields -> data {}. Ends the calling session; its socket.io connections are closed.
  router.post('/user/logout', ({ sim, sessions, session }) => {
    sessions.end(session);
    sim.log(`logout: account ${session.uid}, session #${session.id}`);
    return {};
  });

  // No fields -> data {innerShops: [{id, name}]}: the shops of the account, in its own order.
  router.post('/user/shops', ({ station, account }) => ({
    innerShops: shopIdsOf(account)
      .filter((id) => station.shopById.has(id))
      .map((id) => ({ id, name: station.shopName(id) })),
  }));

  // {shopId} -> data {}; the account works for that shop from now on (its lists and counters,
  // and the sockets it connects afterwards). A shop the account does not belong to: 4009.
  router.post('/user/switch_shop', ({ sim, station, account, params }) => {
    const shopId = intField(params, 'shopId');
    if (!shopIdsOf(account).includes(shopId) || !station.shopById.has(shopId)) {
      throw new ApiError(Codes.notAllowed, '您不属于该门店');
    }
    account.shopId = shopId;
    sim.log(`shop switch: account ${account.id} now works for shop ${shopId}`);
    return {};
  });

  // No fields -> data {}. The account is removed, every session of it ends and its sockets
  // close. An account with a "deleteRefusal" text is refused with that text (4009).
  router.post('/user/delete', ({ sim, station, sessions, account }) => {
    if (account.deleteRefusal) throw new ApiError(Codes.notAllowed, account.deleteRefusal);
    station.removeAccount(account.id);
    const ended = sessions.expire({ uid: account.id });
    sim.log(`account ${account.id} deleted; ${ended.length} session(s) ended`);
    return {};
  });
}

module.exports = { register, shopIdsOf };
