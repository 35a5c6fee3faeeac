'use strict';
// Finished orders: the seeded generator of the last days' orders, the period ranges of the history
// requests, and the counters, lists and ranking boards read from the finished orders.

const { ApiError, Codes } = require('./envelope');
const { SeededRandom } = require('./random');

/** Order states of orders that left the board: finished (by any way) and cancelled. */
const kFinished = 3;
const kCancelled = 4;

/** How a finished order ended, and the history list "status" codes that list it. Code 0 lists
 *  every order that was completed (all but the cancelled ones). */
const kFinishTypes = Object.freeze(['delivered', 'overtime', 'abnormal', 'external', 'selfTaken', 'cancelled']);
const kStatusOfFinishType = { overtime: 1, abnormal: 2, cancelled: 4, external: 5, selfTaken: 6 };
const kListStatuses = new Set([0, 1, 2, 4, 5, 6]);

const kOrigins = [[1, '自营商城'], [2, '社区团购'], [4, '外部平台'], [1010, '集单配送']];
const kSignedTypes = [0, 1, 2, 3];

function isCompleted(order) {
  return order.taskStatus === kFinished;
}

/** Whether a finished or cancelled order is listed under a history list status code. */
function listedUnder(order, status) {
  if (order.taskStatus !== kFinished && order.taskStatus !== kCancelled) return false;
  if (status === 0) return isCompleted(order);
  return kStatusOfFinishType[order.finishType] === status;
}

const kDayTime = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/;

/** "yyyy-MM-dd HH:mm:ss" in local time -> epoch seconds, or null when it is no such date. */
function parseDayTime(text) {
  const m = kDayTime.exec(text);
  if (!m) return null;
  const [y, mo, d, h, mi, s] = m.slice(1).map(Number);
  const date = new Date(y, mo - 1, d, h, mi, s);
  if (date.getFullYear() !== y || date.getMonth() !== mo - 1 || date.getDate() !== d
    || date.getHours() !== h || date.getMinutes() !== mi || date.getSeconds() !== s) return null;
  return Math.floor(date.getTime() / 1000);
}

function given(value) {
  return value !== undefined && value !== null && String(value).trim() !== '';
}

/**
 * The time range [from, to] (epoch seconds, both inclusive) of a history request: "period" 1 today,
 * 2 this month, 3 last month, 4 the custom range of "startTime" and "endTime". An absent or empty
 * period counts as 1; an absent or empty start or end time is not given. Throws badField for
 * anything else.
 */
function periodRange(params, nowMs) {
  let period = 1;
  if (given(params.period)) {
    const text = String(params.period).trim();
    if (!/^[1-4]$/.test(text)) throw new ApiError(Codes.badField, '参数 period 必须是 1 到 4');
    period = Number(text);
  }
  const times = {};
  for (const key of ['startTime', 'endTime']) {
    if (!given(params[key])) continue;
    times[key] = parseDayTime(String(params[key]).trim());
    if (times[key] === null) throw new ApiError(Codes.badField, `参数 ${key} 必须是 yyyy-MM-dd HH:mm:ss`);
  }
  const now = new Date(nowMs);
  const seconds = (date) => Math.floor(date.getTime() / 1000);
  switch (period) {
    case 1:
      return { period, from: seconds(new Date(now.getFullYear(), now.getMonth(), now.getDate())), to: seconds(now) };
    case 2:
      return { period, from: seconds(new Date(now.getFullYear(), now.getMonth(), 1)), to: seconds(now) };
    case 3:
      return {
        period,
        from: seconds(new Date(now.getFullYear(), now.getMonth() - 1, 1)),
        to: seconds(new Date(now.getFullYear(), now.getMonth(), 1)) - 1,
      };
    default:
      if (times.startTime === undefined || times.endTime === undefined) {
        throw new ApiError(Codes.badField, '自定义时段需要 startTime 和 endTime');
      }
      if (times.startTime > times.endTime) throw new ApiError(Codes.badField, 'startTime 晚于 endTime');
      return { period, from: times.startTime, to: times.endTime };
  }
}

