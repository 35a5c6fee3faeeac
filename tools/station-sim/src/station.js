'use strict';
// The in-memory station: shops, accounts, people, vehicles, communities, stops and orders, built
// from a fixture file, with the live order counters derived from the orders' states.

const fs = require('fs');
const path = require('path');
const { EventEmitter } = require('events');
const { ApiError, Codes } = require('./envelope');
const { generateHistory, kFinished, kCancelled, kFinishTypes } = require('./history');

const kDefaultPhotoDir = path.join(__dirname, '..', 'fixtures', 'photos');
/** Photo names that stand for a picture the server has lost: listed without a file. */
const kMissingPhoto = /^missing[\w.-]*$/;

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

/** The fields of one entry of an order's "extension", with the kind of value each holds. */
const kExtensionFields = Object.freeze({
  plannedArriveTime: 'integer',
  openCabinetCode: 'string',
  orderCount: 'integer',
  packageCount: 'integer',
  plannedLeaveTime: 'integer',
});

function isPlainObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/**
 * An order's "extension" holds one entry per origin name (the app reads the entry named by the
 * order's "originTypeName"); each entry is an object of the known fields, any of them null.
 */
function validateExtension(order, where, problems) {
  const ext = order.extension;
  if (ext === undefined || ext === null) return;
  if (!isPlainObject(ext)) {
    problems.push(`${where}: extension must be an object of entries by origin name`);
    return;
  }
  const name = order.originTypeName;
  if (typeof name !== 'string' || name === '') {
    problems.push(`${where}: an order with an extension needs an originTypeName`);
  } else if (!Object.hasOwn(ext, name)) {
    problems.push(`${where}: extension has no entry "${name}" (its originTypeName)`);
  }
  for (const [key, entry] of Object.entries(ext)) {
    if (!isPlainObject(entry)) {
      problems.push(`${where}: extension entry "${key}" must be an object (entries are by origin name)`);
      continue;
    }
    for (const [field, value] of Object.entries(entry)) {
      const kind = kExtensionFields[field];
      if (!kind) problems.push(`${where}: extension entry "${key}" has an unknown field ${field}`);
      else if (value !== null && (kind === 'integer' ? !Number.isInteger(value) : typeof value !== kind)) {
        problems.push(`${where}: extension entry "${key}": ${field} must be ${kind === 'integer' ? 'an integer' : 'a text'}`);
      }
    }
  }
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
    // Each community is in at most one group; a group's butlers and communities are of its shop.
    this.communityGroups = data.communityGroups || [];
    this.stations = data.stations || [];
    // Who the vehicle manager's arrival notifications reach, by station; and the trips driven.
    this.notifySettings = data.notifySettings || [];
    this.trips = data.trips || [];
    this.savedPlans = [];
    this.orders = data.orders || [];
    this.vehicleStates = data.vehicleStates || [];
    this.transferTasks = data.transferTasks || [];
    this.historyConfig = data.history || null;
    this.photoDir = data.photoDir ? path.resolve(path.dirname(source), data.photoDir) : kDefaultPhotoDir;
    this.photoBase = ''; // "http://host:port" once the simulator listens
    this.verifications = new Map(); // mobile -> {bizId, issuedAt}
    this.index();
    const problems = this.validate();
    if (!problems.length && this.historyConfig) {
      this.orders.push(...generateHistory(this, this.historyConfig, Math.floor(now / 1000)));
      this.index();
    }
    for (const order of this.orders) this.fillSteps(order);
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
    this.communityGroupById = byId(this.communityGroups);
    this.stationById = byId(this.stations);
    this.orderById = byId(this.orders);
    this.transferTaskById = byId(this.transferTasks);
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
    checkIds('communityGroups', this.communityGroups, false);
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
        (w.missionPlan || []).forEach((p, j) => {
          const where = `${kind}[${i}].missionPlan[${j}]`;
          if (p.type === 'PICK') ref(where, this.stationById, p.stationId, 'stop');
          else if (p.type === 'DELIVERY') ref(where, this.orderById, p.orderId, 'order');
          else problems.push(`${where}: type must be PICK or DELIVERY`);
        });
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
    this.validateCommunityGroups(problems);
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
      validateExtension(o, where, problems);
    });
    this.validateOrderWorld(problems);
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

  /** Forgets an account (its people, vehicles and orders stay). */
  removeAccount(id) {
    const account = this.accountById.get(id);
    if (!account) return;
    this.accounts.splice(this.accounts.indexOf(account), 1);
    this.accountById.delete(id);
    this.accountByMobile.delete(account.mobile);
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

  validateCommunityGroups(problems) {
    const groupOf = new Map(); // community id -> group id
    this.communityGroups.forEach((g, i) => {
      const where = `communityGroups[${i}]`;
      if (!this.shopById.has(g.shopId)) problems.push(`${where}: no shop ${g.shopId}`);
      for (const id of g.butlerIds || []) {
        const entry = this.workerById.get(id);
        if (!entry || entry.kind !== 'butlers') problems.push(`${where}: butler ${id} is not in butlers`);
        else if (entry.worker.shopId !== g.shopId) problems.push(`${where}: butler ${id} is in another shop`);
      }
      for (const id of g.communityIds || []) {
        const community = this.communityById.get(id);
        if (!community) problems.push(`${where}: no community ${id}`);
        else if (community.shopId !== g.shopId) problems.push(`${where}: community ${id} is in another shop`);
        if (groupOf.has(id)) problems.push(`${where}: community ${id} is already in group ${groupOf.get(id)}`);
        groupOf.set(id, g.id);
      }
    });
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

  /** The stop of a vehicle's trip it is driving to or standing at, or null without a trip. */
  tripStop(vehicle) {
    const plan = vehicle.plan;
    if (!plan || !Array.isArray(plan.stops)) return null;
    return plan.stops.find((s) => !s.isFinish) || null;
  }

  /** A stop of a trip in the shape of the vehicle page: the station with the trip's values. */
  tripStationJson(stop) {
    const station = this.travelStation(stop.stationId);
    if (!station) return null;
    return {
      ...station,
      isFinish: stop.isFinish === true,
      isArrived: stop.isArrived === true,
      cnt: stop.cnt ?? null,
      smsUsers: this.notifyUsersOf(stop.smsUserIds),
    };
  }

  /** A receiver in the shape the trip pages read. */
  notifyUserJson(setting) {
    const out = { id: setting.id, name: setting.name, phone: setting.phone };
    if (setting.notifyType !== undefined && setting.notifyType !== null) out.notifyType = setting.notifyType;
    return out;
  }

  /** The receivers of a "smsUserIds" text ("1,2"), in its order; unknown ids are left out. */
  notifyUsersOf(ids) {
    return String(ids ?? '').split(',').filter((t) => t.trim() !== '')
      .map((t) => this.notifySettings.find((n) => n.id === Number(t)))
      .filter(Boolean).map((n) => this.notifyUserJson(n));
  }

  /** The receivers whose notification settings cover a station. */
  notifyUsersAt(stationId, shopId) {
    return this.notifySettings.filter((n) => n.shopId === shopId && (n.stationIds || []).includes(stationId))
      .map((n) => this.notifyUserJson(n));
  }

  /** The shop's own stop (the one marked "isShop"), or null. */
  shopStation(shopId) {
    const stop = this.stations.find((s) => s.shopId === shopId && s.isShop === true);
    return stop ? this.travelStation(stop.id) : null;
  }

  /** The stop a vehicle heads for: its trip's current stop when it has a trip; otherwise the
   *  fixture's "currentTargetId", with its arrival estimate ("currentTargetEta", epoch seconds)
   *  when it has one and "isArrived" from "currentTargetArrived". */
  currentTargetOf(vehicle) {
    const stop = this.tripStop(vehicle);
    if (stop) {
      const target = this.travelStation(stop.stationId);
      if (target) {
        target.isArrived = stop.isArrived === true;
        const eta = !target.isArrived && this.tripEta ? this.tripEta(vehicle) : null;
        if (eta !== null && eta !== undefined) target.estimateArriveTime = eta;
      }
      return target;
    }
    const target = this.travelStation(vehicle.currentTargetId);
    if (!target) return null;
    if (vehicle.currentTargetEta !== undefined && vehicle.currentTargetEta !== null) {
      target.estimateArriveTime = vehicle.currentTargetEta;
    }
    target.isArrived = vehicle.currentTargetArrived === true;
    return target;
  }

  /** Where the vehicle stands: the trip's stop it has reached, else the fixture's stop. */
  standingStationOf(vehicle) {
    const stop = this.tripStop(vehicle);
    if (vehicle.plan) return stop && stop.isArrived ? this.travelStation(stop.stationId) : null;
    return this.travelStation(vehicle.currentAtStationId);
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
      currentAtStation: this.standingStationOf(vehicle),
      currentTarget: this.currentTargetOf(vehicle),
      alertMsg: vehicle.alertMsg ?? '',
    };
    if (vehicle.pwd === undefined) delete out.pwd;
    return out;
  }
  // ---- The order world: detail, logs, state moves, vehicle states and transfer tasks ----

  validateOrderWorld(problems) {
    const photo = (where, name) => {
      if (typeof name !== 'string' || !/^[\w.-]+$/.test(name)) {
        problems.push(`${where}: photo ${JSON.stringify(name)} is not a file name`);
      } else if (!kMissingPhoto.test(name) && !fs.existsSync(path.join(this.photoDir, name))) {
        problems.push(`${where}: photo ${name} does not exist in ${this.photoDir}`);
      }
    };
    this.orders.forEach((o, i) => {
      const where = `orders[${i}] (id ${o.id})`;
      if (o.finishType !== undefined && !kFinishTypes.includes(o.finishType)) {
        problems.push(`${where}: finishType must be one of ${kFinishTypes.join(', ')}`);
      }
      (o.abnormalList || []).forEach((a, j) => {
        const at = `${where} abnormalList[${j}]`;
        if (a.userId !== undefined && !this.workerById.has(a.userId)) problems.push(`${at}: no person ${a.userId}`);
        (a.imageList || []).forEach((name) => photo(at, name));
      });
      (o.signedImageList || []).forEach((name) => photo(`${where} signedImageList`, name));
      (o.logs || []).forEach((log, j) => {
        if (typeof log.typeName !== 'string' || !Number.isInteger(log.timestamp)) {
          problems.push(`${where} logs[${j}]: needs typeName (text) and timestamp (integer)`);
        }
      });
    });
    const seenStates = new Set();
    this.vehicleStates.forEach((s, i) => {
      const where = `vehicleStates[${i}]`;
      if (!this.vehicleById.has(s.vehicleId)) problems.push(`${where}: no vehicle ${s.vehicleId}`);
      if (seenStates.has(s.vehicleId)) problems.push(`${where}: vehicle ${s.vehicleId} has two states`);
      seenStates.add(s.vehicleId);
      if (s.transferTaskId !== undefined && this.transferTaskById.get(s.transferTaskId)?.fromVehicleId !== s.vehicleId) {
        problems.push(`${where}: no transfer task ${s.transferTaskId} from vehicle ${s.vehicleId}`);
      }
    });
    this.transferTasks.forEach((t, i) => {
      const where = `transferTasks[${i}] (id ${t.id})`;
      const from = this.vehicleById.get(t.fromVehicleId);
      const to = this.vehicleById.get(t.toVehicleId);
      if (!from) problems.push(`${where}: no vehicle ${t.fromVehicleId}`);
      if (!to) problems.push(`${where}: no vehicle ${t.toVehicleId}`);
      const operator = this.workerById.get(t.operationId);
      if (!operator || operator.kind !== 'butlers') problems.push(`${where}: operationId ${t.operationId} is not a butler`);
      if (from && to && from.shopId !== to.shopId) problems.push(`${where}: the vehicles are in different shops`);
    });
    const h = this.historyConfig;
    if (h) {
      const ints = ['seed', 'days', 'minPerDay', 'maxPerDay', 'firstId'];
      for (const key of ints) if (!Number.isInteger(h[key])) problems.push(`history: ${key} must be an integer`);
      if (h.minPerDay > h.maxPerDay) problems.push('history: minPerDay is above maxPerDay');
      for (const shopId of h.shops || []) if (!this.shopById.has(shopId)) problems.push(`history: no shop ${shopId}`);
      const last = h.firstId + h.days * h.maxPerDay * (h.shops || []).length;
      if (this.orders.some((o) => o.id >= h.firstId && o.id < last)) {
        problems.push(`history: order ids from ${h.firstId} would collide with the fixture's orders`);
      }
    }
  }

  /** Whether an order is still on the board (counted by a live counter). */
  isLive(order) {
    return kCounterOfState.has(order.taskStatus);
  }

  /** The orders of a shop in one state, in id order. */
  ordersInState(shopId, taskStatus) {
    return this.orders.filter((o) => o.shopId === shopId && o.taskStatus === taskStatus).sort((a, b) => a.id - b.id);
  }

  /** An order of the account's shop, or a refusal. */
  orderOf(account, orderId) {
    const order = this.orderById.get(orderId);
    if (!order || order.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `订单不存在: ${orderId}`);
    return order;
  }

  /**
   * A live or finished order of a shop by its whole number or by the number's last six digits;
   * refuses an empty text, an unknown number and six digits that end more than one number.
   */
  orderBySerial(shopId, serialText) {
    const text = String(serialText ?? '').trim();
    if (text === '') throw new ApiError(Codes.badField, '缺少参数: serial');
    const mine = this.orders.filter((o) => o.shopId === shopId && typeof o.serial === 'string');
    const whole = mine.find((o) => o.serial === text);
    if (whole) return whole;
    const byTail = /^\d{6}$/.test(text) ? mine.filter((o) => o.serial.endsWith(text)) : [];
    if (byTail.length > 1) throw new ApiError(Codes.notAllowed, `单号 ${text} 对应多个订单,请输入完整单号`);
    if (!byTail.length) throw new ApiError(Codes.noSuchOrder, `没有单号为 ${text} 的订单`);
    return byTail[0];
  }

  photoUrl(name) {
    return `${this.photoBase}/photos/${name}`;
  }

  /** Fills the step times an order in its state has passed, and its first log entries. */
  fillSteps(order) {
    const s = order.taskStatus;
    const start = Number.isInteger(order.userOrderTime) ? order.userOrderTime : Math.floor(Date.now() / 1000) - 600;
    const passed = {
      scheduleTime: ![-1, 0, 6].includes(s),
      takeTime: [2, 11, 12, 13, 14, 15, 22, 23].includes(s) || s === kFinished,
      loadTime: [12, 13, 14, 15].includes(s) || (s === kFinished && order.vehicleId !== undefined),
      relayTime: s === 15 || (s === kFinished && order.butlerId !== undefined),
    };
    let t = start;
    for (const [key, done] of Object.entries(passed)) {
      t += 120;
      if (done && order[key] === undefined) order[key] = Math.min(t, order.orderFinishTime ?? t);
    }
    if (!order.logs) {
      order.logs = [{ typeName: '下单', timestamp: start, message: `用户下单 ${order.serial ?? order.id}` }];
      const who = (id) => this.workerById.get(id)?.worker.name ?? '';
      if (order.scheduleTime) order.logs.push({ typeName: '调度', timestamp: order.scheduleTime, message: '订单已派出' });
      if (order.takeTime) order.logs.push({ typeName: '取货', timestamp: order.takeTime, message: `${who(order.riderId ?? order.loaderId)}已取货` });
      if (order.loadTime) order.logs.push({ typeName: '装车', timestamp: order.loadTime, message: `已装入${this.vehicleById.get(order.vehicleId)?.name ?? ''}` });
      if (order.relayTime) order.logs.push({ typeName: '接力', timestamp: order.relayTime, message: `${who(order.butlerId)}开始接力` });
      if (order.taskStatus === kFinished) order.logs.push({ typeName: '完成', timestamp: order.orderFinishTime, message: '订单已完成' });
      if (order.taskStatus === kCancelled) order.logs.push({ typeName: '取消', timestamp: order.orderFinishTime ?? start, message: '订单已取消' });
    }
  }

  /** The reply of "/order/detail": the list keys of the order and the keys of its detail. */
  detailJson(order) {
    const stop = this.stationById.get(order.stationId);
    const detail = {
      ...this.taskJson(order),
      scheduleTime: order.scheduleTime,
      takeTime: order.takeTime,
      loadTime: order.loadTime,
      relayTime: order.relayTime,
      orderFinishTime: order.orderFinishTime,
      stationName: stop ? stop.name : this.shopName(order.shopId),
      isCanceled: order.isCanceled === true || order.taskStatus === kCancelled,
      isAddressModifyAble: order.isAddressModifyAble === true || order.taskStatus === 6,
      orderLocation: nullable(order.orderLocation ?? order.pickLocation),
      deliveryLocation: nullable(order.deliveryLocation),
      finishedLocation: nullable(order.finishedLocation),
      cargoList: order.cargoList ?? (order.cargoNum ? [{
        cargoName: '商品', cargoSpec: '', cargoUnit: '件', cargoNum: order.cargoNum, cargoWeight: order.cargoWeight ?? 0,
      }] : []),
      abnormalList: (order.abnormalList || []).map((a) => {
        const person = this.workerById.get(a.userId)?.worker;
        return {
          abnormalCategory: nullable(a.abnormalCategory),
          abnormalReason: a.abnormalReason ?? '',
          userName: person ? person.name : (a.userName ?? ''),
          userMobile: person ? person.mobile : (a.userMobile ?? ''),
          updateTime: nullable(a.updateTime),
          imageList: (a.imageList || []).map((name) => this.photoUrl(name)),
        };
      }),
      signedImageList: (order.signedImageList || []).map((name) => this.photoUrl(name)),
    };
    if (order.signedType !== undefined) detail.signedType = order.signedType;
    for (const key of ['scheduleTime', 'takeTime', 'loadTime', 'relayTime', 'orderFinishTime']) {
      if (detail[key] === undefined || detail[key] === null) delete detail[key];
    }
    return detail;
  }

  addLog(order, typeName, message) {
    order.logs.push({ typeName, timestamp: Math.floor(Date.now() / 1000), message });
  }

  /** Notes a change of the shop's counters: emits "counts-changed" when one moved. */
  countsChanged(shopId, before) {
    const after = this.counts(shopId);
    if (kCounterKeys.some((k) => before[k] !== after[k])) this.emit('counts-changed', shopId);
    return after;
  }

  /**
   * Moves an order to a state as the server does on an action: applies `patch` (people, vehicle,
   * flags), stamps the step time the new state reaches, appends a log entry and emits
   * "counts-changed" when a counter moved. Returns the shop's counters after the move.
   */
  moveOrder(order, taskStatus, { patch = {}, log = null } = {}) {
    const before = this.counts(order.shopId);
    const now = Math.floor(Date.now() / 1000);
    Object.assign(order, patch);
    for (const [key, value] of Object.entries(patch)) if (value === undefined) delete order[key];
    order.taskStatus = taskStatus;
    const stamp = { 1: 'scheduleTime', 10: 'scheduleTime', 20: 'scheduleTime', 2: 'takeTime', 11: 'takeTime',
      12: 'loadTime', 15: 'relayTime' }[taskStatus];
    if (stamp) order[stamp] = now;
    if (taskStatus === kFinished || taskStatus === kCancelled) order.orderFinishTime = now;
    if (log) this.addLog(order, log[0], log[1]);
    return this.countsChanged(order.shopId, before);
  }

  /** Ends an order: finished by `finishType`, or cancelled. */
  finishOrder(order, finishType, message) {
    const cancelled = finishType === 'cancelled';
    return this.moveOrder(order, cancelled ? kCancelled : kFinished, {
      patch: { finishType, isCanceled: cancelled },
      log: [cancelled ? '取消' : '完成', message],
    });
  }

  /** Adds a new live order to a shop (ids after the highest one) and returns it. */
  addOrder(shopId, taskStatus, fields = {}) {
    const before = this.counts(shopId);
    const id = Math.max(0, ...this.orders.map((o) => o.id)) + 1;
    const communities = this.communities.filter((c) => c.shopId === shopId);
    const community = communities.length ? communities[id % communities.length] : null;
    const shop = this.shopById.get(shopId);
    const now = Math.floor(Date.now() / 1000);
    const order = {
      id,
      serial: `SIM${shopId}${String(id).padStart(9, '0')}`,
      title: `#${id % 1000} ${community ? community.name : ''} ${id % 12 + 1}号楼${id % 6 + 1}单元`,
      shopId,
      taskStatus,
      taskType: 1,
      contactNumber: shop.mobile ?? null,
      pickAddress: shop.address ?? null,
      pickLocation: shop.location ?? null,
      deliveryAddress: `${community ? community.name : ''}${id % 12 + 1}号楼`,
      deliveryLocation: shop.location ?? null,
      receiverName: '新用户',
      receiverMobile: `1370${String(id).slice(-7).padStart(7, '0')}`,
      communityId: community ? community.id : undefined,
      userOrderTime: now,
      planFinishTime: now + 3600,
      cargoNum: 1 + (id % 4),
      cargoWeight: 0.5 + (id % 7),
      originType: 1,
      originTypeName: '自营商城',
      ...fields,
    };
    this.orders.push(order);
    this.orderById.set(id, order);
    this.fillSteps(order);
    this.countsChanged(shopId, before);
    return order;
  }

  vehicleName(id) {
    return this.vehicleById.get(id)?.name ?? null;
  }

  transferTaskJson(task) {
    const vin = (id) => this.vehicleById.get(id)?.vin ?? `TVVIN${String(id).padStart(8, '0')}`;
    return {
      id: task.id,
      fromVehicleId: task.fromVehicleId,
      fromVehicleVin: vin(task.fromVehicleId),
      fromVehicleName: this.vehicleName(task.fromVehicleId),
      toVehicleId: task.toVehicleId,
      toVehicleVin: vin(task.toVehicleId),
      toVehicleName: this.vehicleName(task.toVehicleId),
      operationId: task.operationId,
      operationName: this.workerById.get(task.operationId)?.worker.name ?? null,
    };
  }

  transferTaskOf(vehicleId) {
    return this.transferTasks.find((t) => t.fromVehicleId === vehicleId) || null;
  }

  /** A vehicle's live state on the board, from the fixture's state of it or a plain one. */
  vehicleStateJson(vehicleId) {
    const state = this.vehicleStates.find((s) => s.vehicleId === vehicleId) || {};
    const task = this.transferTaskOf(vehicleId);
    const extraData = {};
    if (state.waitingEndTime !== undefined) extraData.waitingEndTime = state.waitingEndTime;
    if (task) extraData.transferTask = this.transferTaskJson(task);
    return {
      vehicleId,
      vehicleName: state.vehicleName ?? this.vehicleName(vehicleId),
      timestamp: state.timestamp ?? 0,
      normalTemplate: state.normalTemplate ?? '',
      overTimeTemplate: state.overTimeTemplate ?? '',
      placeholder: state.placeholder ?? '',
      iconIndex: state.iconIndex ?? 0,
      arrivedShop: state.arrivedShop === true,
      extraData,
    };
  }
}

module.exports = {
  Station, FixtureError, kCounterKeys, kCounterOfState, kReviewStates, kPhonePattern,
};
