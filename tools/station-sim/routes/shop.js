'use strict';
// The shop's paths: what the station master sees of the user's own shop.

function register(router) {
  // No fields -> data: the sixteen live counters of the user's shop (all 0 without a shop).
  router.post('/shop/order/count', ({ station, account }) => station.counts(account.shopId ?? null));
}

module.exports = { register };