function inRange(order, range) {
  const t = order.orderFinishTime;
  return Number.isInteger(t) && t >= range.from && t <= range.to;
}

/** The finished and cancelled orders of a shop in a range, newest first. */
function finishedIn(station, shopId, range) {
  return station.orders
    .filter((o) => o.shopId === shopId && (o.taskStatus === kFinished || o.taskStatus === kCancelled)
      && inRange(o, range))
    .sort((a, b) => b.orderFinishTime - a.orderFinishTime || b.id - a.id);
}

function rateText(total, late) {
  return total === 0 ? '100.0' : (((total - late) * 100) / total).toFixed(1);
}

/** The reply of "/shop/order/history" for a shop and range. */
function historyCounts(station, shopId, range) {
  const done = finishedIn(station, shopId, range);
  const count = (status) => done.filter((o) => listedUnder(o, status)).length;
  const completed = done.filter(isCompleted);
  const byOrigin = new Map();
  for (const o of completed) {
    const entry = byOrigin.get(o.originType) || { type: o.originType, originName: o.originTypeName ?? '', total: 0, late: 0 };
    entry.total += 1;
    if (o.finishType === 'overtime') entry.late += 1;
    byOrigin.set(o.originType, entry);
  }
  const unfinished = station.orders.filter((o) => o.shopId === shopId && station.isLive(o)
    && Number.isInteger(o.userOrderTime) && o.userOrderTime >= range.from && o.userOrderTime <= range.to);
  return {
    finishedCount: count(0),
    deliveredCount: completed.filter((o) => o.finishType === 'delivered' || o.finishType === 'overtime').length,
    overtimeCount: count(1),
    unfinishCount: unfinished.length,
    canceledCount: count(4),
    externalElemeCount: count(5),
    selfTakenCount: count(6),
    onTimeRates: Array.from(byOrigin.values()).sort((a, b) => a.type - b.type)
      .map((e) => ({ type: e.type, originName: e.originName, rate: rateText(e.total, e.late) })),
  };
}

/** One page of the finished orders of a shop under a history list status. */
function historyList(station, shopId, range, status, pageNo, pageSize) {
  const listed = finishedIn(station, shopId, range).filter((o) => listedUnder(o, status));
  return listed.slice(pageNo * pageSize, (pageNo + 1) * pageSize);
}

/** Ranking boards by "type": who is ranked, by the order key that names them. */
const kBoards = {
  1: { key: 'riderId', name: (station, id) => station.workerById.get(id)?.worker.name },
  2: { key: 'loaderId', name: (station, id) => station.workerById.get(id)?.worker.name },
  3: { key: 'butlerId', name: (station, id) => station.workerById.get(id)?.worker.name },
  4: { key: 'vehicleId', name: (station, id) => station.vehicleById.get(id)?.name },
};

/** The ranking of one board: most completed orders first, then the better on-time rate. */
function ranking(station, shopId, range, type) {
  const board = kBoards[type];
  const byId = new Map();
  for (const o of finishedIn(station, shopId, range)) {
    const id = o[board.key];
    if (!isCompleted(o) || id === undefined || id === null) continue;
    const entry = byId.get(id) || { id, total: 0, late: 0 };
    entry.total += 1;
    if (o.finishType === 'overtime') entry.late += 1;
    byId.set(id, entry);
  }
  return Array.from(byId.values())
    .map((e) => ({ ...e, rate: Number(rateText(e.total, e.late)) }))
    .sort((a, b) => b.total - a.total || b.rate - a.rate || a.id - b.id)
    .map((e, i) => ({
      id: e.id, name: board.name(station, e.id) ?? null, ranking: i + 1, taskCount: e.total, onTimeRate: e.rate,
    }));
}

/**
 * Generates the finished orders of the last `days` days from a seed: {seed, days, minPerDay,
 * maxPerDay, firstId, shops}. The same seed and fixture give the same orders (their times move
 * with the clock). Needs the station's people and vehicles to be indexed.
 */
