'use strict';
// The vehicle manager's trip-plan editor: recent lines from the trips driven, the pre-save check
// (its answer set by the "presave" control), the save that starts the trip on the vehicle, and
// the receivers of a station.

const { ApiError, Codes, intField } = require('../src/envelope');
const { vehicleOf } = require('./veh_manager');
const exactJson = require('../src/exact_json');

const kRecentLines = 5;
const kHourMinute = /^([01]\d|2[0-3]):[0-5]\d$/;

/** The recent lines of a shop: the last distinct stop sequences of its trips, newest first. */
function recentLines(station, shopId) {
  const vehicleShop = (id) => station.vehicleById.get(id)?.shopId;
  const trips = station.trips.filter((t) => vehicleShop(t.vehicleId) === shopId)
    .sort((a, b) => (b.startedAt ?? 0) - (a.startedAt ?? 0));
  const seen = new Set();
  const lines = [];
  for (const trip of trips) {
    const key = trip.stops.map((s) => s.stationId).join('>');
    if (seen.has(key)) continue;
    seen.add(key);
    lines.push({ id: trip.id, stations: trip.stops.map((s) => station.tripStationJson(s)).filter(Boolean) });
    if (lines.length >= kRecentLines) break;
  }
  return lines;
}

/** A whole number past the doubles' exact range that a 64-bit signed integer holds. */
function isLong(value) {
  return typeof value === 'bigint' && value >= -(2n ** 63n) && value < 2n ** 63n;
}

/** The stops of a plan body, checked: [{station, cnt, smsUserIds}]. */
function stopsOf(station, body, shopId) {
  if (!Array.isArray(body.travelStations)) throw new ApiError(Codes.badField, 'travelStations 必须是数组');
  return body.travelStations.map((s, i) => {
    if (!s || typeof s !== 'object') throw new ApiError(Codes.badField, `travelStations[${i}] 不是对象`);
    const stop = station.stationById.get(s.id);
    if (!stop || stop.shopId !== shopId) throw new ApiError(Codes.badField, `travelStations[${i}]: 没有站点 ${s.id}`);
    if (s.cnt !== undefined && s.cnt !== null && !Number.isInteger(s.cnt) && !isLong(s.cnt)) {
      throw new ApiError(Codes.badField, `travelStations[${i}].cnt 必须是整数`);
    }
    if (typeof s.smsUserIds !== 'string' || !/^(\d+(,\d+)*)?$/.test(s.smsUserIds)) {
      throw new ApiError(Codes.badField, `travelStations[${i}].smsUserIds 格式不正确`);
    }
    return { station: stop, cnt: s.cnt ?? null, smsUserIds: s.smsUserIds };
  });
}

/** Checks the body both requests share and returns its vehicle and stops. */
function planOf(station, raw, account) {
  // Read again with its whole numbers exact: a count past 2^53 is kept as the app sent it.
  const body = raw && raw.kind === 'json' ? exactJson.parse(raw.text) : null;
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw new ApiError(Codes.badBody, '请求体必须是 JSON 对象');
  const record = vehicleOf(station, { vehicleId: body.vehicleId }, account.shopId ?? null);
  const stops = stopsOf(station, body, record.shopId);
  if (!('id' in body) || (body.id !== null && !Number.isInteger(body.id))) throw new ApiError(Codes.badField, 'id 必须是整数或 null');
  if (body.autoStart !== true) throw new ApiError(Codes.badField, 'autoStart 必须是 true');
  const hm = body.autoRtnHourMinute;
  if (typeof hm !== 'string' || (hm !== '' && !kHourMinute.test(hm))) throw new ApiError(Codes.badField, 'autoRtnHourMinute 格式不正确');
  return { record, stops, hm, body };
}

/** Epoch seconds of today's (or tomorrow's, when past) "HH:mm", or 0 for "". */
function returnTime(hm, nowMs) {
  if (!hm) return 0;
  const [h, m] = hm.split(':').map(Number);
  const at = new Date(nowMs);
  at.setHours(h, m, 0, 0);
  if (at.getTime() < nowMs) at.setDate(at.getDate() + 1);
  return Math.floor(at.getTime() / 1000);
}

function register(router) {
  // nothing -> {recentLines: [{id, stations}]}.
  router.get('/veh_manager/get_recent_lines', ({ station, account }) => ({
    recentLines: recentLines(station, account.shopId ?? null),
  }));

  // stationId -> {list}: the receivers whose notification settings cover the station.
  router.get('/veh_manager/get_sms_in_station', ({ station, params, account }) => ({
    list: station.notifyUsersAt(intField(params, 'stationId'), account.shopId ?? null),
  }));

  // JSON plan body -> {failMsg, allowForceStart} as set by the "presave" control (default none).
  router.post('/veh_manager/preSaveTravelPlan', ({ sim, station, body, account }) => {
    planOf(station, body, account);
    const answer = sim.presave || {};
    const out = {};
    if (answer.failMsg) out.failMsg = answer.failMsg;
    if (answer.allowForceStart !== undefined) out.allowForceStart = answer.allowForceStart;
    return out;
  });

  // JSON plan body -> {}: the trip starts on the vehicle (planStart true, the timed return set)
  // and joins the trips driven.
  router.post('/veh_manager/save_travel_plan', ({ sim, station, body, account }) => {
    const { record, stops, hm, body: plan } = planOf(station, body, account);
    const now = Date.now();
    const id = plan.id ?? (9100 + station.savedPlans.length + 1);
    sim.vehicles.life.startTrip(record, { id, stops, autoRtnTime: returnTime(hm, now) });
    station.savedPlans.push({ at: now, body: plan });
    station.trips.push({ id, vehicleId: record.id, startedAt: Math.floor(now / 1000),
      stops: stops.map((s) => ({ stationId: s.station.id, cnt: s.cnt, smsUserIds: s.smsUserIds })) });
    sim.log(`vehicle ${record.id}: trip ${id} saved with ${stops.length} stops`);
    return {};
  });
}

/** Control commands of the editor, merged into the simulator's command table. */
const kTripPlanCommands = {
  presave: {
    positional: [],
    help: 'the answer of "/veh_manager/preSaveTravelPlan": failMsg=<text> allowForceStart=true|false; none clears it',
    run: (sim, args) => {
      const answer = {};
      if (args.failMsg !== undefined && args.failMsg !== '') answer.failMsg = String(args.failMsg);
      if (args.allowForceStart !== undefined) answer.allowForceStart = args.allowForceStart === true || args.allowForceStart === 'true';
      sim.presave = answer;
      return answer;
    },
  },
  'saved-plans': {
    positional: [],
    help: 'the plans saved through "/veh_manager/save_travel_plan", oldest first, with their bodies',
    run: (sim) => ({ count: sim.station.savedPlans.length, plans: sim.station.savedPlans }),
  },
};

module.exports = { register, kTripPlanCommands, recentLines };
