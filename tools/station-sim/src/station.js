'use strict';
// The in-memory station: shops, accounts, people, vehicles, communities, stops and orders, built
// from a fixture file, with the live order counters derived from the orders' states.

const fs = require('fs');
const { EventEmitter } = require('events');

/** The sixteen live counters, in the order the app's counter model lists them. */
const kCounterKeys = Object.freeze([
  'abnormal', 'arrived', 'arriving', 'delivering', 'loaded', 'loading', 'pending', 'relaying',
  'taking', 'externalCreated', 'externalAccepted', 'externalArrived', 'externalDelivering',
  'abnormalAddress', 'loader_taking', 'preparing',
]);

/**
 * Order state (an order's "taskStatus" code) -> the counter that counts it. An order in any other
 * state (a finished or cancelled one, for example) is counted by no counter.
 *   -1 preparing in the warehouse     -> "preparing"
 *    0 pending at the counter         -> "pending"
 *    5 delivery problem               -> "abnormal"
 *    6 unusable receiver location     -> "abnormalAddress"
 *   10 waits for a loader             -> "loader_taking"
 *   11 waits to be loaded             -> "loading"
 *   12 loaded into its vehicle        -> "loaded"
 *   13 travelling in its vehicle      -> "arriving"
 *   14 arrived, waits for a butler    -> "arrived"
 *   15 carried on by a butler         -> "relaying"
 *    1 waits for a rider              -> "taking"
 *    2 on its way with a rider        -> "delivering"
 *   20 handed to a courier, created   -> "externalCreated"
 *   21 accepted by the courier        -> "externalAccepted"
 *   22 courier at the station         -> "externalArrived"
 *   23 on its way with the courier    -> "externalDelivering"
 */
const kCounterOfState = new Map([
  [-1, 'preparing'], [0, 'pending'], [5, 'abnormal'], [6, 'abnormalAddress'],
  [10, 'loader_taking'], [11, 'loading'], [12, 'loaded'], [13, 'arriving'], [14, 'arrived'],
  [15, 'relaying'], [1, 'taking'], [2, 'delivering'],
  [20, 'externalCreated'], [21, 'externalAccepted'], [22, 'externalArrived'],
  [23, 'externalDelivering'],
]);

/** Vehicle order states: assigned to a vehicle but not yet in it, and in it. */
const kWaitingForVehicle = new Set([10, 11]);
const kInVehicle = new Set([12, 13, 14]);

/** Review states of an account: approved logs in; inReview logs in with "isInReview" true;
 *  pending is refused with code 1003. */
const kReviewStates = new Set(['approved', 'inReview', 'pending']);

/** User types of the station's workers, by the fixture list they are in. */
const kWorkerKinds = Object.freeze({ riders: 1, loaders: 2, butlers: 3 });

const kPhonePattern = /^1[3-9]\d{9}$/;
const kRelativeTime = /^now([+-]\d+)?$/;

/** A fixture that cannot make a consistent station; `problems` lists every fault found. */
class FixtureError extends Error {
  constructor(source, problems) {
    super(`fixture ${source} is inconsistent:\n  ${problems.join('\n  ')}`);
    this.problems = problems;
  }
}

/** Replaces every text "now", "now+N" or "now-N" (N seconds) by an epoch-seconds time stamp. */
function resolveTimes(value, nowSeconds) {
  if (typeof value === 'string') {
    const m = kRelativeTime.exec(value);
    return m ? nowSeconds + Number(m[1] || 0) : value;
  }
  if (Array.isArray(value)) return value.map((v) => resolveTimes(v, nowSeconds));
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = resolveTimes(v, nowSeconds);
    return out;
  }
  return value;
}

function nullable(value) {
  return value === undefined ? null : value;
}

/**
 * One station. Emits "counts-changed" (shopId) whenever an order moves between counters, so the
 * socket layer can push "order_count"; routes that change orders go through setOrderState.
 */
class Station extends EventEmitter {
  constructor(fixture, { source = 'fixture', now = Date.now() } = {}) {
    super();
    const data = resolveTimes(JSON.parse(JSON.stringify(fixture)), Math.floor(now / 1000));
    this.smsCode = String(data.smsCode ?? '');
    this.shops = data.shops || [];
    this.accounts = data.accounts || [];
    this.riders = data.riders || [];
    this.loaders = data.loaders || [];
    this.butlers = data.butlers || [];
    this.vehicles = data.vehicles || [];
    this.communities = data.communities || [];
    this.stations = data.stations || [];
    this.orders = data.orders || [];
    this.verifications = new Map(); // mobile -> {bizId, issuedAt}
    this.index();
    const problems = this.validate();
    if (problems.length) throw new FixtureError(source, problems);
  }

