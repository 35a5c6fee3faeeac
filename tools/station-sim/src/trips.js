'use strict';
// The vehicles' trip history of the vehicle manager's pages: a year of trips generated from a
// seed for each shop (every vehicle, several trips a day, stops with their legs), the queries of
// the trip records, the filter's vehicles and the statistics charts. Generated on first use, so
// start-up stays quick; the same seed and fixture give the same trips (their times move with
// the clock, day by day).

const { ApiError, Codes, optionalIntField } = require('./envelope');
const { SeededRandom } = require('./random');

const kDefaults = Object.freeze({ seed: 7116, days: 365, minPerDay: 1, maxPerDay: 3, firstId: 1000001 });
/** Trip states: 0 running, 1 finished, 2 cancelled. */
const kRunning = 0;
const kFinished = 1;
const kCancelled = 2;
const kMaxPageSize = 200;
const kDay = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Extra stops around each shop besides the fixture's, so the charts have a few more bars. */
const kStopNames = ['望京SOHO T1', '阜通地铁站', '方恒购物中心', '望京医院', '南湖东园', '利泽西园', '花家地北里',
  '湖光中街', '望京科技园', '大西洋新城'];

function pad(n) {
  return String(n).padStart(2, '0');
}

/** "yyyy-MM-dd" (local) -> epoch seconds of that day's start, or null when it is no such day. */
function dayStart(text) {
  const m = kDay.exec(String(text ?? '').trim());
  if (!m) return null;
  const [y, mo, d] = m.slice(1).map(Number);
  const date = new Date(y, mo - 1, d);
  if (date.getFullYear() !== y || date.getMonth() !== mo - 1 || date.getDate() !== d) return null;
  return Math.floor(date.getTime() / 1000);
}

function dayText(seconds) {
  const d = new Date(seconds * 1000);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** The stops of a shop: the fixture's stations, then generated ones around the shop. */
function stopsOf(station, shop, rng) {
  const stops = station.stations.filter((s) => s.shopId === shop.id)
    .map((s) => ({ id: s.id, name: s.name, lat: s.lat, lon: s.lon }));
  const base = shop.location || { lat: 39.99, lng: 116.47 };
  kStopNames.forEach((name, i) => {
    stops.push({
      id: 90000 + shop.id * 100 + i,
      name,
      lat: Number((base.lat + (rng.next() - 0.5) * 0.04).toFixed(6)),
      lon: Number((base.lng + (rng.next() - 0.5) * 0.05).toFixed(6)),
    });
  });
  return stops;
}

/** Kilometres between two points (haversine). */
function kmBetween(a, b) {
  const rad = (x) => (x * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat);
  const dLon = rad(b.lon - a.lon);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLon / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(h));
}

const kReceivers = [['林先生', '13700000001'], ['何女士', '13700000002'], ['郭先生', '13700000003'],
  ['宋女士', '13700000004'], ['陈先生', '13700000005']];

/** The legs of a trip leaving `origin` at `startTime` for the `planned` stops in turn; every
 *  `smsCounts[i]` (when given) fixes the number of receivers at stop i. */
function buildLegs(rng, origin, planned, startTime, smsCounts = null) {
  const legs = [];
  let from = origin;
  let t = startTime;
  planned.forEach((stop, index) => {
    const km = Math.max(0.3, kmBetween(from, stop) * 1.3 + rng.int(0, 400) / 1000);
    const drive = Math.round((km / rng.int(8, 16)) * 3600);
    const departTime = t;
    const arriveTime = departTime + drive;
    const smsCount = rng.int(0, 4);
    const receivers = smsCounts ? smsCounts[index] : smsCount;
    legs.push({
      id: stop.id, name: stop.name, lat: stop.lat, lon: stop.lon,
      distanceKm: Number(km.toFixed(2)), driveSeconds: drive,
      batteryConsume: Number((km * rng.int(8, 14) / 10).toFixed(1)),
      departTime, arriveTime, stay: rng.int(60, 900),
      departType: rng.next() < 0.7 ? 'App发车' : '自动发车',
      departUserName: rng.next() < 0.7 ? '李车管' : null,
      smsUsers: Array.from({ length: receivers }, (_, k) => {
        const [name, phone] = kReceivers[(stop.id + k) % kReceivers.length];
        return { name, phone };
      }),
    });
    t = arriveTime + legs[legs.length - 1].stay;
    from = stop;
  });
  return legs;
}

