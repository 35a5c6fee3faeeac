'use strict';
// The control interface for tests and the end-to-end run: the same commands over HTTP, under
// /__sim/<command> on the API's port (the app never calls that prefix), and as stdin lines
// "<command> [positional...] [key=value...]". Every command returns a JSON-able result.

const { ApiError, Codes, intField } = require('./envelope');
const { kCounterOfState, kReviewStates } = require('./station');
const { kVehicleCommands } = require('./vehicles/controls');
const { kControlCommands: kVehicleToolCommands } = require('../routes/veh_manager');
const { kControlCommands: kCameraRoomCommands } = require('../routes/camera_rtc');
const { kTripPlanCommands } = require('../routes/trip_plan');
const { kControlCommands: kArrangeCommands } = require('../routes/arrange');
const { kControlCommands: kStaffMapCommands } = require('../routes/staff_maps');
const { kUpdateCommands } = require('./update_server');
const { kPushCommands } = require('./push_service');
const { kSmsCommands } = require('../routes/veh_manager_sms');
const { kControlCommands: kVehicleDetailCommands } = require('../routes/vehicle_detail');
const { kControlCommands: kStaffSettingsCommands } = require('../routes/staff_settings');

const { kDefaultSize: kHugeTextSize } = require('./huge_texts');

const kControlPrefix = '/__sim/';
const kMaxLogsListed = 200;

function optionalInt(args, name) {
  return args[name] === undefined || args[name] === '' ? undefined : intField(args, name);
}

function shopIdOrAll(sim, args) {
  const shopId = optionalInt(args, 'shopId');
  if (shopId !== undefined && !sim.station.shopById.has(shopId)) {
    throw new ApiError(Codes.badField, `没有门店 ${shopId}`);
  }
  return shopId === undefined ? sim.station.shops.map((s) => s.id) : [shopId];
}

function apiPath(args) {
  const text = String(args.path ?? '').trim();
  if (!text.startsWith('/') || text.startsWith(kControlPrefix)) {
    throw new ApiError(Codes.badField, 'path 必须是接口路径,如 /order/detail');
  }
  return text;
}

/** "always" (or -1) -> every reply until cleared; else a count (default `fallback`). */
function timesOf(args, fallback) {
  if (args.times === 'always' || String(args.times) === '-1') return Infinity;
  const times = optionalInt(args, 'times');
  if (times !== undefined && times < 0) throw new ApiError(Codes.badField, 'times 不能小于 0');
  return times === undefined ? fallback : times;
}

const kSettable = Object.freeze({ rider: 'riders', loader: 'loaders', butler: 'butlers', vehicle: 'vehicles', shop: 'shops' });
const kNotSettable = new Set(['kind', 'id', 'shopId']);
const kRelativeTime = /^now([+-]\d+)?$/;

/** A control value: JSON when it parses ("7", "null", "true", "[1,2]"), "now+N" as epoch seconds, else text. */
function fieldValue(value) {
  if (typeof value !== 'string') return value;
  const m = kRelativeTime.exec(value);
  if (m) return Math.floor(Date.now() / 1000) + Number(m[1] || 0);
  try {
    return JSON.parse(value);
  } catch {
    return value;
  }
}

function setFields(station, args) {
  const source = kSettable[args.kind];
  if (!source) throw new ApiError(Codes.badField, `kind 必须是 ${Object.keys(kSettable).join(', ')}`);
  const id = intField(args, 'id');
  const entry = station[source].find((e) => e.id === id);
  if (!entry) throw new ApiError(Codes.noSuchOrder, `没有 ${args.kind} ${id}`);
  const fields = Object.keys(args).filter((k) => !kNotSettable.has(k));
  if (!fields.length) throw new ApiError(Codes.badField, '至少给出一个字段');
  for (const field of fields) {
    const value = fieldValue(args[field]);
    if (value === null) delete entry[field];
    else entry[field] = value;
  }
  if (source === 'shops') return { ...entry };
  return source === 'vehicles' ? station.vehicleJson(entry) : station.workerJson(entry);
}