  static fromFile(file, options = {}) {
    let fixture;
    try {
      fixture = JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (err) {
      throw new FixtureError(file, [err.message]);
    }
    return new Station(fixture, { source: file, ...options });
  }

  index() {
    const byId = (list) => new Map(list.map((item) => [item.id, item]));
    this.shopById = byId(this.shops);
    this.accountById = byId(this.accounts);
    this.accountByMobile = new Map(this.accounts.map((a) => [a.mobile, a]));
    this.workerById = new Map();
    for (const [kind, userType] of Object.entries(kWorkerKinds)) {
      for (const worker of this[kind]) this.workerById.set(worker.id, { worker, kind, userType });
    }
    this.vehicleById = byId(this.vehicles);
    this.communityById = byId(this.communities);
    this.stationById = byId(this.stations);
    this.orderById = byId(this.orders);
  }

  validate() {
    const problems = [];
    if (!/^\d{4}$/.test(this.smsCode)) problems.push('smsCode must be a text of 4 digits');
    if (!this.shops.length) problems.push('shops: at least one shop is needed');

    const seen = new Map(); // user id -> where it was first seen (accounts and workers share ids)
    const checkIds = (name, list, shared) => {
      const local = new Set();
      list.forEach((item, i) => {
        if (!Number.isInteger(item.id)) problems.push(`${name}[${i}]: id must be an integer`);
        else if (local.has(item.id)) problems.push(`${name}[${i}]: id ${item.id} used twice`);
        else if (shared && seen.has(item.id)) {
          problems.push(`${name}[${i}]: user id ${item.id} already used in ${seen.get(item.id)}`);
        }
        local.add(item.id);
        if (shared) seen.set(item.id, name);
      });
    };
    checkIds('shops', this.shops, false);
    checkIds('accounts', this.accounts, true);
    for (const kind of Object.keys(kWorkerKinds)) checkIds(kind, this[kind], true);
    checkIds('vehicles', this.vehicles, false);
    checkIds('communities', this.communities, false);
    checkIds('stations', this.stations, false);
    checkIds('orders', this.orders, false);

    const ref = (where, map, id, what) => {
      if (id !== undefined && id !== null && !map.has(id)) problems.push(`${where}: no ${what} ${id}`);
    };
    const mobiles = new Set();
    this.accounts.forEach((a, i) => {
      const where = `accounts[${i}]`;
      if (!kPhonePattern.test(String(a.mobile))) {
        problems.push(`${where}: mobile must be 11 digits 1[3-9]...`);
      }
      if (mobiles.has(a.mobile)) problems.push(`${where}: mobile ${a.mobile} used twice`);
      mobiles.add(a.mobile);
      if (a.reviewState !== undefined && !kReviewStates.has(a.reviewState)) {
        problems.push(`${where}: reviewState must be one of ${Array.from(kReviewStates).join(', ')}`);
      }
      ref(where, this.shopById, a.shopId, 'shop');
      for (const shopId of a.shopIds || []) ref(where, this.shopById, shopId, 'shop');
    });
    for (const kind of Object.keys(kWorkerKinds)) {
      this[kind].forEach((w, i) => {
        ref(`${kind}[${i}]`, this.shopById, w.shopId, 'shop');
        for (const c of w.communityIds || []) ref(`${kind}[${i}]`, this.communityById, c, 'community');
      });
    }
    this.vehicles.forEach((v, i) => {
      const where = `vehicles[${i}]`;
      ref(where, this.shopById, v.shopId, 'shop');
      for (const c of v.communityIds || []) ref(where, this.communityById, c, 'community');
      ref(where, this.stationById, v.currentAtStationId, 'stop');
      ref(where, this.stationById, v.currentTargetId, 'stop');
    });
    this.communities.forEach((c, i) => ref(`communities[${i}]`, this.shopById, c.shopId, 'shop'));
    this.stations.forEach((s, i) => ref(`stations[${i}]`, this.shopById, s.shopId, 'shop'));
    this.orders.forEach((o, i) => {
      const where = `orders[${i}] (id ${o.id})`;
      if (!Number.isInteger(o.taskStatus)) problems.push(`${where}: taskStatus must be an integer`);
      if (!this.shopById.has(o.shopId)) problems.push(`${where}: no shop ${o.shopId}`);
      const sameShop = (item, what) => {
        if (item && item.shopId !== o.shopId) {
          problems.push(`${where}: ${what} ${item.id} is in another shop`);
        }
      };
      for (const [key, kind] of [['riderId', 'riders'], ['loaderId', 'loaders'], ['butlerId', 'butlers']]) {
        if (o[key] === undefined || o[key] === null) continue;
        const entry = this.workerById.get(o[key]);
        if (!entry || entry.kind !== kind) problems.push(`${where}: ${key} ${o[key]} is not in ${kind}`);
        else sameShop(entry.worker, kind.slice(0, -1));
      }
      ref(where, this.vehicleById, o.vehicleId, 'vehicle');
      sameShop(this.vehicleById.get(o.vehicleId), 'vehicle');
      ref(where, this.communityById, o.communityId, 'community');
    });
    return problems;
  }

  /** The sixteen counters of a shop's orders, every key present (0 when no order is in it). */
  counts(shopId) {
    const counts = Object.fromEntries(kCounterKeys.map((k) => [k, 0]));
    for (const order of this.orders) {
      if (order.shopId !== shopId) continue;
      const key = kCounterOfState.get(order.taskStatus);
      if (key) counts[key] += 1;
    }
    return counts;
  }

  /**
   * Moves an order to another state code. Returns {order, before, after} (the counters of its
   * shop around the change) or null for an unknown order; emits "counts-changed" when a counter
   * changed.
   */
  setOrderState(orderId, taskStatus) {
    const order = this.orderById.get(orderId);
    if (!order) return null;
    const before = this.counts(order.shopId);
    order.taskStatus = taskStatus;
    const after = this.counts(order.shopId);
    if (kCounterKeys.some((k) => before[k] !== after[k])) this.emit('counts-changed', order.shopId);
    return { order: this.taskJson(order), before, after };
  }

  shopName(shopId) {
    const shop = this.shopById.get(shopId);
    return shop ? shop.name : null;
  }

  /** Registers an unknown mobile number at its first login: a new account waiting for review. */
  registerAccount(mobile) {
    const ids = [...this.accounts.map((a) => a.id), ...this.workerById.keys()];
    const account = {
      id: Math.max(0, ...ids) + 1,
      name: `用户${mobile.slice(-4)}`,
      mobile,
      userType: null,
      shopId: null,
      workingState: 0,
      isLimited: false,
      reviewState: 'pending',
    };
    this.accounts.push(account);
    this.accountById.set(account.id, account);
    this.accountByMobile.set(mobile, account);
    return account;
  }

  /** The login reply's "userInfo" of an account with the session's token. */
  userInfo(account, token) {
    return {
      id: account.id,
      name: nullable(account.name),
      mobile: account.mobile,
      userType: nullable(account.userType),
      token,
      shopId: nullable(account.shopId),
      shopName: this.shopName(account.shopId),
      workingState: nullable(account.workingState),
      isLimited: account.isLimited === true,
      isInReview: account.reviewState === 'inReview',
    };
  }

  ordersWhere(predicate) {
    return this.orders.filter(predicate);
  }

  communityNames(ids) {
    return (ids || []).map((id) => this.communityById.get(id).name);
  }

  /** An order in the shape the order lists send, with the names of its people and vehicle. */
  taskJson(order) {
    const rider = this.workerById.get(order.riderId)?.worker;
    const loader = this.workerById.get(order.loaderId)?.worker;
    const butler = this.workerById.get(order.butlerId)?.worker;
    const vehicle = this.vehicleById.get(order.vehicleId);
    const community = this.communityById.get(order.communityId);
    const pick = (key, fallback = null) => (order[key] === undefined ? fallback : order[key]);
    return {
      id: order.id,
      serial: pick('serial'),
      title: pick('title'),
      contactNumber: pick('contactNumber'),
      pickAddress: pick('pickAddress'),
      pickLocation: pick('pickLocation'),
      deliveryAddress: pick('deliveryAddress'),
      deliveryLocation: pick('deliveryLocation'),
      receiverName: pick('receiverName'),
      receiverMobile: pick('receiverMobile'),
      community: community ? community.name : '',
      taskType: pick('taskType'),
      taskStatus: order.taskStatus,
      stationId: pick('stationId'),
      vehicleName: vehicle ? vehicle.name : null,
      cabinetIndex: pick('cabinetIndex'),
      planFinishTime: pick('planFinishTime'),
      planArriveTime: pick('planArriveTime', 0),
      vehicleArriveTime: pick('vehicleArriveTime', 0),
      userOrderTime: pick('userOrderTime'),
      remark: pick('remark'),
      pickCode: pick('pickCode'),
      cargoSpace: pick('cargoSpace'),
      orderFinishTime: pick('orderFinishTime'),
      butlerName: butler ? butler.name : null,
      butlerMobile: butler ? butler.mobile : null,
      loaderName: loader ? loader.name : null,
      loaderMobile: loader ? loader.mobile : null,
      riderName: rider ? rider.name : null,
      riderMobile: rider ? rider.mobile : null,
      cargoNum: pick('cargoNum'),
      cargoWeight: pick('cargoWeight'),
      abnormalCategory: pick('abnormalCategory'),
      isInner: pick('isInner', false),
      deliveryType: pick('deliveryType'),
      scheduleType: pick('scheduleType'),
      notAutoDispatchTo: pick('notAutoDispatchTo', 0),
      preDispatchType: pick('preDispatchType', 0),
      isPackaged: pick('isPackaged', false),
      distance: pick('distance', 0),
      originType: pick('originType'),
      originTypeName: pick('originTypeName'),
      extension: pick('extension'),
    };
  }

  /** A rider, loader or butler in the shape the people lists send; order counts come from the
   *  orders that name the person. */
  workerJson(worker) {
    const { kind, userType } = this.workerById.get(worker.id);
    const key = { riders: 'riderId', loaders: 'loaderId', butlers: 'butlerId' }[kind];
    const mine = this.ordersWhere((o) => o[key] === worker.id && kCounterOfState.has(o.taskStatus));
    const inState = (code) => mine.filter((o) => o.taskStatus === code).length;
    return {
      id: worker.id,
      name: nullable(worker.name),
      mobile: nullable(worker.mobile),
      userType,
      shopId: worker.shopId,
      shopName: this.shopName(worker.shopId),
      workingState: nullable(worker.workingState),
      workingStateTime: nullable(worker.workingStateTime),
      totalOrderCount: mine.length,
      doingOrderCount: mine.length,
      deliveringOrderCount: kind === 'riders' ? inState(2) : 0,
      maxOrderCount: worker.maxOrderCount ?? 0,
      waitingEndTime: nullable(worker.waitingEndTime),
      bindCommunities: this.communityNames(worker.communityIds),
      maxTransferCount: worker.maxTransferCount ?? 0,
      transferCount: nullable(worker.transferCount),
      isPartTime: worker.isPartTime === true,
      takingOrderCount: kind === 'riders' ? inState(1) : 0,
      communityCount: (worker.communityIds || []).length,
      location: nullable(worker.location),
    };
  }

  travelStation(id) {
    const stop = this.stationById.get(id);
    if (!stop) return null;
    return { id: stop.id, name: stop.name, lat: stop.lat, lon: stop.lon, isFinish: false, isArrived: false };
  }

  /** A vehicle in the shape the vehicle lists send; its order counts come from the orders on it:
   *  loaded = in the vehicle (12-14), unload = assigned but not yet in it (10, 11). */
  vehicleJson(vehicle) {
    const mine = this.ordersWhere((o) => o.vehicleId === vehicle.id && kCounterOfState.has(o.taskStatus));
    const out = {
      id: vehicle.id,
      name: nullable(vehicle.name),
      battery: vehicle.battery ?? 0,
      workingState: nullable(vehicle.workingState),
      workingStateTime: vehicle.workingStateTime ?? 0,
      totalOrderCount: mine.length,
      maxOrderCount: vehicle.maxOrderCount ?? 0,
      doingOrderCount: mine.length,
      loadedOrderCount: mine.filter((o) => kInVehicle.has(o.taskStatus)).length,
      unloadOrderCount: mine.filter((o) => kWaitingForVehicle.has(o.taskStatus)).length,
      location: nullable(vehicle.location),
      isLocked: nullable(vehicle.isLocked),
      bindCommunities: this.communityNames(vehicle.communityIds),
      cabinetLocked: vehicle.cabinetLocked === true,
      operateAble: vehicle.operateAble === true,
      openStatus: nullable(vehicle.openStatus),
      heading: vehicle.heading ?? 0,
      chargeStatus: vehicle.chargeStatus ?? -1,
      pwd: vehicle.pwd, // left out when the fixture has none: the app then uses its default
      networkStatus: vehicle.networkStatus ?? -1,
      bleName: vehicle.bleName ?? '',
      latency: nullable(vehicle.latency),
      electricStatus: vehicle.electricStatus ?? -2,
      currentAtStation: this.travelStation(vehicle.currentAtStationId),
      currentTarget: this.travelStation(vehicle.currentTargetId),
      alertMsg: vehicle.alertMsg ?? '',
    };
    if (vehicle.pwd === undefined) delete out.pwd;
    return out;
  }
}

module.exports = {
  Station, FixtureError, kCounterKeys, kCounterOfState, kReviewStates, kPhonePattern,
};