/** Points per kilometre of a drawn route; a route never has fewer than this many points. */
const kPointsPerKm = 60;
const kMinRoutePoints = 24;
/** The trip whose first leg is drawn with this many points (a long recorded track). */
const kLongRoutePoints = 10000;

/** The fixture trips of the trip detail, at fixed ids in the first shop with vehicles: a
 *  finished trip (stops with one and four receivers), a running one, two cancelled ones (one
 *  with cancel time 0), one whose plan has no starting point and one whose first leg was
 *  recorded with ten thousand points. */
const kFixtureTrips = Object.freeze({
  finished: 990001, running: 990002, cancelledAtZero: 990003, cancelled: 990004, noStart: 990005,
  longRoute: 990006,
});

function fixtureTrips(shop, vehicles, stops, origin, nowSeconds) {
  const rng = new SeededRandom(990001);
  const vehicle = vehicles[Math.min(1, vehicles.length - 1)];
  // Stop 0 is often the shop's own station: the fixture trips start their legs from stop 1.
  const pick = (...indexes) => indexes.map((i) => stops[(i + 1) % stops.length]);
  const make = (id, createTime, planned, smsCounts, extra) => {
    const legs = buildLegs(rng, origin, planned, createTime + 300, smsCounts);
    return {
      id, shopId: shop.id, vehicleId: vehicle.id, vehicleName: vehicle.name, createTime, status: kFinished, legs,
      origin: { ...origin, name: shop.name }, cancelTime: null, ...extra,
    };
  };
  const base = nowSeconds - 6 * 3600;
  const running = make(kFixtureTrips.running, nowSeconds - 1200, pick(0, 1, 2), [2, 1, 0], { status: kRunning });
  // The running trip has reached its first stop and is on its way to the second.
  const first = running.legs[0];
  first.departTime = nowSeconds - 1000;
  first.arriveTime = nowSeconds - 400;
  first.stay = 120;
  running.legs[1].departTime = first.arriveTime + first.stay;
  running.legs[1].arriveTime = nowSeconds + 900;
  running.legs[2].departTime = nowSeconds + 1200;
  running.legs[2].arriveTime = nowSeconds + 2000;
  return [
    make(kFixtureTrips.finished, base, pick(0, 1, 2), [1, 4, 0]),
    running,
    make(kFixtureTrips.cancelledAtZero, base + 600, pick(3, 4), [0, 0],
      { status: kCancelled, cancelTime: 0, cancelUserName: '李车管' }),
    make(kFixtureTrips.cancelled, base + 1200, pick(5, 6), [1, 0],
      { status: kCancelled, cancelTime: base + 1200 + 420, cancelUserName: '李车管' }),
    make(kFixtureTrips.noStart, base + 1800, pick(7, 8, 9), [0, 0, 0], { noStart: true }),
    make(kFixtureTrips.longRoute, base + 2400, pick(10, 2), [0, 1], { routePoints: { 0: kLongRoutePoints } }),
  ];
}

/** Generates the trips of every shop with vehicles, newest last (the first shop's fixture
 *  trips at their fixed ids after its year). */
function generateTrips(station, config, nowSeconds) {
  const c = { ...kDefaults, ...(config || {}) };
  const rng = new SeededRandom(c.seed);
  const trips = [];
  let id = c.firstId;
  const now = new Date(nowSeconds * 1000);
  let fixturesAdded = c.fixtures === false;
  for (const shop of station.shops) {
    const vehicles = station.vehicles.filter((v) => v.shopId === shop.id);
    if (!vehicles.length) continue;
    const stops = stopsOf(station, shop, rng);
    const origin = { lat: shop.location?.lat ?? 39.99, lon: shop.location?.lng ?? 116.47 };
    for (let day = c.days - 1; day >= 0; day--) {
      const start = Math.floor(new Date(now.getFullYear(), now.getMonth(), now.getDate() - day).getTime() / 1000);
      for (const vehicle of vehicles) {
        const count = rng.int(c.minPerDay, c.maxPerDay);
        for (let i = 0; i < count; i++) {
          const drawnTime = start + rng.int(7 * 3600, 20 * 3600) + i * 60;
          // The first vehicle of a shop is on its way right now.
          const createTime = day === 0 && i === 0 && vehicle === vehicles[0] ? nowSeconds - 900 : drawnTime;
          const r = rng.next();
          const stopCount = rng.int(1, 4);
          const setup = rng.int(120, 900); // the trip is set up, then departs
          const planned = [];
          for (let s = 0; s < stopCount; s++) planned.push(rng.pick(stops));
          const legs = buildLegs(rng, origin, planned, createTime + setup);
          let status = r < 0.08 ? kCancelled : kFinished;
          const last = legs[legs.length - 1];
          if (last.arriveTime + last.stay > nowSeconds) status = kRunning;
          if (createTime > nowSeconds) continue;
          trips.push({
            id: id++, shopId: shop.id, vehicleId: vehicle.id, vehicleName: vehicle.name, createTime, status, legs,
            origin: { ...origin, name: shop.name },
            cancelTime: status === kCancelled ? (rng.next() < 0.2 ? 0 : legs[0].departTime + rng.int(30, 600)) : null,
            cancelUserName: status === kCancelled ? '李车管' : null,
          });
        }
      }
    }
    if (!fixturesAdded) {
      trips.push(...fixtureTrips(shop, vehicles, stops, origin, nowSeconds));
      fixturesAdded = true;
    }
  }
  return trips;
}

