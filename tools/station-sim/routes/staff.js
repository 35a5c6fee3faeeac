'use strict';
// The station master's lists of the shop's people and vehicles, split into working (every state
// but 0, so odd states such as 7 or none reach the app too) and resting (state 0).

const { ApiError, Codes, optionalIntField } = require('../src/envelope');

/** path -> {source: the station's list, key: the list's key in the reply, json: its shape}. */
const kLists = Object.freeze({
  '/shop/riders': { source: 'riders', key: 'riders', json: 'workerJson' },
  '/shop/loaders': { source: 'loaders', key: 'loaders', json: 'workerJson' },
  '/shop/butlers': { source: 'butlers', key: 'butlers', json: 'workerJson' },
  '/shop/vehicles': { source: 'vehicles', key: 'vehicles', json: 'vehicleJson' },
});

const isResting = (entry) => entry.workingState === 0;

function register(router) {
  for (const [path, list] of Object.entries(kLists)) {
    // {status: 1 working, 0 resting; absent: all} -> {onlineCount, offlineCount, <key>}.
    router.post(path, ({ station, account, params }) => {
      const status = optionalIntField(params, 'status', null);
      if (status !== null && status !== 0 && status !== 1) {
        throw new ApiError(Codes.badField, '参数 status 只能是 0 或 1');
      }
      const mine = station[list.source].filter((e) => e.shopId === account.shopId);
      const resting = mine.filter(isResting);
      const working = mine.filter((e) => !isResting(e));
      const shown = status === null ? mine : status === 1 ? working : resting;
      return {
        onlineCount: working.length,
        offlineCount: resting.length,
        [list.key]: shown.map((e) => station[list.json](e)),
      };
    });
  }
}

module.exports = { register, kLists };
