'use strict';
// The staff detail pages' settings: a person's order and transfer limits and work type, role
// (moving the person to the rider, loader or butler list), forced log-off and the end of the
// dispatch window.

const { ApiError, Codes, intField, optionalIntField } = require('../src/envelope');

const kKindOfUserType = Object.freeze({ 1: 'riders', 2: 'loaders', 3: 'butlers' });
const kMaxOrderCount = Object.freeze({ least: 1, most: 20 });

/** The person `userId` of the caller's shop, with its list. */
function personOf({ station, account, params }) {
  const id = intField(params, 'userId');
  const entry = station.workerById.get(id);
  if (!entry || entry.worker.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `人员不存在: ${id}`);
  return entry;
}

/** A form bool ("true"/"false", 1/0) or undefined when absent. */
function optionalBool(params, name) {
  const value = params[name];
  if (value === undefined || value === null || String(value).trim() === '') return undefined;
  const text = String(value).trim();
  if (text === 'true' || text === '1') return true;
  if (text === 'false' || text === '0') return false;
  throw new ApiError(Codes.badField, `参数 ${name} 必须是布尔值`);
}

const nowSeconds = () => Math.floor(Date.now() / 1000);

function register(router) {
  // {userId, maxOrderCount[, maxTransferCount][, isPartTime]}: every value is checked before any
  // is applied.
  router.post('/shop/user/update_config', (ctx) => {
    const { worker } = personOf(ctx);
    const { params } = ctx;
    const maxOrderCount = intField(params, 'maxOrderCount');
    if (maxOrderCount < kMaxOrderCount.least || maxOrderCount > kMaxOrderCount.most) {
      throw new ApiError(Codes.notAllowed, `带单量须在${kMaxOrderCount.least}到${kMaxOrderCount.most}之间`);
    }
    const maxTransferCount = optionalIntField(params, 'maxTransferCount', null);
    if (maxTransferCount !== null && maxTransferCount < 0) throw new ApiError(Codes.notAllowed, '转单量不能小于0');
    const isPartTime = optionalBool(params, 'isPartTime');
    worker.maxOrderCount = maxOrderCount;
    if (maxTransferCount !== null) worker.maxTransferCount = maxTransferCount;
    if (isPartTime !== undefined) worker.isPartTime = isPartTime;
    return {};
  });

  // {userId, userType}: the person moves to the list of that role (the same role: stays).
  router.post('/shop/user/switch_type', (ctx) => {
    const entry = personOf(ctx);
    const userType = intField(ctx.params, 'userType');
    const target = kKindOfUserType[userType];
    if (!target) throw new ApiError(Codes.badField, '参数 userType 只能是 1、2 或 3');
    const { station } = ctx;
    if (entry.kind !== target) {
      station[entry.kind] = station[entry.kind].filter((w) => w !== entry.worker);
      station[target].push(entry.worker);
      station.index();
    }
    return {};
  });

  // {userId}: the person goes off line (resting since now).
  router.post('/shop/user/offline', (ctx) => {
    const { worker } = personOf(ctx);
    worker.workingState = 0;
    worker.workingStateTime = nowSeconds();
    return {};
  });

  // {userId}: the open dispatch window ends.
  router.post('/shop/user/finish_dispatch', (ctx) => {
    const { worker } = personOf(ctx);
    worker.waitingEndTime = 0;
    return {};
  });
}

/** Control commands: a person as the lists send them, to check what the settings changed. */
const kControlCommands = {
  person: {
    positional: ['userId'],
    help: 'a rider, loader or butler as the lists send them, with the list they are on (kind)',
    run: (sim, args) => {
      const id = intField(args, 'userId');
      const entry = sim.station.workerById.get(id);
      if (!entry) throw new ApiError(Codes.badField, `没有人员 ${id}`);
      return { kind: entry.kind, ...sim.station.workerJson(entry.worker) };
    },
  },
};

module.exports = { register, kControlCommands };