/** A trip as the record list sends it: stops arrived by now carry their arrive time. */
function recordJson(trip, nowSeconds) {
  const legs = trip.status === kCancelled ? trip.legs.slice(0, 1) : trip.legs;
  const done = legs.filter((l) => trip.status !== kCancelled && l.arriveTime <= nowSeconds);
  const km = done.reduce((sum, l) => sum + l.distanceKm, 0);
  const seconds = done.reduce((sum, l) => sum + l.driveSeconds, 0);
  return {
    id: trip.id,
    createTime: trip.createTime,
    vehicleName: trip.vehicleName,
    status: trip.status,
    travelStations: trip.legs.map((l) => ({
      id: l.id, name: l.name,
      status: done.includes(l) ? 1 : 0,
      arriveTime: done.includes(l) ? l.arriveTime : 0,
    })),
    distanceKm: Number(km.toFixed(2)),
    driveSeconds: seconds,
    speed: seconds ? Number((km / (seconds / 3600)).toFixed(2)) : 0,
    batteryConsume: Number(done.reduce((sum, l) => sum + l.batteryConsume, 0).toFixed(1)),
  };
}

/** Whether the vehicle has reached the stop of `leg` by `now`. */
function arrived(trip, leg, nowSeconds) {
  return trip.status !== kCancelled && leg.arriveTime <= nowSeconds;
}

/** A trip as the trip detail receives it: the vehicle and the plan, each stop with the leg that
 *  ends there (once driven), the times it arrived and left, how it left and who was told. */
function detailJson(trip, nowSeconds) {
  const legs = trip.legs;
  const departed = (time) => (time <= nowSeconds ? time : undefined);
  const stations = legs.map((leg, i) => {
    const here = arrived(trip, leg, nowSeconds);
    const next = legs[i + 1];
    const leaving = here ? departed(leg.arriveTime + leg.stay) : undefined;
    const station = {
      id: leg.id, name: leg.name, lat: leg.lat, lon: leg.lon,
      smsUsers: leg.smsUsers.map((u, k) => ({ id: leg.id * 10 + k, name: u.name, phone: u.phone, notifyType: k % 2 })),
    };
    if (here) {
      Object.assign(station, {
        distanceKm: leg.distanceKm, driveSeconds: leg.driveSeconds, batteryConsume: leg.batteryConsume,
        arriveTime: leg.arriveTime,
      });
    }
    if (leaving !== undefined && next) {
      Object.assign(station, { departTime: leaving, departType: next.departType });
      if (next.departUserName) station.departUserName = next.departUserName;
    }
    return station;
  });
  const first = legs[0];
  const plan = {
    id: trip.id, createTime: trip.createTime, departType: first.departType, travelStations: stations,
  };
  if (first.departUserName) plan.departUserName = first.departUserName;
  if (trip.status === kCancelled) {
    plan.cancelTime = trip.cancelTime;
    if (trip.cancelUserName) plan.cancelUserName = trip.cancelUserName;
  }
  if (!trip.noStart) {
    plan.startInfo = { id: trip.shopId, name: trip.origin.name, lat: trip.origin.lat, lon: trip.origin.lon };
    const leaving = departed(first.departTime);
    if (leaving !== undefined) {
      Object.assign(plan.startInfo, { departTime: leaving, departType: first.departType });
      if (first.departUserName) plan.startInfo.departUserName = first.departUserName;
    }
  }
  return {
    vehicle: { id: trip.vehicleId, name: trip.vehicleName },
    planInfo: plan,
    points: [{ lat: trip.origin.lat, lng: trip.origin.lon }, ...legs.map((l) => ({ lat: l.lat, lng: l.lon }))],
  };
}

