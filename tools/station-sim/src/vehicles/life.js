'use strict';
// The vehicles' own life on the vehicle manager's clock: switching on and off through the
// start-up steps, and driving a started trip along its route, stop after stop. Everything it
// changes is the station's vehicle record, so the lists, the vehicle page, MQTT and the BLE air
// all see one vehicle.

const kDefaultPowerMs = 8000;
const kTripSpeed = 8; // m/s along the route
const kDwellMs = 4000; // standing at a stop before it counts as finished
const kMetresPerDegree = 111320;

function metres(a, b) {
  const north = (b.lat - a.lat) * kMetresPerDegree;
  const east = (b.lng - a.lng) * kMetresPerDegree * Math.cos((a.lat * Math.PI) / 180);
  return Math.hypot(north, east);
}

/** The heading from a to b, counter-clockwise from east in radians (0 east, π/2 north). */
function headingOf(a, b) {
  const north = b.lat - a.lat;
  const east = (b.lng - a.lng) * Math.cos((a.lat * Math.PI) / 180);
  let h = Math.atan2(north, east);
  if (h < 0) h += 2 * Math.PI;
  return h;
}

/** The legs of a trip: from `from` to each stop in turn, each with a corner so it is not straight. */
function routeLegs(from, stops) {
  const legs = [];
  let at = from;
  for (const stop of stops) {
    const to = { lat: stop.lat, lng: stop.lon };
    const corner = { lat: to.lat, lng: at.lng };
    legs.push([{ lat: at.lat, lng: at.lng }, corner, to]);
    at = to;
  }
  return legs;
}

class VehicleLife {
  constructor() {
    this.paused = false;
    this.speed = 1;
    this.powerMs = kDefaultPowerMs;
    this.power = new Map(); // vehicleId -> {on, elapsed}
  }

  clear() {
    this.power.clear();
  }

  /** Whether a power change of the vehicle is running. */
  switching(record) {
    return this.power.has(record.id);
  }

  /** Starts switching the vehicle on (on = true) or off. */
  startPower(record, on) {
    this.power.set(record.id, { on, elapsed: 0 });
    record.openStatus = on ? 11 : 12;
    record.operateAble = false;
    if (on) record.networkStatus = 0;
  }

  /** Installs a started trip on the vehicle: stops [{station, cnt, smsUserIds}], from where it is. */
  startTrip(record, { id, stops, autoRtnTime = 0, autoStart = true }) {
    const from = record.location || { lat: stops[0]?.station.lat ?? 0, lng: stops[0]?.station.lon ?? 0 };
    record.plan = {
      id,
      planStart: autoStart,
      autoRtnTime,
      stops: stops.map((s) => ({
        stationId: s.station.id, cnt: s.cnt ?? null, smsUserIds: s.smsUserIds ?? '', isArrived: false, isFinish: false,
      })),
      points: routeLegs(from, stops.map((s) => s.station)),
      leg: 0, // the leg being driven
      along: 0, // metres driven on it
      dwell: 0, // ms stood at the stop just reached
    };
    record.workingState = 4;
  }

  endTrip(record) {
    record.plan = null;
    record.workingState = 1;
  }

  /** When the vehicle reaches the stop it drives to (epoch seconds at this clock's speed), or
   *  null when it stands or has no started trip. */
  etaOf(record, nowSec, station = null) {
    const plan = record.plan;
    if (plan && station) VehicleLife.prepare(plan, station, record);
    if (!plan || !plan.planStart || !plan.points || plan.leg >= plan.stops.length) return null;
    if (plan.stops[plan.leg].isArrived) return null;
    const leg = plan.points[plan.leg];
    let length = 0;
    for (let i = 1; i < leg.length; i++) length += metres(leg[i - 1], leg[i]);
    const left = Math.max(0, length - plan.along);
    return Math.round(nowSec + left / kTripSpeed / Math.max(0.01, this.speed));
  }

  /** Advances every vehicle of the station by `ms` of the life clock. */
  advance(station, ms) {
    if (ms <= 0) return;
    for (const record of station.vehicles) {
      this.advancePower(record, ms);
      this.advanceTrip(record, ms, station);
    }
  }

  advancePower(record, ms) {
    const run = this.power.get(record.id);
    if (!run) return;
    run.elapsed += ms;
    const t = run.elapsed / Math.max(1, this.powerMs);
    if (run.on) {
      // starting, then the cellular link, then operable.
      if (t >= 1) {
        record.openStatus = 1;
        record.networkStatus = 1;
        record.operateAble = true;
        this.power.delete(record.id);
      } else if (t >= 0.5) {
        record.networkStatus = 1;
      }
    } else if (t >= 1) {
      record.openStatus = 0;
      record.networkStatus = 0;
      record.operateAble = false;
      this.power.delete(record.id);
    }
  }

  /** A trip of the fixture gets its route here: from the shop through its stops; the leg is
   *  the first stop not finished. */
  static prepare(plan, station, record) {
    if (plan.points) return;
    for (const stop of plan.stops) {
      stop.isArrived = stop.isArrived === true;
      stop.isFinish = stop.isFinish === true;
    }
    const shop = station.shopById.get(record.shopId);
    const from = shop && shop.location ? shop.location : (record.location || { lat: 0, lng: 0 });
    const stations = plan.stops.map((s) => station.stationById.get(s.stationId)).filter(Boolean);
    plan.points = routeLegs(from, stations);
    plan.leg = plan.stops.findIndex((s) => !s.isFinish);
    if (plan.leg < 0) plan.leg = plan.stops.length;
    plan.along = 0;
    plan.dwell = 0;
  }

  advanceTrip(record, ms, station) {
    const plan = record.plan;
    if (!plan) return;
    VehicleLife.prepare(plan, station, record);
    if (!plan.planStart || plan.leg >= plan.stops.length) return;
    const stop = plan.stops[plan.leg];
    if (stop.isArrived) {
      plan.dwell += ms;
      if (plan.dwell >= kDwellMs) {
        stop.isFinish = true;
        plan.leg += 1;
        plan.along = 0;
        plan.dwell = 0;
        if (plan.leg >= plan.stops.length) this.endTrip(record);
      }
      return;
    }
    const leg = plan.points[plan.leg];
    plan.along += (kTripSpeed * ms) / 1000;
    let left = plan.along;
    for (let i = 1; i < leg.length; i++) {
      const length = metres(leg[i - 1], leg[i]);
      if (left <= length && length > 0) {
        const f = left / length;
        record.location = {
          lat: leg[i - 1].lat + (leg[i].lat - leg[i - 1].lat) * f,
          lng: leg[i - 1].lng + (leg[i].lng - leg[i - 1].lng) * f,
        };
        record.heading = headingOf(leg[i - 1], leg[i]);
        return;
      }
      left -= length;
    }
    // The stop is reached.
    const end = leg[leg.length - 1];
    record.location = { lat: end.lat, lng: end.lng };
    stop.isArrived = true;
    plan.dwell = 0;
  }
}

module.exports = { VehicleLife, routeLegs, kDefaultPowerMs, kTripSpeed };
