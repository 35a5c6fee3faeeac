'use strict';
// The vehicle model on its own, with a made-up clock: movement under throttle, brake and
// steering, the watchdog, and the state message's exact drive id.

const assert = require('node:assert/strict');
const { describe, it } = require('node:test');
const { Vehicle, Gear, topicNumber } = require('../src/vehicles/vehicle');
const { Trace } = require('../src/vehicles/trace');

const kStart = { lat: 39.99, lng: 116.47 };

function makeVehicle({ heading = 0, id = 301 } = {}) {
  const record = { id, bleName: 'TV-0301', location: { ...kStart }, heading };
  const trace = new Trace();
  return { vehicle: new Vehicle(record, { trace }), record, trace };
}

function driveCommand(clientId, drive, timestampSec) {
  return { transport: 'mqtt', clientId, engage: true, quit: false, drive, timestampSec, fields: {} };
}

/** Steps the vehicle every 100 ms from `from` for `ms`, sending `command` before every step. */
function run(vehicle, { from, ms, command = null }) {
  let now = from;
  for (let t = 0; t < ms; t += 100) {
    if (command) vehicle.command(command, now);
    now += 100;
    vehicle.step(0.1, now);
  }
  return now;
}

describe('vehicle model', () => {
  it('moves forward under throttle, back in reverse, and turns left with positive steering', () => {
    // heading: counter-clockwise from east. Signs of the change after 3 s of driving.
    const cases = [
      { name: 'east, drive', heading: 0, gear: Gear.drive, steer: 0, dLat: 0, dLng: 1, dHeading: 0 },
      { name: 'east, reverse', heading: 0, gear: Gear.reverse, steer: 0, dLat: 0, dLng: -1, dHeading: 0 },
      { name: 'north, drive', heading: Math.PI / 2, gear: Gear.drive, steer: 0, dLat: 1, dLng: 0, dHeading: 0 },
      { name: 'north, reverse', heading: Math.PI / 2, gear: Gear.reverse, steer: 0, dLat: -1, dLng: 0, dHeading: 0 },
      { name: 'east, drive, left', heading: 0, gear: Gear.drive, steer: 60, dLat: 1, dLng: 1, dHeading: 1 },
      { name: 'north-east, reverse, left', heading: 1.0, gear: Gear.reverse, steer: 60, dLat: -1, dLng: -1, dHeading: -1 },
      { name: 'neutral', heading: 0, gear: Gear.neutral, steer: 0, dLat: 0, dLng: 0, dHeading: 0 },
    ];
    for (const c of cases) {
      const { vehicle, record } = makeVehicle({ heading: c.heading });
      run(vehicle, { from: 0, ms: 3000, command: driveCommand('7', { throttle: 30, brake: 0, steer: c.steer, gear: c.gear }) });
      const sign = (x) => (Math.abs(x) < 1e-9 ? 0 : Math.sign(x));
      assert.equal(sign(record.location.lat - kStart.lat), c.dLat, `${c.name}: latitude`);
      assert.equal(sign(record.location.lng - kStart.lng), c.dLng, `${c.name}: longitude`);
      const turned = Math.atan2(Math.sin(record.heading - c.heading), Math.cos(record.heading - c.heading));
      assert.equal(sign(turned), c.dHeading, `${c.name}: heading`);
      if (c.gear === Gear.neutral) assert.equal(record.speed, 0, c.name);
      else assert.ok(record.speed > 0 && record.speed <= 3 * 3.6, `${c.name}: speed ${record.speed} km/h`);
    }
  });

  it('reaches 3 m/s at full throttle and stops from there in 1.5 s under brake 30', () => {
    const { vehicle, record } = makeVehicle();
    let now = run(vehicle, { from: 0, ms: 5000, command: driveCommand('7', { throttle: 30, gear: Gear.drive }) });
    assert.equal(vehicle.speed, 3);
    assert.equal(record.speed, 10.8);
    const braking = driveCommand('7', { throttle: 0, brake: 30, gear: Gear.drive });
    now = run(vehicle, { from: now, ms: 1000, command: braking });
    assert.ok(Math.abs(vehicle.speed - 1) < 1e-9, `speed after 1 s of braking: ${vehicle.speed}`);
    run(vehicle, { from: now, ms: 500, command: braking });
    assert.equal(vehicle.speed, 0);
    assert.equal(record.speed, 0);
  });

  it('brakes to rest 500 ms after the last command of the holder and records it once', () => {
    const { vehicle, trace } = makeVehicle();
    let now = run(vehicle, { from: 0, ms: 3000, command: driveCommand('7', { throttle: 30, gear: Gear.drive }) });
    const lastCommandAt = now - 100;
    assert.ok(vehicle.speed > 2);
    for (; now < lastCommandAt + 500; now += 100) vehicle.step(0.1, now);
    assert.equal(trace.list().filter((e) => e.kind === 'watchdog').length, 0, 'not before 500 ms');
    for (let i = 0; i < 30; i++, now += 100) vehicle.step(0.1, now);
    const stops = trace.list().filter((e) => e.kind === 'watchdog');
    assert.equal(stops.length, 1);
    assert.equal(stops[0].at, lastCommandAt + 500);
    assert.equal(stops[0].clientId, '7');
    assert.equal(vehicle.speed, 0);
    assert.equal(vehicle.holder.clientId, '7', 'the watchdog stops the vehicle, it keeps its holder');
    // A new command drives again.
    run(vehicle, { from: now, ms: 1000, command: driveCommand('7', { throttle: 30, gear: Gear.drive }) });
    assert.ok(vehicle.speed > 0);
  });

  it('writes the drive id into the state exactly, also beyond 2^53, and answers only for 3 s', () => {
    for (const id of ['1712345678943', '9007199254740993', '-5']) {
      const { vehicle } = makeVehicle();
      vehicle.command(driveCommand(id, { throttle: 0, gear: Gear.drive }, 1712345678.123), 1000);
      const text = vehicle.stateText(1050);
      assert.match(text, new RegExp(`"remote_client_id":${id},`), text);
      assert.match(text, /"remote_cmd_timestamp":1712345678\.123,/);
      assert.equal(vehicle.answersNow(1000 + 3000), true);
      assert.equal(vehicle.answersNow(1000 + 3001), false);
    }
  });

  it('gives the topic number as id + 5 padded to three digits', () => {
    assert.deepEqual([0, 7, 95, 301, 995].map(topicNumber), ['005', '012', '100', '306', '1000']);
  });
});