/** Commands of the order world: the life-cycle ticker, seeded orders, wire faults, requests. */
const kOrderWorldCommands = {
  tick: {
    positional: ['count'],
    help: 'run the order life cycle now: one step (or count= steps); each pushes "order_count" when a counter changed',
    run: (sim, args) => {
      const count = optionalInt(args, 'count') ?? 1;
      if (count < 1 || count > 1000) throw new ApiError(Codes.badField, 'count 必须在 1 到 1000 之间');
      return Array.from({ length: count }, () => sim.ticker.step());
    },
  },
  'order-tick': {
    positional: ['mode'],
    help: 'turn the periodic life cycle on or off (on [ms=N])',
    run: (sim, args) => {
      const ms = optionalInt(args, 'ms');
      if (ms !== undefined) {
        if (ms < 1) throw new ApiError(Codes.badField, 'ms 必须大于 0');
        sim.ticker.intervalMs = ms;
      }
      if (args.mode === 'on') {
        if (sim.ticker.intervalMs <= 0) sim.ticker.intervalMs = 5000;
        sim.ticker.stop();
        sim.ticker.start();
      } else if (args.mode === 'off') {
        sim.ticker.stop();
      } else {
        throw new ApiError(Codes.badField, 'order-tick: on 或 off');
      }
      return { running: sim.ticker.running, intervalMs: sim.ticker.intervalMs };
    },
  },
  'seed-orders': {
    positional: ['status', 'count'],
    help: 'add count= new orders in state status= (shopId= default 101); vehicle states get the shop\'s vehicles',
    run: (sim, args) => {
      const { station } = sim;
      const status = intField(args, 'status');
      const count = intField(args, 'count');
      if (!kCounterOfState.has(status)) throw new ApiError(Codes.badField, `未知的订单状态: ${status}`);
      if (count < 1 || count > 100000) throw new ApiError(Codes.badField, 'count 必须在 1 到 100000 之间');
      const shopId = optionalInt(args, 'shopId') ?? 101;
      if (!station.shopById.has(shopId)) throw new ApiError(Codes.badField, `没有门店 ${shopId}`);
      const of = (list) => list.filter((x) => x.shopId === shopId);
      const vehicles = of(station.vehicles);
      const riders = of(station.riders);
      const butlers = of(station.butlers);
      const ids = [];
      for (let i = 0; i < count; i++) {
        const fields = {};
        if (status >= 10 && status <= 15 && vehicles.length) fields.vehicleId = vehicles[i % vehicles.length].id;
        if (status >= 12 && status <= 15 && butlers.length) fields.butlerId = butlers[i % butlers.length].id;
        if ((status === 1 || status === 2) && riders.length) fields.riderId = riders[i % riders.length].id;
        ids.push(station.addOrder(shopId, status, fields).id);
      }
      return { shopId, status, count, firstId: ids[0], lastId: ids[ids.length - 1], counts: station.counts(shopId) };
    },
  },
  fail: {
    positional: ['path', 'code', 'times'],
    help: 'refuse the next replies of an API path with code= (and msg=); times= default 1, "always"; code 0 clears;'
      + ' with missing=KEY instead: the replies succeed but lack KEY (times= 0 clears)',
    run: (sim, args) => {
      if (args.missing !== undefined) {
        const key = String(args.missing).trim();
        if (!key) throw new ApiError(Codes.badField, 'missing 不能为空');
        return sim.wire.set(apiPath(args), 'missing', { key, times: timesOf(args, 1) });
      }
      const code = intField(args, 'code');
      const msg = args.msg ? String(args.msg) : `模拟失败 (${code})`;
      return sim.wire.set(apiPath(args), 'fail', { code, msg, times: code === 0 ? 0 : timesOf(args, 1) });
    },
  },
  delay: {
    positional: ['path', 'ms', 'times'],
    help: 'hold the replies of an API path for ms= (times= default "always"); ms 0 clears',
    run: (sim, args) => {
      const ms = intField(args, 'ms');
      if (ms < 0 || ms > 60000) throw new ApiError(Codes.badField, 'ms 必须在 0 到 60000 之间');
      return sim.wire.set(apiPath(args), 'delay', { ms, times: ms === 0 ? 0 : timesOf(args, Infinity) });
    },
  },
  hold: {
    positional: ['path', 'times'],
    help: 'hold the next replies of an API path until `release` sends them (times= default "always"; 0 clears'
      + ' the rule, replies already held stay held)',
    run: (sim, args) => sim.wire.set(apiPath(args), 'hold', { times: timesOf(args, Infinity) }),
  },
  held: {
    positional: ['path'],
    help: 'the replies held now (of one API path), oldest first: {seq, path, at}; seq is the request\'s in `requests`',
    run: (sim, args) => sim.wire.listHeld(args.path ? apiPath(args) : null),
  },
  release: {
    positional: ['path', 'count'],
    help: 'send the held replies of an API path (count= the oldest ones; default all); returns {released, held}',
    run: (sim, args) => {
      const count = optionalInt(args, 'count');
      if (count !== undefined && count < 1) throw new ApiError(Codes.badField, 'count 必须大于 0');
      return sim.wire.release(apiPath(args), count ?? Infinity);
    },
  },
  drop: {
    positional: ['path', 'times'],
    help: 'close the connection of the next requests of an API path without a reply (times= default 1; 0 clears)',
    run: (sim, args) => sim.wire.set(apiPath(args), 'drop', { times: timesOf(args, 1) }),
  },
  requests: {
    positional: ['path'],
    help: 'the API requests received (of one path), oldest first, with their query, body and fields',
    run: (sim, args) => sim.wire.list(args.path ? apiPath(args) : null),
  },
  set: {
    positional: ['kind', 'id'],
    help: 'change fields of a rider, loader, butler or vehicle (kind=, id=) in place: field=value ...;'
      + ' values are JSON ("null" removes a field), "now+N" texts become epoch seconds',
    run: (sim, args) => setFields(sim.station, args),
  },
  'huge-texts': {
    positional: ['mode'],
    help: `enlarge every display text of the API's replies (on [size=N], default ${kHugeTextSize} characters) or`
      + ' send them as they are (off); without arguments the current size (0: off)',
    run: (sim, args) => {
      if (args.mode === 'on') {
        const size = optionalInt(args, 'size') ?? kHugeTextSize;
        if (size < 1 || size > 4 * 1024 * 1024) throw new ApiError(Codes.badField, 'size 必须在 1 到 4194304 之间');
        sim.hugeTexts = size;
      } else if (args.mode === 'off') {
        sim.hugeTexts = 0;
      } else if (args.mode !== undefined) {
        throw new ApiError(Codes.badField, 'huge-texts: on 或 off');
      }
      return { size: sim.hugeTexts };
    },
  },
  'clear-requests': {
    positional: [],
    help: 'forget the received requests (and the fail, delay, hold and drop rules with rules=true, sending'
      + ' every held reply)',
    run: (sim, args) => {
      if (args.rules === true || args.rules === 'true') sim.wire.reset();
      return { cleared: sim.wire.clear() };
    },
  },
};