/** The recorded track of leg `seq` (0: start to the first stop): points along a street-like
 *  path between the two stops, split into pieces where the vehicle paused. A leg not driven yet
 *  has no points; a running leg and the leg of a cancelled trip end part of the way. */
function routeJson(trip, seq, nowSeconds) {
  const leg = trip.legs[seq];
  const from = seq === 0 ? trip.origin : trip.legs[seq - 1];
  let share = 1;
  if (trip.status === kCancelled) {
    share = seq === 0 && trip.cancelTime ? Math.min(1, Math.max(0, (trip.cancelTime - leg.departTime) / leg.driveSeconds)) : 0;
  } else if (leg.arriveTime > nowSeconds) {
    share = leg.departTime >= nowSeconds ? 0 : (nowSeconds - leg.departTime) / (leg.arriveTime - leg.departTime);
  }
  const rng = new SeededRandom(trip.id * 31 + seq);
  const total = trip.routePoints?.[seq] ?? Math.max(kMinRoutePoints, Math.round(leg.distanceKm * kPointsPerKm));
  const count = Math.floor(total * share);
  if (count < 2) return { points: [] };
  // Two turns: along the latitude first, across, then along again.
  const turn = 0.3 + rng.next() * 0.4;
  const corners = [
    [from.lat, from.lon],
    [from.lat + (leg.lat - from.lat) * turn, from.lon],
    [from.lat + (leg.lat - from.lat) * turn, leg.lon],
    [leg.lat, leg.lon],
  ];
  const lengths = corners.slice(1).map((c, i) => Math.hypot(c[0] - corners[i][0], c[1] - corners[i][1]));
  const whole = lengths.reduce((a, b) => a + b, 0) || 1;
  const track = [];
  for (let i = 0; i < count; i++) {
    let along = (i / (total - 1)) * whole;
    let k = 0;
    while (k < lengths.length - 1 && along > lengths[k]) along -= lengths[k++];
    const f = lengths[k] ? along / lengths[k] : 0;
    const jitter = () => (rng.next() - 0.5) * 0.00002;
    track.push({
      lat: Number((corners[k][0] + (corners[k + 1][0] - corners[k][0]) * f + jitter()).toFixed(6)),
      lng: Number((corners[k][1] + (corners[k + 1][1] - corners[k][1]) * f + jitter()).toFixed(6)),
    });
  }
  // Pauses cut the track: one to three pieces.
  const cuts = [];
  const pauses = rng.int(0, 2);
  for (let p = 0; p < pauses; p++) cuts.push(rng.int(2, count - 2));
  const bounds = [0, ...Array.from(new Set(cuts)).sort((a, b) => a - b), count];
  const pieces = [];
  for (let i = 1; i < bounds.length; i++) {
    const piece = track.slice(bounds[i - 1], bounds[i]);
    // A piece too short to draw stays with the one before it.
    if (piece.length < 2 && pieces.length) pieces[pieces.length - 1].push(...piece);
    else if (piece.length) pieces.push(piece);
  }
  return { points: pieces };
}

class TripHistory {
  constructor(station, config) {
    this.station = station;
    this.config = config;
    this.trips = null;
  }

  all() {
    if (!this.trips) this.trips = generateTrips(this.station, this.config, Math.floor(Date.now() / 1000));
    return this.trips;
  }

  byId(id) {
    if (!this.index) this.index = new Map(this.all().map((t) => [t.id, t]));
    return this.index.get(id) || null;
  }

  /** The trip of a shop with that id, or a refusal. */
  tripOf(shopId, params) {
    const id = optionalIntField(params, 'id', undefined);
    if (id === undefined) throw new ApiError(Codes.badField, '缺少参数 id');
    const trip = this.byId(id);
    if (!trip || trip.shopId !== shopId) throw new ApiError(Codes.badField, '行程不存在');
    return trip;
  }

  /** The reply of "/veh_manager/get_history_record_info". */
  detail(shopId, params) {
    return detailJson(this.tripOf(shopId, params), Math.floor(Date.now() / 1000));
  }