function generateHistory(station, config, nowSeconds) {
  const rng = new SeededRandom(config.seed);
  const out = [];
  let id = config.firstId;
  const nowDate = new Date(nowSeconds * 1000);
  for (const shopId of config.shops) {
    const of = (list) => list.filter((x) => x.shopId === shopId).map((x) => x.id);
    const riders = of(station.riders);
    const loaders = of(station.loaders);
    const butlers = of(station.butlers);
    const vehicles = of(station.vehicles);
    const communities = station.communities.filter((c) => c.shopId === shopId);
    for (let day = config.days - 1; day >= 0; day--) {
      const dayStart = Math.floor(new Date(nowDate.getFullYear(), nowDate.getMonth(), nowDate.getDate() - day)
        .getTime() / 1000);
      // Today holds every way an order can end, and the vehicle and rider boards, so every
      // period, history status and ranking board has entries.
      const count = Math.max(rng.int(config.minPerDay, config.maxPerDay), day === 0 ? kFinishTypes.length : 0);
      for (let i = 0; i < count; i++) {
        // Never before the day's start: just after midnight "a few minutes ago" is yesterday.
        const finish = Math.max(dayStart,
          Math.min(dayStart + rng.int(7 * 3600, 22 * 3600), nowSeconds - rng.int(60, 600)));
        const r = rng.next();
        const drawn = r < 0.62 ? 'delivered' : r < 0.74 ? 'overtime' : r < 0.8 ? 'abnormal'
          : r < 0.87 ? 'external' : r < 0.94 ? 'selfTaken' : 'cancelled';
        const seeded = day === 0 && i < kFinishTypes.length;
        const finishType = seeded ? kFinishTypes[i] : drawn;
        const [originType, originTypeName] = rng.pick(kOrigins);
        const drawnVehicle = rng.next() < 0.4;
        const byVehicle = vehicles.length > 0 && (seeded ? i !== 1 : drawnVehicle);
        const community = communities.length ? rng.pick(communities) : null;
        const order = {
          id: id++,
          serial: `H${shopId}${String(id).padStart(9, '0')}`,
          title: `#${i + 1} ${community ? community.name : ''} ${rng.int(1, 12)}号楼${rng.int(1, 6)}单元${rng.int(101, 1802)}`,
          shopId,
          taskStatus: finishType === 'cancelled' ? kCancelled : kFinished,
          finishType,
          isCanceled: finishType === 'cancelled',
          taskType: 1,
          communityId: community ? community.id : undefined,
          receiverName: rng.pick(['林先生', '何女士', '郭先生', '宋女士']),
          receiverMobile: `137${String(rng.int(0, 99999999)).padStart(8, '0')}`,
          userOrderTime: finish - rng.int(1800, 5400),
          planFinishTime: finishType === 'overtime' ? finish - rng.int(60, 1200) : finish + rng.int(60, 1200),
          orderFinishTime: finish,
          originType,
          originTypeName,
          cargoNum: rng.int(1, 5),
          cargoWeight: rng.int(2, 80) / 4,
        };
        if (finishType !== 'cancelled' && finishType !== 'external' && finishType !== 'selfTaken') {
          if (byVehicle) {
            order.vehicleId = rng.pick(vehicles);
            if (loaders.length) order.loaderId = rng.pick(loaders);
            if (butlers.length) order.butlerId = rng.pick(butlers);
          } else if (riders.length) {
            order.riderId = rng.pick(riders);
          }
          order.signedType = rng.pick(kSignedTypes);
          order.signedImageList = [rng.pick(['sign-1.png', 'sign-2.png'])];
        }
        out.push(order);
      }
    }
  }
  return out;
}

module.exports = {
  kFinished, kCancelled, kFinishTypes, kListStatuses, kBoards, periodRange, parseDayTime, historyCounts,
  historyList, ranking, generateHistory, listedUnder,
};