/** The commands, by name: {positional: names of positional stdin arguments, help, run(sim, args)}. */
const kCommands = {
  help: {
    positional: [],
    help: 'list the commands',
    run: () => Object.fromEntries(Object.entries(kCommands).map(([name, c]) => [
      name, `${[name, ...c.positional.map((p) => `<${p}>`)].join(' ')}: ${c.help}`,
    ])),
  },
  state: {
    positional: [],
    help: 'summary: port, shops, orders, sessions, socket connections, received log records',
    run: (sim) => ({
      port: sim.port,
      shops: sim.station.shops.map((s) => ({ id: s.id, name: s.name })),
      orders: sim.station.orders.length,
      sessions: sim.sessions.size,
      sockets: sim.sockets.list().length,
      appLogs: sim.appLogs.length,
      countIntervalMs: sim.countIntervalMs,
    }),
  },
  routes: {
    positional: [],
    help: 'the API paths the simulator answers',
    run: (sim) => sim.router.list(),
  },
  orders: {
    positional: ['shopId'],
    help: 'the orders (of one shop): id, serial, shopId, taskStatus, the counter that counts it and the vehicle; '
      + 'full=1: whole order objects as the order lists serve them',
    run: (sim, args) => {
      const shops = new Set(shopIdOrAll(sim, args));
      const orders = sim.station.orders.filter((o) => shops.has(o.shopId));
      if (String(args.full ?? '') === '1') return orders.map((o) => sim.station.taskJson(o));
      return orders.map((o) => ({
        id: o.id,
        serial: o.serial ?? null,
        shopId: o.shopId,
        taskStatus: o.taskStatus,
        counter: kCounterOfState.get(o.taskStatus) ?? null,
        vehicleId: o.vehicleId ?? null,
      }));
    },
  },
  counts: {
    positional: ['shopId'],
    help: 'the sixteen counters of one shop, or of every shop by shop id',
    run: (sim, args) => {
      const shops = shopIdOrAll(sim, args);
      if (args.shopId !== undefined) return sim.station.counts(shops[0]);
      return Object.fromEntries(shops.map((id) => [id, sim.station.counts(id)]));
    },
  },
  'order-state': {
    positional: ['orderId', 'taskStatus'],
    help: 'move an order to a state code; "order_count" goes out to its shop when a counter changed',
    run: (sim, args) => {
      const orderId = intField(args, 'orderId');
      const taskStatus = intField(args, 'taskStatus');
      const result = sim.station.setOrderState(orderId, taskStatus);
      if (!result) throw new ApiError(Codes.badField, `没有订单 ${orderId}`);
      const { shopId } = sim.station.orderById.get(orderId);
      return { orderId, shopId, taskStatus, counts: result.after };
    },
  },
  emit: {
    positional: ['shopId'],
    help: 'send "order_count" now (to one shop or to every shop); returns how many connections got it',
    run: (sim, args) => {
      const shops = shopIdOrAll(sim, args);
      return { receivers: shops.reduce((n, id) => n + sim.sockets.emitCounts(id), 0) };
    },
  },
  sessions: {
    positional: [],
    help: 'the live sessions (without tokens) and socket.io connections',
    run: (sim) => {
      const sessions = sim.sessions.list();
      const sockets = sim.sockets.list();
      return { sessionCount: sessions.length, socketCount: sockets.length, sessions, sockets };
    },
  },
  expire: {
    positional: ['target'],
    help: 'end sessions: target "all", a user id, or "#<sessionId>" (or uid=, sessionId=, all=true); '
      + 'their next request gets 1001 and their sockets are closed',
    run: (sim, args) => {
      const target = String(args.target ?? '').trim();
      let filter;
      if (args.all === true || args.all === 'true' || target === 'all') filter = { all: true };
      else if (args.sessionId !== undefined) filter = { sessionId: intField(args, 'sessionId') };
      else if (args.uid !== undefined) filter = { uid: intField(args, 'uid') };
      else if (/^#\d+$/.test(target)) filter = { sessionId: Number(target.slice(1)) };
      else if (/^\d+$/.test(target)) filter = { uid: Number(target) };
      else throw new ApiError(Codes.badField, 'expire: 需要 target (all, uid 或 #sessionId)');
      return { expired: sim.sessions.expire(filter) };
    },
  },
  reset: {
    positional: [],
    help: 'rebuild the station from the fixture file (sessions stay); "order_count" goes to every shop',
    run: (sim) => {
      sim.resetStation();
      return { orders: sim.station.orders.length };
    },
  },
  review: {
    positional: ['mobile', 'reviewState'],
    help: `set an account's review state (${Array.from(kReviewStates).join(', ')}); `
      + 'optional userType= and shopId= give it a role and shop',
    run: (sim, args) => {
      const account = sim.station.accountByMobile.get(String(args.mobile ?? '').trim());
      if (!account) throw new ApiError(Codes.badField, `没有账号 ${args.mobile}`);
      if (!kReviewStates.has(args.reviewState)) {
        throw new ApiError(Codes.badField, `reviewState 必须是 ${Array.from(kReviewStates).join(', ')}`);
      }
      account.reviewState = args.reviewState;
      const userType = optionalInt(args, 'userType');
      if (userType !== undefined) account.userType = userType;
      const shopId = optionalInt(args, 'shopId');
      if (shopId !== undefined) {
        if (!sim.station.shopById.has(shopId)) throw new ApiError(Codes.badField, `没有门店 ${shopId}`);
        account.shopId = shopId;
      }
      return { id: account.id, mobile: account.mobile, reviewState: account.reviewState,
        userType: account.userType ?? null, shopId: account.shopId ?? null };
    },
  },
  logs: {
    positional: [],
    help: `the app log records received on "/app_log/save" (the last ${kMaxLogsListed})`,
    run: (sim) => ({ count: sim.appLogs.length, records: sim.appLogs.slice(-kMaxLogsListed) }),
  },
  ...kOrderWorldCommands,
  ...kVehicleCommands,
  ...kVehicleToolCommands,
  ...kTripPlanCommands,
  ...kCameraRoomCommands,
  ...kArrangeCommands,
  ...kStaffMapCommands,
  ...kUpdateCommands,
  ...kSmsCommands,
  ...kVehicleDetailCommands,
  ...kPushCommands,
  ...kStaffSettingsCommands,
};

function commandOf(name) {
  return Object.prototype.hasOwnProperty.call(kCommands, name) ? kCommands[name] : null;
}

/** Runs a command by name with its arguments; throws ApiError for unknown names or bad args. */
function runCommand(sim, name, args) {
  const command = commandOf(name);
  if (!command) throw new ApiError(Codes.notFound, `未知的控制命令: ${name}`, 404);
  return command.run(sim, args);
}

/** Splits a stdin line into the command name and its arguments. */
function parseLine(line) {
  const [name, ...tokens] = line.trim().split(/\s+/);
  const command = commandOf(name);
  const args = Object.create(null);
  let position = 0;
  for (const token of tokens) {
    const eq = token.indexOf('=');
    if (eq > 0) args[token.slice(0, eq)] = token.slice(eq + 1);
    else if (command && position < command.positional.length) args[command.positional[position++]] = token;
  }
  return { name, args };
}

module.exports = { kCommands, kControlPrefix, runCommand, parseLine };