  /** The reply of "/veh_manager/get_history_record_routing": the pieces of leg "seq". */
  route(shopId, params) {
    const trip = this.tripOf(shopId, params);
    const seq = optionalIntField(params, 'seq', undefined);
    if (seq === undefined || seq < 0 || seq >= trip.legs.length) throw new ApiError(Codes.badField, '参数 seq 超出行程的站点');
    return routeJson(trip, seq, Math.floor(Date.now() / 1000));
  }

  /** [from, to] epoch seconds of "startDate" and "endDate" (both days whole). */
  static range(params) {
    const from = dayStart(params.startDate);
    const to = dayStart(params.endDate);
    if (from === null) throw new ApiError(Codes.badField, '参数 startDate 必须是 yyyy-MM-dd');
    if (to === null) throw new ApiError(Codes.badField, '参数 endDate 必须是 yyyy-MM-dd');
    if (from > to) throw new ApiError(Codes.badField, 'startDate 晚于 endDate');
    return { from, to: to + 86400 - 1 };
  }

  /** The trips of a shop in a range (newest first), of one vehicle and one status when given. */
  query(shopId, params) {
    const { from, to } = TripHistory.range(params);
    const vehicleId = optionalIntField(params, 'vehicleId', undefined);
    const status = optionalIntField(params, 'status', undefined);
    return this.all()
      .filter((t) => t.shopId === shopId && t.createTime >= from && t.createTime <= to
        && (vehicleId === undefined || t.vehicleId === vehicleId) && (status === undefined || t.status === status))
      .sort((a, b) => b.createTime - a.createTime || b.id - a.id);
  }

  /** The reply of "/veh_manager/get_history_records". */
  page(shopId, params) {
    const pageNo = optionalIntField(params, 'pageNo', 0);
    const pageSize = optionalIntField(params, 'pageSize', 20);
    if (pageNo < 0) throw new ApiError(Codes.badField, '参数 pageNo 不能小于 0');
    if (pageSize < 1 || pageSize > kMaxPageSize) throw new ApiError(Codes.badField, `参数 pageSize 必须在 1 到 ${kMaxPageSize} 之间`);
    const now = Math.floor(Date.now() / 1000);
    const found = this.query(shopId, params);
    const records = found.slice(pageNo * pageSize, (pageNo + 1) * pageSize).map((t) => recordJson(t, now));
    const totalDistance = found.reduce((sum, t) => sum + recordJson(t, now).distanceKm, 0);
    return {
      records,
      total: found.length,
      totalDistance: Number(totalDistance.toFixed(2)),
      isLast: (pageNo + 1) * pageSize >= found.length,
    };
  }

  /** The reply of "/veh_manager/count_data": departures per vehicle, or arrivals and average stay
   *  (minutes, with decimals) per stop. Every third value is sent as numeric text, as the server does. */
  counts(shopId, params) {
    const type = String(params.type ?? '');
    if (!['departNum', 'arriveNum', 'stayTime'].includes(type)) throw new ApiError(Codes.badField, `未知的统计类型: ${type}`);
    const now = Math.floor(Date.now() / 1000);
    const trips = this.query(shopId, { startDate: params.startDate, endDate: params.endDate });
    const asWire = (items) => items.map((item, i) => ({ name: item.name, num: i % 3 === 2 ? String(item.num) : item.num }));
    if (type === 'departNum') {
      const byVehicle = new Map();
      for (const v of this.station.vehicles.filter((x) => x.shopId === shopId)) byVehicle.set(v.id, { name: v.name, num: 0 });
      for (const t of trips) byVehicle.get(t.vehicleId).num += 1;
      return { vehicleList: asWire(Array.from(byVehicle.values())) };
    }
    const byStop = new Map();
    for (const t of trips) {
      if (t.status === kCancelled) continue;
      for (const l of t.legs) {
        if (l.arriveTime > now) continue;
        const entry = byStop.get(l.id) || { name: l.name, arrivals: 0, stay: 0 };
        entry.arrivals += 1;
        entry.stay += l.stay;
        byStop.set(l.id, entry);
      }
    }
    const items = Array.from(byStop.values()).map((e) => ({
      name: e.name,
      num: type === 'arriveNum' ? e.arrivals : Number((e.stay / e.arrivals / 60).toFixed(2)),
    }));
    return { stationList: asWire(items) };
  }
}

module.exports = { TripHistory, generateTrips, recordJson, detailJson, routeJson, kFixtureTrips, dayStart, dayText, kRunning, kFinished, kCancelled };
