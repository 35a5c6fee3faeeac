'use strict';
// The trip history of the vehicle manager's pages: a year of seeded trips, the record queries
// with their filters and paging, the filter's vehicles and the chart counts.

const assert = require('node:assert/strict');
const { describe, it, before, after } = require('node:test');
const { startSim, kFixture } = require('../test_support/harness');
const { generateTrips, kFixtureTrips } = require('../src/trips');
const { Station } = require('../src/station');

function day(d) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

describe('station-sim trip history', { timeout: 60000 }, () => {
  let sim;
  let get;
  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    const headers = await sim.session('13800000002');
    get = async (path, query = {}) => {
      const text = Object.entries(query).map(([k, v]) => (v === '' ? encodeURIComponent(k)
        : `${encodeURIComponent(k)}=${encodeURIComponent(v)}`)).join('&');
      return (await sim.request(text ? `${path}?${text}` : path, { method: 'GET', headers })).body;
    };
  });
  after(async () => { await sim.stop(); });

  it('pages the records of a range, filtered by vehicle and status, newest first', async () => {
    const now = new Date();
    const month = { startDate: day(new Date(now.getFullYear(), now.getMonth(), 1)), endDate: day(now) };
    const first = (await get('/veh_manager/get_history_records', { ...month, vehicleId: '', pageNo: 0, pageSize: 20 })).data;
    assert.equal(first.records.length, Math.min(20, first.total));
    assert.ok(first.totalDistance > 0);
    for (let i = 1; i < first.records.length; i++) assert.ok(first.records[i - 1].createTime >= first.records[i].createTime);
    const r = first.records[0];
    for (const key of ['id', 'createTime', 'vehicleName', 'status', 'travelStations', 'distanceKm', 'driveSeconds', 'speed', 'batteryConsume']) {
      assert.ok(key in r, key);
    }
    const year = { startDate: day(new Date(now - 300 * 86400000)), endDate: day(now) };
    const finished301 = (await get('/veh_manager/get_history_records', { ...year, vehicleId: 301, status: 1, pageNo: 1, pageSize: 20 })).data;
    assert.equal(finished301.records.length, 20);
    assert.ok(finished301.records.every((x) => x.vehicleName === '无人车01' && x.status === 1));
    const last = Math.floor((finished301.total - 1) / 20);
    const tail = (await get('/veh_manager/get_history_records', { ...year, vehicleId: 301, status: 1, pageNo: last, pageSize: 20 })).data;
    assert.equal(tail.isLast, true);
    assert.equal(tail.records.length, finished301.total - last * 20);
    assert.equal((await get('/veh_manager/get_history_records', { ...year, startDate: 'x', pageNo: 0, pageSize: 20 })).code, 4001);
  });

  it('lists the vehicles and counts departures, arrivals and stays', async () => {
    const { vehicles } = (await get('/veh_manager/get_history_vehicles')).data;
    assert.ok(vehicles.length >= 10 && vehicles.every((v) => Number.isInteger(v.id) && typeof v.name === 'string'));
    const now = new Date();
    const range = { startDate: day(new Date(now - 60 * 86400000)), endDate: day(now) };
    const depart = (await get('/veh_manager/count_data', { ...range, type: 'departNum' })).data;
    assert.equal(depart.vehicleList.length, vehicles.length);
    assert.ok(depart.vehicleList.some((x) => typeof x.num === 'string' && /^\d+$/.test(x.num)), 'some counts as text');
    const arrive = (await get('/veh_manager/count_data', { ...range, type: 'arriveNum' })).data.stationList;
    const stay = (await get('/veh_manager/count_data', { ...range, type: 'stayTime' })).data.stationList;
    assert.ok(arrive.length > 5);
    assert.deepEqual(stay.map((x) => x.name), arrive.map((x) => x.name));
    assert.ok(stay.some((x) => !Number.isInteger(Number(x.num))), 'minutes with decimals');
    assert.equal((await get('/veh_manager/count_data', { ...range, type: 'other' })).code, 4001);
  });

  it('sends the detail of a trip: start, stops with their legs and receivers, the closing fields', async () => {
    const finished = (await get('/veh_manager/get_history_record_info', { id: kFixtureTrips.finished })).data;
    assert.equal(typeof finished.vehicle.name, 'string');
    const plan = finished.planInfo;
    assert.ok(plan.startInfo.id && plan.startInfo.departTime > plan.createTime);
    assert.equal(plan.travelStations.length, 3);
    assert.deepEqual(plan.travelStations.map((s) => s.smsUsers.length), [1, 4, 0]);
    for (const s of plan.travelStations) {
      assert.ok(s.distanceKm > 0 && s.driveSeconds > 0 && s.arriveTime > 0 && typeof s.batteryConsume === 'number');
    }
    assert.ok(plan.travelStations[0].departTime > plan.travelStations[0].arriveTime);
    assert.equal(plan.travelStations[2].departTime, undefined, 'the last stop is not left');
    assert.equal(plan.cancelTime, undefined);

    const running = (await get('/veh_manager/get_history_record_info', { id: kFixtureTrips.running })).data.planInfo;
    assert.ok(running.travelStations[0].arriveTime > 0);
    assert.equal(running.travelStations[1].arriveTime, undefined);
    const atZero = (await get('/veh_manager/get_history_record_info', { id: kFixtureTrips.cancelledAtZero })).data.planInfo;
    assert.equal(atZero.cancelTime, 0);
    assert.equal(atZero.cancelUserName, '李车管');
    const cancelled = (await get('/veh_manager/get_history_record_info', { id: kFixtureTrips.cancelled })).data.planInfo;
    assert.ok(cancelled.cancelTime > cancelled.createTime);
    const noStart = (await get('/veh_manager/get_history_record_info', { id: kFixtureTrips.noStart })).data.planInfo;
    assert.equal(noStart.startInfo, undefined);
    assert.equal((await get('/veh_manager/get_history_record_info', { id: 5 })).code, 4001);
  });

  it('sends the track of one leg in pieces, long ones whole, legs not driven empty', async () => {
    const route = async (id, seq) => (await get('/veh_manager/get_history_record_routing', { id, seq }));
    const first = (await route(kFixtureTrips.finished, 0)).data.points;
    const again = (await route(kFixtureTrips.finished, 0)).data.points;
    assert.deepEqual(first, again);
    assert.ok(first.length >= 1 && first.length <= 3);
    assert.ok(first.every((piece) => piece.length >= 2 && piece.every((p) => typeof p.lat === 'number' && typeof p.lng === 'number')));
    // The track runs from the starting point to the first stop.
    const plan = (await get('/veh_manager/get_history_record_info', { id: kFixtureTrips.finished })).data.planInfo;
    const flat = first.flat();
    assert.ok(Math.abs(flat[0].lat - plan.startInfo.lat) < 0.001 && Math.abs(flat[0].lng - plan.startInfo.lon) < 0.001);
    const end = flat[flat.length - 1];
    assert.ok(Math.abs(end.lat - plan.travelStations[0].lat) < 0.001 && Math.abs(end.lng - plan.travelStations[0].lon) < 0.001);
    const second = (await route(kFixtureTrips.finished, 1)).data.points.flat();
    assert.ok(Math.abs(second[0].lat - plan.travelStations[0].lat) < 0.001);

    const long = (await route(kFixtureTrips.longRoute, 0)).data.points;
    assert.equal(long.reduce((n, piece) => n + piece.length, 0), 10000);
    assert.deepEqual((await route(kFixtureTrips.running, 2)).data.points, []);
    assert.equal((await route(kFixtureTrips.finished, 3)).code, 4001);
    assert.equal((await route(kFixtureTrips.finished, -1)).code, 4001);
  });

  it('generates about ten thousand trips of a year, the same for the same seed', () => {
    const station = Station.fromFile(kFixture);
    const now = Math.floor(Date.now() / 1000);
    const a = generateTrips(station, { seed: 3 }, now);
    const b = generateTrips(station, { seed: 3 }, now);
    assert.deepEqual(a, b);
    assert.ok(a.length > 8000 && a.length < 16000, `${a.length} trips`);
    assert.ok(a.every((t) => t.createTime <= now && t.legs.length >= 1));
    assert.deepEqual(new Set(a.map((t) => t.status)), new Set([0, 1, 2]));
  });
});
