'use strict';
// The simulated vehicles of the station: one model per fixture vehicle, stepped every 100 ms.

const { EventEmitter } = require('events');
const { Trace } = require('./trace');
const { Vehicle } = require('./vehicle');
const { VehicleLife } = require('./life');

const kStepMs = 100;
const kMaxStepSeconds = 0.5; // a step after a stall moves at most this far

/**
 * Emits "step" (now) after every step and "attached" after the station changed (its vehicles
 * are new models then).
 */
class VehicleFleet extends EventEmitter {
  constructor(station, { log = () => {} } = {}) {
    super();
    this.log = log;
    this.trace = new Trace();
    this.vehicles = new Map();
    this.timer = null;
    this.lastStepAt = null;
    this.life = new VehicleLife();
    this.attach(station);
  }

  /** Builds the models of a station's vehicles (after a reload of the fixture, too). */
  attach(station) {
    this.station = station;
    this.life.clear();
    // The lists show a trip's arrival estimate as the vehicle page does.
    station.tripEta = (record) => this.life.etaOf(record, Math.floor(Date.now() / 1000), station);
    this.vehicles = new Map(station.vehicles.map((record) => [
      record.id, new Vehicle(record, { trace: this.trace, log: this.log }),
    ]));
    this.emit('attached');
  }

  get(vehicleId) {
    return this.vehicles.get(vehicleId) || null;
  }

  byTopicNumber(nnn) {
    for (const vehicle of this.vehicles.values()) if (vehicle.nnn === nnn) return vehicle;
    return null;
  }

  list() {
    return Array.from(this.vehicles.values());
  }

  start() {
    if (this.timer) return;
    this.lastStepAt = Date.now();
    this.timer = setInterval(() => this.step(Date.now()), kStepMs);
    this.timer.unref();
  }

  stop() {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  }

  step(now) {
    const dt = Math.min(kMaxStepSeconds, Math.max(0, (now - this.lastStepAt) / 1000));
    this.lastStepAt = now;
    for (const vehicle of this.vehicles.values()) vehicle.step(dt, now);
    if (!this.life.paused) this.life.advance(this.station, dt * 1000 * this.life.speed);
    this.emit('step', now);
  }

  /** Every vehicle back to its fixture state; the trace starts empty. */
  reset() {
    for (const vehicle of this.vehicles.values()) vehicle.reset();
    this.trace.clear();
    this.emit('reset');
  }
}

module.exports = { VehicleFleet, kStepMs };
